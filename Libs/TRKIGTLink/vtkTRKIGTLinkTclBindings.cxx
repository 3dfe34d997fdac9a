// Method table of vtkTRKIGTLinkStream and the package initialiser. Dispatch,
// conversions and the built-in sub-commands come from the shared binding.
#include "vtkTRKIGTLinkTcl.h"

#include "vtkTRKIGTLinkStream.h"
#include "vtkTRKTcl.h"

#include <vtkMatrix4x4.h>
#include <vtkXDOCScene.h>

using R = vtkTclResult;
using A = vtkTclArg;

namespace
{
// Shared error for GetDeviceMatrix, GetDeviceTimestamp and GetDeviceAge, so a wrong name stops the
// script there. The validity, invalid-seconds and rate getters don't use it: they hand back
// whatever number the stream gives for the name.
vtkTclResult UnknownDevice(const char* name)
{
  return R::Error(std::string("no device named \"") + name + "\"");
}

// Returns the strings as a real Tcl list, not as joined text, so an item with blanks stays one
// element: "Tool 1" and "Ref" come out as {Tool 1} Ref, with a length of 2. No items give an empty
// list.
vtkTclResult List(vtkTclCall& c, const std::vector<std::string>& items)
{
  // The new object has a reference count of zero. Tcl_SetObjResult below takes the reference, so
  // nothing here has to free it, but a return added between the two would leak it.
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (const std::string& item : items)
  {
    // The null interpreter means no error message is left behind. Appending fails only if the
    // target isn't a list or is shared, and this one was just made here.
    Tcl_ListObjAppendElement(
      nullptr, list, Tcl_NewStringObj(item.c_str(), static_cast<int>(item.size())));
  }
  // The list goes straight into the interpreter, so R::Raw() is returned in place of a converted
  // value.
  Tcl_SetObjResult(c.Interp, list);
  return R::Raw();
}
}

