// Method tables of the XDOC classes and the package initialiser. Only tables
// live here; dispatch is the shared binding's.
#include "vtkXDOCTcl.h"

#include "vtkObserverManager.h"
#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCDisplayableNode.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelDisplayNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"
#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneHistory.h"
#include "vtkXDOCStorableNode.h"
#include "vtkXDOCStorageNode.h"
#include "vtkXDOCStorageTcl.h"
#include "vtkXDOCVolumeTcl.h"
#include "vtkXDOCTransformNode.h"
#include "vtkXDOCTransformableNode.h"

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>

namespace
{
using A = vtkTclArg;
using R = vtkTclResult;

// Each table entry holds a Tcl method name, the kinds of its arguments, the C++ signature as text,
// and a lambda that makes the call. The lambda reads arguments by position from zero, with the
// accessor that matches the declared kind. So an entry declared with Int then String must read
// c.Int(0) and c.String(1), and a change to the argument list has to be made in the list, the
// signature text and the lambda together.
vtkTclClassBinding SceneBinding()
{
  using S = vtkXDOCScene;
  // After the class name come its parent's name and the parent's command function, and these two
  // must belong to the same class. The scene sits directly under vtkObject, so it is not a node
  // and shares none of NodeBinding's methods.
  return vtkTclBind<S>("vtkXDOCScene", "vtkObject", vtkObjectCppCommand, {
    { "AddNode", { A::Object("vtkXDOCNode") }, "vtkXDOCNode *AddNode (vtkXDOCNode *n);",
      [](vtkTclCall& c) {
        // The script gets the node that AddNode returned, which the binding does not assume to be
        // the one passed in. Scripts should go on with the result and not with their argument.
        return R::Object(c.This<S>()->AddNode(c.Object<vtkXDOCNode>(0)), "vtkXDOCNode");
      } },
    { "AddNodeNoNotify", { A::Object("vtkXDOCNode") }, "vtkXDOCNode *AddNodeNoNotify (vtkXDOCNode *n);",
      [](vtkTclCall& c) {
        // Takes and returns the same types as AddNode, so a script can swap one for the other; the
        // binding adds no notification or suppression of its own.
        return R::Object(c.This<S>()->AddNodeNoNotify(c.Object<vtkXDOCNode>(0)), "vtkXDOCNode");
      } },
    { "RemoveNode", { A::Object("vtkXDOCNode") }, "void RemoveNode (vtkXDOCNode *n);",
      [](vtkTclCall& c) { c.This<S>()->RemoveNode(c.Object<vtkXDOCNode>(0)); return R::None(); } },
    { "IsNodePresent", { A::Object("vtkXDOCNode") }, "int IsNodePresent (vtkXDOCNode *n);",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->IsNodePresent(c.Object<vtkXDOCNode>(0))); } },
    { "GetNodeByID", { A::String() }, "vtkXDOCNode *GetNodeByID (const char *id);",
      [](vtkTclCall& c) { return R::Object(c.This<S>()->GetNodeByID(c.String(0)), "vtkXDOCNode"); } },
    { "GetFirstNodeByName", { A::String() }, "vtkXDOCNode *GetFirstNodeByName (const char *name);",
      [](vtkTclCall& c) {
        return R::Object(c.This<S>()->GetFirstNodeByName(c.String(0)), "vtkXDOCNode");
      } },
    { "GetNumberOfNodes", {}, "int GetNumberOfNodes ();",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetNumberOfNodes()); } },
    { "GetNthNode", { A::Int() }, "vtkXDOCNode *GetNthNode (int n);",
      [](vtkTclCall& c) { return R::Object(c.This<S>()->GetNthNode(c.Int(0)), "vtkXDOCNode"); } },
    { "GetNthNodeByClass", { A::Int(), A::String() },
      "vtkXDOCNode *GetNthNodeByClass (int n, const char *className);",
      [](vtkTclCall& c) {
        // The index comes first and the class name second. To visit all nodes of one class, a
        // script takes its bound from GetNumberOfNodesByClass with the same name, not from
        // GetNumberOfNodes, which counts across classes.
        return R::Object(c.This<S>()->GetNthNodeByClass(c.Int(0), c.String(1)), "vtkXDOCNode");
      } },
    { "GetNumberOfNodesByClass", { A::String() }, "int GetNumberOfNodesByClass (const char *className);",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetNumberOfNodesByClass(c.String(0))); } },
    { "RegisterNodeClass", { A::Object("vtkXDOCNode") }, "void RegisterNodeClass (vtkXDOCNode *n);",
      [](vtkTclCall& c) {
        // A C++ method that returns void still needs a result here, so the call and the return are
        // two statements and the result is None.
        c.This<S>()->RegisterNodeClass(c.Object<vtkXDOCNode>(0));
        return R::None();
      } },
    { "CreateNodeByClass", { A::String() }, "vtkXDOCNode *CreateNodeByClass (const char *className);",
      [](vtkTclCall& c) {
        // This is the one object result in these tables made with OwnedObject; the others use
        // Object. A create method hands its caller a new object, while a getter or AddNode only
        // lends a pointer that something else holds, so the two must not be swapped when an entry
        // is copied.
        return R::OwnedObject(c.This<S>()->CreateNodeByClass(c.String(0)), "vtkXDOCNode");
      } },
    { "GetNumberOfRegisteredNodeClasses", {}, "int GetNumberOfRegisteredNodeClasses ();",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetNumberOfRegisteredNodeClasses()); } },
    { "GetNthRegisteredNodeClassName", { A::Int() }, "const char *GetNthRegisteredNodeClassName (int n);",
      [](vtkTclCall& c) { return R::String(c.This<S>()->GetNthRegisteredNodeClassName(c.Int(0))); } },
    { "SaveStateForUndo", {}, "void SaveStateForUndo ();",
      [](vtkTclCall& c) { c.This<S>()->SaveStateForUndo(); return R::None(); } },
    { "Undo", {}, "void Undo ();", [](vtkTclCall& c) { c.This<S>()->Undo(); return R::None(); } },
    { "GetNumberOfUndoLevels", {}, "int GetNumberOfUndoLevels ();",
      [](vtkTclCall& c) { return R::Int(c.This<S>()->GetNumberOfUndoLevels()); } },
    { "ClearUndoStack", {}, "void ClearUndoStack ();",
      [](vtkTclCall& c) { c.This<S>()->ClearUndoStack(); return R::None(); } },
    { "Clear", {}, "void Clear ();", [](vtkTclCall& c) { c.This<S>()->Clear(); return R::None(); } },
  });
}

