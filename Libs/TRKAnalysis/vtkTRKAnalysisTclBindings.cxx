// Method tables of the TRKAnalysis classes and the package initialiser.
#include "vtkTRKAnalysisTcl.h"

#include "vtkTRKPat2ImgRegistration.h"
#include "vtkTRKPivotCalibration.h"
#include "vtkTRKRegistrationQuality.h"
#include "vtkTRKTcl.h"

#include <vtkMatrix4x4.h>

using R = vtkTclResult;
using A = vtkTclArg;

// Table of the quality figures. The failure conventions of the C++ methods pass through unchanged:
// a script sees 1 from CheckConfiguration and -1 from a figure that could not be computed.
static vtkTclClassBinding vtkTRKRegistrationQualityBinding()
{
  using T = vtkTRKRegistrationQuality;
  return vtkTclBind<T>("vtkTRKRegistrationQuality", "vtkObject", vtkObjectCppCommand,
    {
      { "SetRegistration", { A::Object("vtkTRKPat2ImgRegistration") },
        "void SetRegistration (vtkTRKPat2ImgRegistration *registration);",
        [](vtkTclCall& c) {
          // The setter takes its own reference, so the registration stays alive for the quality
          // object even if the script drops its own handle.
          c.This<T>()->SetRegistration(c.Object<vtkTRKPat2ImgRegistration>(0));
          return R::None();
        } },
      { "GetRegistration", {}, "vtkTRKPat2ImgRegistration *GetRegistration ();",
        [](vtkTclCall& c) {
          // The class name matches the argument type of SetRegistration, so the object returned
          // here can be given to another quality object.
          return R::Object(c.This<T>()->GetRegistration(), "vtkTRKPat2ImgRegistration");
        } },
      { "GetNumberOfPairs", {}, "int GetNumberOfPairs ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetNumberOfPairs()); } },
      { "CheckConfiguration", {}, "int CheckConfiguration ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->CheckConfiguration()); } },
      { "GetConfigurationError", {}, "const char *GetConfigurationError ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetConfigurationError()); } },
      { "GetResidual", { A::Int() }, "double GetResidual (int i);",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetResidual(c.Int(0))); } },
      { "GetFRE", {}, "double GetFRE ();",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetFRE()); } },
      { "GetLeaveOneOutError", { A::Int() }, "double GetLeaveOneOutError (int i);",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetLeaveOneOutError(c.Int(0))); } },
      { "GetPredictedTRE", { A::Double(), A::Double(), A::Double(), A::Double() },
        "double GetPredictedTRE (double x, double y, double z, double fle);",
        [](vtkTclCall& c) {
          // Positions 0 to 2 are the point and 3 is the FLE. They are read as doubles, matching
          // the method's parameters, so nothing is narrowed to float as it is for AddPoint in the
          // TRK package.
          return R::Double(
            c.This<T>()->GetPredictedTRE(c.Double(0), c.Double(1), c.Double(2), c.Double(3)));
        } },
    });
}
// Defines vtkTRKRegistrationQualityCommand, which the package initialiser below registers, along
// with the dispatcher for subclasses.
VTK_TCL_CLASS_COMMANDS(vtkTRKRegistrationQuality, vtkTRKRegistrationQualityBinding)

static vtkTclClassBinding vtkTRKPivotCalibrationBinding()
{
  using T = vtkTRKPivotCalibration;
  // The two vector getters in this table return a bare double pointer, so their rows state the
  // length 3 explicitly; that number must stay equal to the size of the member arrays.
  return vtkTclBind<T>("vtkTRKPivotCalibration", "vtkObject", vtkObjectCppCommand,
    {
      { "AddPose", { A::Object("vtkMatrix4x4") }, "void AddPose (vtkMatrix4x4 *pose);",
        [](vtkTclCall& c) {
          // The elements are copied during the call, so a script can refill one matrix and add it
          // again for every pose.
          c.This<T>()->AddPose(c.Object<vtkMatrix4x4>(0));
          return R::None();
        } },
      { "GetNumberOfPoses", {}, "int GetNumberOfPoses ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetNumberOfPoses()); } },
      { "RemoveAllPoses", {}, "void RemoveAllPoses ();",
        [](vtkTclCall& c) {
          // Only the poses go. The result getters in this table keep answering with the last
          // successful calibration.
          c.This<T>()->RemoveAllPoses();
          return R::None();
        } },
      { "Calibrate", {}, "int Calibrate ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->Calibrate()); } },
      { "GetCalibrationError", {}, "const char *GetCalibrationError ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetCalibrationError()); } },
      { "GetTipOffset", {}, "double *GetTipOffset ();",
        [](vtkTclCall& c) { return R::Doubles(c.This<T>()->GetTipOffset(), 3); } },
      { "GetPivotPoint", {}, "double *GetPivotPoint ();",
        [](vtkTclCall& c) { return R::Doubles(c.This<T>()->GetPivotPoint(), 3); } },
      { "GetRMSError", {}, "double GetRMSError ();",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetRMSError()); } },
      { "GetRotationSpread", {}, "double GetRotationSpread ();",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetRotationSpread()); } },
    });
}
VTK_TCL_CLASS_COMMANDS(vtkTRKPivotCalibration, vtkTRKPivotCalibrationBinding)

extern "C" int Trkanalysis_Init(Tcl_Interp* interp)
{
  // Registrations come from the TRK package; it is linked in, so it can be
  // initialised here when no index offers it.
  if (!Tcl_PkgRequire(interp, "TRK", "5.6", 0))
  {
    // A failed Tcl_PkgRequire leaves its error message in the interpreter result. Without this
    // reset the message would linger although the fallback below supplies the package.
    Tcl_ResetResult(interp);
    // Registers the TRK classes and provides TRK 5.6, so a later requirement for that version is
    // met in this interpreter.
    Trk_Init(interp);
  }
  // Done after TRK is in place, because SetRegistration takes an object of a class that TRK
  // registers.
  vtkTclCreateNew(interp, "vtkTRKRegistrationQuality",
    vtkTclNewInstance<vtkTRKRegistrationQuality>, vtkTRKRegistrationQualityCommand);
  vtkTclCreateNew(interp, "vtkTRKPivotCalibration", vtkTclNewInstance<vtkTRKPivotCalibration>,
    vtkTRKPivotCalibrationCommand);
  // The version is announced last, when both commands above already exist.
  Tcl_PkgProvide(interp, "TRKAnalysis", "1.0");
  return TCL_OK;
}

// The entry point Tcl's load uses for a restricted interpreter; it also goes through the TRK
// fallback.
extern "C" int Trkanalysis_SafeInit(Tcl_Interp* interp)
{
  return Trkanalysis_Init(interp);
}
