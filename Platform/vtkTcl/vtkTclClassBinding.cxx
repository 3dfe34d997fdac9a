// The one table-driven dispatcher behind every wrapped class.
#include "vtkTclClassBinding.h"
#include "vtkTclRuntime.h"

#include <vtkObject.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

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
      return this->ClassName;
    case vtkTclArgKind::Unsigned:
      return "unsigned long long";
  }
  return "";
}

vtkTclResult vtkTclResult::Int(int v)
{
  vtkTclResult r(Kind::Int);
  r.IntValue = v;
  return r;
}

vtkTclResult vtkTclResult::Error(const std::string& message)
{
  vtkTclResult r(Kind::Error);
  r.Text = message;
  return r;
}

vtkTclResult vtkTclResult::Wide(long long v)
{
  vtkTclResult r(Kind::Wide);
  r.IntValue = v;
  return r;
}

vtkTclResult vtkTclResult::Unsigned(unsigned long long v)
{
  vtkTclResult r(Kind::Unsigned);
  r.IntValue = static_cast<long long>(v);
  return r;
}

vtkTclResult vtkTclResult::Double(double v)
{
  vtkTclResult r(Kind::Double);
  r.DoubleValue = v;
  return r;
}

vtkTclResult vtkTclResult::String(const char* s)
{
  vtkTclResult r(Kind::String);
  r.IsNull = (s == nullptr);
  if (s)
  {
    r.Text = s;
  }
  return r;
}

vtkTclResult vtkTclResult::Object(vtkObjectBase* o, const char* className)
{
  vtkTclResult r(Kind::Object);
  r.ObjectValue = o;
  r.ClassName = className;
  return r;
}

vtkTclResult vtkTclResult::OwnedObject(vtkObjectBase* o, const char* className)
{
  vtkTclResult r(Kind::OwnedObject);
  r.ObjectValue = o;
  r.ClassName = className;
  return r;
}

vtkTclResult vtkTclResult::Doubles(const double* v, int n)
{
  vtkTclResult r(Kind::Doubles);
  r.DoubleList.assign(v, v + n);
  return r;
}

vtkTclResult vtkTclResult::Ints(const int* v, int n)
{
  vtkTclResult r(Kind::Ints);
  r.IntList.assign(v, v + n);
  return r;
}