// These methods are shared by all the node tables below, because each names vtkXDOCNode as its
// parent either directly or through other tables. A method added here therefore concerns models,
// display nodes, storage nodes, transforms and fiducial lists alike.
vtkTclClassBinding NodeBinding()
{
  using N = vtkXDOCNode;
  // Identity is read-only from Tcl: there is a GetID entry but no SetID, while the name can be
  // both set and read. The ID is what the SetAndObserve...ID methods in the tables below take to
  // link one node to another.
  return vtkTclBind<N>("vtkXDOCNode", "vtkObject", vtkObjectCppCommand, {
    { "GetID", {}, "const char *GetID ();", [](vtkTclCall& c) { return R::String(c.This<N>()->GetID()); } },
    { "SetName", { A::String() }, "void SetName (const char *);",
      [](vtkTclCall& c) { c.This<N>()->SetName(c.String(0)); return R::None(); } },
    { "GetName", {}, "const char *GetName ();",
      [](vtkTclCall& c) { return R::String(c.This<N>()->GetName()); } },
    { "SetHideFromEditors", { A::Int() }, "void SetHideFromEditors (int );",
      [](vtkTclCall& c) { c.This<N>()->SetHideFromEditors(c.Int(0)); return R::None(); } },
    { "GetHideFromEditors", {}, "int GetHideFromEditors ();",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->GetHideFromEditors()); } },
    { "GetScene", {}, "vtkXDOCScene *GetScene ();",
      [](vtkTclCall& c) { return R::Object(c.This<N>()->GetScene(), "vtkXDOCScene"); } },
    { "SetScene", { A::Object("vtkXDOCScene") }, "void SetScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) { c.This<N>()->SetScene(c.Object<vtkXDOCScene>(0)); return R::None(); } },
    { "Copy", { A::Object("vtkXDOCNode") }, "void Copy (vtkXDOCNode *node);",
      [](vtkTclCall& c) { c.This<N>()->Copy(c.Object<vtkXDOCNode>(0)); return R::None(); } },
    { "SetAttribute", { A::String(), A::String() }, "void SetAttribute (const char *name, const char *value);",
      [](vtkTclCall& c) { c.This<N>()->SetAttribute(c.String(0), c.String(1)); return R::None(); } },
    { "GetAttribute", { A::String() }, "const char *GetAttribute (const char *name);",
      [](vtkTclCall& c) { return R::String(c.This<N>()->GetAttribute(c.String(0))); } },
  });
}

