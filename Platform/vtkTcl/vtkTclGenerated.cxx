// The shared half of the generated method tables: rows to bindings, the
// list and range converters every invoker calls, the level that joins a
// hand table to its generated rows, and the first-use registration of the
// generated classes.
#include "vtkTclGenerated.h"

#include "vtkTclLazyLibrary.h"

#include <vtkObject.h>

#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

// Hand rows are keyed by name and argument count together. A hand SetPoint taking 1 argument hides
// a generated SetPoint taking 1, while a generated SetPoint taking 3 is still added. With a null
// hand, nothing is hidden.
vtkTclClassBinding vtkTclGeneratedBinding(
  const vtkTclGeneratedClass& cls, const vtkTclClassBinding* hand)
{
  vtkTclClassBinding b;
  b.ClassName = cls.ClassName;
  b.SuperClassName = cls.SuperClassName;
  b.SuperCommand = cls.SuperCommand;
  b.New = cls.New;
  b.SafeDownCast = cls.SafeDownCast;
  std::set<std::pair<std::string, int>> handRows;
  if (hand)
  {
    for (const vtkTclMethod& m : hand->Methods)
    {
      handRows.emplace(m.Name, m.NumberOfArgs);
    }
  }
  b.Methods.reserve(static_cast<size_t>(cls.NumberOfRows));
  for (int i = 0; i < cls.NumberOfRows; ++i)
  {
    const vtkTclGeneratedRow& r = cls.Rows[i];
    // The null test must come first: building the std::string key from a null name is undefined.
    if (!r.Name || handRows.count({ r.Name, r.NumberOfArgs }))
    {
      continue;
    }
    // Built with an empty argument list and filled from the constant row afterwards, so the
    // argument count and TakesObjects have to be set here as well.
    vtkTclMethod m(r.Name, {}, r.Signature, r.Invoke);
    m.Args.assign(r.Args, r.Args + r.NumberOfArgs);
    m.NumberOfArgs = r.NumberOfArgs;
    for (const vtkTclArg& a : m.Args)
    {
      m.TakesObjects = m.TakesObjects || a.Kind == vtkTclArgKind::Object;
    }
    b.Methods.push_back(std::move(m));
  }
  return b;
}

