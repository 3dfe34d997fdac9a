/**
 * @file vtkTclClassBinding.h
 * @brief The table-driven Tcl binding of wrapped classes.
 *
 * A wrapped class contributes a vtkTclClassBinding: its class name, its
 * superclass name and dispatcher, and the ordered table of its own methods.
 * vtkTclClass turns that into the class dispatcher, with the built-in
 * sub-commands (New, GetClassName, IsA, NewInstance, SafeDownCast),
 * GetSuperClassName, ListInstances, ListMethods, DescribeMethods, argument
 * conversion, result conversion, the typecast protocol, the exception guard
 * and the fall-through to the superclass. No wrapped class writes dispatch
 * code of its own.
 *
 * Typical use, in the .cxx next to the class:
 * @code
 * static vtkTclClassBinding vtkFooBinding()
 * {
 *   return vtkTclBind<vtkFoo>("vtkFoo", "vtkObject", vtkObjectCppCommand, {
 *     { "SetSpeed", { vtkTclArg::Int() }, "void SetSpeed (int );",
 *       [](vtkTclCall& c) { c.This<vtkFoo>()->SetSpeed(c.Int(0)); return vtkTclResult::None(); } },
 *   });
 * }
 * VTK_TCL_CLASS_COMMANDS(vtkFoo, vtkFooBinding)
 * @endcode
 */
#ifndef vtkTclClassBinding_h
#define vtkTclClassBinding_h

#include "vtkTclUtil.h"

#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

class vtkObjectBase;
class vtkTclRuntime;

/** How a Tcl word is converted into a method argument. */
enum class vtkTclArgKind
{
  Int,    ///< "int": Tcl_GetInt (Tcl_GetIntFromObj for words given as objects)
  Float,  ///< "float": Tcl_GetDouble (or ...FromObj), narrowed to single precision
  Double, ///< "double": Tcl_GetDouble (or ...FromObj)
  Wide,   ///< "long long": Tcl_GetWideIntFromObj
  String, ///< "string": the word's text, unchanged
  Object, ///< an object of the named class, through the typecast protocol
  Ranged, ///< a 64-bit integer that must lie in [Min, Max] (a C type's range)
  Unsigned, ///< "unsigned long long": 0 to 2^64-1, negative values refused
  List      ///< a Tcl list the invoker reads (ClassName: the C type, e.g. "double[3]")
};

/** One argument of a method: its kind and, for objects, the class name. */
struct vtkTclArg
{
  vtkTclArgKind Kind;
  const char* ClassName; ///< for Object the class; for Ranged the C type's name; else null
  long long Min = 0;     ///< for Ranged
  long long Max = 0;     ///< for Ranged

  static vtkTclArg Int() { return { vtkTclArgKind::Int, nullptr }; }
  static vtkTclArg Float() { return { vtkTclArgKind::Float, nullptr }; }
  static vtkTclArg Double() { return { vtkTclArgKind::Double, nullptr }; }
  static vtkTclArg Wide() { return { vtkTclArgKind::Wide, nullptr }; }
  static vtkTclArg String() { return { vtkTclArgKind::String, nullptr }; }
  static vtkTclArg Object(const char* className) { return { vtkTclArgKind::Object, className }; }
  /**
   * An integer of C type T (at most 64 bits, signed or narrower than 64):
   * a value outside T's range is a conversion failure, not a silent wrap.
   */
  template <class T>
  static vtkTclArg Integer(const char* typeName)
  {
    static_assert(std::numeric_limits<T>::is_integer &&
        static_cast<unsigned long long>(std::numeric_limits<T>::max()) <=
          static_cast<unsigned long long>(std::numeric_limits<long long>::max()),
      "use Unsigned() for unsigned 64-bit values");
    return { vtkTclArgKind::Ranged, typeName, static_cast<long long>(std::numeric_limits<T>::min()),
      static_cast<long long>(std::numeric_limits<T>::max()) };
  }
  static vtkTclArg Unsigned() { return { vtkTclArgKind::Unsigned, nullptr }; }
  static vtkTclArg List(const char* cType) { return { vtkTclArgKind::List, cType }; }

  /** The kind name that DescribeMethods reports ("int", "float", a class name ...). */
  const char* KindName() const;
};

/**
 * What a method invoker hands back; the dispatcher turns it into the Tcl
 * result. Texts and lists become Tcl objects at once (the invoker's text may
 * be a temporary); numbers and objects are set on the interpreter by Apply.
 */
