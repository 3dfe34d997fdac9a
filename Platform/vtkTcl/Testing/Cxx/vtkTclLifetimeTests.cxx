// Who owns what between Tcl names and VTK objects, and what survives whom.
#include "vtkTclTestClasses.h"
#include "vtkTclUtil.h"
#include "vtkTclVTKClasses.h"

#include "vtkKWApplication.h"
#include "vtkKWTkUtilities.h"

#include <vtkCallbackCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
struct Interp
{
  Tcl_Interp* I;
  Interp()
  {
    I = Tcl_CreateInterp();
    Vtktcl_Init(I);
    Vtktcltesting_Init(I);
  }
  ~Interp()
  {
    if (I)
    {
      Tcl_DeleteInterp(I);
    }
  }
  int Eval(const std::string& s) { return Tcl_Eval(I, s.c_str()); }
  std::string Result() const { return Tcl_GetStringResult(I); }
};

// Counts destructions of an object.
void CountDelete(vtkObject*, unsigned long, void* cd, void*)
{
  ++*static_cast<int*>(cd);
}

unsigned long WatchDelete(vtkObject* o, int* counter)
{
  vtkNew<vtkCallbackCommand> cb;
  cb->SetCallback(CountDelete);
  cb->SetClientData(counter);
  return o->AddObserver(vtkCommand::DeleteEvent, cb);
}
}

TEST(vtkTclLifetime, TclCreatedObjectIsReleasedByDelete)
{
  Interp t;
  ASSERT_EQ(t.Eval("vtkMatrix4x4 m"), TCL_OK);
  int err = 0;
  auto* m = static_cast<vtkMatrix4x4*>(vtkTclGetPointerFromObject("m", "vtkMatrix4x4", t.I, err));
  ASSERT_EQ(err, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetReferenceCount(), 1);
  int deleted = 0;
  WatchDelete(m, &deleted);
  ASSERT_EQ(t.Eval("m Delete"), TCL_OK);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(vtkTclGetPointerFromObject("m", "vtkMatrix4x4", t.I, err), nullptr);
  EXPECT_EQ(err, 1);
}

TEST(vtkTclLifetime, NameOfCppOwnedObjectHoldsNoReference)
{
  Interp t;
  vtkNew<vtkMatrix4x4> m;
  vtkTclGetObjectFromPointer(t.I, m, "vtkMatrix4x4");
  std::string name = t.Result();
  EXPECT_EQ(name.rfind("vtkTemp", 0), 0u);
  EXPECT_EQ(m->GetReferenceCount(), 1);
  // The same object keeps its name.
  vtkTclGetObjectFromPointer(t.I, m, "vtkMatrix4x4");
  EXPECT_EQ(t.Result(), name);
  ASSERT_EQ(t.Eval(name + " SetElement 0 1 4"), TCL_OK);
  EXPECT_EQ(m->GetElement(0, 1), 4.0);
  // Delete through Tcl of a C++-owned object removes the name but not the object.
  ASSERT_EQ(t.Eval(name + " Delete"), TCL_OK);
  EXPECT_EQ(m->GetReferenceCount(), 1);
  EXPECT_EQ(vtkTclGetNameFromObject(t.I, m), nullptr);
}

TEST(vtkTclLifetime, ObjectDestroyedFromCppLosesItsName)
{
  Interp t;
  auto* m = vtkMatrix4x4::New();
  vtkTclGetObjectFromPointer(t.I, m, "vtkMatrix4x4");
  std::string name = t.Result();
  m->Delete();
  EXPECT_EQ(t.Eval(name + " GetClassName"), TCL_ERROR);
  EXPECT_EQ(t.Eval("info commands " + name), TCL_OK);
  EXPECT_EQ(t.Result(), "");
}

TEST(vtkTclLifetime, InterpreterDeletionReleasesOwnedObjectsOnly)
{
  int ownedDeleted = 0, heldDeleted = 0;
  vtkSmartPointer<vtkMatrix4x4> held = vtkSmartPointer<vtkMatrix4x4>::New();
  WatchDelete(held, &heldDeleted);
  {
    Interp t;
    ASSERT_EQ(t.Eval("vtkTclTestObject a; vtkMatrix4x4 b; a SetMatrix b"), TCL_OK);
    int err = 0;
    auto* a = static_cast<vtkObject*>(vtkTclGetPointerFromObject("a", "vtkObject", t.I, err));
    auto* b = static_cast<vtkObject*>(vtkTclGetPointerFromObject("b", "vtkObject", t.I, err));
    WatchDelete(a, &ownedDeleted);
    WatchDelete(b, &ownedDeleted);
    vtkTclGetObjectFromPointer(t.I, held, "vtkMatrix4x4");
    // A script observer on an object that outlives the interpreter.
    ASSERT_EQ(t.Eval(t.Result() + " AddObserver ModifiedEvent {set x 1}"), TCL_OK);
  }
  EXPECT_EQ(ownedDeleted, 2);
  EXPECT_EQ(heldDeleted, 0);
  EXPECT_EQ(held->GetReferenceCount(), 1);
  held->Modified(); // the observer must not reach the dead interpreter
}

