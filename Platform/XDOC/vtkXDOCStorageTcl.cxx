// Method tables of the XDOC file classes. Only tables live here; dispatch
// is the shared binding's.
#include "vtkXDOCStorageTcl.h"

#include "vtkXDOCFiducialListStorageNode.h"
#include "vtkXDOCLinearTransformStorageNode.h"
#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLReader.h"
#include "vtkXDOCSceneXMLWriter.h"
#include "vtkXDOCTcl.h"

namespace
{
using A = vtkTclArg;
using R = vtkTclResult;

// The table is empty because SetFileName, ReadData, WriteData and GetErrorText are already listed
// for vtkXDOCStorageNode, whose command function is passed here as the parent's.
vtkTclClassBinding FiducialListStorageBinding()
{
  return vtkTclBind<vtkXDOCFiducialListStorageNode>(
    "vtkXDOCFiducialListStorageNode", "vtkXDOCStorageNode", vtkXDOCStorageNodeCppCommand, {});
}

vtkTclClassBinding LinearTransformStorageBinding()
{
  return vtkTclBind<vtkXDOCLinearTransformStorageNode>(
    "vtkXDOCLinearTransformStorageNode", "vtkXDOCStorageNode", vtkXDOCStorageNodeCppCommand, {});
}

// Arguments are fetched by position, so the getters must follow the kinds in the braces: Write has
// the scene at 0 and the file name at 1.
vtkTclClassBinding SceneXMLWriterBinding()
{
  using W = vtkXDOCSceneXMLWriter;
  return vtkTclBind<W>("vtkXDOCSceneXMLWriter", "vtkObject", vtkObjectCppCommand, {
    { "Write", { A::Object("vtkXDOCScene"), A::String() }, "int Write (vtkXDOCScene *scene, const char *fileName);",
      [](vtkTclCall& c) { return R::Int(c.This<W>()->Write(c.Object<vtkXDOCScene>(0), c.String(1))); } },
    { "GetErrorText", {}, "const char *GetErrorText ();",
      [](vtkTclCall& c) { return R::String(c.This<W>()->GetErrorText()); } },
  });
}

// The file name is argument 1 in Read, after the scene, but argument 0 in CanReadFile, which takes
// no scene.
vtkTclClassBinding SceneXMLReaderBinding()
{
  using Rd = vtkXDOCSceneXMLReader;
  return vtkTclBind<Rd>("vtkXDOCSceneXMLReader", "vtkObject", vtkObjectCppCommand, {
    { "Read", { A::Object("vtkXDOCScene"), A::String() }, "int Read (vtkXDOCScene *scene, const char *fileName);",
      [](vtkTclCall& c) { return R::Int(c.This<Rd>()->Read(c.Object<vtkXDOCScene>(0), c.String(1))); } },
    { "GetErrorText", {}, "const char *GetErrorText ();",
      [](vtkTclCall& c) { return R::String(c.This<Rd>()->GetErrorText()); } },
    { "CanReadFile", { A::String() }, "int CanReadFile (const char *fileName);",
      [](vtkTclCall& c) { return R::Int(c.This<Rd>()->CanReadFile(c.String(0))); } },
    { "GetNumberOfNodesRead", {}, "int GetNumberOfNodesRead ();",
      [](vtkTclCall& c) { return R::Int(c.This<Rd>()->GetNumberOfNodesRead()); } },
  });
}
}

// Each class needs three entries that agree: its declaration in the header, its line here and its
// XDOC_REGISTER line below.
VTK_TCL_CLASS_COMMANDS(vtkXDOCFiducialListStorageNode, FiducialListStorageBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCLinearTransformStorageNode, LinearTransformStorageBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCSceneXMLWriter, SceneXMLWriterBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCSceneXMLReader, SceneXMLReaderBinding)

void vtkXDOCStorageTclRegister(Tcl_Interp* interp)
{
// One class name yields both the Tcl name and the command function: vtkXDOCSceneXMLReader becomes
// "vtkXDOCSceneXMLReader" and vtkXDOCSceneXMLReaderCommand. The macro uses the local interp, so it
// works only inside a function that has one.
#define XDOC_REGISTER(cls) vtkTclCreateNew(interp, #cls, vtkTclNewInstance<cls>, cls##Command)
  XDOC_REGISTER(vtkXDOCFiducialListStorageNode);
  XDOC_REGISTER(vtkXDOCLinearTransformStorageNode);
  XDOC_REGISTER(vtkXDOCSceneXMLWriter);
  XDOC_REGISTER(vtkXDOCSceneXMLReader);
#undef XDOC_REGISTER
}
