/**
 * @file vtkTclGenerated.h
 * @brief What the method tables generated from VTK's headers are made of.
 *
 * vtkTclWrapGenerator writes, per VTK class, one small invoker per method
 * and a constant row per invoker; vtkTclGeneratedBinding turns the rows into
 * an ordinary vtkTclClassBinding, so the one dispatcher applies to them as
 * to the hand tables. The converters here are shared by every invoker:
 * generated code carries no conversion logic of its own.
 *
 * The generated tables live in one library per VTK module,
 * libvtkTcl<Module>.so, opened when a script first names one of its classes.
 */
#ifndef vtkTclGenerated_h
#define vtkTclGenerated_h

#include "vtkTclClassBinding.h"
#include "vtkTclVTKSources.h"

#include <string>
#include <vector>

class vtkObject;
class vtkObjectBase;

/** One generated method: the table row in constant form. */
struct vtkTclGeneratedRow
{
  const char* Name;
  const vtkTclArg* Args;
  int NumberOfArgs;
  const char* Signature; ///< the declaration as the header states it
  vtkTclInvoker Invoke;
};

/** One generated class. */
struct vtkTclGeneratedClass
{
  const char* ClassName;
  const char* SuperClassName;
  vtkTclCppCommandFunction SuperCommand;
  vtkObject* (*New)(); ///< null for abstract classes
  vtkObject* (*SafeDownCast)(vtkObject*);
  const vtkTclGeneratedRow* Rows;
  int NumberOfRows;
};

/**
 * The binding of a generated class. Rows that @a hand has too (same name,
 * same number of arguments) are left out: the hand rows win.
 */
vtkTclClassBinding vtkTclGeneratedBinding(
  const vtkTclGeneratedClass& cls, const vtkTclClassBinding* hand);

/**
 * Reads argument @a i, a Tcl list of exactly @a n numbers, into @a out; on
 * failure leaves an error in the interpreter result and returns false.
 */
bool vtkTclListArg(vtkTclCall& c, int i, double* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, float* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, int* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, unsigned int* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, short* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, unsigned short* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, char* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, signed char* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, unsigned char* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, long* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, unsigned long* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, long long* out, long long n);
bool vtkTclListArg(vtkTclCall& c, int i, unsigned long long* out, long long n);
/** The same for a list sized by another argument (checked with vtkTclSizeFits first). */
template <class T>
bool vtkTclListArg(vtkTclCall& c, int i, std::vector<T>& out, long long n)
{
  out.resize(static_cast<size_t>(n));
  return vtkTclListArg(c, i, out.data(), n);
}

/** Sets the result to a Tcl list of the @a n values at @a v (empty for null). */
vtkTclResult vtkTclListResult(vtkTclCall& c, const double* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const float* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const int* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const unsigned int* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const short* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const unsigned short* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const char* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const signed char* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const unsigned char* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const long* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const unsigned long* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const long long* v, long long n);
vtkTclResult vtkTclListResult(vtkTclCall& c, const unsigned long long* v, long long n);

/**
 * false, with an error naming the value and the range, unless
 * 0 <= @a index < @a size.
 */
bool vtkTclIndexInRange(vtkTclCall& c, long long index, long long size);
/** The runtime's size rule (vtkTclCheckSize) on a count; false with its message. */
bool vtkTclSizeFits(vtkTclCall& c, long long count, long long components, long long valueSize);
/** A failed conversion or check: its message, left in the interpreter result, as the error. */
vtkTclResult vtkTclFailed(vtkTclCall& c);
/** The error of a VTK_EXPECTS precondition that does not hold. */
vtkTclResult vtkTclExpectsFailed(const char* condition);
/** The error of a null object where the method reads the object. */
vtkTclResult vtkTclNullArgument(vtkTclCall& c, int i);
/** The error of a surface whose cells name points it lacks (vtkTclCellsAreValid). */
vtkTclResult vtkTclCellsInvalid(vtkTclCall& c);
/** The error of a tuple copied between arrays of different widths. */
vtkTclResult vtkTclComponentsDiffer(vtkTclCall& c);

/**
 * Any VTK object pointer as vtkObjectBase*, also where the generated code
 * only has the class declared: VTK's classes derive from vtkObjectBase
 * first, as the runtime's typecasts assume.
 */
template <class T>
inline vtkObjectBase* vtkTclObjectBase(const T* p)
{
  return static_cast<vtkObjectBase*>(const_cast<void*>(static_cast<const void*>(p)));
}

/**
 * The generated rows of a class that has a hand table, as a level between
 * the hand table and the class's superclass: the hand table's superclass
 * dispatcher is the level's procedure (VTK_TCL_GENERATED_LEVEL). The
 * module's library is opened when a call first reaches the level, so
 * objects named before that reach the generated rows too. When the library
 * cannot be opened the level passes calls on to @a fallback.
 */
class vtkTclGeneratedLevel
{
public:
  vtkTclGeneratedLevel(const char* className, const char* module, vtkTclCppCommandFunction hand,
    vtkTclCppCommandFunction self, vtkTclCppCommandFunction fallback);
  int Dispatch(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[]);

private:
  const vtkTclClass* Level();
  const char* ClassName;
  const char* Module;
  vtkTclCppCommandFunction Hand;
  vtkTclCppCommandFunction Self;
  vtkTclCppCommandFunction Fallback;
  const vtkTclClass* Class = nullptr;
  bool Tried = false;
};

/**
 * Defines cls##GeneratedCppCommand, the superclass dispatcher a hand table
 * of @a cls names so that the generated rows of its module follow it.
 */
#define VTK_TCL_GENERATED_LEVEL(cls, module, fallback)                                             \
  int cls##GeneratedCppCommand(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[])    \
  {                                                                                                \
    static vtkTclGeneratedLevel level(#cls, module, cls##CppCommand, cls##GeneratedCppCommand,    \
      fallback);                                                                                   \
    return level.Dispatch(op, interp, argc, argv);                                                 \
  }

/** Declares it where the hand table is written. */
#define VTK_TCL_DECLARE_GENERATED_LEVEL(cls)                                                       \
  int cls##GeneratedCppCommand(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[])

/**
 * Registers, with the first-use loader, every generated class of the build
 * that no hand table covers: each opens its module's library when a script
 * first names it.
 */
void vtkTclRegisterGeneratedClasses(Tcl_Interp* interp);

/**
 * The VTK modules (CommonCore, CommonDataModel ...) that hold a class
 * @a object is an instance of, among the modules of the build.
 */
std::vector<std::string> vtkTclVTKModulesOf(vtkObjectBase* object);

/** The modules of the build with generated tables, and their class counts. */
struct vtkTclGeneratedModule
{
  const char* Name;
  int NumberOfClasses;
};
const std::vector<vtkTclGeneratedModule>& vtkTclGeneratedModules();

#endif