TEST(vtkTclLifetime, ObjectOwnedByAnotherHeldOnlyByTclName)
{
  // Deleting the interpreter while a held object's owner goes first.
  Interp t;
  ASSERT_EQ(t.Eval("vtkTclTestObject a; vtkMatrix4x4 b; a SetMatrix b; b Delete; set n [a GetMatrix]"), TCL_OK);
  std::string n = t.Result();
  ASSERT_EQ(t.Eval("a Delete"), TCL_OK);
  EXPECT_EQ(t.Eval(n + " GetClassName"), TCL_ERROR);
}

TEST(vtkTclLifetime, TimerOfADestroyedObjectIsDropped)
{
  Interp t;
  vtkKWApplication::SetMainInterp(t.I);
  ASSERT_EQ(t.Eval("set ::bg 0; proc bgerror {m} {incr ::bg}"), TCL_OK);
  auto* o = vtkTclTestObject::New();
  ASSERT_NE(vtkKWTkUtilities::CreateTimerHandler(t.I, 0, o, "Modified"), nullptr);
  ASSERT_NE(vtkKWTkUtilities::CreateTimerHandler(t.I, -5, o, "Modified"), nullptr);
  EXPECT_EQ(vtkKWTkUtilities::GetNumberOfPendingTimers(t.I), 2);
  o->Delete();
  while (Tcl_DoOneEvent(TCL_TIMER_EVENTS | TCL_DONT_WAIT))
  {
  }
  EXPECT_EQ(vtkKWTkUtilities::GetNumberOfPendingTimers(t.I), 0);
  ASSERT_EQ(t.Eval("update; set ::bg"), TCL_OK);
  EXPECT_EQ(t.Result(), "0");
  vtkKWApplication::SetMainInterp(nullptr);
}

TEST(vtkTclLifetime, TimerCallsTheMethodThroughTheTclCommand)
{
  Interp t;
  vtkNew<vtkTclTestObject> o;
  const vtkMTimeType before = o->GetMTime();
  const char* h = vtkKWTkUtilities::CreateTimerHandler(t.I, 1, o, "Modified");
  ASSERT_NE(h, nullptr);
  const char* name = vtkTclGetNameFromObject(t.I, o);
  ASSERT_NE(name, nullptr);
  const char* cancelled = vtkKWTkUtilities::CreateTimerHandler(t.I, 0, o, "Throw");
  vtkKWTkUtilities::CancelTimerHandler(t.I, cancelled);
  for (int i = 0; i < 200 && vtkKWTkUtilities::GetNumberOfPendingTimers(t.I); ++i)
  {
    Tcl_DoOneEvent(TCL_TIMER_EVENTS);
  }
  EXPECT_GT(o->GetMTime(), before);
  EXPECT_EQ(o->Calls, 0); // the cancelled Throw never ran
}

TEST(vtkTclLifetime, InterpreterDeletedWithPendingTimers)
{
  vtkNew<vtkTclTestObject> o;
  {
    Interp t;
    vtkKWTkUtilities::CreateTimerHandler(t.I, 10000, o, "Throw");
  }
  // Nothing may fire into the deleted interpreter.
  Tcl_DoOneEvent(TCL_TIMER_EVENTS | TCL_DONT_WAIT);
  EXPECT_EQ(o->Calls, 0);
}

TEST(vtkTclLifetime, LookupErrorsNameWordAndClass)
{
  Interp t;
  int err = 0;
  EXPECT_EQ(vtkTclGetPointerFromObject("nothing", "vtkMatrix4x4", t.I, err), nullptr);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(t.Result(), "no object named \"nothing\" (expected a vtkMatrix4x4)");
  ASSERT_EQ(t.Eval("vtkTransform tr"), TCL_OK);
  err = 0;
  EXPECT_NE(vtkTclGetPointerFromObject("tr", "vtkLinearTransform", t.I, err), nullptr);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(vtkTclGetPointerFromObject("tr", "vtkMatrix4x4", t.I, err), nullptr);
  EXPECT_EQ(t.Result(), "object \"tr\" is a vtkTransform, not a vtkMatrix4x4");
}

