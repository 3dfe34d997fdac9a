/*
 * Makes the non-widget KW classes usable from Tcl and provides the "KWWidgets" package. The
 * binding functions describe the methods, the class command macros use them, and Kwwidgets_Init
 * registers a creation command per class before calling the widget layer's registration function.
 */
#include "vtkKWWidgetsPackage.h"

#include "vtkKWApplication.h"
#include "vtkKWObject.h"
#include "vtkTclClassBinding.h"

namespace
{
vtkTclClassBinding vtkKWObjectBinding()
{
  return vtkTclBind<vtkKWObject>("vtkKWObject", "vtkObject", vtkObjectCppCommand, {
    { "GetApplication", {}, "vtkKWApplication *GetApplication ();",
      [](vtkTclCall& c) {
        return vtkTclResult::Object(c.This<vtkKWObject>()->GetApplication(), "vtkKWApplication");
      } },
    { "SetApplication", { vtkTclArg::Object("vtkKWApplication") },
      "virtual void SetApplication (vtkKWApplication *app);",
      [](vtkTclCall& c) {
        c.This<vtkKWObject>()->SetApplication(c.Object<vtkKWApplication>(0));
        return vtkTclResult::None();
      } },
  });
}

vtkTclClassBinding vtkKWApplicationBinding();
}

VTK_TCL_CLASS_COMMANDS(vtkKWObject, vtkKWObjectBinding)

namespace
{
vtkTclClassBinding vtkKWApplicationBinding()
{
  // The table is empty: vtkKWApplication adds no methods of its own to those of vtkKWObject.
  return vtkTclBind<vtkKWApplication>("vtkKWApplication", "vtkKWObject", vtkKWObjectCppCommand, {});
}
}

VTK_TCL_CLASS_COMMANDS(vtkKWApplication, vtkKWApplicationBinding)

// The widget layer provides the real registration; a core-only build has none.
__attribute__((weak)) void vtkKWWidgetsRegisterWidgetClasses(Tcl_Interp*) {}

extern "C" int Kwwidgets_Init(Tcl_Interp* interp)
{
  // The first interpreter to load the package becomes the main one; later loads in other
  // interpreters register their commands but do not replace it.
  if (!vtkKWApplication::GetMainInterp())
  {
    vtkKWApplication::SetMainInterp(interp);
  }
  vtkTclCreateNew(interp, "vtkKWObject", vtkTclNewInstance<vtkKWObject>, vtkKWObjectCommand);
  vtkTclCreateNew(
    interp, "vtkKWApplication", vtkTclNewInstance<vtkKWApplication>, vtkKWApplicationCommand);
  vtkKWWidgetsRegisterWidgetClasses(interp);
  return Tcl_PkgProvide(interp, "KWWidgets", "1.0");
}

// Registers the same commands in a safe interpreter as in an ordinary one.
extern "C" int Kwwidgets_SafeInit(Tcl_Interp* interp)
{
  return Kwwidgets_Init(interp);
}
