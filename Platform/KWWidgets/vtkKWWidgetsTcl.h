/**
 * @file vtkKWWidgetsTcl.h
 * @brief Tcl commands of the KW widget classes (registered by the
 * "KWWidgets" package through vtkKWWidgetsRegisterWidgetClasses).
 *
 * Dispatchers chain like the C++ classes: vtkKWPushButton ->
 * vtkKWWidget -> vtkKWObject -> vtkObject. Widgets in other libraries fall
 * through to vtkKWWidgetCppCommand.
 */
#ifndef vtkKWWidgetsTcl_h
#define vtkKWWidgetsTcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWWidget);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWFrame);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWFrameWithLabel);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWLabel);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWPushButton);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWCheckButton);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWEntry);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWEntryWithLabel);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWMultiColumnList);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWMultiColumnListWithScrollbars);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWIcon);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWUserInterfacePanel);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWWindow);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWText);

#endif