TEST(vtkTclLifetime, TimerFollowsARenamedCommand)
{
  // A re-arming timer (a tracker stream's tick) calls the object by its name
  // at each tick: after a rename it must use the new one.
  Interp t;
  ASSERT_EQ(t.Eval("set ::bg {}; proc bgerror {m} {lappend ::bg $m}; vtkTclTestObject s"), TCL_OK);
  int err = 0;
  auto* o = static_cast<vtkTclTestObject*>(vtkTclGetPointerFromObject("s", "vtkTclTestObject", t.I, err));
  ASSERT_NE(o, nullptr);
  const vtkMTimeType before = o->GetMTime();
  ASSERT_NE(vtkKWTkUtilities::CreateTimerHandler(t.I, 0, o, "Modified"), nullptr);
  ASSERT_EQ(t.Eval("rename s s2"), TCL_OK);
  EXPECT_STREQ(vtkTclGetNameFromObject(t.I, o), "s2");
  for (int i = 0; i < 200 && vtkKWTkUtilities::GetNumberOfPendingTimers(t.I); ++i)
  {
    Tcl_DoOneEvent(TCL_TIMER_EVENTS);
  }
  EXPECT_GT(o->GetMTime(), before);
  ASSERT_EQ(t.Eval("update; set ::bg"), TCL_OK);
  EXPECT_EQ(t.Result(), "");
}

namespace
{
// Evaluates "<words...>" with Tcl objects kept from call to call, as a loop
// body's literals are: what a word resolved to stays cached on it.
struct Words
{
  std::vector<Tcl_Obj*> Objv;
  explicit Words(std::initializer_list<const char*> words)
  {
    for (const char* w : words)
    {
      Objv.push_back(Tcl_NewStringObj(w, -1));
      Tcl_IncrRefCount(Objv.back());
    }
  }
  ~Words()
  {
    for (Tcl_Obj* o : Objv)
    {
      Tcl_DecrRefCount(o);
    }
  }
  int Eval(Tcl_Interp* interp) { return Tcl_EvalObjv(interp, static_cast<int>(Objv.size()), Objv.data(), 0); }
};
}

TEST(vtkTclLifetime, CachedObjectNameDoesNotOutliveTheObject)
{
  Interp t;
  ASSERT_EQ(t.Eval("vtkTclTestObject o; vtkTransform tt"), TCL_OK);
  Words call{ "o", "LinearClass", "tt" };
  ASSERT_EQ(call.Eval(t.I), TCL_OK);
  EXPECT_EQ(t.Result(), "vtkTransform");
  // The object is freed; the same word must not reach it.
  ASSERT_EQ(t.Eval("tt Delete"), TCL_OK);
  EXPECT_EQ(call.Eval(t.I), TCL_ERROR);
  EXPECT_EQ(t.Result().rfind("no object named \"tt\" (expected a vtkLinearTransform)", 0), 0u)
    << t.Result();
  // A new object under the old name is the one the word names now.
  ASSERT_EQ(t.Eval("vtkTransform tt; tt Translate 1 2 3"), TCL_OK);
  Words set{ "o", "SetMatrix", "m" };
  ASSERT_EQ(t.Eval("vtkMatrix4x4 m"), TCL_OK);
  ASSERT_EQ(set.Eval(t.I), TCL_OK);
  ASSERT_EQ(t.Eval("m Delete; vtkMatrix4x4 m; m SetElement 0 0 7"), TCL_OK);
  ASSERT_EQ(set.Eval(t.I), TCL_OK);
  ASSERT_EQ(t.Eval("[o GetMatrix] GetElement 0 0"), TCL_OK);
  EXPECT_EQ(t.Result(), "7.0");
  EXPECT_EQ(call.Eval(t.I), TCL_OK);
}

