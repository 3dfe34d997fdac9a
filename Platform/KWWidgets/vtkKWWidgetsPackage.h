/**
 * @file vtkKWWidgetsPackage.h
 * @brief Package "KWWidgets": the KW classes' Tcl commands.
 */
#ifndef vtkKWWidgetsPackage_h
#define vtkKWWidgetsPackage_h

#include "vtkTclClassBinding.h"

#include <tcl.h>

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWObject);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkKWApplication);

/** Registers the widget classes' Tcl commands (the widget layer's part). */
void vtkKWWidgetsRegisterWidgetClasses(Tcl_Interp* interp);

extern "C"
{
  /**
   * Registers the KW classes and installs @a interp as the application's
   * main interpreter when none is set (so a plain tclsh gets one).
   */
  int Kwwidgets_Init(Tcl_Interp* interp);
  int Kwwidgets_SafeInit(Tcl_Interp* interp);
}

#endif
