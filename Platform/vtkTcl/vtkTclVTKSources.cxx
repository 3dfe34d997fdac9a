// Method tables of the pipeline classes scripts make surfaces with. Only
// tables live here; the dispatch rules are the shared ones.
#include "vtkTclVTKSources.h"

#include <vtkAbstractTransform.h>
#include <vtkAlgorithmOutput.h>
#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkConeSource.h>
#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkPolyDataNormals.h>
#include <vtkSphereSource.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

bool vtkTclCellsAreValid(vtkPolyData* pd)
{
  if (!pd)
  {
    return true;
  }
  const vtkIdType points = pd->GetNumberOfPoints();
  // The fewest points a cell of each kind has, as vtkPolyData's cell map expects.
  const struct
  {
    vtkCellArray* Cells;
    vtkIdType MinSize;
  } kinds[4] = { { pd->GetVerts(), 1 }, { pd->GetLines(), 2 }, { pd->GetPolys(), 3 },
    { pd->GetStrips(), 3 } };
  for (const auto& kind : kinds)
  {
    vtkCellArray* cells = kind.Cells;
    if (!cells || cells->GetNumberOfCells() == 0)
    {
      continue;
    }
    if (cells->GetNumberOfConnectivityIds() > 0)
    {
      double range[2];
      cells->GetConnectivityArray()->GetRange(range);
      if (range[0] < 0 || range[1] >= static_cast<double>(points))
      {
        return false;
      }
    }
    for (vtkIdType i = 0; i < cells->GetNumberOfCells(); ++i)
    {
      if (cells->GetCellSize(i) < kind.MinSize)
      {
        return false;
      }
    }
  }
  return true;
}