class vtkTclResult
{
public:
  enum class Kind
  {
    None,        ///< the result is reset to empty
    Int,         ///< "%i"
    Wide,        ///< 64-bit decimal
    Unsigned,    ///< unsigned 64-bit decimal
    Double,      ///< Tcl's double format
    String,      ///< a copy of the text; null gives the empty result
    Object,      ///< the object's Tcl name, created on first use; null gives ""
    OwnedObject, ///< as Object, for a new object whose reference the name takes over
    Doubles,     ///< a Tcl list of doubles
    Ints,        ///< a Tcl list of integers
    Raw,         ///< the invoker has set the interpreter result itself
    Error        ///< a Tcl error with the given message
  };

  static vtkTclResult None() { return vtkTclResult(Kind::None); }
  static vtkTclResult Raw() { return vtkTclResult(Kind::Raw); }
  /** The call fails with a Tcl error carrying @a message. */
  static vtkTclResult Error(const std::string& message);
  bool IsError() const { return this->K == Kind::Error; }
  static vtkTclResult Int(int v) { return Number(Kind::Int, v); }
  static vtkTclResult Wide(long long v) { return Number(Kind::Wide, v); }
  static vtkTclResult Unsigned(unsigned long long v)
  {
    return Number(Kind::Unsigned, static_cast<long long>(v));
  }
  static vtkTclResult Double(double v)
  {
    vtkTclResult r(Kind::Double);
    r.DoubleValue = v;
    return r;
  }
  static vtkTclResult String(const char* s);
  static vtkTclResult Object(vtkObjectBase* o, const char* className)
  {
    return Named(Kind::Object, o, className);
  }
  static vtkTclResult OwnedObject(vtkObjectBase* o, const char* className)
  {
    return Named(Kind::OwnedObject, o, className);
  }
  static vtkTclResult Doubles(const double* v, int n);
  static vtkTclResult Ints(const int* v, int n);

  vtkTclResult(const vtkTclResult& other);
  vtkTclResult(vtkTclResult&& other) noexcept
    : K(other.K)
    , IntValue(other.IntValue)
    , ClassName(other.ClassName)
    , Value(other.Value)
  {
    other.Value = nullptr;
  }
  vtkTclResult& operator=(vtkTclResult other) noexcept;
  ~vtkTclResult()
  {
    if (this->Value)
    {
      Tcl_DecrRefCount(this->Value);
    }
  }

  /** Sets the interpreter result (and, for OwnedObject, hands over the reference). */
  void Apply(Tcl_Interp* interp) const;
  /** The same with the interpreter's runtime at hand (null: looked up). */
  void Apply(Tcl_Interp* interp, vtkTclRuntime* runtime) const;

private:
  explicit vtkTclResult(Kind k)
    : K(k)
  {
  }
  static vtkTclResult Holding(Kind k, Tcl_Obj* value);
  static vtkTclResult Number(Kind k, long long v)
  {
    vtkTclResult r(k);
    r.IntValue = v;
    return r;
  }
  static vtkTclResult Named(Kind k, vtkObjectBase* o, const char* className)
  {
    vtkTclResult r(k);
    r.ObjectValue = o;
    r.ClassName = className;
    return r;
  }
  Kind K;
  union
  {
    long long IntValue = 0;
    double DoubleValue;
    vtkObjectBase* ObjectValue;
  };
  const char* ClassName = nullptr;
  Tcl_Obj* Value = nullptr; ///< texts and lists, one reference held
};

struct vtkTclClassBinding;

/**
 * The words of a call as an invoker reads them through vtkTclCall::Argv:
 * argv[i] is the text of word i. A call that came in as Tcl objects makes
 * the texts only when they are asked for.
 */
class vtkTclCallWords
{
public:
  const char* operator[](int i) const;
  /** The whole argument vector, for handing the words on to a dispatcher. */
  operator const char* *() const;

private:
  friend class vtkTclClass;
  friend int vtkTclInstanceObjCommand(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]);
  const char** Argv = nullptr;
  Tcl_Obj* const* Objv = nullptr;
  int Argc = 0;
  mutable std::vector<const char*> Texts;
};

/** The converted arguments of one call, handed to an invoker. */
class vtkTclCall
{
public:
  vtkObject* Self;
  Tcl_Interp* Interp;
  const vtkTclClassBinding* Class;
  int Argc;
  vtkTclCallWords Argv;

