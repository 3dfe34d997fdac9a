// vtkTclWrapGenerator: writes the Tcl method table of one VTK class.
//
//   vtkTclWrapGenerator --wrapped classes.txt [--hand vtkA,vtkB] \
//     -I<include dir> --types <hierarchy file>... -o out.inc vtkFoo.h
//
// The header is read by VTK's wrapping parser (vtkParse_Main takes the
// options after ours). The output is a fragment of C++ that a module's
// source file includes: one invoker per wrapped method and one row per
// invoker in the runtime's table form (vtkTclGenerated.h), then the class's
// dispatcher and instance command. A class named by --hand has a hand table
// in the runtime: its rows form a level that the hand table reaches on
// first use, and hand rows win (see vtkTclGeneratedLevel).
//
// The last line of the output counts what was wrapped and what was left
// out, by reason, for the build's report.
#include "vtkParse.h"
#include "vtkParseHierarchy.h"
#include "vtkParseMain.h"
#include "vtkWrap.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::set<std::string> Wrapped; // every class with a Tcl table in this build
std::set<std::string> Hand;    // classes that have a hand table too
HierarchyInfo* Hierarchy = nullptr;
ClassInfo* Class = nullptr;
std::map<std::string, int> LeftOut;

bool IsA(const char* name, const char* base)
{
  if (!name)
  {
    return false;
  }
  if (!std::strcmp(name, base))
  {
    return true;
  }
  HierarchyEntry* e = vtkParseHierarchy_FindEntry(Hierarchy, name);
  return e && vtkParseHierarchy_IsTypeOf(Hierarchy, e, base);
}

bool SelfIsA(const char* base)
{
  return IsA(Class->Name, base);
}

// The nearest ancestor with a table of its own; vtkObject ends every chain.
std::string WrappedSuperclass(const char* className)
{
  std::string current = className;
  for (int depth = 0; depth < 32; ++depth)
  {
    HierarchyEntry* e = vtkParseHierarchy_FindEntry(Hierarchy, current.c_str());
    if (!e || e->NumberOfSuperClasses < 1)
    {
      break;
    }
    std::string super = e->SuperClasses[0];
    super = super.substr(0, super.find('<'));
    if (super == "vtkObject" || Wrapped.count(super))
    {
      return super;
    }
    current = super;
  }
  return "vtkObject";
}

unsigned int Base(const ValueInfo* v)
{
  return v->Type & VTK_PARSE_BASE_TYPE;
}

unsigned int Indirect(const ValueInfo* v)
{
  return v->Type & VTK_PARSE_INDIRECT;
}

bool IsConstValue(const ValueInfo* v)
{
  return (v->Type & VTK_PARSE_CONST) != 0;
}

// C type, argument kind initialiser and value accessor of a number.
struct Number
{
  const char* CType;
  const char* Arg;    // vtkTclArg initialiser
  const char* Fetch;  // vtkTclCall accessor
  const char* Result; // vtkTclResult factory
};

bool NumberOf(unsigned int base, Number& n)
{
  switch (base)
  {
    case VTK_PARSE_BOOL:
      n = { "bool", "{K::Int, nullptr}", "Int", "Int" };
      return true;
    case VTK_PARSE_INT:
      n = { "int", "{K::Int, nullptr}", "Int", "Int" };
      return true;
    case VTK_PARSE_FLOAT:
      n = { "float", "{K::Float, nullptr}", "Float", "Double" };
      return true;
    case VTK_PARSE_DOUBLE:
      n = { "double", "{K::Double, nullptr}", "Double", "Double" };
      return true;
    case VTK_PARSE_CHAR:
      n = { "char", "{K::Ranged, \"char\", -128, 127}", "Wide", "Int" };
      return true;
    case VTK_PARSE_SIGNED_CHAR:
      n = { "signed char", "{K::Ranged, \"signed char\", -128, 127}", "Wide", "Int" };
      return true;
    case VTK_PARSE_UNSIGNED_CHAR:
      n = { "unsigned char", "{K::Ranged, \"unsigned char\", 0, 255}", "Wide", "Int" };
      return true;
    case VTK_PARSE_SHORT:
      n = { "short", "{K::Ranged, \"short\", -32768, 32767}", "Wide", "Int" };
      return true;
    case VTK_PARSE_UNSIGNED_SHORT:
      n = { "unsigned short", "{K::Ranged, \"unsigned short\", 0, 65535}", "Wide", "Int" };
      return true;
    case VTK_PARSE_UNSIGNED_INT:
      n = { "unsigned int", "{K::Ranged, \"unsigned int\", 0, 4294967295LL}", "Wide", "Wide" };
      return true;
    case VTK_PARSE_LONG:
    case VTK_PARSE_SSIZE_T:
      n = { "long", "{K::Wide, nullptr}", "Wide", "Wide" };
      return true;
    case VTK_PARSE_LONG_LONG:
    case VTK_PARSE___INT64:
      n = { "long long", "{K::Wide, nullptr}", "Wide", "Wide" };
      return true;
    case VTK_PARSE_UNSIGNED_LONG:
    case VTK_PARSE_SIZE_T:
      n = { "unsigned long", "{K::Unsigned, nullptr}", "Unsigned", "Unsigned" };
      return true;
    case VTK_PARSE_UNSIGNED_LONG_LONG:
    case VTK_PARSE_UNSIGNED___INT64:
      n = { "unsigned long long", "{K::Unsigned, nullptr}", "Unsigned", "Unsigned" };
      return true;
    default:
      return false;
  }
}