// The link to a transform is set as an ID string but can be read back in two forms, as the ID with
// GetTransformNodeID or as the node itself with GetParentTransformNode.
vtkTclClassBinding TransformableBinding()
{
  using N = vtkXDOCTransformableNode;
  return vtkTclBind<N>("vtkXDOCTransformableNode", "vtkXDOCNode", vtkXDOCNodeCppCommand, {
    { "SetAndObserveTransformNodeID", { A::String() },
      "void SetAndObserveTransformNodeID (const char *transformNodeID);",
      [](vtkTclCall& c) { c.This<N>()->SetAndObserveTransformNodeID(c.String(0)); return R::None(); } },
    { "GetTransformNodeID", {}, "const char *GetTransformNodeID ();",
      [](vtkTclCall& c) { return R::String(c.This<N>()->GetTransformNodeID()); } },
    { "GetParentTransformNode", {}, "vtkXDOCTransformNode *GetParentTransformNode ();",
      [](vtkTclCall& c) {
        // The result is typed as vtkXDOCTransformNode, which TransformBinding in turn places under
        // vtkXDOCTransformableNode. A transform can thus have a parent transform of its own, and a
        // script can climb the chain by calling this method again on each result.
        return R::Object(c.This<N>()->GetParentTransformNode(), "vtkXDOCTransformNode");
      } },
  });
}

// A node can refer to several storage nodes. GetStorageNodeID takes no index, while the Nth
// methods take one, and a script that walks the list gets its bound from GetNumberOfStorageNodes.
vtkTclClassBinding StorableBinding()
{
  using N = vtkXDOCStorableNode;
  // Storable sits under transformable, so anything that can be stored can also be placed under a
  // transform.
  return vtkTclBind<N>("vtkXDOCStorableNode", "vtkXDOCTransformableNode",
    vtkXDOCTransformableNodeCppCommand, {
      { "SetAndObserveStorageNodeID", { A::String() },
        "void SetAndObserveStorageNodeID (const char *storageNodeID);",
        [](vtkTclCall& c) { c.This<N>()->SetAndObserveStorageNodeID(c.String(0)); return R::None(); } },
      { "AddAndObserveStorageNodeID", { A::String() },
        "void AddAndObserveStorageNodeID (const char *storageNodeID);",
        [](vtkTclCall& c) { c.This<N>()->AddAndObserveStorageNodeID(c.String(0)); return R::None(); } },
      { "GetNumberOfStorageNodes", {}, "int GetNumberOfStorageNodes ();",
        [](vtkTclCall& c) { return R::Int(c.This<N>()->GetNumberOfStorageNodes()); } },
      { "GetStorageNodeID", {}, "const char *GetStorageNodeID ();",
        [](vtkTclCall& c) { return R::String(c.This<N>()->GetStorageNodeID()); } },
      { "GetNthStorageNodeID", { A::Int() }, "const char *GetNthStorageNodeID (int n);",
        [](vtkTclCall& c) { return R::String(c.This<N>()->GetNthStorageNodeID(c.Int(0))); } },
      { "GetNthStorageNode", { A::Int() }, "vtkXDOCStorageNode *GetNthStorageNode (int n);",
        [](vtkTclCall& c) {
          // The type name given with the result is the base class, whatever kind of storage node
          // is in the list. It has to be a class that has a command of its own, as
          // vtkXDOCStorageNode does through StorageBinding.
          return R::Object(c.This<N>()->GetNthStorageNode(c.Int(0)), "vtkXDOCStorageNode");
        } },
    });
}