  template <class T>
  T* This() const
  {
    return static_cast<T*>(this->Self);
  }
  int Int(int i) const { return static_cast<int>(this->Values[i].I); }
  long long Wide(int i) const { return this->Values[i].I; }
  unsigned long long Unsigned(int i) const { return static_cast<unsigned long long>(this->Values[i].I); }
  float Float(int i) const { return static_cast<float>(this->Values[i].D); }
  double Double(int i) const { return this->Values[i].D; }
  /** The text of argument @a i, unchanged. */
  const char* String(int i) const { return this->Argv[2 + i]; }
  template <class T>
  T* Object(int i) const
  {
    return static_cast<T*>(this->Values[i].P);
  }

  static constexpr int MaxArgs = 16;
  struct Value
  {
    long long I;
    double D;
    void* P;
  };
  Value Values[MaxArgs];
};

using vtkTclInvoker = vtkTclResult (*)(vtkTclCall&);

/** Marks a method that matches every number of words (no conversion). */
constexpr int vtkTclAnyArgs = -1;

/** One row of a method table. */
struct vtkTclMethod
{
  std::string Name;
  int NumberOfArgs; ///< vtkTclAnyArgs matches every argc
  std::vector<vtkTclArg> Args;
  std::string Signature; ///< the declaration DescribeMethods reports
  vtkTclInvoker Invoke;
  std::string Comment; ///< the header comment DescribeMethods reports
  bool TakesObjects;   ///< some argument is an object (kept alive for the call)

  vtkTclMethod(std::string name, std::initializer_list<vtkTclArg> args, std::string signature,
    vtkTclInvoker invoke, std::string comment = std::string());
  /** A method that takes any number of words; the invoker reads c.Argv. */
  static vtkTclMethod Any(std::string name, std::string signature, vtkTclInvoker invoke);
};

/** What a wrapped class contributes. */
struct vtkTclClassBinding
{
  const char* ClassName;
  const char* SuperClassName;
  vtkTclCppCommandFunction SuperCommand; ///< null only at the root of the chain
  vtkObject* (*New)();                   ///< null for abstract classes
  vtkObject* (*SafeDownCast)(vtkObject*);
  std::vector<vtkTclMethod> Methods;
  /** When set, the built-in New is tried right after this own method, not first. */
  const char* NewAfter = nullptr;
};

/**
 * Fills a binding for class T: New (when T has one) and SafeDownCast come
 * from T itself.
 */
template <class T>
vtkTclClassBinding vtkTclBind(const char* className, const char* superClassName,
  vtkTclCppCommandFunction superCommand, std::vector<vtkTclMethod> methods,
  const char* newAfter = nullptr);

/**
 * Checks a count before anything is allocated for it: @a count items of
 * @a components values of @a valueSize bytes each. The number of values
 * must fit a vtkIdType and the bytes the largest object size; a negative
 * count never fits. Returns the empty string when it fits, else the message
 * of the refusal (to hand to vtkTclResult::Error).
 */
std::string vtkTclCheckSize(long long count, long long components, long long valueSize);

/**
 * The dispatcher built from a binding. It answers calls given as argument
 * vectors (the exported ...CppCommand procedures) and calls given as Tcl
 * objects (instance commands): both go through the same table and the same
 * rules, level by level down the chain of superclass dispatchers.
 *
 * The table is precomputed: method names are hashed once, each name keeps its
 * entries per number of words in dispatch order, and the built-in
 * sub-commands are entries or flags of their names like every other method.
 * On the object path the lookup of a name along the whole chain is cached on
 * the word, as Tcl caches a command name on its word.
 */
class vtkTclClass
{
public:
  /**
   * @a commandProc is the class's instance command procedure (for
   * ListInstances), @a dispatcher the procedure that calls Dispatch.
   */
  vtkTclClass(vtkTclClassBinding binding, vtkTclCommandFunction commandProc,
    vtkTclCppCommandFunction dispatcher = nullptr);
  ~vtkTclClass();
  vtkTclClass(const vtkTclClass&) = delete;
  vtkTclClass& operator=(const vtkTclClass&) = delete;

  /** The class dispatcher (steps of the binding scheme), on argument vectors. */
  int Dispatch(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[]) const;

  /**
   * The same dispatcher on Tcl objects: the instance commands' path.
   * @a runtime is the interpreter's runtime.
   */
  int DispatchObjects(vtkObject* op, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[],
    vtkTclRuntime* runtime) const;

  const vtkTclClassBinding& GetBinding() const { return this->Binding; }

