// Method tables of the pipeline classes scripts make surfaces with. Only
// tables live here; the dispatch rules are the shared ones.
#include "vtkTclVTKSources.h"

#include "vtkTclGenerated.h"
#include "vtkTclLazyLibrary.h"

#include <vtkAlgorithmOutput.h>
#include <vtkCellArray.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>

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
    // A cell begun with a count (InsertNextCell n) that InsertCellPoint
    // did not fill, or overfilled, leaves the offsets out of step with the ids.
    vtkDataArray* offsets = cells->GetOffsetsArray();
    if (!offsets || offsets->GetNumberOfTuples() != cells->GetNumberOfCells() + 1 ||
      static_cast<vtkIdType>(offsets->GetComponent(offsets->GetNumberOfTuples() - 1, 0)) !=
        cells->GetNumberOfConnectivityIds())
    {
      return false;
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

// The generated rows of each class follow its hand rows.
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkCellArray);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkAlgorithmOutput);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkAlgorithm);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkPolyDataAlgorithm);

namespace
{
using A = vtkTclArg;
using R = vtkTclResult;
vtkTclClassBinding CellArrayBinding()
{
  using T = vtkCellArray;
  return vtkTclBind<T>("vtkCellArray", "vtkObject", vtkCellArrayGeneratedCppCommand, {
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
  return vtkTclBind<T>("vtkAlgorithmOutput", "vtkObject", vtkAlgorithmOutputGeneratedCppCommand, {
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
  // With one output port, 0 passes while -1 and 1 are refused. The getter is called only after
  // this test.
  if (port < 0 || port >= c.This<vtkAlgorithm>()->GetNumberOfOutputPorts())
  {
    return R::Error("output port " + std::to_string(port) + " out of range");
  }
  return R::Object(get(port), className);
}

// Runs connect only when there is a port 0 to connect to. Sources such as vtkSphereSource have no
// input port, so calling SetInputData on one gives a Tcl error. Every caller connects to port 0;
// scripts cannot choose another.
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
  // Each algorithm is visited once, so a source that feeds several branches is not walked again
  // and a loop in the pipeline ends. Null is right for a repeat: had the first visit found a bad
  // surface, the search would already have stopped.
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
      // SetInputDataObject and AddInputDataObject wrap the data in a vtkTrivialProducer, so such a
      // producer marks a surface that was handed in directly. Its output can be read without an
      // Update.
      if (producer->IsA("vtkTrivialProducer"))
      {
        // Data of another type becomes null in the cast and is passed over.
        vtkPolyData* pd = vtkPolyData::SafeDownCast(producer->GetOutputDataObject(0));
        if (pd && !vtkTclCellsAreValid(pd))
        {
          return pd;
        }
      }
      else if (vtkPolyData* pd = FirstUnfitInput(producer, seen))
      {
        // Passed straight up through the recursion, so the first bad surface ends the whole
        // search.
        return pd;
      }
    }
  }
  return nullptr;
}

vtkTclClassBinding AlgorithmBinding()
{
  using T = vtkAlgorithm;
  return vtkTclBind<T>("vtkAlgorithm", "vtkObject", vtkAlgorithmGeneratedCppCommand, {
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
  return vtkTclBind<T>("vtkPolyDataAlgorithm", "vtkAlgorithm", vtkPolyDataAlgorithmGeneratedCppCommand, {
    { "GetOutput", {}, "vtkPolyData *GetOutput ();",
      [](vtkTclCall& c) { return R::Object(c.This<T>()->GetOutput(), "vtkPolyData"); } },
    { "GetOutput", { A::Int() }, "vtkPolyData *GetOutput (int );",
      [](vtkTclCall& c) {
        return OnOutputPort(c, "vtkPolyData", [&](int port) { return c.This<T>()->GetOutput(port); });
      } },
  });
}
}

// These stay outside the unnamed namespace because the header declares them; the filter library
// uses vtkPolyDataAlgorithmCppCommand as the parent of its classes.
VTK_TCL_CLASS_COMMANDS(vtkCellArray, CellArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkAlgorithmOutput, AlgorithmOutputBinding)
VTK_TCL_CLASS_COMMANDS(vtkAlgorithm, AlgorithmBinding)
VTK_TCL_CLASS_COMMANDS(vtkPolyDataAlgorithm, PolyDataAlgorithmBinding)

VTK_TCL_GENERATED_LEVEL(vtkCellArray, "CommonDataModel", vtkObjectCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkAlgorithmOutput, "CommonExecutionModel", vtkObjectCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkAlgorithm, "CommonExecutionModel", vtkObjectCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkPolyDataAlgorithm, "CommonExecutionModel", vtkAlgorithmCppCommand)

namespace
{
// The filter and source classes live in a library of their own, opened when
// a script first names one of them: plain startup maps none of VTK's filter
// libraries. Each interpreter registers the real class commands the first
// time it asks.
const char* const FilterClasses[] = { "vtkSphereSource", "vtkCubeSource", "vtkCylinderSource",
  "vtkConeSource", "vtkPlaneSource", "vtkTransformPolyDataFilter", "vtkAppendPolyData",
  "vtkTriangleFilter", "vtkPolyDataNormals" };

using RegisterFunction = void (*)(Tcl_Interp*);

// Called when a script first names a filter class in an interpreter. On failure it leaves a
// message in the interpreter and returns TCL_ERROR, with no class registered.
int LoadFilterClasses(Tcl_Interp* interp)
{
  // Static, so all interpreters share one library object, while the registration below is done for
  // each of them.
  static vtkTclLazyLibrary library(&vtkTclRegisterVTKSources, "libvtkTclFilters.so");
  // The cast is unchecked: the string and RegisterFunction must match the extern "C" function in
  // vtkTclVTKFilters.cxx.
  auto reg = reinterpret_cast<RegisterFunction>(library.Symbol("vtkTclRegisterVTKFilters"));
  if (!reg)
  {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("cannot load the filter classes: %s", library.GetError().c_str()));
    return TCL_ERROR;
  }
  reg(interp);
  return TCL_OK;
}
}

void vtkTclRegisterVTKSources(Tcl_Interp* interp)
{
#define OSTREL_REGISTER(cls) vtkTclCreateNew(interp, #cls, vtkTclNewInstance<cls>, cls##Command)
  OSTREL_REGISTER(vtkCellArray);
  OSTREL_REGISTER(vtkAlgorithmOutput);
#undef OSTREL_REGISTER
  // The two algorithm bases are abstract: their class commands exist for ListInstances only.
  vtkTclCreateNew(interp, "vtkAlgorithm", nullptr, vtkAlgorithmCommand);
  // The null factory takes the place of vtkTclNewInstance, which would need a class that can be
  // created.
  vtkTclCreateNew(interp, "vtkPolyDataAlgorithm", nullptr, vtkPolyDataAlgorithmCommand);
  for (const char* cls : FilterClasses)
  {
    // Only the name is set up here. All nine share one loader, so the first one used registers the
    // other eight as well.
    vtkTclCreateLazy(interp, cls, LoadFilterClasses);
  }
}