// The enum type a value names, qualified for use in the generated code.
std::string EnumType(ValueInfo* v)
{
  if (Base(v) != VTK_PARSE_UNKNOWN || !v->Class)
  {
    return std::string();
  }
  if (vtkWrap_IsEnumMember(Class, v))
  {
    return std::string(Class->Name) + "::" + v->Class;
  }
  HierarchyEntry* e = vtkParseHierarchy_FindEntry(Hierarchy, v->Class);
  if (e && e->IsEnum)
  {
    return v->Class;
  }
  return std::string();
}

bool IsWrappedObjectType(const char* name)
{
  return name && IsA(name, "vtkObject") && !std::strchr(name, '<') && !std::strchr(name, ':');
}

bool IsStringClass(const ValueInfo* v)
{
  return Base(v) == VTK_PARSE_STRING ||
    (v->Class && (!std::strcmp(v->Class, "vtkStdString") || !std::strcmp(v->Class, "std::string")));
}

// One parameter as the invoker reads it.
struct Param
{
  std::string ArgInit;  // vtkTclArg initialiser
  std::string Local;    // declaration of the local the call uses
  std::string Name;     // the local's name
  std::string CountOf;  // for a sized list: the parameter that gives its size
  bool IsInteger = false;
  bool IsObject = false;
  std::string ObjectClass;
};

std::string Fail;

std::string ParamName(const ValueInfo* v, int i)
{
  if (v->Name && *v->Name && std::strcmp(v->Name, "c_") && std::strcmp(v->Name, "s_"))
  {
    return v->Name;
  }
  return "p" + std::to_string(i);
}

