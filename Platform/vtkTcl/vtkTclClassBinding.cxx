// The one table-driven dispatcher behind every wrapped class.
#include "vtkTclClassBinding.h"
#include "vtkTclRuntime.h"

#include <vtkObject.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace
{
// Tcl's wide integers are signed: values above 2^63-1 go to Tcl as their
// decimal text, which Tcl reads back as a big integer.
Tcl_Obj* UnsignedObj(unsigned long long v)
{
  if (v <= static_cast<unsigned long long>(std::numeric_limits<Tcl_WideInt>::max()))
  {
    return Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(v));
  }
  char text[32];
  int n = std::snprintf(text, sizeof(text), "%llu", v);
  return Tcl_NewStringObj(text, n);
}
}

std::string vtkTclCheckSize(long long count, long long components, long long valueSize)
{
  long long values = 0, bytes = 0;
  if (count >= 0 && components >= 0 && valueSize >= 0 &&
    !__builtin_mul_overflow(count, components, &values) &&
    !__builtin_mul_overflow(values, valueSize, &bytes) && bytes <= PTRDIFF_MAX)
  {
    return std::string();
  }
  return "count " + std::to_string(count) + " of " + std::to_string(components) + " x " +
    std::to_string(valueSize) + "-byte values exceeds the size limit";
}

const char* vtkTclArg::KindName() const
{
  switch (this->Kind)
  {
    case vtkTclArgKind::Int:
      return "int";
    case vtkTclArgKind::Float:
      return "float";
    case vtkTclArgKind::Double:
      return "double";
    case vtkTclArgKind::Wide:
      return "long long";
    case vtkTclArgKind::String:
      return "string";
    case vtkTclArgKind::Object:
    case vtkTclArgKind::Ranged:
    case vtkTclArgKind::List:
      return this->ClassName;
    case vtkTclArgKind::Unsigned:
      return "unsigned long long";
  }
  return "";
}

vtkTclResult vtkTclResult::Holding(Kind k, Tcl_Obj* value)
{
  vtkTclResult r(k);
  r.Value = value;
  Tcl_IncrRefCount(value);
  return r;
}

vtkTclResult::vtkTclResult(const vtkTclResult& other)
  : K(other.K)
  , IntValue(other.IntValue)
  , ClassName(other.ClassName)
  , Value(other.Value)
{
  if (this->Value)
  {
    Tcl_IncrRefCount(this->Value);
  }
}

vtkTclResult& vtkTclResult::operator=(vtkTclResult other) noexcept
{
  std::swap(this->K, other.K);
  std::swap(this->IntValue, other.IntValue);
  std::swap(this->ClassName, other.ClassName);
  std::swap(this->Value, other.Value);
  return *this;
}

vtkTclResult vtkTclResult::Error(const std::string& message)
{
  return Holding(Kind::Error, Tcl_NewStringObj(message.data(), static_cast<int>(message.size())));
}

vtkTclResult vtkTclResult::String(const char* s)
{
  if (!s)
  {
    return vtkTclResult(Kind::None);
  }
  return Holding(Kind::String, Tcl_NewStringObj(s, -1));
}

vtkTclResult vtkTclResult::Doubles(const double* v, int n)
{
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (int i = 0; i < n; ++i)
  {
    Tcl_ListObjAppendElement(nullptr, list, Tcl_NewDoubleObj(v[i]));
  }
  return Holding(Kind::Doubles, list);
}

vtkTclResult vtkTclResult::Ints(const int* v, int n)
{
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (int i = 0; i < n; ++i)
  {
    Tcl_ListObjAppendElement(nullptr, list, Tcl_NewIntObj(v[i]));
  }
  return Holding(Kind::Ints, list);
}

void vtkTclResult::Apply(Tcl_Interp* interp) const
{
  this->Apply(interp, nullptr);
}

void vtkTclResult::Apply(Tcl_Interp* interp, vtkTclRuntime* runtime) const
{
  switch (this->K)
  {
    case Kind::None:
    {
      // Tcl hands each command an empty result: one that is still empty
      // needs no reset (a conversion tried before this method may have left
      // its message there, which the reset clears with its error state).
      const Tcl_Obj* result = Tcl_GetObjResult(interp);
      if (result->typePtr || !result->bytes || result->length != 0)
      {
        Tcl_ResetResult(interp);
      }
      break;
    }
    case Kind::Raw:
      break;
    case Kind::Int:
    case Kind::Wide:
    {
      // A result object nobody else holds takes the value in place.
      const Tcl_WideInt v = this->K == Kind::Int ? static_cast<int>(this->IntValue)
                                                 : static_cast<Tcl_WideInt>(this->IntValue);
      Tcl_Obj* result = Tcl_GetObjResult(interp);
      if (Tcl_IsShared(result))
      {
        Tcl_SetObjResult(interp, Tcl_NewWideIntObj(v));
      }
      else
      {
        Tcl_SetWideIntObj(result, v);
      }
      break;
    }
    case Kind::Unsigned:
      Tcl_SetObjResult(interp, UnsignedObj(static_cast<unsigned long long>(this->IntValue)));
      break;
    case Kind::Double:
    {
      Tcl_Obj* result = Tcl_GetObjResult(interp);
      if (Tcl_IsShared(result))
      {
        Tcl_SetObjResult(interp, Tcl_NewDoubleObj(this->DoubleValue));
      }
      else
      {
        Tcl_SetDoubleObj(result, this->DoubleValue);
      }
      break;
    }
    case Kind::String:
    case Kind::Error:
    case Kind::Doubles:
    case Kind::Ints:
      Tcl_SetObjResult(interp, this->Value);
      break;
    case Kind::Object:
    case Kind::OwnedObject:
      if (!this->ObjectValue)
      {
        Tcl_ResetResult(interp);
      }
      else
      {
        // The name object is shared by every result that names the object.
        vtkTclRuntime* rt = runtime ? runtime : vtkTclRuntime::Get(interp);
        Tcl_Obj* name = rt->NameObjectOf(
          rt->InstanceFor(this->ObjectValue, this->ClassName, this->K == Kind::OwnedObject));
        // (Setting the result the interpreter holds already is harmless.)
        Tcl_SetObjResult(interp, name);
      }
      break;
  }
}