// This table mirrors StorableBinding entry for entry, with display nodes in place of storage
// nodes. Keep the two alike, so that scripts can handle both lists in the same way.
vtkTclClassBinding DisplayableBinding()
{
  using N = vtkXDOCDisplayableNode;
  return vtkTclBind<N>("vtkXDOCDisplayableNode", "vtkXDOCStorableNode",
    vtkXDOCStorableNodeCppCommand, {
      { "SetAndObserveDisplayNodeID", { A::String() },
        "void SetAndObserveDisplayNodeID (const char *displayNodeID);",
        [](vtkTclCall& c) { c.This<N>()->SetAndObserveDisplayNodeID(c.String(0)); return R::None(); } },
      { "AddAndObserveDisplayNodeID", { A::String() },
        "void AddAndObserveDisplayNodeID (const char *displayNodeID);",
        [](vtkTclCall& c) { c.This<N>()->AddAndObserveDisplayNodeID(c.String(0)); return R::None(); } },
      { "GetNumberOfDisplayNodes", {}, "int GetNumberOfDisplayNodes ();",
        [](vtkTclCall& c) { return R::Int(c.This<N>()->GetNumberOfDisplayNodes()); } },
      { "GetDisplayNodeID", {}, "const char *GetDisplayNodeID ();",
        [](vtkTclCall& c) { return R::String(c.This<N>()->GetDisplayNodeID()); } },
      { "GetNthDisplayNodeID", { A::Int() }, "const char *GetNthDisplayNodeID (int n);",
        [](vtkTclCall& c) { return R::String(c.This<N>()->GetNthDisplayNodeID(c.Int(0))); } },
      { "GetNthDisplayNode", { A::Int() }, "vtkXDOCDisplayNode *GetNthDisplayNode (int n);",
        [](vtkTclCall& c) {
          // Typed as the base display class, whose table already offers visibility, culling and
          // colour, so a script can set these without knowing the node's exact class.
          return R::Object(c.This<N>()->GetNthDisplayNode(c.Int(0)), "vtkXDOCDisplayNode");
        } },
    });
}

// A model has the longest chain of parents here: displayable, storable, transformable, node, then
// vtkObject. GetName on a model, for example, is declared four levels up, in NodeBinding, and only
// the two surface methods need to be listed here.
vtkTclClassBinding ModelBinding()
{
  using N = vtkXDOCModelNode;
  return vtkTclBind<N>("vtkXDOCModelNode", "vtkXDOCDisplayableNode", vtkXDOCDisplayableNodeCppCommand, {
    { "SetAndObservePolyData", { A::Object("vtkPolyData") }, "void SetAndObservePolyData (vtkPolyData *polyData);",
      [](vtkTclCall& c) { c.This<N>()->SetAndObservePolyData(c.Object<vtkPolyData>(0)); return R::None(); } },
    { "GetPolyData", {}, "vtkPolyData *GetPolyData ();",
      [](vtkTclCall& c) { return R::Object(c.This<N>()->GetPolyData(), "vtkPolyData"); } },
  });
}

// Display nodes come straight under vtkXDOCNode, so they have no transform or storage methods.
// SetColor takes three separate numbers, while GetColor returns all three in one result; a script
// that copies a colour must split the result before it passes it on. The count of 3 is given
// because a bare double pointer carries no length.
vtkTclClassBinding DisplayBinding()
{
  using N = vtkXDOCDisplayNode;
  return vtkTclBind<N>("vtkXDOCDisplayNode", "vtkXDOCNode", vtkXDOCNodeCppCommand, {
    { "SetAndObservePolyData", { A::Object("vtkPolyData") }, "void SetAndObservePolyData (vtkPolyData *polyData);",
      [](vtkTclCall& c) { c.This<N>()->SetAndObservePolyData(c.Object<vtkPolyData>(0)); return R::None(); } },
    { "GetPolyData", {}, "vtkPolyData *GetPolyData ();",
      [](vtkTclCall& c) { return R::Object(c.This<N>()->GetPolyData(), "vtkPolyData"); } },
    { "SetVisibility", { A::Int() }, "void SetVisibility (int );",
      [](vtkTclCall& c) { c.This<N>()->SetVisibility(c.Int(0)); return R::None(); } },
    { "GetVisibility", {}, "int GetVisibility ();",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->GetVisibility()); } },
    { "SetBackfaceCulling", { A::Int() }, "void SetBackfaceCulling (int );",
      [](vtkTclCall& c) { c.This<N>()->SetBackfaceCulling(c.Int(0)); return R::None(); } },
    { "GetBackfaceCulling", {}, "int GetBackfaceCulling ();",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->GetBackfaceCulling()); } },
    { "SetColor", { A::Double(), A::Double(), A::Double() }, "void SetColor (double, double, double);",
      [](vtkTclCall& c) { c.This<N>()->SetColor(c.Double(0), c.Double(1), c.Double(2)); return R::None(); } },
    { "GetColor", {}, "double *GetColor ();",
      [](vtkTclCall& c) { return R::Doubles(c.This<N>()->GetColor(), 3); } },
  });
}