bool ConvertParam(FunctionInfo* f, int i, Param& p)
{
  ValueInfo* v = f->Parameters[i];
  p.Name = ParamName(v, i);
  const std::string idx = std::to_string(i);
  const unsigned int ind = Indirect(v);
  Number n;
  if (ind == 0 || (ind == VTK_PARSE_REF && IsConstValue(v)))
  {
    if (IsStringClass(v))
    {
      // The declared string type, so that overloads on other types stay apart.
      const char* type = v->Class && !std::strcmp(v->Class, "vtkStdString") ? "vtkStdString" : "std::string";
      p.ArgInit = "{K::String, nullptr}";
      p.Local = std::string("const ") + type + " " + p.Name + " = c_.String(" + idx + ");";
      return true;
    }
    if (NumberOf(Base(v), n))
    {
      p.ArgInit = n.Arg;
      p.IsInteger = Base(v) != VTK_PARSE_FLOAT && Base(v) != VTK_PARSE_DOUBLE;
      p.Local = std::string("const ") + n.CType + " " + p.Name + " = static_cast<" + n.CType +
        ">(c_." + n.Fetch + "(" + idx + "));";
      if (Base(v) == VTK_PARSE_BOOL)
      {
        p.Local = "const bool " + p.Name + " = c_.Int(" + idx + ") != 0;";
      }
      return true;
    }
    const std::string e = EnumType(v);
    if (!e.empty())
    {
      p.ArgInit = "{K::Int, nullptr}";
      p.Local = "const " + e + " " + p.Name + " = static_cast<" + e + ">(c_.Int(" + idx + "));";
      return true;
    }
    Fail = Base(v) == VTK_PARSE_OSTREAM || Base(v) == VTK_PARSE_ISTREAM ? "stream" : "type";
    return false;
  }
  if (ind == VTK_PARSE_POINTER && Base(v) == VTK_PARSE_OBJECT && v->NumberOfDimensions == 0)
  {
    if (!IsWrappedObjectType(v->Class))
    {
      Fail = "type";
      return false;
    }
    p.IsObject = true;
    p.ObjectClass = v->Class;
    p.ArgInit = std::string("{K::Object, \"") + v->Class + "\"}";
    p.Local = std::string(v->Class) + "* " + p.Name + " = c_.Object<" + v->Class + ">(" + idx + ");";
    return true;
  }
  if (ind == VTK_PARSE_POINTER && Base(v) == VTK_PARSE_CHAR && IsConstValue(v) && !v->Count &&
    v->NumberOfDimensions == 0)
  {
    p.ArgInit = "{K::String, nullptr}";
    p.Local = "const char* " + p.Name + " = c_.String(" + idx + ");";
    return true;
  }
  if ((ind == VTK_PARSE_POINTER || ind == VTK_PARSE_ARRAY) && NumberOf(Base(v), n) &&
    Base(v) != VTK_PARSE_BOOL && v->NumberOfDimensions <= 1)
  {
    // A fixed-size array, or one sized by another parameter: a Tcl list.
    std::string count;
    if (v->Count > 0)
    {
      count = std::to_string(v->Count);
    }
    else if (v->CountHint)
    {
      for (int j = 0; j < f->NumberOfParameters; ++j)
      {
        if (j != i && f->Parameters[j]->Name && !std::strcmp(f->Parameters[j]->Name, v->CountHint) &&
          Indirect(f->Parameters[j]) == 0 && NumberOf(Base(f->Parameters[j]), n) &&
          Base(f->Parameters[j]) != VTK_PARSE_FLOAT && Base(f->Parameters[j]) != VTK_PARSE_DOUBLE)
        {
          count = ParamName(f->Parameters[j], j);
          p.CountOf = count;
        }
      }
      NumberOf(Base(v), n);
    }
    if (count.empty())
    {
      Fail = "pointer without size";
      return false;
    }
    const std::string kind = std::string(n.CType) + "[" + (p.CountOf.empty() ? count : "") + "]";
    p.ArgInit = "{K::List, \"" + kind + "\"}";
    if (p.CountOf.empty())
    {
      p.Local = std::string(n.CType) + " " + p.Name + "[" + count + "]; if (!vtkTclListArg(c_, " +
        idx + ", " + p.Name + ", " + count + ")) return vtkTclFailed(c_);";
    }
    else
    {
      p.Local = "std::vector<" + std::string(n.CType) + "> " + p.Name + "v; if (!vtkTclListArg(c_, " +
        idx + ", " + p.Name + "v, " + count + ")) return vtkTclFailed(c_); " + n.CType + "* " +
        p.Name + " = " + p.Name + "v.data();";
    }
    return true;
  }
  if (ind == VTK_PARSE_REF || ind == VTK_PARSE_POINTER)
  {
    Fail = Base(v) == VTK_PARSE_OSTREAM || Base(v) == VTK_PARSE_ISTREAM ? "stream"
                                                                      : "output or untyped pointer";
    return false;
  }
  Fail = "type";
  return false;
}

