/**
 * @file vtkTclUtil.h
 * @brief The Tcl wrapping runtime: the registry of wrapped classes, of the
 * objects known to an interpreter and of their Tcl names.
 *
 * A wrapped class is registered with vtkTclCreateNew; its class command makes
 * objects, each bound to an instance command of the same name. The runtime
 * keeps, per interpreter, the map between objects and names:
 *
 * - an object created from Tcl (class command, or New/NewInstance through a
 *   dispatcher) holds one reference owned by its name; "name Delete" or the
 *   interpreter's deletion releases it;
 * - an object first handed to Tcl as a result gets a generated name
 *   (vtkTemp0, vtkTemp1, ...) that holds no reference;
 * - when an object is destroyed from C++ its name disappears; later uses of
 *   the name are Tcl errors;
 * - "rename name new" keeps the object under its new name (arguments,
 *   results and timers use it); "rename name {}" is the same as Delete.
 *
 * Names are resolved as Tcl resolves command names; instance commands of
 * the table-driven binding are object commands.
 */
#ifndef vtkTclUtil_h
#define vtkTclUtil_h

#include <tcl.h>

class vtkObject;
class vtkObjectBase;

/** Client data of every instance command. */
struct vtkTclCommandArgStruct
{
  vtkObjectBase* Pointer;
  Tcl_Interp* Interp;
  Tcl_Command Command;
};

/** Factory handed to vtkTclCreateNew: returns a new object (one reference). */
typedef ClientData (*vtkTclNewInstanceFunction)();
/** Instance command procedure: client data is a vtkTclCommandArgStruct*. */
typedef int (*vtkTclCommandFunction)(ClientData, Tcl_Interp*, int, const char*[]);
/** Class dispatcher: the object, the interpreter (null for typecasts), the words. */
typedef int (*vtkTclCppCommandFunction)(vtkObject*, Tcl_Interp*, int, const char*[]);

/** Registers a class: creates its class command. Returns TCL_OK. */
int vtkTclCreateNew(Tcl_Interp* interp, const char* className,
  vtkTclNewInstanceFunction factory, vtkTclCommandFunction commandProc);

/**
 * Registers the real class commands of classes whose code is loaded on first
 * use; TCL_OK, or TCL_ERROR with a message in the interpreter result.
 */
typedef int (*vtkTclClassLoader)(Tcl_Interp*);

/**
 * Registers a class whose code is not loaded yet: its class command exists
 * at once, and the first use of the class (the class command, or an object
 * of the class handed to Tcl) runs @a loader, which registers it with
 * vtkTclCreateNew. Returns TCL_OK.
 */
int vtkTclCreateLazy(Tcl_Interp* interp, const char* className, vtkTclClassLoader loader);

/**
 * Finds the object named @a name and casts it to @a className through the
 * typecast protocol of its dispatcher. On failure returns null, sets
 * @a error to 1 and leaves a message naming the word and the class in the
 * interpreter result.
 */
void* vtkTclGetPointerFromObject(
  const char* name, const char* className, Tcl_Interp* interp, int& error);

/**
 * Sets the interpreter result to the Tcl name of @a object, creating a name
 * (with the instance command of the object's most-derived registered class,
 * else @a className) on first use. A null object gives the empty result.
 */
void vtkTclGetObjectFromPointer(Tcl_Interp* interp, vtkObjectBase* object, const char* className);

/** Returns the Tcl name of @a object, or null when it has none. */
const char* vtkTclGetNameFromObject(Tcl_Interp* interp, vtkObjectBase* object);

/**
 * Like vtkTclGetObjectFromPointer for an object the caller has just created:
 * the new name takes over the caller's reference.
 */
void vtkTclSetOwnedObjectResult(Tcl_Interp* interp, vtkObjectBase* object, const char* className);

/** Sets the result to the list of names of live objects bound to @a commandProc. */
void vtkTclListInstances(Tcl_Interp* interp, ClientData commandProc);

/** 1 while the runtime is deleting an object or the interpreter, else 0. */
int vtkTclInDelete(Tcl_Interp* interp);

/** Dispatcher of vtkObject and vtkObjectBase: the root of every chain. */
int vtkObjectCppCommand(vtkObject* op, Tcl_Interp* interp, int argc, const char* argv[]);
/** Instance command procedure of vtkObject. */
int vtkObjectCommand(ClientData cd, Tcl_Interp* interp, int argc, const char* argv[]);

extern "C"
{
  /** Package "vtk": the runtime and the bindings of the VTK classes scripts need. */
  int Vtktcl_Init(Tcl_Interp* interp);
  int Vtktcl_SafeInit(Tcl_Interp* interp);
}

#endif
