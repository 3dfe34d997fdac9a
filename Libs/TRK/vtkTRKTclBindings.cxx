// Method tables of the TRK classes and the package initialiser. Dispatch,
// conversions and the built-in sub-commands come from the shared binding.
#include "vtkTRKTcl.h"

#include "vtkTRKDataManager.h"
#include "vtkTRKDataStream.h"
#include "vtkTRKMatrixState.h"
#include "vtkTRKPat2ImgRegistration.h"

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>
#include <vtkXDOCScene.h>

using R = vtkTclResult;
using A = vtkTclArg;

// Each row gives a method's name, its argument types, the signature text and the lambda that makes
// the call. The lambda fetches its arguments by zero-based position, so the accessor and index it
// uses must be kept in step with the type list of the same row.
static vtkTclClassBinding vtkTRKDataManagerBinding()
{
  using T = vtkTRKDataManager;
  // The superclass is named twice, as text and as its dispatcher vtkObjectCppCommand. If the C++
  // base class changes, both have to change together.
  return vtkTclBind<T>("vtkTRKDataManager", "vtkObject", vtkObjectCppCommand,
    {
      { "SetXDOCScene", { A::Object("vtkXDOCScene") }, "void SetXDOCScene (vtkXDOCScene *);",
        [](vtkTclCall& c) {
          // The class is written once as text in the argument list and once as the template
          // argument here. The compiler does not compare the two, so edit them as a pair.
          c.This<T>()->SetXDOCScene(c.Object<vtkXDOCScene>(0));
          return R::None();
        } },
      { "GetXDOCScene", {}, "vtkXDOCScene *GetXDOCScene ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetXDOCScene(), "vtkXDOCScene"); } },
      { "RegisterStream", { A::Int() }, "const char *RegisterStream (int streamType);",
        [](vtkTclCall& c) { return R::String(c.This<T>()->RegisterStream(c.Int(0))); } },
    });
}
// Defines the two procedures that the header declares for this class, built on the table above.
// Trk_Init passes the resulting vtkTRKDataManagerCommand on when it registers the class.
VTK_TCL_CLASS_COMMANDS(vtkTRKDataManager, vtkTRKDataManagerBinding)

static vtkTclClassBinding vtkTRKDataStreamBinding()
{
  using T = vtkTRKDataStream;
  return vtkTclBind<T>("vtkTRKDataStream", "vtkObject", vtkObjectCppCommand,
    {
      { "SetSpeed", { A::Int() }, "void SetSpeed (int );",
        [](vtkTclCall& c) {
          c.This<T>()->SetSpeed(c.Int(0));
          return R::None();
        } },
      { "SetMultiFactor", { A::Float() }, "void SetMultiFactor (float );",
        [](vtkTclCall& c) {
          // The factor travels as a single-precision value, so a script's 0.1 keeps only about
          // seven significant digits.
          c.This<T>()->SetMultiFactor(c.Float(0));
          return R::None();
        } },
      { "SetTracking", { A::Int() }, "void SetTracking (int );",
        [](vtkTclCall& c) {
          c.This<T>()->SetTracking(c.Int(0));
          return R::None();
        } },
      { "SetRegMatrix", { A::Object("vtkMatrix4x4") }, "void SetRegMatrix (vtkMatrix4x4 *);",
        [](vtkTclCall& c) {
          // The matrix argument uses the same class name as the results of GetRegMatrix and
          // GetLocatorMatrix below, so a script can hand on a matrix that one of those returned.
          c.This<T>()->SetRegMatrix(c.Object<vtkMatrix4x4>(0));
          return R::None();
        } },
      { "GetRegMatrix", {}, "vtkMatrix4x4 *GetRegMatrix ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetRegMatrix(), "vtkMatrix4x4"); } },
      { "GetLocatorMatrix", {}, "vtkMatrix4x4 *GetLocatorMatrix ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetLocatorMatrix(), "vtkMatrix4x4"); } },
      { "GetLocatorNormalTransform", {}, "vtkTransform *GetLocatorNormalTransform ();",
        [](vtkTclCall& c) {
          // This getter yields a vtkTransform where the two above yield matrices. The text names
          // the class under which the result is handed to the script, so it must follow the
          // getter's return type.
          return R::Object(c.This<T>()->GetLocatorNormalTransform(), "vtkTransform");
        } },
      { "StopPulling", {}, "virtual void StopPulling ();",
        [](vtkTclCall& c) {
          c.This<T>()->StopPulling();
          return R::None();
        } },
      { "PullRealTime", {}, "virtual void PullRealTime ();",
        [](vtkTclCall& c) {
          // The signature lists this method as virtual, and the call goes through a pointer, so an
          // override in a C++ subclass is the one that runs.
          c.This<T>()->PullRealTime();
          return R::None();
        } },
      { "SetLocatorTransforms", {}, "virtual void SetLocatorTransforms ();",
        [](vtkTclCall& c) {
          c.This<T>()->SetLocatorTransforms();
          return R::None();
        } },
      { "ProcessTimerEvents", {}, "virtual void ProcessTimerEvents ();",
        [](vtkTclCall& c) {
          c.This<T>()->ProcessTimerEvents();
          return R::None();
        } },
    });
}
VTK_TCL_CLASS_COMMANDS(vtkTRKDataStream, vtkTRKDataStreamBinding)

static vtkTclClassBinding vtkTRKMatrixStateBinding()
{
  using T = vtkTRKMatrixState;
  return vtkTclBind<T>("vtkTRKMatrixState", "vtkObject", vtkObjectCppCommand,
    {
      { "Init", {}, "void Init ();",
        [](vtkTclCall& c) {
          c.This<T>()->Init();
          return R::None();
        } },
      { "SetMatrix", { A::Object("vtkMatrix4x4") }, "void SetMatrix (vtkMatrix4x4 *);",
        [](vtkTclCall& c) {
          // Argument 0 is the only one in this row. Adding a parameter means extending the type
          // list, the signature text and this call.
          c.This<T>()->SetMatrix(c.Object<vtkMatrix4x4>(0));
          return R::None();
        } },
      { "GetMatrix", {}, "vtkMatrix4x4 *GetMatrix ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetMatrix(), "vtkMatrix4x4"); } },
    });
}
VTK_TCL_CLASS_COMMANDS(vtkTRKMatrixState, vtkTRKMatrixStateBinding)

static vtkTclClassBinding vtkTRKPat2ImgRegistrationBinding()
{
  using T = vtkTRKPat2ImgRegistration;
  return vtkTclBind<T>("vtkTRKPat2ImgRegistration", "vtkObject", vtkObjectCppCommand,
    {
      { "GetLandmarkTransformMatrix", {}, "vtkMatrix4x4 *GetLandmarkTransformMatrix ();",
        [](vtkTclCall& c) {
          // The registration keeps one result matrix for life, so a script may hold on to the
          // returned object and read it again after a later DoRegistration.
          return R::Object(c.This<T>()->GetLandmarkTransformMatrix(), "vtkMatrix4x4");
        } },
      { "GetNumberOfPoints", {}, "int GetNumberOfPoints ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetNumberOfPoints()); } },
      { "AddPoint",
        { A::Int(), A::Float(), A::Float(), A::Float(), A::Float(), A::Float(), A::Float() },
        "void AddPoint (int id, float t1, float t2, float t3, float s1, float s2, float s3);",
        [](vtkTclCall& c) {
          // Position 0 is the pair index, 1 to 3 the target and 4 to 6 the source. For example,
          // AddPoint 0 10 0 0 12 0 0 stores target (10, 0, 0) and source (12, 0, 0). Swapping the
          // triples would still compile and would fit the opposite mapping.
          c.This<T>()->AddPoint(
            c.Int(0), c.Float(1), c.Float(2), c.Float(3), c.Float(4), c.Float(5), c.Float(6));
          // A rejected pair shows up as a VTK error raised by AddPoint; the result returned here
          // is the same either way.
          return R::None();
        } },
      { "DoRegistration", {}, "int DoRegistration ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->DoRegistration()); } },
      { "SetNumberOfPoints", { A::Int() }, "void SetNumberOfPoints (int no);",
        [](vtkTclCall& c) {
          // The order of rows is not a calling order: a script has to call this before its first
          // AddPoint, and a later call discards the pairs added so far.
          c.This<T>()->SetNumberOfPoints(c.Int(0));
          return R::None();
        } },
    });
}
VTK_TCL_CLASS_COMMANDS(vtkTRKPat2ImgRegistration, vtkTRKPat2ImgRegistrationBinding)

extern "C" int Trk_Init(Tcl_Interp* interp)
{
  // Each registration ties a Tcl command name to a factory for new objects and to the procedure
  // that serves the instances. All three must belong to the same class.
  vtkTclCreateNew(interp, "vtkTRKDataManager", vtkTclNewInstance<vtkTRKDataManager>,
    vtkTRKDataManagerCommand);
  vtkTclCreateNew(
    interp, "vtkTRKDataStream", vtkTclNewInstance<vtkTRKDataStream>, vtkTRKDataStreamCommand);
  vtkTclCreateNew(
    interp, "vtkTRKMatrixState", vtkTclNewInstance<vtkTRKMatrixState>, vtkTRKMatrixStateCommand);
  vtkTclCreateNew(interp, "vtkTRKPat2ImgRegistration",
    vtkTclNewInstance<vtkTRKPat2ImgRegistration>, vtkTRKPat2ImgRegistrationCommand);
  // Provided after the classes are registered, so their commands exist once the package counts as
  // present. Trkanalysis_Init requires "5.6" without the exact flag: 5.7 would still satisfy it,
  // while 6.0 would not, because the major version differs.
  Tcl_PkgProvide(interp, "TRK", "5.6");
  return TCL_OK;
}

// Tcl's load looks for this entry point instead of Trk_Init when the target is a restricted
// interpreter. Both register the same classes.
extern "C" int Trk_SafeInit(Tcl_Interp* interp)
{
  return Trk_Init(interp);
}