// The result statement for a call expression.
bool ConvertResult(FunctionInfo* f, const std::string& call, std::string& out)
{
  ValueInfo* r = f->ReturnValue;
  if (!r || (Base(r) == VTK_PARSE_VOID && Indirect(r) == 0))
  {
    out = call + "; return vtkTclResult::None();";
    return true;
  }
  const unsigned int ind = Indirect(r);
  Number n;
  if (ind == 0 || (ind == VTK_PARSE_REF && IsConstValue(r)))
  {
    if (IsStringClass(r))
    {
      out = "return vtkTclResult::String(" + call + ".c_str());";
      return true;
    }
    if (NumberOf(Base(r), n))
    {
      if (Base(r) == VTK_PARSE_BOOL)
      {
        out = "return vtkTclResult::Int(" + call + " ? 1 : 0);";
      }
      else
      {
        out = std::string("return vtkTclResult::") + n.Result + "(" + call + ");";
      }
      return true;
    }
    if (!EnumType(r).empty())
    {
      out = "return vtkTclResult::Int(static_cast<int>(" + call + "));";
      return true;
    }
    Fail = "result type";
    return false;
  }
  if (ind == VTK_PARSE_POINTER && Base(r) == VTK_PARSE_OBJECT)
  {
    if (!IsWrappedObjectType(r->Class))
    {
      Fail = "result type";
      return false;
    }
    const char* factory = vtkWrap_IsNewInstance(r) ? "OwnedObject" : "Object";
    out = std::string("return vtkTclResult::") + factory + "(vtkTclObjectBase(" + call + "), \"" +
      r->Class + "\");";
    return true;
  }
  if (ind == VTK_PARSE_POINTER && Base(r) == VTK_PARSE_CHAR && !r->Count)
  {
    out = "return vtkTclResult::String(" + call + ");";
    return true;
  }
  if ((ind == VTK_PARSE_POINTER || ind == VTK_PARSE_ARRAY) && NumberOf(Base(r), n) &&
    Base(r) != VTK_PARSE_BOOL && r->NumberOfDimensions <= 1)
  {
    std::string count;
    if (r->Count > 0)
    {
      count = std::to_string(r->Count);
    }
    else if (f->SizeHint || r->CountHint)
    {
      // A hint of the form Method(): the object's own answer.
      std::string hint = f->SizeHint ? f->SizeHint : r->CountHint;
      bool plainCall = hint.size() > 2 && hint.compare(hint.size() - 2, 2, "()") == 0;
      for (size_t k = 0; plainCall && k + 2 < hint.size(); ++k)
      {
        plainCall = std::isalnum(static_cast<unsigned char>(hint[k])) || hint[k] == '_';
      }
      bool digits = !hint.empty();
      for (char ch : hint)
      {
        digits = digits && std::isdigit(static_cast<unsigned char>(ch));
      }
      if (digits)
      {
        count = hint;
      }
      else if (plainCall && !f->IsStatic)
      {
        count = "s_->" + hint;
      }
    }
    if (count.empty())
    {
      Fail = "result pointer without size";
      return false;
    }
    out = "return vtkTclListResult(c_, " + call + ", " + count + ");";
    return true;
  }
  Fail = "result type";
  return false;
}

// A precondition of the header as C++ on the invoker's locals: methods of
// the object are called through s_.
std::string QualifyCondition(const std::string& cond, const std::set<std::string>& locals)
{
  std::string out;
  size_t i = 0;
  while (i < cond.size())
  {
    if (cond.compare(i, 6, "this->") == 0)
    {
      out += "s_->";
      i += 6;
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(cond[i])) || cond[i] == '_')
    {
      size_t j = i;
      while (j < cond.size() && (std::isalnum(static_cast<unsigned char>(cond[j])) || cond[j] == '_'))
      {
        ++j;
      }
      std::string word = cond.substr(i, j - i);
      size_t k = j;
      while (k < cond.size() && cond[k] == ' ')
      {
        ++k;
      }
      const bool member = out.size() >= 2 &&
        (out.compare(out.size() - 2, 2, "->") == 0 || out.back() == '.' ||
          out.compare(out.size() - 2, 2, "::") == 0);
      if (!member && k < cond.size() && cond[k] == '(' && !locals.count(word))
      {
        out += "s_->" + word;
      }
      else
      {
        out += word;
      }
      i = j;
      continue;
    }
    out += cond[i++];
  }
  return out;
}

std::string Quote(const std::string& s)
{
  std::string out = "\"";
  for (char ch : s)
  {
    if (ch == '"' || ch == '\\')
    {
      out += '\\';
      out += ch;
    }
    else if (ch == '\n' || ch == '\t')
    {
      out += ' ';
    }
    else
    {
      out += ch;
    }
  }
  return out + "\"";
}