vtkTclMethod::vtkTclMethod(std::string name, std::initializer_list<vtkTclArg> args,
  std::string signature, vtkTclInvoker invoke, std::string comment)
  : Name(std::move(name))
  , NumberOfArgs(static_cast<int>(args.size()))
  , Args(args)
  , Signature(std::move(signature))
  , Invoke(invoke)
  , Comment(std::move(comment))
  , TakesObjects(false)
{
  for (const vtkTclArg& a : this->Args)
  {
    this->TakesObjects = this->TakesObjects || a.Kind == vtkTclArgKind::Object;
  }
}

vtkTclMethod vtkTclMethod::Any(std::string name, std::string signature, vtkTclInvoker invoke)
{
  vtkTclMethod m(std::move(name), {}, std::move(signature), invoke);
  m.NumberOfArgs = vtkTclAnyArgs;
  return m;
}

namespace
{
// The built-in sub-commands every class answers, with their signature texts.
std::vector<vtkTclMethod> BuiltIns(const char* cls)
{
  const std::string c = cls;
  std::vector<vtkTclMethod> b;
  b.emplace_back("New", std::initializer_list<vtkTclArg>{}, "static " + c + " *New ();",
    [](vtkTclCall& call) -> vtkTclResult {
      if (!call.Class->New)
      {
        throw std::runtime_error(std::string(call.Class->ClassName) + " is abstract");
      }
      return vtkTclResult::OwnedObject(call.Class->New(), call.Class->ClassName);
    });
  b.emplace_back("GetClassName", std::initializer_list<vtkTclArg>{}, "const char *GetClassName ();",
    [](vtkTclCall& call) { return vtkTclResult::String(call.Self->GetClassName()); });
  b.emplace_back("IsA", std::initializer_list<vtkTclArg>{ vtkTclArg::String() },
    "int IsA (const char *name);",
    [](vtkTclCall& call) { return vtkTclResult::Int(call.Self->IsA(call.String(0))); });
  b.emplace_back("NewInstance", std::initializer_list<vtkTclArg>{}, c + " *NewInstance ();",
    [](vtkTclCall& call) {
      return vtkTclResult::OwnedObject(call.Self->NewInstance(), call.Class->ClassName);
    });
  b.emplace_back("SafeDownCast", std::initializer_list<vtkTclArg>{ vtkTclArg::Object("vtkObject") },
    c + " *SafeDownCast (vtkObject* o);", [](vtkTclCall& call) {
      return vtkTclResult::Object(
        call.Class->SafeDownCast(call.Object<vtkObject>(0)), call.Class->ClassName);
    });
  return b;
}

// The objects passed to a call stay alive until it has returned, like the
// object called: an observer the method fires may delete one of them.
class ArgumentHolds
{
public:
  ArgumentHolds(const vtkTclMethod& m, const vtkTclCall& call, vtkTclRuntime* rt)
  {
    if (!m.TakesObjects)
    {
      return;
    }
    this->Runtime = rt ? rt : vtkTclRuntime::Find(call.Interp);
    for (int i = 0; i < m.NumberOfArgs; ++i)
    {
      if (m.Args[i].Kind == vtkTclArgKind::Object && call.Values[i].P)
      {
        auto* o = static_cast<vtkObject*>(call.Values[i].P);
        o->Register(nullptr);
        this->Held[this->Count++] = o;
        if (this->Runtime)
        {
          this->Runtime->Held.push_back(o);
        }
      }
    }
  }
  ~ArgumentHolds()
  {
    while (this->Count > 0)
    {
      vtkObject* o = this->Held[--this->Count];
      if (this->Runtime)
      {
        this->Runtime->Held.pop_back();
      }
      o->UnRegister(nullptr);
    }
  }
  ArgumentHolds(const ArgumentHolds&) = delete;
  ArgumentHolds& operator=(const ArgumentHolds&) = delete;

private:
  vtkTclRuntime* Runtime = nullptr;
  vtkObject* Held[vtkTclCall::MaxArgs];
  int Count = 0;
};

// Tcl's integer and double types, whose cached values the conversions read
// directly (Tcl's own accessors do the rest: other types, range errors, NaN).
// Looked up when the first dispatcher is built, once Tcl is initialised.
const Tcl_ObjType* TclIntType = nullptr;
const Tcl_ObjType* TclDoubleType = nullptr;

int IntFromObj(Tcl_Interp* interp, Tcl_Obj* o, int* x)
{
  if (o->typePtr == TclIntType && o->internalRep.longValue >= INT_MIN &&
    o->internalRep.longValue <= INT_MAX)
  {
    *x = static_cast<int>(o->internalRep.longValue);
    return TCL_OK;
  }
  return Tcl_GetIntFromObj(interp, o, x);
}

int DoubleFromObj(Tcl_Interp* interp, Tcl_Obj* o, double* x)
{
  if (o->typePtr == TclDoubleType && !std::isnan(o->internalRep.doubleValue))
  {
    *x = o->internalRep.doubleValue;
    return TCL_OK;
  }
  if (o->typePtr == TclIntType)
  {
    *x = static_cast<double>(o->internalRep.longValue);
    return TCL_OK;
  }
  return Tcl_GetDoubleFromObj(interp, o, x);
}

// The 64-bit integer kinds: Tcl's wide conversion, then the kind's range.
bool ConvertInteger(Tcl_Interp* interp, const vtkTclArg& arg, Tcl_Obj* word, long long& out)
{
  Tcl_WideInt x = 0;
  if (word->typePtr == TclIntType)
  {
    x = word->internalRep.longValue;
  }
  else if (Tcl_GetWideIntFromObj(interp, word, &x) != TCL_OK)
  {
    return false;
  }
  out = x;
  bool fits = true;
  if (arg.Kind == vtkTclArgKind::Ranged)
  {
    fits = x >= arg.Min && x <= arg.Max;
  }
  else if (arg.Kind == vtkTclArgKind::Unsigned)
  {
    // Tcl hands 2^63..2^64-1 over wrapped to negative wide values, and
    // -2^64+1..-2^63 wrapped to positive ones: the sign of the value as a
    // double tells them apart from true negatives.
    double d = 0;
    fits = Tcl_GetDoubleFromObj(nullptr, word, &d) == TCL_OK && d >= 0;
  }
  if (!fits)
  {
    Tcl_SetObjResult(interp,
      Tcl_ObjPrintf("integer value \"%s\" out of range for %s", Tcl_GetString(word), arg.KindName()));
  }
  return fits;
}

void AppendText(Tcl_Interp* interp, const std::string& text)
{
  Tcl_Obj* result = Tcl_GetObjResult(interp);
  if (Tcl_IsShared(result))
  {
    result = Tcl_DuplicateObj(result);
  }
  Tcl_AppendToObj(result, text.data(), static_cast<int>(text.size()));
  Tcl_SetObjResult(interp, result);
}

// Converts every argument (all are attempted); false when any failed. Words
// that come as Tcl objects convert from their cached values.
bool Convert(const vtkTclMethod& m, vtkTclCall& call, const char* const* argv,
  Tcl_Obj* const* objv, vtkTclRuntime* runtime)
{
  if (m.NumberOfArgs == vtkTclAnyArgs)
  {
    return true;
  }
  Tcl_Interp* interp = call.Interp;
  bool ok = true;
  for (int i = 0; i < m.NumberOfArgs; ++i)
  {
    const int word = 2 + i;
    vtkTclCall::Value& v = call.Values[i];
    const vtkTclArg& arg = m.Args[i];
    switch (arg.Kind)
    {
      case vtkTclArgKind::Int:
      {
        int x = 0;
        if ((objv ? IntFromObj(interp, objv[word], &x) : Tcl_GetInt(interp, argv[word], &x)) !=
          TCL_OK)
        {
          ok = false;
        }
        v.I = x;
        break;
      }
      case vtkTclArgKind::Wide:
      case vtkTclArgKind::Ranged:
      case vtkTclArgKind::Unsigned:
      {
        Tcl_Obj* o = objv ? objv[word] : Tcl_NewStringObj(argv[word], -1);
        Tcl_IncrRefCount(o);
        if (!ConvertInteger(interp, arg, o, v.I))
        {
          ok = false;
        }
        Tcl_DecrRefCount(o);
        break;
      }
      case vtkTclArgKind::Float:
      case vtkTclArgKind::Double:
      {
        double x = 0;
        if ((objv ? DoubleFromObj(interp, objv[word], &x)
                  : Tcl_GetDouble(interp, argv[word], &x)) != TCL_OK)
        {
          ok = false;
        }
        v.D = x;
        break;
      }
      case vtkTclArgKind::String:
      case vtkTclArgKind::List:
        break;
      case vtkTclArgKind::Object:
      {
        int error = 0;
        if (objv && runtime)
        {
          v.P = runtime->Cast(
            runtime->FindByWord(objv[word]), Tcl_GetString(objv[word]), arg.ClassName, error);
        }
        else
        {
          v.P = vtkTclGetPointerFromObject(
            objv ? Tcl_GetString(objv[word]) : argv[word], arg.ClassName, interp, error);
        }
        if (error)
        {
          ok = false;
        }
        break;
      }
    }
  }
  return ok;
}


// A method whose arguments are all numbers (or that takes the words as they come).
bool TakesNumbersOnly(const vtkTclMethod& m)
{
  for (const vtkTclArg& a : m.Args)
  {
    if (a.Kind != vtkTclArgKind::Int && a.Kind != vtkTclArgKind::Float &&
      a.Kind != vtkTclArgKind::Double)
    {
      return false;
    }
  }
  return true;
}

// Convert for such a method when every word holds a number Tcl has cached
// that the general rules would take as it is; false sends the call to them.
inline bool ConvertCachedNumbers(const vtkTclMethod& m, Tcl_Obj* const* objv, vtkTclCall& call)
{
  const vtkTclArg* args = m.Args.data();
  const int n = m.NumberOfArgs;
  for (int i = 0; i < n; ++i)
  {
    const Tcl_Obj* o = objv[2 + i];
    if (args[i].Kind == vtkTclArgKind::Int)
    {
      const long v = o->internalRep.longValue;
      if (o->typePtr != TclIntType || v != static_cast<int>(v))
      {
        return false;
      }
      call.Values[i].I = static_cast<int>(v);
    }
    else if (o->typePtr == TclDoubleType && !std::isnan(o->internalRep.doubleValue))
    {
      call.Values[i].D = o->internalRep.doubleValue;
    }
    else if (o->typePtr == TclIntType)
    {
      call.Values[i].D = static_cast<double>(o->internalRep.longValue);
    }
    else
    {
      return false;
    }
  }
  return true;
}

// Runs a method on converted arguments and sets what it returns as the result.
inline int InvokeAndApply(const vtkTclMethod& m, vtkTclCall& call, vtkTclRuntime* runtime)
{
  const vtkTclResult result = m.Invoke(call);
  result.Apply(call.Interp, runtime);
  return result.IsError() ? TCL_ERROR : TCL_OK;
}

// What a C++ exception escaping a method becomes.
int UncaughtException(Tcl_Interp* interp, const std::exception& e)
{
  AppendText(interp, std::string("Uncaught exception: ") + e.what() + "\n");
  return TCL_ERROR;
}

// Asks a dispatcher (interp null, as for typecasts) for its vtkTclClass. The
// word is recognised by its address: no script can pass it.
const char ClassQuery[] = "vtkTclClassQuery";

// A method name word remembers what it named for which class.
const Tcl_ObjType MethodNameType = { "vtkTclMethodName", nullptr, nullptr, nullptr, nullptr };

// Runs a call with the object kept alive: the method may delete the
// object's last other reference (an observer running "name Delete", a scene
// dropping its node). The instance record may be gone when it returns.
template <class Call>
int CallHolding(vtkTclRuntime* rt, vtkObject* op, Call call)
{
  op->Register(nullptr);
  const int held = op->GetReferenceCount();
  rt->Held.push_back(op);
  const int code = call();
  rt->Held.pop_back();
  if (op->GetReferenceCount() == held)
  {
    // Nobody took or dropped a reference meanwhile: dropping ours leaves the
    // object as the call found it, with nothing new for the garbage collector.
    op->FastDelete();
  }
  else
  {
    op->UnRegister(nullptr);
  }
  return code;
}

// The same through the instance record. A name that owns its object keeps
// it alive already: the record counts the call, and a deletion of the
// command meanwhile leaves the record and the name's reference to the end
// of the outermost call, so no reference is taken for the call. A name
// that owns nothing (an object C++ holds) takes one, as above.
template <class Call>
inline int CallKeepingAlive(vtkTclInstance* inst, vtkObject* op, Call call)
{
  ++inst->Calls;
  const int code = inst->Owns ? call() : CallHolding(inst->Runtime, op, call);
  if (--inst->Calls == 0 && inst->CommandGone)
  {
    vtkTclReleaseInstance(inst, false);
  }
  return code;
}
}