TEST(vtkTclLifetime, CachedObjectNameFollowsRename)
{
  Interp t;
  ASSERT_EQ(t.Eval("vtkTclTestObject o; vtkMatrix4x4 m"), TCL_OK);
  Words oldName{ "o", "SetMatrix", "m" };
  Words newName{ "o", "SetMatrix", "n" };
  ASSERT_EQ(oldName.Eval(t.I), TCL_OK);
  ASSERT_EQ(t.Eval("rename m n"), TCL_OK);
  EXPECT_EQ(oldName.Eval(t.I), TCL_ERROR);
  EXPECT_EQ(t.Result().rfind("no object named \"m\"", 0), 0u) << t.Result();
  EXPECT_EQ(newName.Eval(t.I), TCL_OK);
  ASSERT_EQ(t.Eval("o GetMatrix"), TCL_OK);
  EXPECT_EQ(t.Result(), "n");
  // Renamed back, the first word names it again.
  ASSERT_EQ(t.Eval("rename n m"), TCL_OK);
  EXPECT_EQ(oldName.Eval(t.I), TCL_OK);
  EXPECT_EQ(newName.Eval(t.I), TCL_ERROR);
}

TEST(vtkTclLifetime, CachedMethodNameServesEveryClass)
{
  // One method word used on objects of different classes, through tables of
  // different depths, answers for the object at hand each time.
  Interp t;
  ASSERT_EQ(t.Eval("vtkTclTestObject a; vtkTclTestLate b; vtkMatrix4x4 c; a SetValue 1; b SetValue 2"),
    TCL_OK);
  Words name{ "GetClassName" };
  Words value{ "GetValue" };
  const char* objects[] = { "a", "b", "c", "b", "a" };
  const char* classes[] = { "vtkTclTestObject", "vtkTclTestLate", "vtkMatrix4x4", "vtkTclTestLate",
    "vtkTclTestObject" };
  for (int i = 0; i < 5; ++i)
  {
    Tcl_Obj* target = Tcl_NewStringObj(objects[i], -1);
    Tcl_IncrRefCount(target);
    Tcl_Obj* cls[2] = { target, name.Objv[0] };
    ASSERT_EQ(Tcl_EvalObjv(t.I, 2, cls, 0), TCL_OK);
    EXPECT_EQ(t.Result(), classes[i]);
    Tcl_Obj* val[2] = { target, value.Objv[0] };
    const int code = Tcl_EvalObjv(t.I, 2, val, 0);
    if (std::string(objects[i]) == "c")
    {
      EXPECT_EQ(code, TCL_ERROR) << "a matrix has no GetValue";
    }
    else
    {
      EXPECT_EQ(code, TCL_OK);
      EXPECT_EQ(t.Result(), objects[i][0] == 'a' ? "1" : "2");
    }
    Tcl_DecrRefCount(target);
  }
}

namespace
{
int FailingLoader(Tcl_Interp* interp)
{
  Tcl_SetObjResult(interp, Tcl_NewStringObj("no such library", -1));
  return TCL_ERROR;
}
}

TEST(vtkTclLifetime, ObjectOfAClassNotLoadedYetGetsItsOwnCommand)
{
  // A surface source made in C++ and handed to a fresh interpreter, before
  // any script named a source class: its name must answer the source's own
  // methods, not only those of an ancestor.
  Interp t;
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(2.5);
  vtkTclGetObjectFromPointer(t.I, sphere, "vtkSphereSource");
  const std::string name = t.Result();
  ASSERT_EQ(t.Eval(name + " GetRadius"), TCL_OK) << t.Result();
  EXPECT_EQ(t.Result(), "2.5");
  ASSERT_EQ(t.Eval("vtkSphereSource ListInstances"), TCL_OK);
  EXPECT_EQ(t.Result(), name);
}

TEST(vtkTclLifetime, ClassWhoseCodeFailsToLoad)
{
  Interp t;
  vtkTclCreateLazy(t.I, "vtkMatrix4x4", FailingLoader);
  // The class command reports the loader's failure, every time it is asked.
  for (int i = 0; i < 2; ++i)
  {
    ASSERT_EQ(t.Eval("vtkMatrix4x4 m"), TCL_ERROR);
    EXPECT_EQ(t.Result(), "no such library");
  }
  // An object of the class handed to Tcl gets the nearest usable class's
  // command (vtkObject's), and its name as the result, not the failure.
  vtkNew<vtkMatrix4x4> m;
  vtkTclGetObjectFromPointer(t.I, m, "vtkMatrix4x4");
  const std::string name = t.Result();
  ASSERT_EQ(t.Eval(name + " GetClassName"), TCL_OK) << t.Result();
  EXPECT_EQ(t.Result(), "vtkMatrix4x4");
  EXPECT_EQ(t.Eval(name + " GetElement 0 0"), TCL_ERROR);
}