namespace
{
// i counts from 0 after the object and method words: i = 0 is Argv[2] and is reported as "argument
// 1".
bool ListError(vtkTclCall& c, int i, const char* what)
{
  Tcl_SetObjResult(c.Interp, Tcl_ObjPrintf("argument %d of %s: %s", i + 1, c.Argv[1], what));
  return false;
}

// The words of argument i as a list of exactly n elements.
bool Elements(vtkTclCall& c, int i, long long n, Tcl_Obj**& items, Tcl_Obj*& list)
{
  // items points into storage owned by list. On true the caller holds the one reference and must
  // release it after its last use of items; on false it is already released.
  list = Tcl_NewStringObj(c.Argv[2 + i], -1);
  Tcl_IncrRefCount(list);
  int count = 0;
  if (Tcl_ListObjGetElements(nullptr, list, &count, &items) != TCL_OK)
  {
    Tcl_DecrRefCount(list);
    return ListError(c, i, "not a list");
  }
  if (count != n)
  {
    Tcl_DecrRefCount(list);
    Tcl_SetObjResult(c.Interp,
      Tcl_ObjPrintf("argument %d of %s: expected a list of %lld numbers, got %d", i + 1, c.Argv[1], n, count));
    return false;
  }
  return true;
}

// Stops at the first bad element, by which time out may be partly overwritten, so its contents
// count only when true is returned. An out-of-range integer is refused, not truncated.
template <class T>
bool ReadList(vtkTclCall& c, int i, T* out, long long n)
{
  Tcl_Obj** items = nullptr;
  Tcl_Obj* list = nullptr;
  if (!Elements(c, i, n, items, list))
  {
    return false;
  }
  bool ok = true;
  for (long long k = 0; ok && k < n; ++k)
  {
    // An ordinary if: both branches are compiled for floating and integer T alike, so the casts in
    // each must be valid for either.
    if (std::numeric_limits<T>::is_integer)
    {
      Tcl_WideInt v = 0;
      double d = 0;
      ok = Tcl_GetWideIntFromObj(nullptr, items[k], &v) == TCL_OK;
      // -1 and 18446744073709551615 can both arrive as v = -1; d is negative for the first and
      // about 1.8e19 for the second. Casting the wrapped v to a 64-bit unsigned T then restores
      // the large value. For unsigned char, 300 fails against 255.
      if (ok && !std::numeric_limits<T>::is_signed)
      {
        // Tcl hands values above 2^63-1 over wrapped: the double tells.
        ok = Tcl_GetDoubleFromObj(nullptr, items[k], &d) == TCL_OK && d >= 0 &&
          d <= static_cast<double>(std::numeric_limits<T>::max());
      }
      else if (ok)
      {
        // For signed char the range is -128..127, so 200 is refused here, before the cast below
        // could change its value.
        ok = v >= static_cast<Tcl_WideInt>(std::numeric_limits<T>::min()) &&
          v <= static_cast<Tcl_WideInt>(std::numeric_limits<T>::max());
      }
      out[k] = static_cast<T>(v);
    }
    else
    {
      double d = 0;
      ok = Tcl_GetDoubleFromObj(nullptr, items[k], &d) == TCL_OK;
      out[k] = static_cast<T>(d);
    }
  }
  if (!ok)
  {
    Tcl_DecrRefCount(list);
    return ListError(c, i, "an element is not a number of the element type");
  }
  Tcl_DecrRefCount(list);
  return true;
}

// Character types are written as numbers: a char 'A' becomes 65. A null v skips the loop and gives
// an empty list.
template <class T>
vtkTclResult WriteList(vtkTclCall& c, const T* v, long long n)
{
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (long long k = 0; v && k < n; ++k)
  {
    Tcl_Obj* item;
    if (!std::numeric_limits<T>::is_integer)
    {
      // Values above 2^63-1, such as 9223372036854775808, do not fit Tcl_WideInt and are written
      // as decimal text. The is_signed test keeps negative numbers out of that branch, since -1
      // cast to unsigned long long is also above the limit.
      item = Tcl_NewDoubleObj(static_cast<double>(v[k]));
    }
    else if (static_cast<unsigned long long>(v[k]) >
        static_cast<unsigned long long>(std::numeric_limits<Tcl_WideInt>::max()) &&
      !std::numeric_limits<T>::is_signed)
    {
      item = Tcl_ObjPrintf("%llu", static_cast<unsigned long long>(v[k]));
    }
    else
    {
      item = Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(v[k]));
    }
    Tcl_ListObjAppendElement(nullptr, list, item);
  }
  // The new list has no references until the interpreter result takes it, so there is nothing to
  // release here.
  Tcl_SetObjResult(c.Interp, list);
  return vtkTclResult::Raw();
}
}

// The templates stay private to this file; the macro gives each element type an ordinary overload
// to link against. char, signed char and unsigned char are three distinct types, as are long and
// long long, so none can stand in for another.
#define OSTREL_LIST_CONVERTERS(T)                                                                  \
  bool vtkTclListArg(vtkTclCall& c, int i, T* out, long long n) { return ReadList(c, i, out, n); } \
  vtkTclResult vtkTclListResult(vtkTclCall& c, const T* v, long long n) { return WriteList(c, v, n); }
OSTREL_LIST_CONVERTERS(double)
OSTREL_LIST_CONVERTERS(float)
OSTREL_LIST_CONVERTERS(int)
OSTREL_LIST_CONVERTERS(unsigned int)
OSTREL_LIST_CONVERTERS(short)
OSTREL_LIST_CONVERTERS(unsigned short)
OSTREL_LIST_CONVERTERS(char)
OSTREL_LIST_CONVERTERS(signed char)
OSTREL_LIST_CONVERTERS(unsigned char)
OSTREL_LIST_CONVERTERS(long)
OSTREL_LIST_CONVERTERS(unsigned long)
OSTREL_LIST_CONVERTERS(long long)
OSTREL_LIST_CONVERTERS(unsigned long long)
#undef OSTREL_LIST_CONVERTERS

bool vtkTclIndexInRange(vtkTclCall& c, long long index, long long size)
{
  if (index >= 0 && index < size)
  {
    return true;
  }
  // With size 3, index 3 reports "out of range 0..2". Size 0 has its own wording, as the range
  // would otherwise read 0..-1.
  Tcl_SetObjResult(c.Interp,
    size > 0 ? Tcl_ObjPrintf("%s: index %lld out of range 0..%lld", c.Argv[1], index, size - 1)
             : Tcl_ObjPrintf("%s: index %lld out of range (the object holds none)", c.Argv[1], index));
  return false;
}