const char* vtkTclCallWords::operator[](int i) const
{
  return this->Argv ? this->Argv[i] : Tcl_GetString(this->Objv[i]);
}

vtkTclCallWords::operator const char* *() const
{
  if (this->Argv)
  {
    return this->Argv;
  }
  if (this->Texts.empty())
  {
    this->Texts.reserve(this->Argc + 1);
    for (int i = 0; i < this->Argc; ++i)
    {
      this->Texts.push_back(Tcl_GetString(this->Objv[i]));
    }
    this->Texts.push_back(nullptr);
  }
  return this->Texts.data();
}

// The words of one call, as argument vector or as Tcl objects.
struct vtkTclClass::Words
{
  int Argc;
  const char** Argv;      ///< the argument-vector path; else null
  Tcl_Obj* const* Objv;   ///< the object path; else null
  vtkTclRuntime* Runtime; ///< known on the object path; else null

  const char* Text(int i) const { return this->Argv ? this->Argv[i] : Tcl_GetString(this->Objv[i]); }
  // The argument vector the argv-based parts of the scheme take: the one
  // given, or the words' texts gathered in @a storage.
  const char** Vector(std::vector<const char*>& storage) const
  {
    if (this->Argv)
    {
      return this->Argv;
    }
    storage.reserve(this->Argc + 1);
    for (int i = 0; i < this->Argc; ++i)
    {
      storage.push_back(this->Text(i));
    }
    storage.push_back(nullptr);
    return storage.data();
  }
};