namespace
{
using A = vtkTclArg;
using R = vtkTclResult;

// Rows for the accessors vtkSetMacro, vtkSetVector3Macro and vtkBooleanMacro
// generate; each expands to ordinary table rows.
#define OSTREL_SET_DOUBLE(T, name)                                                                 \
  vtkTclMethod("Set" #name, { A::Double() }, "void Set" #name " (double );",                       \
    [](vtkTclCall& c) { c.This<T>()->Set##name(c.Double(0)); return R::None(); }),                  \
    vtkTclMethod("Get" #name, {}, "double Get" #name " ();",                                       \
      [](vtkTclCall& c) { return R::Double(c.This<T>()->Get##name()); })
#define OSTREL_SET_INT(T, name)                                                                    \
  vtkTclMethod("Set" #name, { A::Int() }, "void Set" #name " (int );",                             \
    [](vtkTclCall& c) { c.This<T>()->Set##name(c.Int(0)); return R::None(); }),                     \
    vtkTclMethod("Get" #name, {}, "int Get" #name " ();",                                          \
      [](vtkTclCall& c) { return R::Int(c.This<T>()->Get##name()); })
#define OSTREL_SET_VECTOR3(T, name)                                                                \
  vtkTclMethod("Set" #name, { A::Double(), A::Double(), A::Double() },                             \
    "void Set" #name " (double , double , double );",                                              \
    [](vtkTclCall& c) {                                                                            \
      c.This<T>()->Set##name(c.Double(0), c.Double(1), c.Double(2));                               \
      return R::None();                                                                            \
    }),                                                                                            \
    vtkTclMethod("Get" #name, {}, "double *Get" #name " ();",                                      \
      [](vtkTclCall& c) { return R::Doubles(c.This<T>()->Get##name(), 3); })
#define OSTREL_BOOLEAN(T, name)                                                                    \
  OSTREL_SET_INT(T, name),                                                                         \
    vtkTclMethod(#name "On", {}, "void " #name "On ();",                                           \
      [](vtkTclCall& c) { c.This<T>()->name##On(); return R::None(); }),                            \
    vtkTclMethod(#name "Off", {}, "void " #name "Off ();",                                         \
      [](vtkTclCall& c) { c.This<T>()->name##Off(); return R::None(); })

// VTK clamps resolutions itself; a script that asks for millions of facets
// gets an error instead of an hour-long Update.
constexpr int MaxResolution = 1024;
vtkTclResult ResolutionError(int r)
{
  return R::Error("resolution " + std::to_string(r) + " out of range 0.." + std::to_string(MaxResolution));
}
#define OSTREL_SET_RESOLUTION(T, name)                                                             \
  vtkTclMethod("Set" #name, { A::Int() }, "void Set" #name " (int );",                             \
    [](vtkTclCall& c) {                                                                            \
      if (c.Int(0) < 0 || c.Int(0) > MaxResolution)                                                \
      {                                                                                            \
        return ResolutionError(c.Int(0));                                                          \
      }                                                                                            \
      c.This<T>()->Set##name(c.Int(0));                                                            \
      return R::None();                                                                            \
    }),                                                                                            \
    vtkTclMethod("Get" #name, {}, "int Get" #name " ();",                                          \
      [](vtkTclCall& c) { return R::Int(c.This<T>()->Get##name()); })

vtkTclClassBinding CellArrayBinding()
{
  using T = vtkCellArray;
  return vtkTclBind<T>("vtkCellArray", "vtkObject", vtkObjectCppCommand, {
    // The point ids as one Tcl list: "ca InsertNextCell {0 1 2}". VTK's
    // incremental form (a count, then InsertCellPoint) is left out: a count
    // that the points do not fill leaves offsets past the ids.
    { "InsertNextCell", { A::String() }, "vtkIdType InsertNextCell (vtkIdType npts, const vtkIdType *pts);",
      [](vtkTclCall& c) {
        Tcl_Obj* list = Tcl_NewStringObj(c.String(0), -1);
        Tcl_IncrRefCount(list);
        int n = 0;
        Tcl_Obj** items = nullptr;
        std::vector<vtkIdType> ids;
        bool ok = Tcl_ListObjGetElements(nullptr, list, &n, &items) == TCL_OK;
        for (int i = 0; ok && i < n; ++i)
        {
          Tcl_WideInt id = 0;
          ok = Tcl_GetWideIntFromObj(nullptr, items[i], &id) == TCL_OK && id >= 0;
          ids.push_back(static_cast<vtkIdType>(id));
        }
        Tcl_DecrRefCount(list);
        if (!ok || ids.empty())
        {
          return R::Error(std::string("not a list of point ids: \"") + c.String(0) + "\"");
        }
        return R::Wide(c.This<T>()->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data()));
      } },
    { "GetNumberOfCells", {}, "vtkIdType GetNumberOfCells ();",
      [](vtkTclCall& c) { return R::Wide(c.This<T>()->GetNumberOfCells()); } },
    { "GetNumberOfConnectivityIds", {}, "vtkIdType GetNumberOfConnectivityIds ();",
      [](vtkTclCall& c) { return R::Wide(c.This<T>()->GetNumberOfConnectivityIds()); } },
    { "Initialize", {}, "void Initialize ();",
      [](vtkTclCall& c) { c.This<T>()->Initialize(); return R::None(); } },
    { "Reset", {}, "void Reset ();", [](vtkTclCall& c) { c.This<T>()->Reset(); return R::None(); } },
  });
}

vtkTclClassBinding AlgorithmOutputBinding()
{
  using T = vtkAlgorithmOutput;
  return vtkTclBind<T>("vtkAlgorithmOutput", "vtkObject", vtkObjectCppCommand, {
    { "GetIndex", {}, "int GetIndex ();", [](vtkTclCall& c) { return R::Int(c.This<T>()->GetIndex()); } },
    { "GetProducer", {}, "vtkAlgorithm *GetProducer ();",
      [](vtkTclCall& c) { return R::Object(c.This<T>()->GetProducer(), "vtkAlgorithm"); } },
  });
}

// VTK's port accessors index their port vectors unchecked: a port a script
// names outside them is refused here.
template <class Get>
vtkTclResult OnOutputPort(vtkTclCall& c, const char* className, Get get)
{
  const int port = c.Int(0);
  if (port < 0 || port >= c.This<vtkAlgorithm>()->GetNumberOfOutputPorts())
  {
    return R::Error("output port " + std::to_string(port) + " out of range");
  }
  return R::Object(get(port), className);
}

template <class Connect>
vtkTclResult OnInputPort(vtkTclCall& c, Connect connect)
{
  if (c.This<vtkAlgorithm>()->GetNumberOfInputPorts() < 1)
  {
    return R::Error("the algorithm has no input port");
  }
  connect(c.This<vtkAlgorithm>());
  return R::None();
}

// The surfaces a script handed to @a algorithm or to anything upstream of it
// (SetInputData, AddInputData): the first with cells VTK's filters cannot read.
vtkPolyData* FirstUnfitInput(vtkAlgorithm* algorithm, std::set<vtkAlgorithm*>& seen)
{
  if (!seen.insert(algorithm).second)
  {
    return nullptr;
  }
  for (int port = 0; port < algorithm->GetNumberOfInputPorts(); ++port)
  {
    for (int i = 0; i < algorithm->GetNumberOfInputConnections(port); ++i)
    {
      vtkAlgorithm* producer = algorithm->GetInputAlgorithm(port, i);
      if (!producer)
      {
        continue;
      }
      if (producer->IsA("vtkTrivialProducer"))
      {
        vtkPolyData* pd = vtkPolyData::SafeDownCast(producer->GetOutputDataObject(0));
        if (pd && !vtkTclCellsAreValid(pd))
        {
          return pd;
        }
      }
      else if (vtkPolyData* pd = FirstUnfitInput(producer, seen))
      {
        return pd;
      }
    }
  }
  return nullptr;
}

vtkTclClassBinding AlgorithmBinding()
{
  using T = vtkAlgorithm;
  return vtkTclBind<T>("vtkAlgorithm", "vtkObject", vtkObjectCppCommand, {
    { "Update", {}, "void Update ();",
      [](vtkTclCall& c) {
        // VTK's filters trust a surface's point ids; a script's may be wrong.
        std::set<vtkAlgorithm*> seen;
        if (FirstUnfitInput(c.This<T>(), seen))
        {
          return R::Error("an input surface has cells with missing points or too few points for their kind");
        }
        c.This<T>()->Update();
        return R::None();
      } },
    { "GetOutputPort", {}, "vtkAlgorithmOutput *GetOutputPort ();",
      [](vtkTclCall& c) {
        if (c.This<T>()->GetNumberOfOutputPorts() < 1)
        {
          return R::Error("the algorithm has no output port");
        }
        return R::Object(c.This<T>()->GetOutputPort(), "vtkAlgorithmOutput");
      } },
    { "GetOutputPort", { A::Int() }, "vtkAlgorithmOutput *GetOutputPort (int index);",
      [](vtkTclCall& c) {
        return OnOutputPort(
          c, "vtkAlgorithmOutput", [&](int port) { return c.This<T>()->GetOutputPort(port); });
      } },
    { "SetInputConnection", { A::Object("vtkAlgorithmOutput") },
      "void SetInputConnection (vtkAlgorithmOutput *input);",
      [](vtkTclCall& c) {
        return OnInputPort(c, [&](T* a) { a->SetInputConnection(c.Object<vtkAlgorithmOutput>(0)); });
      } },
    { "AddInputConnection", { A::Object("vtkAlgorithmOutput") },
      "void AddInputConnection (vtkAlgorithmOutput *input);",
      [](vtkTclCall& c) {
        return OnInputPort(c, [&](T* a) { a->AddInputConnection(c.Object<vtkAlgorithmOutput>(0)); });
      } },
    { "SetInputData", { A::Object("vtkDataObject") }, "void SetInputData (vtkDataObject *);",
      [](vtkTclCall& c) {
        return OnInputPort(c, [&](T* a) { a->SetInputDataObject(c.Object<vtkDataObject>(0)); });
      } },
    { "AddInputData", { A::Object("vtkDataObject") }, "void AddInputData (vtkDataObject *);",
      [](vtkTclCall& c) {
        return OnInputPort(c, [&](T* a) { a->AddInputDataObject(c.Object<vtkDataObject>(0)); });
      } },
    { "RemoveAllInputs", {}, "void RemoveAllInputs ();",
      [](vtkTclCall& c) { c.This<T>()->RemoveAllInputs(); return R::None(); } },
    { "GetNumberOfInputPorts", {}, "int GetNumberOfInputPorts ();",
      [](vtkTclCall& c) { return R::Int(c.This<T>()->GetNumberOfInputPorts()); } },
    { "GetNumberOfOutputPorts", {}, "int GetNumberOfOutputPorts ();",
      [](vtkTclCall& c) { return R::Int(c.This<T>()->GetNumberOfOutputPorts()); } },
  });
}

vtkTclClassBinding PolyDataAlgorithmBinding()
{
  using T = vtkPolyDataAlgorithm;
  return vtkTclBind<T>("vtkPolyDataAlgorithm", "vtkAlgorithm", vtkAlgorithmCppCommand, {
    { "GetOutput", {}, "vtkPolyData *GetOutput ();",
      [](vtkTclCall& c) { return R::Object(c.This<T>()->GetOutput(), "vtkPolyData"); } },
    { "GetOutput", { A::Int() }, "vtkPolyData *GetOutput (int );",
      [](vtkTclCall& c) {
        return OnOutputPort(c, "vtkPolyData", [&](int port) { return c.This<T>()->GetOutput(port); });
      } },
  });
}

// Every class from here on derives from vtkPolyDataAlgorithm.
template <class T>
vtkTclClassBinding PolyDataAlgorithmBind(const char* className, std::vector<vtkTclMethod> methods)
{
  return vtkTclBind<T>(
    className, "vtkPolyDataAlgorithm", vtkPolyDataAlgorithmCppCommand, std::move(methods));
}

vtkTclClassBinding SphereSourceBinding()
{
  using T = vtkSphereSource;
  return PolyDataAlgorithmBind<T>("vtkSphereSource", {
    OSTREL_SET_DOUBLE(T, Radius),
    OSTREL_SET_VECTOR3(T, Center),
    OSTREL_SET_RESOLUTION(T, ThetaResolution),
    OSTREL_SET_RESOLUTION(T, PhiResolution),
  });
}

vtkTclClassBinding CubeSourceBinding()
{
  using T = vtkCubeSource;
  return PolyDataAlgorithmBind<T>("vtkCubeSource", {
    OSTREL_SET_DOUBLE(T, XLength),
    OSTREL_SET_DOUBLE(T, YLength),
    OSTREL_SET_DOUBLE(T, ZLength),
    OSTREL_SET_VECTOR3(T, Center),
    { "SetBounds", { A::Double(), A::Double(), A::Double(), A::Double(), A::Double(), A::Double() },
      "void SetBounds (double xMin, double xMax, double yMin, double yMax, double zMin, double zMax);",
      [](vtkTclCall& c) {
        c.This<T>()->SetBounds(c.Double(0), c.Double(1), c.Double(2), c.Double(3), c.Double(4), c.Double(5));
        return R::None();
      } },
  });
}

vtkTclClassBinding CylinderSourceBinding()
{
  using T = vtkCylinderSource;
  return PolyDataAlgorithmBind<T>("vtkCylinderSource", {
    OSTREL_SET_DOUBLE(T, Radius),
    OSTREL_SET_DOUBLE(T, Height),
    OSTREL_SET_VECTOR3(T, Center),
    OSTREL_SET_RESOLUTION(T, Resolution),
    OSTREL_BOOLEAN(T, Capping),
  });
}

vtkTclClassBinding ConeSourceBinding()
{
  using T = vtkConeSource;
  return PolyDataAlgorithmBind<T>("vtkConeSource", {
    OSTREL_SET_DOUBLE(T, Radius),
    OSTREL_SET_DOUBLE(T, Height),
    OSTREL_SET_VECTOR3(T, Center),
    OSTREL_SET_VECTOR3(T, Direction),
    OSTREL_SET_RESOLUTION(T, Resolution),
    OSTREL_BOOLEAN(T, Capping),
  });
}

vtkTclClassBinding PlaneSourceBinding()
{
  using T = vtkPlaneSource;
  return PolyDataAlgorithmBind<T>("vtkPlaneSource", {
    OSTREL_SET_VECTOR3(T, Origin),
    OSTREL_SET_VECTOR3(T, Point1),
    OSTREL_SET_VECTOR3(T, Point2),
    OSTREL_SET_VECTOR3(T, Center),
    OSTREL_SET_VECTOR3(T, Normal),
    OSTREL_SET_RESOLUTION(T, XResolution),
    OSTREL_SET_RESOLUTION(T, YResolution),
  });
}

vtkTclClassBinding TransformPolyDataFilterBinding()
{
  using T = vtkTransformPolyDataFilter;
  return PolyDataAlgorithmBind<T>("vtkTransformPolyDataFilter", {
    { "SetTransform", { A::Object("vtkAbstractTransform") }, "void SetTransform (vtkAbstractTransform *);",
      [](vtkTclCall& c) {
        c.This<T>()->SetTransform(c.Object<vtkAbstractTransform>(0));
        return R::None();
      } },
    { "GetTransform", {}, "vtkAbstractTransform *GetTransform ();",
      [](vtkTclCall& c) { return R::Object(c.This<T>()->GetTransform(), "vtkAbstractTransform"); } },
  });
}

vtkTclClassBinding AppendPolyDataBinding()
{
  using T = vtkAppendPolyData;
  return PolyDataAlgorithmBind<T>("vtkAppendPolyData", {
    { "GetNumberOfInputConnections", {}, "int GetNumberOfInputConnections (int port);",
      [](vtkTclCall& c) { return R::Int(c.This<T>()->GetNumberOfInputConnections(0)); } },
  });
}

vtkTclClassBinding TriangleFilterBinding()
{
  using T = vtkTriangleFilter;
  return PolyDataAlgorithmBind<T>("vtkTriangleFilter", {
    OSTREL_BOOLEAN(T, PassVerts),
    OSTREL_BOOLEAN(T, PassLines),
  });
}

vtkTclClassBinding PolyDataNormalsBinding()
{
  using T = vtkPolyDataNormals;
  return PolyDataAlgorithmBind<T>("vtkPolyDataNormals", {
    OSTREL_SET_DOUBLE(T, FeatureAngle),
    OSTREL_BOOLEAN(T, Splitting),
    OSTREL_BOOLEAN(T, Consistency),
    OSTREL_BOOLEAN(T, AutoOrientNormals),
    OSTREL_BOOLEAN(T, ComputePointNormals),
    OSTREL_BOOLEAN(T, ComputeCellNormals),
  });
}

#undef OSTREL_SET_DOUBLE
#undef OSTREL_SET_INT
#undef OSTREL_SET_VECTOR3
#undef OSTREL_BOOLEAN
#undef OSTREL_SET_RESOLUTION
}

VTK_TCL_CLASS_COMMANDS(vtkCellArray, CellArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkAlgorithmOutput, AlgorithmOutputBinding)
VTK_TCL_CLASS_COMMANDS(vtkAlgorithm, AlgorithmBinding)
VTK_TCL_CLASS_COMMANDS(vtkPolyDataAlgorithm, PolyDataAlgorithmBinding)

namespace
{
VTK_TCL_CLASS_COMMANDS(vtkSphereSource, SphereSourceBinding)
VTK_TCL_CLASS_COMMANDS(vtkCubeSource, CubeSourceBinding)
VTK_TCL_CLASS_COMMANDS(vtkCylinderSource, CylinderSourceBinding)
VTK_TCL_CLASS_COMMANDS(vtkConeSource, ConeSourceBinding)
VTK_TCL_CLASS_COMMANDS(vtkPlaneSource, PlaneSourceBinding)
VTK_TCL_CLASS_COMMANDS(vtkTransformPolyDataFilter, TransformPolyDataFilterBinding)
VTK_TCL_CLASS_COMMANDS(vtkAppendPolyData, AppendPolyDataBinding)
VTK_TCL_CLASS_COMMANDS(vtkTriangleFilter, TriangleFilterBinding)
VTK_TCL_CLASS_COMMANDS(vtkPolyDataNormals, PolyDataNormalsBinding)
}

void vtkTclRegisterVTKSources(Tcl_Interp* interp)
{
#define OSTREL_REGISTER(cls) vtkTclCreateNew(interp, #cls, vtkTclNewInstance<cls>, cls##Command)
  OSTREL_REGISTER(vtkCellArray);
  OSTREL_REGISTER(vtkAlgorithmOutput);
  // The two algorithm bases are abstract: their class commands exist for ListInstances only.
  vtkTclCreateNew(interp, "vtkAlgorithm", nullptr, vtkAlgorithmCommand);
  vtkTclCreateNew(interp, "vtkPolyDataAlgorithm", nullptr, vtkPolyDataAlgorithmCommand);
  OSTREL_REGISTER(vtkSphereSource);
  OSTREL_REGISTER(vtkCubeSource);
  OSTREL_REGISTER(vtkCylinderSource);
  OSTREL_REGISTER(vtkConeSource);
  OSTREL_REGISTER(vtkPlaneSource);
  OSTREL_REGISTER(vtkTransformPolyDataFilter);
  OSTREL_REGISTER(vtkAppendPolyData);
  OSTREL_REGISTER(vtkTriangleFilter);
  OSTREL_REGISTER(vtkPolyDataNormals);
#undef OSTREL_REGISTER
}