bool vtkTclSizeFits(vtkTclCall& c, long long count, long long components, long long valueSize)
{
  // An empty string from vtkTclCheckSize means the size is accepted; other text is the error
  // message.
  const std::string refused = vtkTclCheckSize(count, components, valueSize);
  if (refused.empty())
  {
    return true;
  }
  Tcl_SetObjResult(c.Interp, Tcl_NewStringObj(refused.data(), static_cast<int>(refused.size())));
  return false;
}

// Call it directly after the check that returned false: a Tcl call in between that sets the result
// would replace the message.
vtkTclResult vtkTclFailed(vtkTclCall& c)
{
  return vtkTclResult::Error(Tcl_GetStringResult(c.Interp));
}

vtkTclResult vtkTclExpectsFailed(const char* condition)
{
  return vtkTclResult::Error(std::string("precondition failed: ") + condition);
}

vtkTclResult vtkTclNullArgument(vtkTclCall& c, int i)
{
  return vtkTclResult::Error(
    std::string(c.Argv[1]) + ": argument " + std::to_string(i + 1) + " must name an object");
}

vtkTclResult vtkTclCellsInvalid(vtkTclCall& c)
{
  return vtkTclResult::Error(std::string(c.Argv[1]) +
    ": the surface has cells with missing points or too few points for their kind");
}

vtkTclResult vtkTclComponentsDiffer(vtkTclCall& c)
{
  return vtkTclResult::Error(std::string(c.Argv[1]) + ": the arrays have different numbers of components");
}

namespace
{
using InfoFunction = const vtkTclGeneratedClass* (*)(const char*);

// One library per module, kept open for the life of the process.
vtkTclLazyLibrary& ModuleLibrary(const std::string& module)
{
  // Allocated and not deleted, so the references handed out stay valid after the lock is released
  // and through static destruction at exit.
  static std::map<std::string, vtkTclLazyLibrary*>* libraries = new std::map<std::string, vtkTclLazyLibrary*>;
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  // A reference to the map slot: a module seen for the first time gets a null entry, which the
  // assignment below fills. CommonCore gives libvtkTclCommonCore.so.
  vtkTclLazyLibrary*& lib = (*libraries)[module];
  if (!lib)
  {
    lib = new vtkTclLazyLibrary(&vtkTclRegisterGeneratedClasses, ("libvtkTcl" + module + ".so").c_str());
  }
  return *lib;
}
}

// The two names are kept as pointers, not copied, so they must outlive the level; string literals
// do.
vtkTclGeneratedLevel::vtkTclGeneratedLevel(const char* className, const char* module,
  vtkTclCppCommandFunction hand, vtkTclCppCommandFunction self, vtkTclCppCommandFunction fallback)
  : ClassName(className)
  , Module(module)
  , Hand(hand)
  , Self(self)
  , Fallback(fallback)
{
}

// Builds the class on the first call and returns the stored pointer afterwards. Null means the
// library, its symbol or the class was not found, and Dispatch then uses Fallback.
const vtkTclClass* vtkTclGeneratedLevel::Level()
{
  if (this->Tried)
  {
    return this->Class;
  }
  // Set before the attempt, so a failure is remembered too: later calls go to Fallback without
  // trying the library again.
  this->Tried = true;
  vtkTclLazyLibrary& lib = ModuleLibrary(this->Module);
  auto info = reinterpret_cast<InfoFunction>(
    lib.Symbol(("vtkTclGeneratedLevel_" + std::string(this->Module)).c_str()));
  const vtkTclGeneratedClass* cls = info ? info(this->ClassName) : nullptr;
  // The hand table is looked up so that its rows can be left out of the generated ones; if there
  // is none, all the named rows are kept.
  const vtkTclClass* hand = vtkTclClass::Of(this->Hand);
  if (cls)
  {
    // Never destroyed, as the class dispatchers are not: words cache its tables.
    this->Class = new vtkTclClass(
      vtkTclGeneratedBinding(*cls, hand ? &hand->GetBinding() : nullptr), nullptr, this->Self);
  }
  return this->Class;
}

int vtkTclGeneratedLevel::Dispatch(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[])
{
  // A null interpreter marks a question from the runtime, not a script call. For a typecast
  // argv[1] is the wanted class name and argv[2] the slot that receives the pointer.
  if (!interp)
  {
    // Typecasts need no table (a VTK class's bases start at its address);
    // other questions (which class is this?) are not for a level.
    if (argc >= 3 && argv[0] && !std::strcmp(argv[0], "DoTypecasting"))
    {
      if (op && op->IsA(argv[1]))
      {
        argv[2] = reinterpret_cast<const char*>(static_cast<void*>(op));
        return TCL_OK;
      }
    }
    return TCL_ERROR;
  }
  if (const vtkTclClass* level = this->Level())
  {
    return level->Dispatch(op, interp, argc, argv);
  }
  return this->Fallback(op, interp, argc, argv);
}