// What one class knows under one method name.
struct vtkTclClass::Slot
{
  bool SuperClassName = false; ///< "GetSuperClassName", answered first
  enum class Listing
  {
    None,
    Instances,
    Methods,
    Describe
  } List = Listing::None; ///< tried after the entries
  /** The entries to try for argc = 2 + index, in dispatch order (any-args ones included). */
  std::vector<std::vector<const vtkTclMethod*>> ByArgc;
  /** The entries to try for more words than any fixed-arity entry takes. */
  std::vector<const vtkTclMethod*> AnyArgs;

  /**
   * Per list of ByArgc (AnyArgs last): its first entry takes numbers only,
   * so words holding Tcl's cached numbers convert without the general rules.
   */
  std::vector<unsigned char> NumbersFirst;

  const std::vector<const vtkTclMethod*>& Candidates(int argc) const
  {
    const size_t i = static_cast<size_t>(argc - 2);
    return i < this->ByArgc.size() ? this->ByArgc[i] : this->AnyArgs;
  }
  bool FirstTakesNumbers(int argc) const
  {
    const size_t i = static_cast<size_t>(argc - 2);
    return this->NumbersFirst[i < this->ByArgc.size() ? i : this->ByArgc.size()] != 0;
  }
};

// One method name along the chain of dispatchers: the classes that know it,
// most derived first (the others would pass the call on unchanged).
struct vtkTclClass::Route
{
  std::vector<std::pair<const vtkTclClass*, const Slot*>> Levels;
  bool Delete = false; ///< the instance command's shortcut name
};