// The empty table adds no methods, but the class still needs a binding so that it has its own
// command and can be created under its own name, with DisplayBinding's class as its parent.
vtkTclClassBinding ModelDisplayBinding()
{
  return vtkTclBind<vtkXDOCModelDisplayNode>(
    "vtkXDOCModelDisplayNode", "vtkXDOCDisplayNode", vtkXDOCDisplayNodeCppCommand, {});
}

// ReadData and WriteData receive only the node, not a path, so SetFileName has to be called first.
// Their integer is passed on as an ordinary result and is not turned into a Tcl error, so a script
// must test it and can then ask GetErrorText for the reason.
vtkTclClassBinding StorageBinding()
{
  using N = vtkXDOCStorageNode;
  return vtkTclBind<N>("vtkXDOCStorageNode", "vtkXDOCNode", vtkXDOCNodeCppCommand, {
    { "SetFileName", { A::String() }, "void SetFileName (const char *);",
      [](vtkTclCall& c) { c.This<N>()->SetFileName(c.String(0)); return R::None(); } },
    { "GetFileName", {}, "const char *GetFileName ();",
      [](vtkTclCall& c) { return R::String(c.This<N>()->GetFileName()); } },
    { "ReadData", { A::Object("vtkXDOCNode") }, "int ReadData (vtkXDOCNode *node);",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->ReadData(c.Object<vtkXDOCNode>(0))); } },
    { "WriteData", { A::Object("vtkXDOCNode") }, "int WriteData (vtkXDOCNode *node);",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->WriteData(c.Object<vtkXDOCNode>(0))); } },
    { "GetErrorText", {}, "const char *GetErrorText ();",
      [](vtkTclCall& c) { return R::String(c.This<N>()->GetErrorText()); } },
  });
}

// Adds no methods of its own; scripts use the file name, read, write and error methods that
// StorageBinding declares.
vtkTclClassBinding ModelStorageBinding()
{
  return vtkTclBind<vtkXDOCModelStorageNode>(
    "vtkXDOCModelStorageNode", "vtkXDOCStorageNode", vtkXDOCStorageNodeCppCommand, {});
}

// Declares what transforms of any kind share. Access to the matrix itself is left to
// LinearTransformBinding.
vtkTclClassBinding TransformBinding()
{
  using N = vtkXDOCTransformNode;
  return vtkTclBind<N>("vtkXDOCTransformNode", "vtkXDOCTransformableNode",
    vtkXDOCTransformableNodeCppCommand, {
      { "IsLinear", {}, "int IsLinear ();", [](vtkTclCall& c) { return R::Int(c.This<N>()->IsLinear()); } },
      { "GetMatrixTransformToWorld", { A::Object("vtkMatrix4x4") },
        "int GetMatrixTransformToWorld (vtkMatrix4x4 *transformToWorld);",
        [](vtkTclCall& c) {
          // The return value is only an integer, so the matrix travels through the argument: a
          // script creates a vtkMatrix4x4 first, passes it in, and reads its elements after the
          // call.
          return R::Int(c.This<N>()->GetMatrixTransformToWorld(c.Object<vtkMatrix4x4>(0)));
        } },
    });
}

// Unlike GetMatrixTransformToWorld, the getter here takes no matrix and gives the script the very
// object the node returned. The binding makes no copy, so a script that changes that matrix
// changes the object the pointer refers to.
vtkTclClassBinding LinearTransformBinding()
{
  using N = vtkXDOCLinearTransformNode;
  return vtkTclBind<N>("vtkXDOCLinearTransformNode", "vtkXDOCTransformNode", vtkXDOCTransformNodeCppCommand, {
    { "GetMatrixTransformToParent", {}, "vtkMatrix4x4 *GetMatrixTransformToParent ();",
      [](vtkTclCall& c) { return R::Object(c.This<N>()->GetMatrixTransformToParent(), "vtkMatrix4x4"); } },
    { "SetAndObserveMatrixTransformToParent", { A::Object("vtkMatrix4x4") },
      "void SetAndObserveMatrixTransformToParent (vtkMatrix4x4 *matrix);",
      [](vtkTclCall& c) {
        // The script's own matrix object is handed to the node as it is, not its sixteen values.
        c.This<N>()->SetAndObserveMatrixTransformToParent(c.Object<vtkMatrix4x4>(0));
        return R::None();
      } },
  });
}