bool Skipped(FunctionInfo* f)
{
  static const std::set<std::string> runtime = { "New", "GetClassName", "IsA", "NewInstance",
    "SafeDownCast", "IsTypeOf", "Register", "UnRegister", "Delete", "FastDelete",
    "SetReferenceCount", "GetReferenceCount", "PrintSelf", "Print", "PrintHeader",
    "PrintTrailer", "PrintRevisions", "NewInstanceInternal", "GetNumberOfGenerationsFromBase",
    "GetNumberOfGenerationsFromBaseType", "AddObserver", "RemoveObserver", "RemoveObservers",
    "HasObserver", "InvokeEvent", "GetCommand", "RemoveAllObservers", "UsesGarbageCollector" };
  if (!f->Name || f->Access != VTK_ACCESS_PUBLIC || f->IsOperator || f->Template ||
    f->IsDeleted || !f->ReturnValue || vtkWrap_IsConstructor(Class, f) ||
    vtkWrap_IsDestructor(Class, f))
  {
    return true; // not a method scripts could call: not counted
  }
  if (f->IsExcluded)
  {
    ++LeftOut["excluded"];
    return true;
  }
  if (runtime.count(f->Name))
  {
    ++LeftOut["runtime's own"];
    return true;
  }
  // Copies between arrays by lists of ids or ranges, which VTK reads unchecked.
  static const std::set<std::string> unchecked = { "InsertTuples", "InsertTuplesStartingAt",
    "InterpolateTuple", "SetVoidArray", "SetArray", "WriteVoidPointer", "WritePointer" };
  if (SelfIsA("vtkAbstractArray") && (unchecked.count(f->Name) ||
      (!std::strcmp(f->Name, "GetTuples") && f->NumberOfParameters != 3)))
  {
    ++LeftOut["unchecked ids or ranges"];
    return true;
  }
  if (f->IsVariadic)
  {
    ++LeftOut["variadic"];
    return true;
  }
  if (f->NumberOfParameters > 16)
  {
    ++LeftOut["too many arguments"];
    return true;
  }
  return false;
}

struct Row
{
  std::string Name;
  std::string Args; // name of the argument array, or nullptr
  int NumberOfArgs;
  std::string Signature;
  std::string Invoker;
};

// The index checks VTK leaves to the caller, on top of its preconditions.
void IndexChecks(FunctionInfo* f, const std::vector<Param>& ps, std::vector<std::string>& checks)
{
  const std::string name = f->Name;
  auto integer = [&](int i) { return i < static_cast<int>(ps.size()) && ps[i].IsInteger; };
  auto check = [&](const std::string& value, const std::string& size) {
    checks.push_back("if (!vtkTclIndexInRange(c_, " + value + ", " + size + ")) return vtkTclFailed(c_);");
  };
  auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
  if (f->IsStatic)
  {
    return;
  }
  if ((SelfIsA("vtkMatrix4x4") || SelfIsA("vtkMatrix3x3")) && (name == "GetElement" || name == "SetElement") &&
    integer(0) && integer(1))
  {
    const char* n = SelfIsA("vtkMatrix4x4") ? "4" : "3";
    check(ps[0].Name, n);
    check(ps[1].Name, n);
    return;
  }
  if (SelfIsA("vtkAbstractArray"))
  {
    auto arrayArg = [&](size_t i) {
      return i < ps.size() && ps[i].IsObject && IsA(ps[i].ObjectClass.c_str(), "vtkAbstractArray");
    };
    // Tuples read from another array are checked against that array.
    auto source = [&](int idx, int array) {
      checks.push_back("if (!" + ps[array].Name + ") return vtkTclNullArgument(c_, " + std::to_string(array) + ");");
      check(ps[idx].Name, ps[array].Name + "->GetNumberOfTuples()");
    };
    if (name == "GetTuples" && ps.size() == 3 && integer(0) && integer(1) && arrayArg(2))
    {
      check(ps[0].Name, "s_->GetNumberOfTuples()");
      check(ps[1].Name, "s_->GetNumberOfTuples()");
      checks.push_back("if (!" + ps[2].Name + ") return vtkTclNullArgument(c_, 2);");
      return;
    }
    if (name == "InsertTuple" && ps.size() == 3 && integer(0) && integer(1) && arrayArg(2))
    {
      source(1, 2);
      return;
    }
    if (name == "InsertNextTuple" && ps.size() == 2 && integer(0) && arrayArg(1))
    {
      source(0, 1);
      return;
    }
    if (name == "GetTuples" || name == "InsertTuples" || name == "InsertTuplesStartingAt")
    {
      return;
    }
    if ((starts("GetTuple") || starts("SetTuple") || starts("GetComponent") || starts("SetComponent") ||
          starts("GetTypedTuple") || starts("SetTypedTuple") || starts("GetTypedComponent") ||
          starts("SetTypedComponent")) && integer(0))
    {
      check(ps[0].Name, "s_->GetNumberOfTuples()");
      if ((starts("GetComponent") || starts("SetComponent") || starts("GetTypedComponent") ||
            starts("SetTypedComponent")) && integer(1))
      {
        check(ps[1].Name, "s_->GetNumberOfComponents()");
      }
      // A tuple copied from another array is read there.
      if (ps.size() == 3 && integer(1) && ps[2].IsObject && IsA(ps[2].ObjectClass.c_str(), "vtkAbstractArray"))
      {
        checks.push_back("if (!" + ps[2].Name + ") return vtkTclNullArgument(c_, 2);");
        check(ps[1].Name, ps[2].Name + "->GetNumberOfTuples()");
        checks.push_back("if (" + ps[2].Name + "->GetNumberOfComponents() != s_->GetNumberOfComponents()) return vtkTclComponentsDiffer(c_);");
      }
      return;
    }
    if ((name == "GetValue" || name == "SetValue" || name == "GetVariantValue" ||
          name == "SetVariantValue" || name == "GetValueReference") && integer(0))
    {
      check(ps[0].Name, "s_->GetNumberOfValues()");
      return;
    }
  }
  if (SelfIsA("vtkPoints") && (name == "GetPoint" || name == "SetPoint") && integer(0))
  {
    check(ps[0].Name, "s_->GetNumberOfPoints()");
    return;
  }
  if (SelfIsA("vtkDataSet") && ps.size() <= 2 && integer(0))
  {
    if (name == "GetPoint")
    {
      check(ps[0].Name, "s_->GetNumberOfPoints()");
    }
    else if (name == "GetCell" || name == "GetCellType" || name == "GetCellPoints" || name == "GetCellBounds")
    {
      check(ps[0].Name, "s_->GetNumberOfCells()");
    }
  }
}

