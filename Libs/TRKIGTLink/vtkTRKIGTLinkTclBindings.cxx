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
// Turns the null or false of the per-device getters into a Tcl error, so a script can tell an
// unknown device from a real value. The name must not be null, as it is appended to a std::string.
vtkTclResult UnknownDevice(const char* name)
{
  return R::Error(std::string("no device named \"") + name + "\"");
}
}

// Each row gives the Tcl method name, its argument types, the signature text and the lambda that
// makes the call. The lambdas fetch arguments by zero-based position, so indexes and accessors
// must agree with the declared list: Connect declares a string and an int and reads String(0) and
// Int(1). A new method of the stream needs a row here to be handled by this table.
static vtkTclClassBinding vtkTRKIGTLinkStreamBinding()
{
  using T = vtkTRKIGTLinkStream;
  return vtkTclBind<T>("vtkTRKIGTLinkStream", "vtkTRKDataStream", vtkTRKDataStreamCppCommand,
    {
      { "Connect", { A::String(), A::Int() }, "void Connect (const char *host, int port);",
        [](vtkTclCall& c) {
          // A refused host or port raises no Tcl error; the script finds the reason through
          // GetConnectionState.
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
          // An empty string goes back to the first device seen, because PullRealTime treats empty
          // and null names alike.
          c.This<T>()->SetDeviceName(c.String(0));
          return R::None();
        } },
      { "GetDeviceName", {}, "const char *GetDeviceName ();",
        [](vtkTclCall& c) {
          // The name is null until one is set; the script gets an empty string for that.
          const char* name = c.This<T>()->GetDeviceName();
          return R::String(name ? name : "");
        } },
      { "GetDeviceNames", {}, "const char *GetDeviceNames ();",
        [](vtkTclCall& c) {
          // Built as a real Tcl list, so a device called "my tool" stays one element instead of
          // splitting at the blank.
          Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
          for (const std::string& name : c.This<T>()->GetDeviceNames())
          {
            Tcl_ListObjAppendElement(
              nullptr, list, Tcl_NewStringObj(name.c_str(), static_cast<int>(name.size())));
          }
          // The interpreter takes over the new list here. R::Raw() is returned because the result
          // is already in place.
          Tcl_SetObjResult(c.Interp, list);
          return R::Raw();
        } },
      { "GetDeviceMatrix", { A::String() }, "vtkMatrix4x4 *GetDeviceMatrix (const char *name);",
        [](vtkTclCall& c) {
          // The stream keeps ownership of the matrix. It is a snapshot that changes only when this
          // method is called again for the same device, not with each new pose.
          vtkMatrix4x4* m = c.This<T>()->GetDeviceMatrix(c.String(0));
          return m ? R::Object(m, "vtkMatrix4x4") : UnknownDevice(c.String(0));
        } },
      { "GetDeviceTimestamp", { A::String() }, "double GetDeviceTimestamp (const char *name);",
        [](vtkTclCall& c) {
          // Left unset for an unknown device; the conditional below reads it only after the getter
          // returned true.
          double seconds;
          return c.This<T>()->GetDeviceTimestamp(c.String(0), seconds)
            ? R::Double(seconds)
            : UnknownDevice(c.String(0));
        } },
      { "GetDeviceAge", { A::String() }, "double GetDeviceAge (const char *name);",
        [](vtkTclCall& c) {
          // Computed at the moment of the call, so it keeps growing while a device sends nothing.
          // It too is read only on success.
          double ms;
          return c.This<T>()->GetDeviceAge(c.String(0), ms) ? R::Double(ms)
                                                           : UnknownDevice(c.String(0));
        } },
      { "GetNumberOfMessages", {}, "vtkIdType GetNumberOfMessages ();",
        [](vtkTclCall& c) { return R::Wide(c.This<T>()->GetNumberOfMessages()); } },
      { "GetNumberOfRejectedMessages", {}, "vtkIdType GetNumberOfRejectedMessages ();",
        [](vtkTclCall& c) { return R::Wide(c.This<T>()->GetNumberOfRejectedMessages()); } },
      { "GetNumberOfPoses", {}, "vtkIdType GetNumberOfPoses ();",
        [](vtkTclCall& c) { return R::Wide(c.This<T>()->GetNumberOfPoses()); } },
      { "SetXDOCScene", { A::Object("vtkXDOCScene") }, "void SetXDOCScene (vtkXDOCScene *);",
        [](vtkTclCall& c) {
          c.This<T>()->SetXDOCScene(c.Object<vtkXDOCScene>(0));
          return R::None();
        } },
      { "GetXDOCScene", {}, "vtkXDOCScene *GetXDOCScene ();",
        [](vtkTclCall& c) { return R::Object(c.This<T>()->GetXDOCScene(), "vtkXDOCScene"); } },
    });
}
// Ties the table to the class's command functions; Trkigtlink_Init passes
// vtkTRKIGTLinkStreamCommand on when it registers the class.
VTK_TCL_CLASS_COMMANDS(vtkTRKIGTLinkStream, vtkTRKIGTLinkStreamBinding)

extern "C" int Trkigtlink_Init(Tcl_Interp* interp)
{
  // The stream's inherited methods dispatch through TRK's class commands.
  if (!Tcl_PkgRequire(interp, "TRK", "5.6", 0))
  {
    // Tcl_PkgRequire has left its message in the interpreter, and nothing has been registered yet.
    return TCL_ERROR;
  }
  vtkTclCreateNew(interp, "vtkTRKIGTLinkStream", vtkTclNewInstance<vtkTRKIGTLinkStream>,
    vtkTRKIGTLinkStreamCommand);
  // Comes after the class command is created, so the package is announced only once it can be
  // used.
  Tcl_PkgProvide(interp, "TRKIGTLink", "1.0");
  return TCL_OK;
}

// Tcl looks for this entry point when it loads the library into a restricted interpreter, which
// thus gets the same commands.
extern "C" int Trkigtlink_SafeInit(Tcl_Interp* interp)
{
  return Trkigtlink_Init(interp);
}
