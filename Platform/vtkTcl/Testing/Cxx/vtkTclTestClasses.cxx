/*
 * Gives Tcl scripts small C++ objects whose methods probe the binding's argument conversion,
 * overload choice, results and error paths. Two functions build the method tables; a row's lambda
 * runs once its arguments have converted, and the dispatcher writes what it returns to the
 * interpreter. Names that vtkTclTestLate does not know go on to vtkTclTestObject.
 * Vtktcltesting_Init registers both classes and two helper commands that switch and report how
 * instance commands are made.
 */
#include "vtkTclTestClasses.h"
#include "vtkTclRuntime.h"

#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

#include <stdexcept>

vtkStandardNewMacro(vtkTclTestObject);
vtkStandardNewMacro(vtkTclTestDerived);
vtkStandardNewMacro(vtkTclTestLate);

vtkCxxSetObjectMacro(vtkTclTestObject, Matrix, vtkMatrix4x4);

vtkTclTestObject::~vtkTclTestObject()
{
  // Drops the reference the generated setter took; without this the last matrix would leak.
  this->SetMatrix(nullptr);
}

namespace
{
using A = vtkTclArg;
using R = vtkTclResult;

// Entries that go through here add one to Calls, so a script can tell whether a body ran. GetCalls
// reads the counter directly, so asking does not change it.
vtkTclTestObject* Self(vtkTclCall& c)
{
  auto* o = c.This<vtkTclTestObject>();
  ++o->Calls;
  return o;
}

// Indexes given to c.Int and its kin count arguments, not words: argument 0 is word 2, after the
// object and method names.
vtkTclClassBinding TestObjectBinding()
{
  return vtkTclBind<vtkTclTestObject>("vtkTclTestObject", "vtkObject", vtkObjectCppCommand, {
    { "SetValue", { A::Int() }, "void SetValue (int );",
      [](vtkTclCall& c) { Self(c)->SetValue(c.Int(0)); return R::None(); } },
    { "GetValue", {}, "int GetValue ();", [](vtkTclCall& c) { return R::Int(Self(c)->GetValue()); } },
    { "SetRatio", { A::Float() }, "void SetRatio (float );",
      [](vtkTclCall& c) { Self(c)->SetRatio(c.Float(0)); return R::None(); } },
    { "GetRatio", {}, "float GetRatio ();",
      [](vtkTclCall& c) { return R::Double(Self(c)->GetRatio()); } },
    { "SetText", { A::String() }, "void SetText (const char *);",
      [](vtkTclCall& c) { Self(c)->SetText(c.String(0)); return R::None(); } },
    { "GetText", {}, "const char *GetText ();",
      [](vtkTclCall& c) { return R::String(Self(c)->GetText()); } },
    { "GetNullText", {}, "const char *GetNullText ();",
      [](vtkTclCall& c) { Self(c); return R::String(nullptr); } },
    { "SetMatrix", { A::Object("vtkMatrix4x4") }, "void SetMatrix (vtkMatrix4x4 *);",
      [](vtkTclCall& c) { Self(c)->SetMatrix(c.Object<vtkMatrix4x4>(0)); return R::None(); } },
    { "GetMatrix", {}, "vtkMatrix4x4 *GetMatrix ();",
      [](vtkTclCall& c) { return R::Object(Self(c)->GetMatrix(), "vtkMatrix4x4"); } },
    // Every kind at once, to show that all conversions are attempted.
    { "Mixed", { A::Int(), A::Float(), A::String(), A::Object("vtkMatrix4x4") },
      "void Mixed (int i, float f, const char *s, vtkMatrix4x4 *m);",
      [](vtkTclCall& c) {
        // Reached only when all four words converted: in "obj Mixed x 1.5 hi m" the x fails, so
        // neither Calls nor a field changes.
        vtkTclTestObject* o = Self(c);
        o->SetValue(c.Int(0));
        o->SetRatio(c.Float(1));
        o->SetText(c.String(2));
        o->SetMatrix(c.Object<vtkMatrix4x4>(3));
        return R::None();
      } },
    { "Throw", {}, "void Throw ();",
      [](vtkTclCall& c) -> R {
        Self(c);
        // The dispatcher catches this and returns TCL_ERROR with "Uncaught exception: test
        // failure" in the result; Calls has already gone up.
        throw std::runtime_error("test failure");
      } },
    { "Describe", {}, "virtual const char *Describe ();",
      [](vtkTclCall& c) { return R::String(Self(c)->Describe()); }, " Says which class answers.\n" },
    { "MakeDerived", {}, "vtkTclTestObject *MakeDerived ();",
      [](vtkTclCall& c) {
        Self(c);
        // Declared as the base class because vtkTclTestDerived has no binding; Describe still
        // answers "derived" through the virtual call.
        return R::OwnedObject(vtkTclTestDerived::New(), "vtkTclTestObject");
      } },
    { "LinearClass", { A::Object("vtkLinearTransform") },
      "const char *LinearClass (vtkLinearTransform *t);",
      [](vtkTclCall& c) { Self(c); return R::String(c.Object<vtkLinearTransform>(0)->GetClassName()); } },
    { "GetCalls", {}, "int GetCalls ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkTclTestObject>()->Calls); } },
  });
}

vtkTclClassBinding TestLateBinding()
{
  // The closing "Second" puts the built-in New right behind that method: First, Second, New,
  // Third. The order of the Pick rows matters too: "Pick 5" converts as int and returns 5, while
  // "Pick abc" falls through to the string row, which accepts any word and so must come last.
  return vtkTclBind<vtkTclTestLate>("vtkTclTestLate", "vtkTclTestObject", vtkTclTestObjectCppCommand,
    {
      { "First", {}, "void First ();", [](vtkTclCall&) { return R::None(); } },
      { "Second", {}, "void Second ();", [](vtkTclCall&) { return R::None(); } },
      { "Third", { A::Int(), A::Int() }, "void Third (int a, int b);",
        [](vtkTclCall&) { return R::None(); } },
      // An overload tried after a failed conversion: the failure's message
      // must not stay behind as the result of the call that matched.
      { "Pick", { A::Int() }, "int Pick (int );", [](vtkTclCall& c) { return R::Int(c.Int(0)); } },
      { "Pick", { A::String() }, "void Pick (const char *);", [](vtkTclCall&) { return R::None(); } },
    },
    "Second");
}
}

VTK_TCL_CLASS_COMMANDS(vtkTclTestObject, TestObjectBinding)
VTK_TCL_CLASS_COMMANDS(vtkTclTestLate, TestLateBinding)

namespace
{
// "vtkTclTestUseArgvCommands 1": instance commands made from now on are
// string commands calling the exported argument-vector procedures, so a test
// file runs the dispatcher's rules through that path.
int UseArgvCommands(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  int on = 0;
  if (objc != 2 || Tcl_GetBooleanFromObj(interp, objv[1], &on) != TCL_OK)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "boolean");
    return TCL_ERROR;
  }
  // The sense is inverted: 1 turns object commands off, for this interpreter's runtime only.
  vtkTclRuntime::Get(interp)->ObjectCommands = !on;
  return TCL_OK;
}