// Counts: each integer argument of a method that sizes storage.
void SizeChecks(FunctionInfo* f, const std::vector<Param>& ps, std::vector<std::string>& checks)
{
  const std::string name = f->Name;
  auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
  const bool sizes = starts("SetNumberOf") || starts("Allocate") || name == "Resize" ||
    starts("Reserve") || name == "SetDimensions" || name == "SetSize" || name == "SetArray" ||
    starts("WritePointer") || starts("WriteVoidPointer");
  for (const Param& p : ps)
  {
    if (!p.CountOf.empty())
    {
      continue;
    }
    if (sizes && p.IsInteger && !f->IsStatic)
    {
      std::string per = "1, 8";
      if (SelfIsA("vtkDataArray") && (name == "SetNumberOfTuples" || name == "Allocate" || name == "Resize"))
      {
        per = "s_->GetNumberOfComponents(), s_->GetDataTypeSize()";
      }
      else if (SelfIsA("vtkPoints") && (name == "SetNumberOfPoints" || name == "Allocate" || name == "Resize"))
      {
        per = "3, s_->GetData()->GetDataTypeSize()";
      }
      checks.push_back("if (!vtkTclSizeFits(c_, " + p.Name + ", " + per + ")) return vtkTclFailed(c_);");
    }
  }
  // A list sized by another argument: that count follows the same rule.
  for (const Param& p : ps)
  {
    if (!p.CountOf.empty())
    {
      checks.insert(checks.begin(),
        "if (!vtkTclSizeFits(c_, " + p.CountOf + ", 1, 8)) return vtkTclFailed(c_);");
    }
  }
}