void vtkTclResult::Apply(Tcl_Interp* interp) const
{
  switch (this->K)
  {
    case Kind::None:
      Tcl_ResetResult(interp);
      break;
    case Kind::Raw:
      break;
    case Kind::Error:
      Tcl_SetObjResult(interp, Tcl_NewStringObj(this->Text.data(), static_cast<int>(this->Text.size())));
      break;
    case Kind::Int:
      Tcl_SetObjResult(interp, Tcl_ObjPrintf("%i", static_cast<int>(this->IntValue)));
      break;
    case Kind::Wide:
      Tcl_SetObjResult(interp, Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(this->IntValue)));
      break;
    case Kind::Unsigned:
      Tcl_SetObjResult(interp, UnsignedObj(static_cast<unsigned long long>(this->IntValue)));
      break;
    case Kind::Double:
      Tcl_SetObjResult(interp, Tcl_NewDoubleObj(this->DoubleValue));
      break;
    case Kind::String:
      if (this->IsNull)
      {
        Tcl_ResetResult(interp);
      }
      else
      {
        Tcl_SetObjResult(
          interp, Tcl_NewStringObj(this->Text.data(), static_cast<int>(this->Text.size())));
      }
      break;
    case Kind::Object:
      vtkTclGetObjectFromPointer(interp, this->ObjectValue, this->ClassName);
      break;
    case Kind::OwnedObject:
      vtkTclSetOwnedObjectResult(interp, this->ObjectValue, this->ClassName);
      break;
    case Kind::Doubles:
    {
      Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
      for (double d : this->DoubleList)
      {
        Tcl_ListObjAppendElement(nullptr, list, Tcl_NewDoubleObj(d));
      }
      Tcl_SetObjResult(interp, list);
      break;
    }
    case Kind::Ints:
    {
      Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
      for (int i : this->IntList)
      {
        Tcl_ListObjAppendElement(nullptr, list, Tcl_NewIntObj(i));
      }
      Tcl_SetObjResult(interp, list);
      break;
    }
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
{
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

bool Matches(const vtkTclMethod& m, const char* name, int argc)
{
  return (m.NumberOfArgs == vtkTclAnyArgs || argc == 2 + m.NumberOfArgs) && m.Name == name;
}

// The 64-bit integer kinds: Tcl's wide conversion, then the kind's range.
bool ConvertInteger(Tcl_Interp* interp, const vtkTclArg& arg, Tcl_Obj* word, long long& out)
{
  Tcl_WideInt x = 0;
  if (Tcl_GetWideIntFromObj(interp, word, &x) != TCL_OK)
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

// Converts every argument (all are attempted); false when any failed.
bool Convert(const vtkTclMethod& m, vtkTclCall& call)
{
  if (m.NumberOfArgs == vtkTclAnyArgs)
  {
    return true;
  }
  bool ok = true;
  for (int i = 0; i < m.NumberOfArgs && i < vtkTclCall::MaxArgs; ++i)
  {
    const char* word = call.Argv[2 + i];
    vtkTclCall::Value& v = call.Values[i];
    switch (m.Args[i].Kind)
    {
      case vtkTclArgKind::Int:
      {
        int x = 0;
        if (Tcl_GetInt(call.Interp, word, &x) != TCL_OK)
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
        Tcl_Obj* o = Tcl_NewStringObj(word, -1);
        Tcl_IncrRefCount(o);
        if (!ConvertInteger(call.Interp, m.Args[i], o, v.I))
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
        if (Tcl_GetDouble(call.Interp, word, &x) != TCL_OK)
        {
          ok = false;
        }
        v.D = x;
        break;
      }
      case vtkTclArgKind::String:
        break;
      case vtkTclArgKind::Object:
      {
        int error = 0;
        v.P = vtkTclGetPointerFromObject(word, m.Args[i].ClassName, call.Interp, error);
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
}

vtkTclClass::vtkTclClass(vtkTclClassBinding binding, vtkTclCommandFunction commandProc)
  : Binding(std::move(binding))
  , CommandProc(commandProc)
{
  std::vector<vtkTclMethod> builtIns = BuiltIns(this->Binding.ClassName);
  if (!this->Binding.NewAfter)
  {
    this->Entries = std::move(builtIns);
    this->Entries.insert(
      this->Entries.end(), this->Binding.Methods.begin(), this->Binding.Methods.end());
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

int vtkTclClass::CallSuper(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[]) const
{
  if (!this->Binding.SuperCommand)
  {
    return TCL_ERROR;
  }
  return this->Binding.SuperCommand(op, interp, argc, argv);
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
    return this->Typecast(op, argc, argv);
  }
  const char* method = argv[1];
  if (!std::strcmp(method, "GetSuperClassName"))
  {
    Tcl_SetResult(interp, const_cast<char*>(this->Binding.SuperClassName), TCL_VOLATILE);
    return TCL_OK;
  }
  try
  {
    vtkTclCall call;
    call.Self = op;
    call.Interp = interp;
    call.Class = &this->Binding;
    call.Argc = argc;
    call.Argv = argv;
    for (const vtkTclMethod& m : this->Entries)
    {
      if (!Matches(m, method, argc) || m.NumberOfArgs > vtkTclCall::MaxArgs)
      {
        continue;
      }
      if (!Convert(m, call))
      {
        continue;
      }
      const vtkTclResult result = m.Invoke(call);
      result.Apply(interp);
      return result.IsError() ? TCL_ERROR : TCL_OK;
    }
  }
  catch (const std::exception& e)
  {
    AppendText(interp, std::string("Uncaught exception: ") + e.what() + "\n");
    return TCL_ERROR;
  }
  if (!std::strcmp(method, "ListInstances"))
  {
    vtkTclListInstances(interp, reinterpret_cast<ClientData>(this->CommandProc));
    return TCL_OK;
  }
  if (!std::strcmp(method, "ListMethods"))
  {
    return this->ListMethods(op, interp, argc, argv);
  }
  if (!std::strcmp(method, "DescribeMethods"))
  {
    return this->DescribeMethods(op, interp, argc, argv);
  }
  if (this->Binding.SuperCommand)
  {
    return this->Binding.SuperCommand(op, interp, argc, argv) == TCL_OK ? TCL_OK : TCL_ERROR;
  }
  // The root of the chain: nobody knows the method.
  std::string text = Tcl_GetStringResult(interp);
  if (!text.empty())
  {
    text += "\n";
  }
  text += std::string("Object named: ") + argv[0] + ", could not find requested method: " + method +
    "\nor it was called with wrong arguments.\n";
  Tcl_SetObjResult(interp, Tcl_NewStringObj(text.data(), static_cast<int>(text.size())));
  return TCL_ERROR;
}

int vtkTclInstanceCommand(ClientData cd, Tcl_Interp* interp, int argc, const char* argv[],
  vtkTclCppCommandFunction dispatcher)
{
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
  // The method may delete the object's last other reference (an observer
  // running "name Delete", a scene dropping its node): the object lives
  // until the call has returned. The instance record may be gone by then.
  vtkTclRuntime* rt = static_cast<vtkTclInstance*>(arg)->Runtime;
  op->Register(nullptr);
  rt->Held.push_back(op);
  const int code = dispatcher(op, interp, argc, argv);
  rt->Held.pop_back();
  op->UnRegister(nullptr);
  return code;
}
