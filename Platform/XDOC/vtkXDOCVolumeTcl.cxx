// Method tables of the XDOC volume classes. Only tables live here; dispatch
// is the shared binding's.
#include "vtkXDOCVolumeTcl.h"

#include "vtkXDOCScalarVolumeDisplayNode.h"
#include "vtkXDOCScalarVolumeNode.h"
#include "vtkXDOCTcl.h"
#include "vtkXDOCVolumeStorageNode.h"

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>

namespace
{
using A = vtkTclArg;
using R = vtkTclResult;

// Each row holds the Tcl method name, its argument types, the C++ signature as text and a lambda
// making the call. The index given to c.Object or c.Double is the position in that row's argument
// list, so the two must change together. The parent's name and its command function must likewise
// name the same class.
vtkTclClassBinding ScalarVolumeBinding()
{
  using N = vtkXDOCScalarVolumeNode;
  return vtkTclBind<N>("vtkXDOCScalarVolumeNode", "vtkXDOCDisplayableNode", vtkXDOCDisplayableNodeCppCommand, {
    { "SetAndObserveImageData", { A::Object("vtkImageData") }, "void SetAndObserveImageData (vtkImageData *image);",
      [](vtkTclCall& c) { c.This<N>()->SetAndObserveImageData(c.Object<vtkImageData>(0)); return R::None(); } },
    { "GetImageData", {}, "vtkImageData *GetImageData ();",
      [](vtkTclCall& c) { return R::Object(c.This<N>()->GetImageData(), "vtkImageData"); } },
    { "SetIJKToRASMatrix", { A::Object("vtkMatrix4x4") }, "int SetIJKToRASMatrix (vtkMatrix4x4 *matrix);",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->SetIJKToRASMatrix(c.Object<vtkMatrix4x4>(0))); } },
    { "GetIJKToRASMatrix", {}, "vtkMatrix4x4 *GetIJKToRASMatrix ();",
      [](vtkTclCall& c) { return R::Object(c.This<N>()->GetIJKToRASMatrix(), "vtkMatrix4x4"); } },
    { "GetIJKToWorldMatrix", { A::Object("vtkMatrix4x4") }, "int GetIJKToWorldMatrix (vtkMatrix4x4 *matrix);",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->GetIJKToWorldMatrix(c.Object<vtkMatrix4x4>(0))); } },
    { "GetRASOfIJK", { A::Double(), A::Double(), A::Double() }, "double *GetRASOfIJK (double i, double j, double k);",
      [](vtkTclCall& c) {
        // The C++ method fills an array passed as a fourth argument. The script gives only i, j
        // and k, at indexes 0 to 2, and gets the three coordinates as the result.
        double ras[3];
        c.This<N>()->GetRASOfIJK(c.Double(0), c.Double(1), c.Double(2), ras);
        return R::Doubles(ras, 3);
      } },
  });
}

// SetAutoWindowLevel has two C++ overloads, one taking an int flag and one taking a volume. The
// table gives them separate Tcl names, so a script picks the overload by name: SetAutoWindowLevel
// for the flag, SetAutoWindowLevelFrom for the volume. The signature text of the second row keeps
// the C++ name.
vtkTclClassBinding ScalarVolumeDisplayBinding()
{
  using N = vtkXDOCScalarVolumeDisplayNode;
  return vtkTclBind<N>("vtkXDOCScalarVolumeDisplayNode", "vtkXDOCDisplayNode", vtkXDOCDisplayNodeCppCommand, {
    { "SetWindow", { A::Double() }, "void SetWindow (double window);",
      [](vtkTclCall& c) { c.This<N>()->SetWindow(c.Double(0)); return R::None(); } },
    { "GetWindow", {}, "double GetWindow ();", [](vtkTclCall& c) { return R::Double(c.This<N>()->GetWindow()); } },
    { "SetLevel", { A::Double() }, "void SetLevel (double level);",
      [](vtkTclCall& c) { c.This<N>()->SetLevel(c.Double(0)); return R::None(); } },
    { "GetLevel", {}, "double GetLevel ();", [](vtkTclCall& c) { return R::Double(c.This<N>()->GetLevel()); } },
    { "SetInterpolate", { A::Int() }, "void SetInterpolate (int );",
      [](vtkTclCall& c) { c.This<N>()->SetInterpolate(c.Int(0)); return R::None(); } },
    { "GetInterpolate", {}, "int GetInterpolate ();",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->GetInterpolate()); } },
    { "SetAutoWindowLevel", { A::Int() }, "void SetAutoWindowLevel (int );",
      [](vtkTclCall& c) { c.This<N>()->SetAutoWindowLevel(c.Int(0)); return R::None(); } },
    { "GetAutoWindowLevel", {}, "int GetAutoWindowLevel ();",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->GetAutoWindowLevel()); } },
    { "SetAutoWindowLevelFrom", { A::Object("vtkXDOCScalarVolumeNode") },
      "int SetAutoWindowLevel (vtkXDOCScalarVolumeNode *volume);",
      [](vtkTclCall& c) {
        // The type given to c.Object selects the volume overload at compile time, and its int is
        // passed back to the script.
        return R::Int(c.This<N>()->SetAutoWindowLevel(c.Object<vtkXDOCScalarVolumeNode>(0)));
      } },
  });
}

// Holds only what this class adds for scripts; ReadData, WriteData and the static CanReadFile and
// CanWriteFile have no rows here. The text behind GetWarningText belongs to the node and is
// replaced by the next ReadData.
vtkTclClassBinding VolumeStorageBinding()
{
  using N = vtkXDOCVolumeStorageNode;
  return vtkTclBind<N>("vtkXDOCVolumeStorageNode", "vtkXDOCStorageNode", vtkXDOCStorageNodeCppCommand, {
    { "SetSeries", { A::String() }, "void SetSeries (const char *);",
      [](vtkTclCall& c) { c.This<N>()->SetSeries(c.String(0)); return R::None(); } },
    { "GetSeries", {}, "const char *GetSeries ();",
      [](vtkTclCall& c) { return R::String(c.This<N>()->GetSeries()); } },
    { "GetWarningText", {}, "const char *GetWarningText ();",
      [](vtkTclCall& c) { return R::String(c.This<N>()->GetWarningText()); } },
  });
}
}

// These stand outside the unnamed namespace because the header declares the same commands for
// other sources. A new class needs a declaration there, a binding function, a line here and a
// registration below.
VTK_TCL_CLASS_COMMANDS(vtkXDOCScalarVolumeNode, ScalarVolumeBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCScalarVolumeDisplayNode, ScalarVolumeDisplayBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCVolumeStorageNode, VolumeStorageBinding)

void vtkXDOCVolumeTclRegister(Tcl_Interp* interp)
{
// A macro rather than a function, because the class name is needed as text, as a type and as part
// of an identifier. For vtkXDOCVolumeStorageNode it passes that name as a string,
// vtkTclNewInstance for that type, and vtkXDOCVolumeStorageNodeCommand.
#define XDOC_REGISTER(cls) vtkTclCreateNew(interp, #cls, vtkTclNewInstance<cls>, cls##Command)
  XDOC_REGISTER(vtkXDOCScalarVolumeNode);
  XDOC_REGISTER(vtkXDOCScalarVolumeDisplayNode);
  XDOC_REGISTER(vtkXDOCVolumeStorageNode);
#undef XDOC_REGISTER
}