// Fiducial lists come under vtkXDOCStorableNode and not under the displayable class, so the
// display node methods do not apply to them. Points have no objects of their own in Tcl: each is
// reached by its index, and a script should fetch indices again after RemoveFiducial.
vtkTclClassBinding FiducialListBinding()
{
  using N = vtkXDOCFiducialListNode;
  // Coordinates are declared as Float to match the C++ methods, so they keep only single
  // precision. A script that sets 0.1 reads back about 0.10000000149, and should compare
  // coordinates with a tolerance.
  return vtkTclBind<N>("vtkXDOCFiducialListNode", "vtkXDOCStorableNode", vtkXDOCStorableNodeCppCommand, {
    { "RemoveAllFiducials", {}, "void RemoveAllFiducials ();",
      [](vtkTclCall& c) { c.This<N>()->RemoveAllFiducials(); return R::None(); } },
    { "RemoveFiducial", { A::Int() }, "void RemoveFiducial (int n);",
      [](vtkTclCall& c) { c.This<N>()->RemoveFiducial(c.Int(0)); return R::None(); } },
    { "AddFiducialWithLabelXYZSelectedVisibility",
      { A::String(), A::Float(), A::Float(), A::Float(), A::Int(), A::Int() },
      "int AddFiducialWithLabelXYZSelectedVisibility (const char *label, float x, float y, float z, "
      "int selected, int visibility);",
      [](vtkTclCall& c) {
        // Six positions have to line up with the C++ parameters: label at 0, coordinates at 1 to
        // 3, selected at 4 and visibility at 5. The arguments "A 10 20 30 1 0" make a point
        // labelled A at (10, 20, 30) that is selected but not visible. The last two are both
        // integers, so swapping them would go unnoticed by the compiler.
        return R::Int(c.This<N>()->AddFiducialWithLabelXYZSelectedVisibility(
          c.String(0), c.Float(1), c.Float(2), c.Float(3), c.Int(4), c.Int(5)));
      } },
    { "GetNumberOfFiducials", {}, "int GetNumberOfFiducials ();",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->GetNumberOfFiducials()); } },
    { "GetNthFiducialXYZ", { A::Int() }, "float *GetNthFiducialXYZ (int n);",
      [](vtkTclCall& c) {
        // Out of range gives the empty list.
        const float* xyz = c.This<N>()->GetNthFiducialXYZ(c.Int(0));
        // The pointer has to be tested before the elements are read below. Scripts can use the
        // same signal, checking the length of the result before they take a coordinate from it.
        if (!xyz)
        {
          return R::None();
        }
        // Doubles takes double values, but the node stores floats, so the three are widened one by
        // one. Widening is exact: 1.5 stays 1.5, and any rounding happened when the value was set.
        const double v[3] = { xyz[0], xyz[1], xyz[2] };
        return R::Doubles(v, 3);
      } },
    { "SetNthFiducialXYZ", { A::Int(), A::Float(), A::Float(), A::Float() },
      "int SetNthFiducialXYZ (int n, float x, float y, float z);",
      [](vtkTclCall& c) {
        // The point's index is argument 0, so the coordinates start at 1, as they do in the add
        // method, where the label takes the first place.
        return R::Int(c.This<N>()->SetNthFiducialXYZ(c.Int(0), c.Float(1), c.Float(2), c.Float(3)));
      } },
    { "GetNthFiducialLabelText", { A::Int() }, "const char *GetNthFiducialLabelText (int n);",
      [](vtkTclCall& c) { return R::String(c.This<N>()->GetNthFiducialLabelText(c.Int(0))); } },
    { "SetNthFiducialLabelText", { A::Int(), A::String() }, "int SetNthFiducialLabelText (int n, const char *label);",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->SetNthFiducialLabelText(c.Int(0), c.String(1))); } },
    { "GetNthFiducialSelected", { A::Int() }, "int GetNthFiducialSelected (int n);",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->GetNthFiducialSelected(c.Int(0))); } },
    { "SetNthFiducialSelected", { A::Int(), A::Int() }, "int SetNthFiducialSelected (int n, int selected);",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->SetNthFiducialSelected(c.Int(0), c.Int(1))); } },
    { "GetNthFiducialVisibility", { A::Int() }, "int GetNthFiducialVisibility (int n);",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->GetNthFiducialVisibility(c.Int(0))); } },
    { "SetNthFiducialVisibility", { A::Int(), A::Int() }, "int SetNthFiducialVisibility (int n, int visibility);",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->SetNthFiducialVisibility(c.Int(0), c.Int(1))); } },
  });
}

