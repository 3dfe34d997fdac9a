// Feeds word lists built from the fuzzer's bytes to the instance commands of
// every wrapped class. Words are drawn from the classes' own method names,
// the names of live objects, small numbers and raw text, so the dispatcher's
// matching, conversion and fall-through paths all see traffic. Observers that
// delete their own object and renames of instance commands are drawn too, so
// objects die and change names in the middle of calls.
#include "vtkTclTestClasses.h"
#include "vtkTclUtil.h"

#include <vtkObject.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
Tcl_Interp* Interp = nullptr;
std::vector<std::string> Classes;
std::vector<std::string> Methods;
std::vector<std::string> Objects;
// Renamed commands, reachable by their new names; bounded so that lookups
// stay cheap between interpreter resets.
std::vector<std::string> Renamed;
const char* const Events[] = { "ModifiedEvent", "33", "DeleteEvent", "AnyEvent", "5000", "66003" };

void Eval(const std::string& script)
{
  Tcl_Eval(Interp, script.c_str());
}

// One object per class, re-created when a case deleted it.
void EnsureObjects()
{
  for (size_t i = 0; i < Classes.size(); ++i)
  {
    const std::string name = "o" + std::to_string(i);
    Tcl_CmdInfo info;
    if (!Tcl_GetCommandInfo(Interp, name.c_str(), &info))
    {
      Eval(Classes[i] + " " + name);
    }
  }
}

int Runs = 0;

void Setup()
{
  Interp = Tcl_CreateInterp();
  Vtktcl_Init(Interp);
  Vtktcltesting_Init(Interp);
  vtkObject::GlobalWarningDisplayOff();
  Classes = { "vtkMatrix4x4", "vtkTransform", "vtkPoints", "vtkPolyData", "vtkImageData",
    "vtkPointData", "vtkDataSetAttributes", "vtkCharArray", "vtkSignedCharArray",
    "vtkUnsignedCharArray", "vtkShortArray", "vtkUnsignedShortArray", "vtkIntArray",
    "vtkUnsignedIntArray", "vtkLongLongArray", "vtkUnsignedLongLongArray", "vtkIdTypeArray",
    "vtkFloatArray", "vtkDoubleArray", "vtkObject", "vtkTclTestObject", "vtkTclTestLate",
    "vtkCellArray", "vtkConeSource", "vtkTriangleFilter",
    // Generated tables of several modules (no readers, writers or windows:
    // a random file name or a window is not the dispatcher's business).
    "vtkIdList", "vtkLookupTable", "vtkMatrix3x3", "vtkPlane", "vtkQuad", "vtkPolyLine",
    "vtkShrinkPolyData", "vtkElevationFilter", "vtkCleanPolyData", "vtkImageThreshold",
    "vtkImageReslice", "vtkImageGaussianSmooth", "vtkImageEllipsoidSource", "vtkMath" };
  EnsureObjects();
  for (size_t i = 0; i < Classes.size(); ++i)
  {
    const std::string name = "o" + std::to_string(i);
    Objects.push_back(name);
    if (Tcl_Eval(Interp, (name + " DescribeMethods").c_str()) == TCL_OK)
    {
      Tcl_Obj* list = Tcl_GetObjResult(Interp);
      int n = 0;
      Tcl_Obj** items = nullptr;
      Tcl_ListObjGetElements(nullptr, list, &n, &items);
      for (int k = 0; k < n; ++k)
      {
        Methods.push_back(Tcl_GetString(items[k]));
      }
    }
  }
  for (const char* extra : { "Delete", "ListMethods", "ListInstances", "DescribeMethods",
         "GetSuperClassName", "DoTypecasting" })
  {
    Methods.push_back(extra);
  }
  Objects.push_back("nosuch");
  Objects.push_back("");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // A fresh interpreter now and then: objects made by New and NewInstance
  // would pile up otherwise, and deleting a busy interpreter is a case too.
  if (Interp && ++Runs % 500 == 0)
  {
    Tcl_DeleteInterp(Interp);
    Interp = nullptr;
    Classes.clear();
    Methods.clear();
    Objects.clear();
    Renamed.clear();
  }
  if (!Interp)
  {
    Setup();
  }
  if (size < 2)
  {
    return 0;
  }
  EnsureObjects();
  size_t pos = 0;
  auto next = [&]() -> uint8_t { return pos < size ? data[pos++] : 0; };
  const uint8_t pick = next();
  std::string target = "o" + std::to_string(pick % Classes.size());
  if (pick >= 224 && !Renamed.empty())
  {
    target = Renamed[pick % Renamed.size()];
  }
  const uint8_t shape = next();
  if (shape >= 240)
  {
    // rename the target: to a fresh name, to nothing (a delete), or onto
    // an existing name (an error).
    std::string to;
    switch (shape % 3)
    {
      case 0:
        to = "r" + std::to_string(next());
        break;
      case 1:
        break;
      default:
        to = Objects[next() % Objects.size()];
        break;
    }
    if (Tcl_Eval(Interp, ("rename " + target + " {" + to + "}").c_str()) == TCL_OK && !to.empty() &&
      Renamed.size() < 32)
    {
      Renamed.push_back(to);
    }
    Tcl_ResetResult(Interp);
    return 0;
  }
  std::vector<std::string> words = { target };
  const int count = shape % 10;
  for (int w = 0; w < count && pos < size; ++w)
  {
    const uint8_t kind = next();
    switch (kind % 7)
    {
      case 6: // an observer that deletes an object, its own or another
      {
        const std::string& victim =
          (next() & 1) || Renamed.empty() ? Objects[next() % Objects.size()] : Renamed[next() % Renamed.size()];
        words.push_back("AddObserver");
        words.push_back(Events[next() % (sizeof(Events) / sizeof(Events[0]))]);
        words.push_back((next() & 1 ? target : victim) + " Delete");
        break;
      }
      case 0:
      case 1:
        words.push_back(Methods[next() % Methods.size()]);
        break;
      case 2:
        words.push_back(Objects[next() % Objects.size()]);
        break;
      case 3: // small integers, so sizes stay small
        words.push_back(std::to_string(static_cast<int>(next() % 64) - 8));
        break;
      case 4:
        words.push_back(std::to_string((static_cast<int>(next()) - 128) / 7.0));
        break;
      default:
      {
        const size_t len = next() % 12;
        std::string raw;
        for (size_t i = 0; i < len && pos < size; ++i)
        {
          raw.push_back(static_cast<char>(next()));
        }
        words.push_back(raw);
        break;
      }
    }
  }
  std::vector<Tcl_Obj*> objv;
  for (const std::string& w : words)
  {
    Tcl_Obj* o = Tcl_NewStringObj(w.data(), static_cast<int>(w.size()));
    Tcl_IncrRefCount(o);
    objv.push_back(o);
  }
  Tcl_EvalObjv(Interp, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  for (Tcl_Obj* o : objv)
  {
    Tcl_DecrRefCount(o);
  }
  Tcl_ResetResult(Interp);
  return 0;
}
