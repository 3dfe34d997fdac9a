/**
 * @file vtkOstrelBaseGUITcl.h
 * @brief Tcl binding of the base GUI classes (package "OstrelBaseGUI" 1.0).
 *
 * Module GUIs in plug-ins fall through to vtkOstrelModuleGUICppCommand.
 * Ostrelbasegui_Init (the name Tcl's load derives from libOstrelBaseGUI.so)
 * initialises the packages "vtk", "KWWidgets", "XDOC" and "OstrelBase" when
 * they are not present, registers the classes below and provides
 * "OstrelBaseGUI" 1.0.
 */
#ifndef vtkOstrelBaseGUITcl_h
#define vtkOstrelBaseGUITcl_h

#include "vtkTclClassBinding.h"

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelComponentGUI);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelModuleGUI);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelApplicationGUI);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelApplication);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelNodeSelectorWidget);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelModuleCollapsibleFrame);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelInteractorStyle);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkOstrelBaseAcknowledgementLogoIcons);

extern "C"
{
  int Ostrelbasegui_Init(Tcl_Interp* interp);
  int Ostrelbasegui_SafeInit(Tcl_Interp* interp);
}

#endif