struct vtkTclClass::Internals
{
  std::unordered_map<std::string_view, Slot> Slots;
  // Resolved on first use: superclass dispatchers are built lazily too.
  bool ChainResolved = false;
  std::vector<const vtkTclClass*> Chain; ///< this class, then its ancestors of our binding
  std::unordered_map<std::string, Route> Routes;
};

void vtkTclClass::BuildTables()
{
  std::unordered_map<std::string_view, Slot>& slots = this->Tables->Slots;
  for (const vtkTclMethod& m : this->Entries)
  {
    Slot& slot = slots[m.Name];
    if (m.NumberOfArgs == vtkTclAnyArgs)
    {
      slot.AnyArgs.push_back(&m);
      for (auto& list : slot.ByArgc)
      {
        list.push_back(&m);
      }
      continue;
    }
    if (m.NumberOfArgs > vtkTclCall::MaxArgs)
    {
      continue; // never called: more arguments than a call can carry
    }
    if (slot.ByArgc.size() <= static_cast<size_t>(m.NumberOfArgs))
    {
      // New word counts start with the any-args entries seen so far.
      slot.ByArgc.resize(m.NumberOfArgs + 1, slot.AnyArgs);
    }
    slot.ByArgc[m.NumberOfArgs].push_back(&m);
  }
  slots["GetSuperClassName"].SuperClassName = true;
  slots["ListInstances"].List = Slot::Listing::Instances;
  slots["ListMethods"].List = Slot::Listing::Methods;
  slots["DescribeMethods"].List = Slot::Listing::Describe;
  // Every slot, the built-ins' own included.
  for (auto& entry : slots)
  {
    Slot& slot = entry.second;
    slot.NumbersFirst.clear();
    for (size_t i = 0; i <= slot.ByArgc.size(); ++i)
    {
      const std::vector<const vtkTclMethod*>& list =
        i < slot.ByArgc.size() ? slot.ByArgc[i] : slot.AnyArgs;
      slot.NumbersFirst.push_back(!list.empty() && TakesNumbersOnly(*list.front()));
    }
  }
}

vtkTclClass::~vtkTclClass()
{
  delete this->Tables;
}

const vtkTclClass* vtkTclClass::Of(vtkTclCppCommandFunction dispatcher)
{
  if (!dispatcher)
  {
    return nullptr;
  }
  const char* argv[4] = { ClassQuery, "", nullptr, nullptr };
  if (dispatcher(nullptr, nullptr, 3, argv) != TCL_OK)
  {
    return nullptr;
  }
  // A hand-written dispatcher may pass the question on to its superclass.
  auto* cls = reinterpret_cast<const vtkTclClass*>(argv[2]);
  return cls && cls->Dispatcher == dispatcher ? cls : nullptr;
}

const vtkTclClass* vtkTclClass::OfCommand(vtkTclCommandFunction commandProc)
{
  if (!commandProc)
  {
    return nullptr;
  }
  vtkTclInstance probe;
  probe.Pointer = nullptr;
  probe.Interp = nullptr;
  probe.Command = nullptr;
  const char* argv[4] = { ClassQuery, "", nullptr, nullptr };
  if (commandProc(static_cast<vtkTclCommandArgStruct*>(&probe), nullptr, 3, argv) != TCL_OK)
  {
    return nullptr;
  }
  auto* cls = reinterpret_cast<const vtkTclClass*>(argv[2]);
  return cls && cls->CommandProc == commandProc ? cls : nullptr;
}

void vtkTclClass::ResolveChain() const
{
  Internals& t = *this->Tables;
  if (t.ChainResolved)
  {
    return;
  }
  t.ChainResolved = true;
  t.Chain.push_back(this);
  const vtkTclClass* c = this;
  while (c->Binding.SuperCommand && t.Chain.size() < 64)
  {
    const vtkTclClass* super = Of(c->Binding.SuperCommand);
    if (!super)
    {
      break; // a dispatcher of another kind: the chain ends in a call to it
    }
    t.Chain.push_back(super);
    c = super;
  }
}