bool WrapMethod(FunctionInfo* f, int index, std::ostream& code, std::vector<Row>& rows,
  std::set<std::string>& argArrays, std::set<std::string>& seen)
{
  std::vector<Param> ps(f->NumberOfParameters);
  for (int i = 0; i < f->NumberOfParameters; ++i)
  {
    if (!ConvertParam(f, i, ps[i]))
    {
      ++LeftOut["argument: " + Fail];
      return false;
    }
  }
  // Sized lists are read after their count: reorder the locals.
  std::string args, kinds;
  for (size_t i = 0; i < ps.size(); ++i)
  {
    args += (i ? ", " : "") + ps[i].Name;
    kinds += ps[i].ArgInit + ";";
  }
  const std::string target = f->IsStatic ? std::string("T::") : std::string("s_->");
  std::string result;
  if (!ConvertResult(f, target + f->Name + "(" + args + ")", result))
  {
    ++LeftOut[Fail];
    return false;
  }
  // Two rows with the same name and argument kinds: the first is the one Tcl reaches.
  const std::string key = std::string(f->Name) + "/" + kinds;
  if (!seen.insert(key).second)
  {
    ++LeftOut["same Tcl arguments as an earlier overload"];
    return false;
  }
  std::set<std::string> locals;
  for (const Param& p : ps)
  {
    locals.insert(p.Name);
  }
  std::vector<std::string> checks;
  SizeChecks(f, ps, checks);
  for (int k = 0; k < f->NumberOfPreconds; ++k)
  {
    const std::string cond = f->Preconds[k];
    checks.push_back("if (!(" + QualifyCondition(cond, locals) + ")) return vtkTclExpectsFailed(" +
      Quote(cond) + ");");
  }
  if (f->NumberOfPreconds == 0)
  {
    IndexChecks(f, ps, checks);
  }
  // VTK reads a surface's cells trusting their point ids; a script's may be
  // wrong (the runtime's Update asks the same before a filter runs).
  const std::string n = f->Name;
  if (!f->IsStatic && SelfIsA("vtkPolyData") &&
    (n.find("Cell") != std::string::npos || n.find("Link") != std::string::npos ||
      n.find("Neighbor") != std::string::npos || n.find("Edge") != std::string::npos ||
      n.rfind("Build", 0) == 0 || n.rfind("Reverse", 0) == 0 || n.rfind("Remove", 0) == 0 ||
      n.rfind("Replace", 0) == 0 || n == "Squeeze" || n == "DeepCopy" || n == "ShallowCopy"))
  {
    checks.insert(checks.begin(), "if (!vtkTclCellsAreValid(s_)) return vtkTclCellsInvalid(c_);");
  }

  const std::string inv = "m" + std::to_string(index);
  code << "vtkTclResult " << inv << "(vtkTclCall& c_) {";
  if (!f->IsStatic)
  {
    code << " T* s_ = c_.This<T>();";
  }
  else
  {
    code << " (void)c_;";
  }
  // Scalars and objects first, then lists (a sized list needs its count).
  for (const Param& p : ps)
  {
    if (p.ArgInit.rfind("{K::List", 0) != 0)
    {
      code << " " << p.Local;
    }
  }
  for (const std::string& ch : checks)
  {
    if (ch.find("vtkTclSizeFits") != std::string::npos)
    {
      code << " " << ch;
    }
  }
  for (const Param& p : ps)
  {
    if (p.ArgInit.rfind("{K::List", 0) == 0)
    {
      code << " " << p.Local;
    }
  }
  for (const std::string& ch : checks)
  {
    if (ch.find("vtkTclSizeFits") == std::string::npos)
    {
      code << " " << ch;
    }
  }
  code << " " << result << " }\n";

  Row row;
  row.Name = f->Name;
  row.NumberOfArgs = f->NumberOfParameters;
  if (ps.empty())
  {
    row.Args = "nullptr";
  }
  else
  {
    std::string arr = "a" + std::to_string(argArrays.size());
    // Argument arrays are shared by rows with the same kinds.
    static std::map<std::string, std::string> byKinds;
    auto known = byKinds.find(kinds);
    if (known != byKinds.end())
    {
      arr = known->second;
    }
    else
    {
      byKinds[kinds] = arr;
      argArrays.insert(arr);
      code << "const vtkTclArg " << arr << "[] = {";
      for (size_t i = 0; i < ps.size(); ++i)
      {
        code << (i ? ", " : "") << ps[i].ArgInit;
      }
      code << "};\n";
    }
    row.Args = arr;
  }
  std::string sig = f->Signature ? f->Signature : f->Name;
  if (sig.empty() || sig.back() != ';')
  {
    sig += ";";
  }
  row.Signature = sig;
  row.Invoker = inv;
  rows.push_back(row);
  return true;
}

bool HasPublicNew()
{
  for (int i = 0; i < Class->NumberOfFunctions; ++i)
  {
    FunctionInfo* f = Class->Functions[i];
    if (f->Name && !std::strcmp(f->Name, "New") && f->IsStatic && f->Access == VTK_ACCESS_PUBLIC &&
      f->NumberOfParameters == 0)
    {
      return true;
    }
  }
  return false;
}

bool HasPureVirtual()
{
  for (int i = 0; i < Class->NumberOfFunctions; ++i)
  {
    if (Class->Functions[i]->IsPureVirtual)
    {
      return true;
    }
  }
  return false;
}
}