// A step is bracketed: BeginStep names it, SaveNode is called for the nodes concerned, and EndStep
// closes it. These undo entries are separate from those in SceneBinding, and they differ in use:
// Undo and Redo here return an integer to the script, while the scene's Undo returns nothing.
vtkTclClassBinding SceneHistoryBinding()
{
  using H = vtkXDOCSceneHistory;
  // The history is a plain vtkObject, not a node, so it cannot stand where a table asks for a
  // vtkXDOCNode. It is tied to a scene through SetScene, which a script calls before it records
  // steps.
  return vtkTclBind<H>("vtkXDOCSceneHistory", "vtkObject", vtkObjectCppCommand, {
    { "SetScene", { A::Object("vtkXDOCScene") }, "void SetScene (vtkXDOCScene *scene);",
      [](vtkTclCall& c) { c.This<H>()->SetScene(c.Object<vtkXDOCScene>(0)); return R::None(); } },
    { "GetScene", {}, "vtkXDOCScene *GetScene ();",
      [](vtkTclCall& c) { return R::Object(c.This<H>()->GetScene(), "vtkXDOCScene"); } },
    { "BeginStep", { A::String() }, "void BeginStep (const char *name);",
      [](vtkTclCall& c) { c.This<H>()->BeginStep(c.String(0)); return R::None(); } },
    { "SaveNode", { A::Object("vtkXDOCNode") }, "void SaveNode (vtkXDOCNode *node);",
      [](vtkTclCall& c) { c.This<H>()->SaveNode(c.Object<vtkXDOCNode>(0)); return R::None(); } },
    { "EndStep", {}, "void EndStep ();",
      [](vtkTclCall& c) { c.This<H>()->EndStep(); return R::None(); } },
    { "Undo", {}, "int Undo ();", [](vtkTclCall& c) { return R::Int(c.This<H>()->Undo()); } },
    { "Redo", {}, "int Redo ();", [](vtkTclCall& c) { return R::Int(c.This<H>()->Redo()); } },
    { "CanUndo", {}, "int CanUndo ();", [](vtkTclCall& c) { return R::Int(c.This<H>()->CanUndo()); } },
    { "CanRedo", {}, "int CanRedo ();", [](vtkTclCall& c) { return R::Int(c.This<H>()->CanRedo()); } },
    { "GetUndoName", {}, "const char *GetUndoName ();",
      [](vtkTclCall& c) { return R::String(c.This<H>()->GetUndoName()); } },
    { "GetRedoName", {}, "const char *GetRedoName ();",
      [](vtkTclCall& c) { return R::String(c.This<H>()->GetRedoName()); } },
    { "GetNumberOfUndoSteps", {}, "int GetNumberOfUndoSteps ();",
      [](vtkTclCall& c) { return R::Int(c.This<H>()->GetNumberOfUndoSteps()); } },
    { "GetNumberOfRedoSteps", {}, "int GetNumberOfRedoSteps ();",
      [](vtkTclCall& c) { return R::Int(c.This<H>()->GetNumberOfRedoSteps()); } },
    { "Clear", {}, "void Clear ();", [](vtkTclCall& c) { c.This<H>()->Clear(); return R::None(); } },
    { "MarkSaved", {}, "void MarkSaved ();",
      [](vtkTclCall& c) { c.This<H>()->MarkSaved(); return R::None(); } },
    { "HasUnsavedChanges", {}, "int HasUnsavedChanges ();",
      [](vtkTclCall& c) { return R::Int(c.This<H>()->HasUnsavedChanges()); } },
  });
}

// Tcl can query and remove observations through this table but has no entry for adding any. The
// arguments are declared as vtkObject, the base class, so scenes, nodes and VTK's own data objects
// can all be passed.
vtkTclClassBinding ObserverManagerBinding()
{
  using N = vtkObserverManager;
  return vtkTclBind<N>("vtkObserverManager", "vtkObject", vtkObjectCppCommand, {
    { "RemoveObjectEvents", { A::Object("vtkObject") }, "void RemoveObjectEvents (vtkObject *object);",
      [](vtkTclCall& c) { c.This<N>()->RemoveObjectEvents(c.Object<vtkObject>(0)); return R::None(); } },
    { "IsObserved", { A::Object("vtkObject") }, "int IsObserved (vtkObject *object);",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->IsObserved(c.Object<vtkObject>(0))); } },
    { "GetNumberOfObservedEvents", { A::Object("vtkObject") }, "int GetNumberOfObservedEvents (vtkObject *object);",
      [](vtkTclCall& c) { return R::Int(c.This<N>()->GetNumberOfObservedEvents(c.Object<vtkObject>(0))); } },
  });
}
}