  /**
   * The vtkTclClass behind a dispatcher or an instance command procedure,
   * or null when it is not one of ours (a hand-written procedure).
   */
  static const vtkTclClass* Of(vtkTclCppCommandFunction dispatcher);
  static const vtkTclClass* OfCommand(vtkTclCommandFunction commandProc);

  struct Internals;

private:
  struct Words;
  struct Slot;
  struct Route;
  enum : int
  {
    NotHandled = -1
  };
  void BuildTables();
  void ResolveChain() const;
  int DispatchLevel(vtkObject* op, Tcl_Interp* interp, const Words& w, const Slot& slot) const;
  int Finish(vtkObject* op, Tcl_Interp* interp, const Words& w) const;
  int DispatchRoute(vtkObject* op, Tcl_Interp* interp, const Words& w, const Route* route) const;
  friend int vtkTclInstanceObjCommand(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]);
  const Route* RouteOf(Tcl_Obj* word) const;
  const Route* CacheRoute(Tcl_Obj* word) const;
  const Route* FindRoute(const char* name) const;
  int Typecast(vtkObject* op, int argc, const char* argv[]) const;
  int ListMethods(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[]) const;
  int DescribeMethods(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[]) const;
  const vtkTclMethod* FindEntry(const char* name) const;

  vtkTclClassBinding Binding;
  vtkTclCommandFunction CommandProc;
  vtkTclCppCommandFunction Dispatcher;
  std::vector<vtkTclMethod> Entries; ///< built-ins and own methods, in dispatch order
  Internals* Tables;                 ///< the precomputed lookup tables
};

namespace vtkTclDetail
{
template <class T>
auto NewOf(int) -> decltype(T::New(), (vtkObject * (*)()) nullptr)
{
  return []() -> vtkObject* { return T::New(); };
}
template <class T>
vtkObject* (*NewOf(long))()
{
  return nullptr;
}
}

template <class T>
vtkTclClassBinding vtkTclBind(const char* className, const char* superClassName,
  vtkTclCppCommandFunction superCommand, std::vector<vtkTclMethod> methods, const char* newAfter)
{
  vtkTclClassBinding b;
  b.ClassName = className;
  b.SuperClassName = superClassName;
  b.SuperCommand = superCommand;
  b.New = vtkTclDetail::NewOf<T>(0);
  b.SafeDownCast = [](vtkObject* o) -> vtkObject* { return T::SafeDownCast(o); };
  b.Methods = std::move(methods);
  b.NewAfter = newAfter;
  return b;
}

/**
 * The instance command procedure shared by every class: the "Delete"
 * shortcut, then the class dispatcher, with the object kept alive for the
 * call.
 */
int vtkTclInstanceCommand(ClientData cd, Tcl_Interp* interp, int argc, const char* argv[],
  vtkTclCppCommandFunction dispatcher);

/**
 * The same for instance commands registered as object commands: the client
 * data is the instance, which knows its class.
 */
int vtkTclInstanceObjCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

/**
 * Defines the two exported procedures of a wrapped class: cls##CppCommand
 * (the dispatcher) and cls##Command (the instance command procedure).
 * @a makeBinding is a function returning the class's vtkTclClassBinding.
 */
#define VTK_TCL_CLASS_COMMANDS(cls, makeBinding)                                                   \
  int cls##Command(ClientData cd, Tcl_Interp* interp, int argc, const char* argv[]);               \
  int cls##CppCommand(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[])             \
  {                                                                                                \
    /* Never destroyed: words cache what they name in its tables. */                              \
    static const vtkTclClass& binding = *new vtkTclClass(makeBinding(), cls##Command, cls##CppCommand); \
    return binding.Dispatch(op, interp, argc, argv);                                               \
  }                                                                                                \
  int cls##Command(ClientData cd, Tcl_Interp* interp, int argc, const char* argv[])                \
  {                                                                                                \
    return vtkTclInstanceCommand(cd, interp, argc, argv, cls##CppCommand);                         \
  }

/** Declares the two procedures in a header. */
#define VTK_TCL_DECLARE_CLASS_COMMANDS(cls)                                                        \
  int cls##CppCommand(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[]);            \
  int cls##Command(ClientData cd, Tcl_Interp* interp, int argc, const char* argv[])

/** The factory handed to vtkTclCreateNew for a class with New(). */
template <class T>
ClientData vtkTclNewInstance()
{
  return static_cast<vtkObjectBase*>(T::New());
}

#endif