// Builds the table that drives dispatch. A row holds the method name, the kinds of its arguments,
// the C++ signature as text and the lambda that makes the call. Lambdas read arguments by
// position, so the index and type they use must agree with the kinds declared in the row: Connect
// declares a string and an integer, and reads String(0) and Int(1). Change both together.
static vtkTclClassBinding vtkTRKIGTLinkStreamBinding()
{
  using T = vtkTRKIGTLinkStream;
  return vtkTclBind<T>("vtkTRKIGTLinkStream", "vtkTRKDataStream", vtkTRKDataStreamCppCommand,
    {
      { "Connect", { A::String(), A::Int() }, "void Connect (const char *host, int port);",
        [](vtkTclCall& c) {
          c.This<T>()->Connect(c.String(0), c.Int(1));
          return R::None();
        } },
      { "Disconnect", {}, "void Disconnect ();",
        [](vtkTclCall& c) {
          c.This<T>()->Disconnect();
          return R::None();
        } },
      { "SetReconnect", { A::Int() }, "void SetReconnect (int on);",
        [](vtkTclCall& c) {
          c.This<T>()->SetReconnect(c.Int(0));
          return R::None();
        } },
      { "GetReconnect", {}, "int GetReconnect ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetReconnect()); } },
      { "GetConnectionState", {}, "const char *GetConnectionState ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetConnectionState().c_str()); } },
      { "SetDeviceName", { A::String() }, "void SetDeviceName (const char *name);",
        [](vtkTclCall& c) {
          c.This<T>()->SetDeviceName(c.String(0));
          return R::None();
        } },
      { "GetDeviceName", {}, "const char *GetDeviceName ();",
        [](vtkTclCall& c) {
          // The name can be null, and a script then gets an empty string.
          const char* name = c.This<T>()->GetDeviceName();
          return R::String(name ? name : "");
        } },
      { "GetDeviceNames", {}, "const char *GetDeviceNames ();",
        [](vtkTclCall& c) { return List(c, c.This<T>()->GetDeviceNames()); } },
      { "GetDeviceMatrix", { A::String() }, "vtkMatrix4x4 *GetDeviceMatrix (const char *name);",
        [](vtkTclCall& c) {
          // A null matrix is how the stream reports a name it doesn't know, and it becomes a Tcl
          // error instead of an empty object name.
          vtkMatrix4x4* m = c.This<T>()->GetDeviceMatrix(c.String(0));
          return m ? R::Object(m, "vtkMatrix4x4") : UnknownDevice(c.String(0));
        } },
      { "GetDeviceTimestamp", { A::String() }, "double GetDeviceTimestamp (const char *name);",
        [](vtkTclCall& c) {
          // Left unset on purpose: the conditional reads it only when the stream returned true,
          // which is when it has been filled in. Keep the call as the condition, ahead of the use.
          double seconds;
          return c.This<T>()->GetDeviceTimestamp(c.String(0), seconds)
            ? R::Double(seconds)
            : UnknownDevice(c.String(0));
        } },
      { "GetDeviceAge", { A::String() }, "double GetDeviceAge (const char *name);",
        [](vtkTclCall& c) {
          // Same pattern as the timestamp, but this value is in milliseconds, not seconds.
          double ms;
          return c.This<T>()->GetDeviceAge(c.String(0), ms) ? R::Double(ms)
                                                           : UnknownDevice(c.String(0));
        } },
      { "SetPoseTimeout", { A::Int() }, "void SetPoseTimeout (int ms);",
        [](vtkTclCall& c) {
          c.This<T>()->SetPoseTimeout(c.Int(0));
          return R::None();
        } },
      { "GetPoseTimeout", {}, "int GetPoseTimeout ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetPoseTimeout()); } },
      { "GetDeviceValid", { A::String() }, "int GetDeviceValid (const char *name);",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetDeviceValid(c.String(0))); } },
      { "GetDeviceInvalidSeconds", { A::String() }, "double GetDeviceInvalidSeconds (const char *name);",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetDeviceInvalidSeconds(c.String(0))); } },
      { "GetDeviceRate", { A::String() }, "double GetDeviceRate (const char *name);",
        [](vtkTclCall& c) { return R::Double(c.This<T>()->GetDeviceRate(c.String(0))); } },
      { "GetDeviceMetadata", { A::String(), A::String() },
        "const char *GetDeviceMetadata (const char *name, const char *key);",
        [](vtkTclCall& c) {
          // The string starts empty and the outcome of the call isn't looked at, so a lookup that
          // writes nothing gives the script an empty string and no error.
          std::string value;
          c.This<T>()->GetDeviceMetadata(c.String(0), c.String(1), value);
          return R::String(value.c_str());
        } },
      { "GetDeviceMetadataKeys", { A::String() }, "const char *GetDeviceMetadataKeys (const char *name);",
        [](vtkTclCall& c) { return List(c, c.This<T>()->GetDeviceMetadataKeys(c.String(0))); } },
      { "GetLocatorValid", {}, "int GetLocatorValid ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetLocatorValid()); } },
      { "GetLocatorDeviceMissing", {}, "int GetLocatorDeviceMissing ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetLocatorDeviceMissing()); } },
      { "SetReferenceDevice", { A::String() }, "void SetReferenceDevice (const char *name);",
        [](vtkTclCall& c) {
          c.This<T>()->SetReferenceDevice(c.String(0));
          return R::None();
        } },
      { "GetReferenceDevice", {}, "const char *GetReferenceDevice ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetReferenceDevice()); } },
      { "StartRecording", { A::String() }, "int StartRecording (const char *path);",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->StartRecording(c.String(0))); } },
      { "StopRecording", {}, "void StopRecording ();",
        [](vtkTclCall& c) {
          c.This<T>()->StopRecording();
          return R::None();
        } },
      { "GetRecording", {}, "int GetRecording ();",
        [](vtkTclCall& c) { return R::Int(c.This<T>()->GetRecording()); } },
      { "GetRecordingState", {}, "const char *GetRecordingState ();",
        [](vtkTclCall& c) { return R::String(c.This<T>()->GetRecordingState().c_str()); } },
      { "GetNumberOfMessages", {}, "vtkIdType GetNumberOfMessages ();",
        [](vtkTclCall& c) { return R::Wide(c.This<T>()->GetNumberOfMessages()); } },
      { "GetNumberOfRejectedMessages", {}, "vtkIdType GetNumberOfRejectedMessages ();",
        [](vtkTclCall& c) { return R::Wide(c.This<T>()->GetNumberOfRejectedMessages()); } },
      { "GetNumberOfPoses", {}, "vtkIdType GetNumberOfPoses ();",
        [](vtkTclCall& c) { return R::Wide(c.This<T>()->GetNumberOfPoses()); } },
      { "SetXDOCScene", { A::Object("vtkXDOCScene") }, "void SetXDOCScene (vtkXDOCScene *);",
        [](vtkTclCall& c) {
          // The class name in the argument kind and the template type here must name the same
          // class, since the first describes what the script may pass and the second is what the
          // pointer is used as.
          c.This<T>()->SetXDOCScene(c.Object<vtkXDOCScene>(0));
          return R::None();
        } },
      { "GetXDOCScene", {}, "vtkXDOCScene *GetXDOCScene ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetXDOCScene(), "vtkXDOCScene"); } },
    });
}
// Generates the command functions from the table, among them vtkTRKIGTLinkStreamCommand, which
// Trkigtlink_Init registers below.
VTK_TCL_CLASS_COMMANDS(vtkTRKIGTLinkStream, vtkTRKIGTLinkStreamBinding)

extern "C" int Trkigtlink_Init(Tcl_Interp* interp)
{
  // The stream's inherited methods dispatch through TRK's class commands.
  if (!Tcl_PkgRequire(interp, "TRK", "5.6", 0))
  {
    // Tcl_PkgRequire has already left its message in the interpreter. The zero passed to it asks
    // for a compatible version, not an exact one, so 5.7 would do but 6.0 would not. Nothing has
    // been registered at this point.
    return TCL_ERROR;
  }
  // Gives scripts the vtkTRKIGTLinkStream command for making instances. It pairs the factory with
  // the function that serves the instances' methods.
  vtkTclCreateNew(interp, "vtkTRKIGTLinkStream", vtkTclNewInstance<vtkTRKIGTLinkStream>,
    vtkTRKIGTLinkStreamCommand);
  // Provided last, so the package counts as present only once its class command exists.
  Tcl_PkgProvide(interp, "TRKIGTLink", "1.0");
  return TCL_OK;
}

// Tcl looks for this entry point, not Trkigtlink_Init, when the library is loaded into a safe
// interpreter. Without it a load there fails.
extern "C" int Trkigtlink_SafeInit(Tcl_Interp* interp)
{
  return Trkigtlink_Init(interp);
}
