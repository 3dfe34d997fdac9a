/**
 * @file vtkTclRuntime.h
 * @brief Internal state of the Tcl wrapping runtime, one per interpreter.
 *
 * Not part of the runtime's interface: wrapped classes use vtkTclUtil.h and
 * vtkTclClassBinding.h only.
 */
#ifndef vtkTclRuntime_h
#define vtkTclRuntime_h

#include "vtkTclUtil.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class vtkTclRuntime;
class vtkTclClass;

/** A Tcl name bound to an object (the client data of its instance command). */
struct vtkTclInstance : vtkTclCommandArgStruct
{
  vtkTclRuntime* Runtime = nullptr;
  std::string Name;
  vtkTclCommandFunction Proc = nullptr;
  const vtkTclClass* Class = nullptr; ///< the dispatcher of Proc, when it is one of ours
  vtkObject* Object = nullptr;        ///< Pointer as a vtkObject (null when it is not one)
  Tcl_Obj* NameObj = nullptr;         ///< Name as a Tcl object, shared by results
  bool Owns = false;                  ///< the name holds one reference
  unsigned long DeleteTag = 0;        ///< observer of the object's DeleteEvent
  /**
   * Calls of the instance command in progress. While there are any, a
   * deleted command leaves the record, and the reference the name owns, to
   * the outermost call to release: that reference is the call's keep-alive.
   */
  int Calls = 0;
  bool CommandGone = false; ///< the command was deleted during a call
};

struct vtkTclClassInfo
{
  std::string Name;
  vtkTclNewInstanceFunction Factory = nullptr;
  vtkTclCommandFunction CommandProc = nullptr;
  vtkTclClassLoader Loader = nullptr; ///< set while the class's code is not loaded
};

/** Something that calls into an interpreter and must stop when it goes. */
class vtkTclRuntimeClient
{
public:
  virtual void RuntimeGone() = 0;

protected:
  ~vtkTclRuntimeClient() = default;
};

class vtkTclRuntime
{
public:
  /** The runtime of @a interp, created (with the vtkObject class) on first use. */
  static vtkTclRuntime* Get(Tcl_Interp* interp);
  /** The runtime of @a interp, or null. */
  static vtkTclRuntime* Find(Tcl_Interp* interp);

  vtkTclInstance* Bind(vtkObjectBase* obj, const char* name, vtkTclCommandFunction proc, bool owns);
  void Forget(vtkTclInstance* inst);
  /** The instance's command was renamed: it answers to @a name from now on. */
  void Rename(vtkTclInstance* inst, const std::string& name);
  vtkTclInstance* FindByObject(vtkObjectBase* obj) const;
  /** The instance bound to the command Tcl resolves @a name to, or null. */
  vtkTclInstance* FindByName(const char* name) const;
  /** The same for a word, through the command name Tcl caches on it. */
  vtkTclInstance* FindByWord(Tcl_Obj* word) const;
  /**
   * The object of @a inst cast to @a className through the typecast protocol;
   * on failure null, @a error set, and a message naming @a word and the class.
   */
  void* Cast(vtkTclInstance* inst, const char* word, const char* className, int& error) const;
  /** The object's name as a Tcl object (shared; the caller does not own it). */
  Tcl_Obj* NameObjectOf(vtkTclInstance* inst);

  /**
   * The instance record of the object's name, created on first use; @a owns
   * hands over one reference.
   */
  vtkTclInstance* InstanceFor(vtkObjectBase* obj, const char* className, bool owns);

  /**
   * Loads the code of a class registered with vtkTclCreateLazy; true when
   * the class is usable. @a keepResult leaves the interpreter result as it
   * was (the loader's error message is dropped).
   */
  bool Load(vtkTclClassInfo& info, bool keepResult);

  /** Casts through the typecast protocol of @a proc's dispatcher. */
  bool Typecast(vtkTclCommandFunction proc, vtkObjectBase* obj, const char* className,
    void** result) const;

  void AddClient(vtkTclRuntimeClient* client);
  void RemoveClient(vtkTclRuntimeClient* client);

  /** Called when the interpreter drops the runtime's association. */
  void Detach();
  /** Called when an instance record is freed. */
  void InstanceFreed();

  Tcl_Interp* Interp;
  std::map<std::string, vtkTclClassInfo> Classes;
  std::unordered_map<vtkObjectBase*, vtkTclInstance*> ByObject;
  /** The entry of ByObject found or made last (both null when none). */
  mutable vtkObjectBase* LastObject = nullptr;
  mutable vtkTclInstance* LastInstance = nullptr;
  /** Objects kept alive by the calls in progress, innermost last. */
  std::vector<vtkObjectBase*> Held;
  /** How many of @a obj's references are the calls' own (not the script's). */
  int HeldBy(vtkObjectBase* obj) const;
  int TempCounter = 0;
  /**
   * Instance commands are object commands; the test suite turns this off to
   * run the same rules through the exported argument-vector procedures.
   */
  bool ObjectCommands = true;
  int InDelete = 0;

private:
  explicit vtkTclRuntime(Tcl_Interp* interp);
  ~vtkTclRuntime();
  static ClientData NewObject();
  vtkTclCommandFunction ProcFor(vtkObjectBase* obj, const char* fallback);
  vtkTclInstance* InstanceOf(const Tcl_CmdInfo& info) const;

  std::unordered_map<vtkTclCommandFunction, const vtkTclClass*> ClassOfProc;
  int Depth(const std::string& className, vtkObjectBase* obj) const;

  std::set<vtkTclRuntimeClient*> Clients;
  int LiveInstances = 0;
  bool Detached = false;
};

/**
 * Opens the library of the VTK module that holds @a className, which
 * registers the module's classes; false when no module of the build holds
 * it or its library cannot be opened (vtkTclGenerated.cxx).
 */
bool vtkTclLoadGeneratedClass(Tcl_Interp* interp, const char* className);

/**
 * Frees the record of a deleted instance command, releasing the reference
 * its name owns; @a inDelete marks the release as the runtime's deletion
 * (vtkTclInDelete), as when the command goes outside a call. A release left
 * to the end of a call is not marked: the object goes as when the call's
 * own hold on it was the last.
 */
void vtkTclReleaseInstance(vtkTclInstance* inst, bool inDelete);

#endif