int main(int argc, char* argv[])
{
  // Our options first; the rest goes to VTK's parser.
  std::vector<char*> rest = { argv[0] };
  std::string header;
  for (int i = 1; i < argc; ++i)
  {
    if (!std::strcmp(argv[i], "--wrapped") && i + 1 < argc)
    {
      std::ifstream in(argv[++i]);
      std::string line;
      while (std::getline(in, line))
      {
        if (!line.empty())
        {
          Wrapped.insert(line);
        }
      }
    }
    else if (!std::strcmp(argv[i], "--hand") && i + 1 < argc)
    {
      std::stringstream list(argv[++i]);
      std::string name;
      while (std::getline(list, name, ','))
      {
        Hand.insert(name);
      }
    }
    else
    {
      rest.push_back(argv[i]);
    }
  }
  rest.push_back(nullptr);
  FileInfo* file = vtkParse_Main(static_cast<int>(rest.size()) - 1, rest.data());
  OptionInfo* options = vtkParse_GetCommandLineOptions();
  if (!file || !file->MainClass || !options->OutputFileName)
  {
    std::cerr << "vtkTclWrapGenerator: no class in " << (options->InputFileName ? options->InputFileName : "?") << "\n";
    return 1;
  }
  Hierarchy = vtkParseHierarchy_ReadFiles(options->NumberOfHierarchyFileNames, options->HierarchyFileNames);
  Class = file->MainClass;
  vtkWrap_ApplyUsingDeclarations(Class, file, Hierarchy);
  vtkWrap_ExpandTypedefs(Class, file, Hierarchy);
  vtkWrap_FindCountHints(Class, file, Hierarchy);
  vtkWrap_FindNewInstanceMethods(Class, Hierarchy);

  const std::string cls = Class->Name;
  const bool hand = Hand.count(cls) > 0;
  const std::string super = WrappedSuperclass(cls.c_str());
  const std::string ns = "vtkTclGen_" + cls;
  std::ostringstream code;
  std::vector<Row> rows;
  std::set<std::string> argArrays, seen;
  int wrapped = 0;
  for (int i = 0; i < Class->NumberOfFunctions; ++i)
  {
    FunctionInfo* f = Class->Functions[i];
    if (Skipped(f))
    {
      continue;
    }
    if (WrapMethod(f, i, code, rows, argArrays, seen))
    {
      ++wrapped;
    }
  }
  const bool concrete = HasPublicNew() && !HasPureVirtual();

  std::ofstream out(options->OutputFileName);
  out << "// Generated by vtkTclWrapGenerator from " << options->InputFileName << ": do not edit.\n";
  out << "#include <" << cls << ".h>\n";
  // X11's headers, which some rendering classes include, define None.
  out << "#undef None\n";
  out << "namespace " << ns << " {\nusing T = " << cls << ";\nusing K = vtkTclArgKind;\n";
  out << code.str();
  out << "const vtkTclGeneratedRow Rows[] = {\n";
  for (const Row& r : rows)
  {
    out << "  { " << Quote(r.Name) << ", " << r.Args << ", " << r.NumberOfArgs << ", " << Quote(r.Signature)
        << ", " << r.Invoker << " },\n";
  }
  if (rows.empty())
  {
    out << "  { nullptr, nullptr, 0, nullptr, nullptr },\n";
  }
  out << "};\n";
  out << "vtkObject* Down(vtkObject* o) { return T::SafeDownCast(o); }\n";
  if (concrete)
  {
    out << "vtkObject* Make() { return T::New(); }\n";
  }
  out << "}\n";
  const std::string superCommand = super + "CppCommand";
  out << "int " << superCommand << "(vtkObject*, Tcl_Interp*, int, const char*[]);\n";
  out << "extern const vtkTclGeneratedClass " << ns << "_Info;\nconst vtkTclGeneratedClass " << ns << "_Info = { \"" << cls << "\", \"" << super << "\", "
      << superCommand << ", " << (concrete ? ns + "::Make" : std::string("nullptr")) << ", " << ns
      << "::Down, " << ns << "::Rows, " << rows.size() << " };\n";
  if (!hand)
  {
    out << "vtkTclClassBinding " << ns << "_Binding() { return vtkTclGeneratedBinding(" << ns
        << "_Info, nullptr); }\n";
    out << "VTK_TCL_CLASS_COMMANDS(" << cls << ", " << ns << "_Binding)\n";
  }
  out << "// vtkTclWrap class=" << cls << " wrapped=" << wrapped;
  for (const auto& r : LeftOut)
  {
    out << " [" << r.first << "]=" << r.second;
  }
  out << "\n";
  return out ? 0 : 1;
}