// Each line ties a class to its table function. They stand outside the unnamed namespace because
// the resulting commands are referred to by name, in XDOC_REGISTER and as parents of other tables.
// A new class needs three things: a binding function above, a line here and a line in Xdoc_Init.
VTK_TCL_CLASS_COMMANDS(vtkXDOCScene, SceneBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCNode, NodeBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCTransformableNode, TransformableBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCStorableNode, StorableBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCDisplayableNode, DisplayableBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCModelNode, ModelBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCDisplayNode, DisplayBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCModelDisplayNode, ModelDisplayBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCStorageNode, StorageBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCModelStorageNode, ModelStorageBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCTransformNode, TransformBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCLinearTransformNode, LinearTransformBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCFiducialListNode, FiducialListBinding)
VTK_TCL_CLASS_COMMANDS(vtkObserverManager, ObserverManagerBinding)
VTK_TCL_CLASS_COMMANDS(vtkXDOCSceneHistory, SceneHistoryBinding)

extern "C" int Xdoc_Init(Tcl_Interp* interp)
{
  // Makes a second call on the same interpreter do nothing, so the classes are not registered
  // twice. Tcl_PkgPresent only looks and never loads; the null version accepts any version.
  if (Tcl_PkgPresent(interp, "XDOC", nullptr, 0))
  {
    return TCL_OK;
  }
  // VTK's own commands have to be there first: every chain of parents above ends in vtkObject, and
  // some methods exchange vtkPolyData and vtkMatrix4x4 objects. An interpreter that already has
  // the package is left as it is.
  if (!Tcl_PkgPresent(interp, "vtk", nullptr, 0))
  {
    Vtktcl_Init(interp);
  }
  // Tcl_PkgPresent leaves an error message in the interpreter when a package is absent, and the
  // XDOC check above has just failed in that way on this path. Without the reset, that text could
  // show up as the result of a successful load.
  Tcl_ResetResult(interp);
// The macro derives all three names from one, so they cannot drift apart.
// XDOC_REGISTER(vtkXDOCScene) becomes a call with the Tcl name "vtkXDOCScene", the factory
// vtkTclNewInstance<vtkXDOCScene> and the command vtkXDOCSceneCommand.
#define XDOC_REGISTER(cls) vtkTclCreateNew(interp, #cls, vtkTclNewInstance<cls>, cls##Command)
  XDOC_REGISTER(vtkXDOCScene);
  // Base classes are registered along with the classes built on them, so each one that has a table
  // above also has a name in Tcl.
  XDOC_REGISTER(vtkXDOCNode);
  XDOC_REGISTER(vtkXDOCTransformableNode);
  XDOC_REGISTER(vtkXDOCStorableNode);
  XDOC_REGISTER(vtkXDOCDisplayableNode);
  XDOC_REGISTER(vtkXDOCModelNode);
  XDOC_REGISTER(vtkXDOCDisplayNode);
  XDOC_REGISTER(vtkXDOCModelDisplayNode);
  XDOC_REGISTER(vtkXDOCStorageNode);
  XDOC_REGISTER(vtkXDOCModelStorageNode);
  XDOC_REGISTER(vtkXDOCTransformNode);
  XDOC_REGISTER(vtkXDOCLinearTransformNode);
  XDOC_REGISTER(vtkXDOCFiducialListNode);
  XDOC_REGISTER(vtkObserverManager);
  XDOC_REGISTER(vtkXDOCSceneHistory);
#undef XDOC_REGISTER
  // The storage and volume commands go into the same interpreter, after VTK is present and before
  // the package is announced.
  vtkXDOCStorageTclRegister(interp);
  vtkXDOCVolumeTclRegister(interp);
  // Comes last because the check at the top relies on it: XDOC counts as present only once
  // everything above has been registered. Tcl's own status code is returned, so a refusal by Tcl
  // reaches the caller.
  return Tcl_PkgProvide(interp, "XDOC", "1.0");
}

// Tcl looks for this entry point, instead of Xdoc_Init, when the library is loaded into a safe
// interpreter. It registers the same set of commands there.
extern "C" int Xdoc_SafeInit(Tcl_Interp* interp)
{
  return Xdoc_Init(interp);
}