const vtkTclClass::Route* vtkTclClass::FindRoute(const char* name) const
{
  this->ResolveChain();
  Internals& t = *this->Tables;
  auto known = t.Routes.find(name);
  if (known != t.Routes.end())
  {
    return &known->second;
  }
  Route route;
  route.Delete = !std::strcmp(name, "Delete");
  for (const vtkTclClass* c : t.Chain)
  {
    auto slot = c->Tables->Slots.find(name);
    if (slot != c->Tables->Slots.end())
    {
      route.Levels.emplace_back(c, &slot->second);
    }
  }
  if (route.Levels.empty() && !route.Delete)
  {
    return nullptr; // not kept: words nobody knows would fill the table
  }
  return &t.Routes.emplace(name, std::move(route)).first->second;
}

inline const vtkTclClass::Route* vtkTclClass::RouteOf(Tcl_Obj* word) const
{
  if (word->typePtr == &MethodNameType && word->internalRep.twoPtrValue.ptr1 == this)
  {
    return static_cast<const Route*>(word->internalRep.twoPtrValue.ptr2);
  }
  return this->CacheRoute(word);
}

const vtkTclClass::Route* vtkTclClass::CacheRoute(Tcl_Obj* word) const
{
  const Route* route = this->FindRoute(Tcl_GetString(word));
  // The word keeps its text; the lookup (or its failure) is cached beside it.
  if (word->typePtr && word->typePtr->freeIntRepProc)
  {
    word->typePtr->freeIntRepProc(word);
  }
  word->typePtr = &MethodNameType;
  word->internalRep.twoPtrValue.ptr1 = const_cast<vtkTclClass*>(this);
  word->internalRep.twoPtrValue.ptr2 = const_cast<Route*>(route);
  return route;
}


vtkTclClass::vtkTclClass(vtkTclClassBinding binding, vtkTclCommandFunction commandProc,
  vtkTclCppCommandFunction dispatcher)
  : Binding(std::move(binding))
  , CommandProc(commandProc)
  , Dispatcher(dispatcher)
  , Tables(new Internals)
{
  if (!TclIntType)
  {
    TclIntType = Tcl_GetObjType("int");
    TclDoubleType = Tcl_GetObjType("double");
  }
  std::vector<vtkTclMethod> builtIns = BuiltIns(this->Binding.ClassName);
  if (!this->Binding.NewAfter)
  {
    this->Entries = std::move(builtIns);
    this->Entries.insert(
      this->Entries.end(), this->Binding.Methods.begin(), this->Binding.Methods.end());
    this->BuildTables();
    return;
  }
  // New moves behind the named own method; the other built-ins stay first.
  vtkTclMethod newEntry = builtIns.front();
  this->Entries.assign(builtIns.begin() + 1, builtIns.end());
  bool placed = false;
  for (const vtkTclMethod& m : this->Binding.Methods)
  {
    this->Entries.push_back(m);
    if (!placed && m.Name == this->Binding.NewAfter)
    {
      this->Entries.push_back(newEntry);
      placed = true;
    }
  }
  if (!placed)
  {
    this->Entries.push_back(newEntry);
  }
  this->BuildTables();
}

const vtkTclMethod* vtkTclClass::FindEntry(const char* name) const
{
  for (const vtkTclMethod& m : this->Entries)
  {
    if (m.Name == name)
    {
      return &m;
    }
  }
  return nullptr;
}

int vtkTclClass::Typecast(vtkObject* op, int argc, const char* argv[]) const
{
  if (argc < 3 || std::strcmp(argv[0], "DoTypecasting") != 0)
  {
    return TCL_ERROR;
  }
  if (!std::strcmp(argv[1], this->Binding.ClassName))
  {
    argv[2] = reinterpret_cast<const char*>(static_cast<void*>(op));
    return TCL_OK;
  }
  if (!this->Binding.SuperCommand)
  {
    // The root also casts to VTK classes that have no binding of their own.
    if (op && op->IsA(argv[1]))
    {
      argv[2] = reinterpret_cast<const char*>(static_cast<void*>(op));
      return TCL_OK;
    }
    return TCL_ERROR;
  }
  return this->Binding.SuperCommand(op, nullptr, argc, argv) == TCL_OK ? TCL_OK : TCL_ERROR;
}

int vtkTclClass::ListMethods(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[]) const
{
  if (this->Binding.SuperCommand)
  {
    this->Binding.SuperCommand(op, interp, argc, argv);
  }
  else
  {
    Tcl_ResetResult(interp);
  }
  std::string text = "Methods from ";
  text += this->Binding.ClassName;
  text += ":\n  GetSuperClassName\n";
  for (const vtkTclMethod& m : this->Entries)
  {
    text += "  ";
    text += m.Name;
    if (m.NumberOfArgs > 0)
    {
      text += "\t with " + std::to_string(m.NumberOfArgs) + (m.NumberOfArgs == 1 ? " arg" : " args");
    }
    text += "\n";
  }
  AppendText(interp, text);
  return TCL_OK;
}