// "vtkTclTestCommandKind name": "object" or "string", how the command was made.
int CommandKind(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  Tcl_CmdInfo info;
  if (objc != 2 || !Tcl_GetCommandInfo(interp, Tcl_GetString(objv[1]), &info))
  {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("usage: vtkTclTestCommandKind command", -1));
    return TCL_ERROR;
  }
  // Tcl sets isNativeObjectProc to 1 for commands made with Tcl_CreateObjCommand and to 0 for
  // string commands.
  Tcl_SetObjResult(interp, Tcl_NewStringObj(info.isNativeObjectProc ? "object" : "string", -1));
  return TCL_OK;
}
}

// Tcl's load command finds an init procedure by name, so the C linkage and this capitalisation
// must stay.
extern "C" int Vtktcltesting_Init(Tcl_Interp* interp)
{
  Tcl_CreateObjCommand(interp, "vtkTclTestUseArgvCommands", UseArgvCommands, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "vtkTclTestCommandKind", CommandKind, nullptr, nullptr);
  vtkTclCreateNew(interp, "vtkTclTestObject", vtkTclNewInstance<vtkTclTestObject>, vtkTclTestObjectCommand);
  vtkTclCreateNew(interp, "vtkTclTestLate", vtkTclNewInstance<vtkTclTestLate>, vtkTclTestLateCommand);
  return Tcl_PkgProvide(interp, "vtkTclTesting", "1.0");
}