namespace
{
using RegisterFunction = void (*)(Tcl_Interp*);

// Goes through ModuleLibrary, so a module's loader and its generated levels share one open
// library. On failure the interpreter result holds the reason.
int LoadModule(Tcl_Interp* interp, const char* module)
{
  vtkTclLazyLibrary& lib = ModuleLibrary(module);
  auto reg = reinterpret_cast<RegisterFunction>(
    lib.Symbol(("vtkTclRegister_" + std::string(module)).c_str()));
  if (!reg)
  {
    Tcl_SetObjResult(interp,
      Tcl_ObjPrintf("cannot load the classes of VTK's %s module: %s", module, lib.GetError().c_str()));
    return TCL_ERROR;
  }
  reg(interp);
  return TCL_OK;
}

// A row with a null Name ends the table, and the loops over Modules rely on it.
struct ModuleClasses
{
  const char* Name;
  const char* Classes;     // separated by blanks
  const char* HandClasses; // those with hand tables, which lead
  // Receives just the interpreter, so each module has its own Load function with the module name
  // built in.
  vtkTclClassLoader Loader;
};

// Calls @a f with each blank-separated name of @a names.
template <class F>
void EachName(const char* names, F f)
{
  std::string name;
  for (const char* p = names; *p;)
  {
    const char* end = std::strchr(p, ' ');
    if (!end)
    {
      end = p + std::strlen(p);
    }
    name.assign(p, end);
    if (!name.empty())
    {
      f(name);
    }
    // At the end of the text p stays on the terminator and the loop stops; otherwise it steps over
    // the blank. Two blanks in a row produce an empty name, which is skipped above.
    p = *end ? end + 1 : end;
  }
}

// The classes of the build, one loader per module (written by CMake).
#define OSTREL_GENERATED_MODULE(module, classes, hand)                                             \
  int Load##module(Tcl_Interp* interp) { return LoadModule(interp, #module); }
#include "vtkTclGeneratedClasses.inc"
#undef OSTREL_GENERATED_MODULE

// The list is included twice with different macro bodies: first to define the Load functions, then
// to build the rows that point to them.
const ModuleClasses Modules[] = {
#define OSTREL_GENERATED_MODULE(module, classes, hand) { #module, classes, hand, Load##module },
#include "vtkTclGeneratedClasses.inc"
#undef OSTREL_GENERATED_MODULE
  { nullptr, nullptr, nullptr, nullptr }
};
}

// Opens no library itself; it ties each class name to its module's loader. HandClasses are left
// out here.
void vtkTclRegisterGeneratedClasses(Tcl_Interp* interp)
{
  for (const ModuleClasses* m = Modules; m->Name; ++m)
  {
    EachName(m->Classes,
      [&](const std::string& name) { vtkTclCreateLazy(interp, name.c_str(), m->Loader); });
  }
}

// IsA also accepts base classes, so an object can report the modules of its superclasses besides
// its own. HandClasses are searched too, as those classes are absent from Classes. Modules come in
// table order, and a null object gives an empty list.
std::vector<std::string> vtkTclVTKModulesOf(vtkObjectBase* object)
{
  std::vector<std::string> modules;
  for (const ModuleClasses* m = Modules; object && m->Name; ++m)
  {
    bool found = false;
    auto look = [&](const std::string& name) { found = found || object->IsA(name.c_str()); };
    EachName(m->Classes, look);
    EachName(m->HandClasses, look);
    if (found)
    {
      modules.push_back(m->Name);
    }
  }
  return modules;
}

const std::vector<vtkTclGeneratedModule>& vtkTclGeneratedModules()
{
  // Counted once, on the first call, and shared by later callers. HandClasses are not in the
  // counts.
  static const std::vector<vtkTclGeneratedModule> modules = [] {
    std::vector<vtkTclGeneratedModule> v;
    for (const ModuleClasses* m = Modules; m->Name; ++m)
    {
      int n = 0;
      for (const char* p = m->Classes; *p; ++p)
      {
        // Adds 1 where a name starts: a non-blank at the beginning or after a blank. "A BC" counts
        // A and B, giving 2. The test for the beginning comes first so that p[-1] is not read
        // before the string.
        n += *p != ' ' && (p == m->Classes || p[-1] == ' ');
      }
      v.push_back({ m->Name, n });
    }
    return v;
  }();
  return modules;
}