int vtkTclClass::DescribeMethods(
  vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[]) const
{
  if (argc > 3)
  {
    Tcl_SetResult(interp,
      const_cast<char*>("Wrong number of arguments: object DescribeMethods <MethodName>"),
      TCL_STATIC);
    return TCL_ERROR;
  }
  if (argc == 2)
  {
    Tcl_Obj* list;
    if (this->Binding.SuperCommand)
    {
      this->Binding.SuperCommand(op, interp, argc, argv);
      list = Tcl_DuplicateObj(Tcl_GetObjResult(interp));
    }
    else
    {
      list = Tcl_NewListObj(0, nullptr);
    }
    for (const vtkTclMethod& m : this->Entries)
    {
      Tcl_ListObjAppendElement(
        nullptr, list, Tcl_NewStringObj(m.Name.data(), static_cast<int>(m.Name.size())));
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
  }
  if (this->Binding.SuperCommand && this->Binding.SuperCommand(op, interp, argc, argv) == TCL_OK)
  {
    return TCL_OK;
  }
  const vtkTclMethod* m = this->FindEntry(argv[2]);
  if (!m)
  {
    Tcl_SetResult(interp, const_cast<char*>("Could not find method"), TCL_STATIC);
    return TCL_ERROR;
  }
  Tcl_Obj* kinds = Tcl_NewListObj(0, nullptr);
  for (const vtkTclArg& a : m->Args)
  {
    Tcl_ListObjAppendElement(nullptr, kinds, Tcl_NewStringObj(a.KindName(), -1));
  }
  Tcl_Obj* elements[5] = {
    Tcl_NewStringObj(m->Name.data(), static_cast<int>(m->Name.size())),
    kinds,
    Tcl_NewStringObj(m->Comment.data(), static_cast<int>(m->Comment.size())),
    Tcl_NewStringObj(m->Signature.data(), static_cast<int>(m->Signature.size())),
    Tcl_NewStringObj(this->Binding.ClassName, -1),
  };
  Tcl_SetObjResult(interp, Tcl_NewListObj(5, elements));
  return TCL_OK;
}

int vtkTclClass::DispatchLevel(
  vtkObject* op, Tcl_Interp* interp, const Words& w, const Slot& slot) const
{
  if (slot.SuperClassName)
  {
    Tcl_SetResult(interp, const_cast<char*>(this->Binding.SuperClassName), TCL_VOLATILE);
    return TCL_OK;
  }
  const std::vector<const vtkTclMethod*>& candidates = slot.Candidates(w.Argc);
  if (!candidates.empty())
  {
    try
    {
      vtkTclCall call;
      call.Self = op;
      call.Interp = interp;
      call.Class = &this->Binding;
      call.Argc = w.Argc;
      call.Argv.Argv = w.Argv;
      call.Argv.Objv = w.Objv;
      call.Argv.Argc = w.Argc;
      if (w.Objv && slot.FirstTakesNumbers(w.Argc) &&
        ConvertCachedNumbers(*candidates.front(), w.Objv, call))
      {
        // No objects among the arguments: nothing to hold for the call.
        return InvokeAndApply(*candidates.front(), call, w.Runtime);
      }
      for (const vtkTclMethod* m : candidates)
      {
        if (!Convert(*m, call, w.Argv, w.Objv, w.Runtime))
        {
          continue;
        }
        const ArgumentHolds holds(*m, call, w.Runtime);
        return InvokeAndApply(*m, call, w.Runtime);
      }
    }
    catch (const std::exception& e)
    {
      return UncaughtException(interp, e);
    }
  }
  switch (slot.List)
  {
    case Slot::Listing::None:
      break;
    case Slot::Listing::Instances:
      vtkTclListInstances(interp, reinterpret_cast<ClientData>(this->CommandProc));
      return TCL_OK;
    case Slot::Listing::Methods:
    case Slot::Listing::Describe:
    {
      std::vector<const char*> storage;
      const char** words = w.Vector(storage);
      return slot.List == Slot::Listing::Methods ? this->ListMethods(op, interp, w.Argc, words)
                                                 : this->DescribeMethods(op, interp, w.Argc, words);
    }
  }
  return NotHandled;
}

int vtkTclClass::Finish(vtkObject* op, Tcl_Interp* interp, const Words& w) const
{
  if (this->Binding.SuperCommand)
  {
    std::vector<const char*> storage;
    const char** words = w.Vector(storage);
    return this->Binding.SuperCommand(op, interp, w.Argc, words) == TCL_OK ? TCL_OK : TCL_ERROR;
  }
  // The root of the chain: nobody knows the method.
  std::string text = Tcl_GetStringResult(interp);
  if (!text.empty())
  {
    text += "\n";
  }
  text += std::string("Object named: ") + w.Text(0) + ", could not find requested method: " +
    w.Text(1) + "\nor it was called with wrong arguments.\n";
  Tcl_SetObjResult(interp, Tcl_NewStringObj(text.data(), static_cast<int>(text.size())));
  return TCL_ERROR;
}

int vtkTclClass::Dispatch(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[]) const
{
  if (argc < 2)
  {
    if (interp)
    {
      Tcl_SetResult(interp, const_cast<char*>("Could not find requested method."), TCL_STATIC);
    }
    return TCL_ERROR;
  }
  if (!interp)
  {
    if (argc == 3 && argv[0] == ClassQuery)
    {
      argv[2] = reinterpret_cast<const char*>(this);
      return TCL_OK;
    }
    return this->Typecast(op, argc, argv);
  }
  const Words w = { argc, argv, nullptr, nullptr };
  auto slot = this->Tables->Slots.find(argv[1]);
  if (slot != this->Tables->Slots.end())
  {
    const int code = this->DispatchLevel(op, interp, w, slot->second);
    if (code != NotHandled)
    {
      return code;
    }
  }
  return this->Finish(op, interp, w);
}

inline int vtkTclClass::DispatchRoute(
  vtkObject* op, Tcl_Interp* interp, const Words& w, const Route* route) const
{
  // The levels that do not know the name would pass the call on unchanged:
  // the route holds only those that do, then the end of the chain.
  if (route)
  {
    for (const auto& level : route->Levels)
    {
      const int code = level.first->DispatchLevel(op, interp, w, *level.second);
      if (code != NotHandled)
      {
        return code;
      }
    }
  }
  return this->Tables->Chain.back()->Finish(op, interp, w);
}

int vtkTclClass::DispatchObjects(vtkObject* op, Tcl_Interp* interp, int objc,
  Tcl_Obj* const objv[], vtkTclRuntime* runtime) const
{
  if (objc < 2)
  {
    Tcl_SetResult(interp, const_cast<char*>("Could not find requested method."), TCL_STATIC);
    return TCL_ERROR;
  }
  return this->DispatchRoute(op, interp, { objc, nullptr, objv, runtime }, this->RouteOf(objv[1]));
}

int vtkTclInstanceCommand(ClientData cd, Tcl_Interp* interp, int argc, const char* argv[],
  vtkTclCppCommandFunction dispatcher)
{
  if (!interp && argc == 3 && argv[0] == ClassQuery)
  {
    return dispatcher(nullptr, nullptr, argc, argv);
  }
  auto* arg = static_cast<vtkTclCommandArgStruct*>(cd);
  if (argc == 2 && interp && !std::strcmp(argv[1], "Delete") && !vtkTclInDelete(interp))
  {
    Tcl_DeleteCommandFromToken(interp, arg->Command);
    return TCL_OK;
  }
  if (!arg->Pointer)
  {
    if (interp)
    {
      Tcl_SetObjResult(interp, Tcl_ObjPrintf("object \"%s\" has been deleted", argv[0]));
    }
    return TCL_ERROR;
  }
  vtkObject* op = vtkObject::SafeDownCast(arg->Pointer);
  if (!op)
  {
    if (interp)
    {
      Tcl_SetObjResult(interp, Tcl_ObjPrintf("\"%s\" is not a vtkObject", argv[0]));
    }
    return TCL_ERROR;
  }
  if (!interp)
  {
    return dispatcher(op, interp, argc, argv);
  }
  return CallKeepingAlive(static_cast<vtkTclInstance*>(arg), op,
    [&]() { return dispatcher(op, interp, argc, argv); });
}

int vtkTclInstanceObjCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* inst = static_cast<vtkTclInstance*>(static_cast<vtkTclCommandArgStruct*>(cd));
  const vtkTclClass* cls = inst->Class;
  const vtkTclClass::Route* route = objc >= 2 ? cls->RouteOf(objv[1]) : nullptr;
  if (objc == 2 && route && route->Delete && !vtkTclInDelete(interp))
  {
    Tcl_DeleteCommandFromToken(interp, inst->Command);
    return TCL_OK;
  }
  if (!inst->Pointer)
  {
    Tcl_SetObjResult(
      interp, Tcl_ObjPrintf("object \"%s\" has been deleted", Tcl_GetString(objv[0])));
    return TCL_ERROR;
  }
  vtkObject* op = inst->Object;
  if (!op)
  {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("\"%s\" is not a vtkObject", Tcl_GetString(objv[0])));
    return TCL_ERROR;
  }
  if (objc < 2)
  {
    Tcl_SetResult(interp, const_cast<char*>("Could not find requested method."), TCL_STATIC);
    return TCL_ERROR;
  }
  vtkTclRuntime* rt = inst->Runtime;
  if (route && !route->Levels.empty())
  {
    // The first class that knows the name answers with its first entry for
    // this many words when that takes numbers only and the words hold
    // cached numbers: what the level's dispatch would do, without its steps.
    const vtkTclClass* level = route->Levels.front().first;
    const vtkTclClass::Slot& slot = *route->Levels.front().second;
    if (!slot.SuperClassName && slot.FirstTakesNumbers(objc))
    {
      const vtkTclMethod& m = *slot.Candidates(objc).front();
      vtkTclCall call;
      if (ConvertCachedNumbers(m, objv, call))
      {
        call.Self = op;
        call.Interp = interp;
        call.Class = &level->Binding;
        call.Argc = objc;
        call.Argv.Objv = objv;
        call.Argv.Argc = objc;
        return CallKeepingAlive(inst, op, [&]() {
          try
          {
            return InvokeAndApply(m, call, rt);
          }
          catch (const std::exception& e)
          {
            return UncaughtException(interp, e);
          }
        });
      }
    }
  }
  return CallKeepingAlive(inst, op, [&]() {
    return cls->DispatchRoute(op, interp, { objc, nullptr, objv, rt }, route);
  });
}
