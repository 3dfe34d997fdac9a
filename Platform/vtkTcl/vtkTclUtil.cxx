// The Tcl wrapping runtime: per-interpreter registry of classes, objects and names.
#include "vtkTclUtil.h"
#include "vtkTclRuntime.h"
#include "vtkTclClassBinding.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObject.h>

#include <cstring>
#include <string>

namespace
{
const char* const RuntimeKey = "vtkTclRuntime";

void RuntimeDeleted(ClientData cd, Tcl_Interp*)
{
  static_cast<vtkTclRuntime*>(cd)->Detach();
}

// Fired when a named object is destroyed from C++: its name must go.
void ObjectDeleted(vtkObject*, unsigned long, void* clientData, void*)
{
  auto* inst = static_cast<vtkTclInstance*>(clientData);
  vtkTclRuntime* rt = inst->Runtime;
  rt->Forget(inst);
  inst->Owns = false;
  inst->Pointer = nullptr;
  inst->Object = nullptr;
  inst->DeleteTag = 0;
  if (!Tcl_InterpDeleted(rt->Interp))
  {
    // The command's delete callback frees the instance record.
    Tcl_DeleteCommandFromToken(rt->Interp, inst->Command);
  }
}

// The name a renamed command answers to: global names without their "::",
// as scripts write them; names in other namespaces fully qualified.
std::string DisplayName(const char* fullName)
{
  if (!std::strncmp(fullName, "::", 2) && !std::strstr(fullName + 2, "::"))
  {
    return fullName + 2;
  }
  return fullName;
}

// "rename old new" of an instance command: the object keeps one name, the
// new one, for arguments, results and everything that calls it by name.
// ("rename old {}" deletes the command, which is the same as Delete.)
void InstanceCommandRenamed(ClientData cd, Tcl_Interp*, const char*, const char* newName, int flags)
{
  if (!(flags & TCL_TRACE_RENAME) || !newName || !*newName)
  {
    return;
  }
  auto* inst = static_cast<vtkTclInstance*>(cd);
  inst->Runtime->Rename(inst, DisplayName(newName));
}

// Delete callback of an instance command: releases the object when the name
// owns it, unless a call of the command is in progress (the call does it).
void InstanceCommandDeleted(ClientData cd)
{
  auto* inst = static_cast<vtkTclInstance*>(static_cast<vtkTclCommandArgStruct*>(cd));
  vtkTclRuntime* rt = inst->Runtime;
  if (vtkObjectBase* obj = inst->Pointer)
  {
    rt->Forget(inst);
    if (inst->DeleteTag)
    {
      if (auto* o = vtkObject::SafeDownCast(obj))
      {
        o->RemoveObserver(inst->DeleteTag);
      }
      inst->DeleteTag = 0;
    }
  }
  if (inst->Calls > 0)
  {
    inst->CommandGone = true;
    return;
  }
  vtkTclReleaseInstance(inst, true);
}

// The class command: "className name" makes an object; "className ListInstances".
int ClassCommand(ClientData cd, Tcl_Interp* interp, int argc, const char* argv[])
{
  auto* cls = static_cast<vtkTclClassInfo*>(cd);
  if (cls->Loader && !vtkTclRuntime::Get(interp)->Load(*cls, false))
  {
    return TCL_ERROR;
  }
  if (argc != 2)
  {
    Tcl_SetObjResult(interp,
      Tcl_ObjPrintf("wrong # args: should be \"%s name\" or \"%s ListInstances\"",
        cls->Name.c_str(), cls->Name.c_str()));
    return TCL_ERROR;
  }
  if (!std::strcmp(argv[1], "ListInstances"))
  {
    vtkTclListInstances(interp, reinterpret_cast<ClientData>(cls->CommandProc));
    return TCL_OK;
  }
  Tcl_CmdInfo info;
  if (Tcl_GetCommandInfo(interp, argv[1], &info))
  {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("cannot create %s \"%s\": a command of that name exists",
                               cls->Name.c_str(), argv[1]));
    return TCL_ERROR;
  }
  if (!cls->Factory)
  {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("cannot create %s: the class is abstract", cls->Name.c_str()));
    return TCL_ERROR;
  }
  auto* obj = static_cast<vtkObjectBase*>(cls->Factory());
  if (!obj)
  {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("cannot create %s: the factory failed", cls->Name.c_str()));
    return TCL_ERROR;
  }
  vtkTclRuntime::Get(interp)->Bind(obj, argv[1], cls->CommandProc, true);
  Tcl_SetResult(interp, const_cast<char*>(argv[1]), TCL_VOLATILE);
  return TCL_OK;
}
}

void vtkTclReleaseInstance(vtkTclInstance* inst, bool inDelete)
{
  vtkTclRuntime* rt = inst->Runtime;
  if (inst->Pointer && inst->Owns)
  {
    rt->InDelete += inDelete ? 1 : 0;
    inst->Pointer->UnRegister(nullptr);
    rt->InDelete -= inDelete ? 1 : 0;
  }
  if (inst->NameObj)
  {
    Tcl_DecrRefCount(inst->NameObj);
  }
  delete inst;
  rt->InstanceFreed();
}

vtkTclRuntime::vtkTclRuntime(Tcl_Interp* interp)
  : Interp(interp)
{
}

vtkTclRuntime::~vtkTclRuntime() = default;

void vtkTclRuntime::Detach()
{
  // Observers and timers that outlive the interpreter must not call into it.
  std::set<vtkTclRuntimeClient*> clients;
  clients.swap(this->Clients);
  for (vtkTclRuntimeClient* client : clients)
  {
    client->RuntimeGone();
  }
  this->Detached = true;
  // Instance commands still alive free their records later; the last one frees us.
  if (this->LiveInstances == 0)
  {
    delete this;
  }
}

void vtkTclRuntime::InstanceFreed()
{
  if (--this->LiveInstances == 0 && this->Detached)
  {
    delete this;
  }
}

vtkTclRuntime* vtkTclRuntime::Get(Tcl_Interp* interp)
{
  auto* rt = static_cast<vtkTclRuntime*>(Tcl_GetAssocData(interp, RuntimeKey, nullptr));
  if (!rt)
  {
    rt = new vtkTclRuntime(interp);
    Tcl_SetAssocData(interp, RuntimeKey, RuntimeDeleted, rt);
    // The root of every chain is always known, so any object can be named.
    vtkTclCreateNew(interp, "vtkObject", vtkTclRuntime::NewObject, vtkObjectCommand);
  }
  return rt;
}

vtkTclRuntime* vtkTclRuntime::Find(Tcl_Interp* interp)
{
  if (!interp)
  {
    return nullptr;
  }
  return static_cast<vtkTclRuntime*>(Tcl_GetAssocData(interp, RuntimeKey, nullptr));
}

ClientData vtkTclRuntime::NewObject()
{
  return static_cast<vtkObjectBase*>(vtkObject::New());
}

vtkTclInstance* vtkTclRuntime::Bind(
  vtkObjectBase* obj, const char* name, vtkTclCommandFunction proc, bool owns)
{
  auto* inst = new vtkTclInstance;
  ++this->LiveInstances;
  inst->Pointer = obj;
  inst->Interp = this->Interp;
  inst->Runtime = this;
  inst->Name = name;
  inst->Proc = proc;
  inst->Owns = owns;
  inst->Object = vtkObject::SafeDownCast(obj);
  // Procedures of our own binding become object commands, so that words
  // reach the dispatcher with their cached values; a hand-written procedure
  // stays a string command.
  auto known = this->ClassOfProc.find(proc);
  if (known == this->ClassOfProc.end())
  {
    known = this->ClassOfProc.emplace(proc, vtkTclClass::OfCommand(proc)).first;
  }
  inst->Class = this->ObjectCommands ? known->second : nullptr;
  if (inst->Class)
  {
    inst->Command = Tcl_CreateObjCommand(this->Interp, name, vtkTclInstanceObjCommand,
      static_cast<vtkTclCommandArgStruct*>(inst), InstanceCommandDeleted);
  }
  else
  {
    inst->Command = Tcl_CreateCommand(this->Interp, name, reinterpret_cast<Tcl_CmdProc*>(proc),
      static_cast<vtkTclCommandArgStruct*>(inst), InstanceCommandDeleted);
  }
  if (vtkObject* o = inst->Object)
  {
    vtkNew<vtkCallbackCommand> cb;
    cb->SetCallback(ObjectDeleted);
    cb->SetClientData(inst);
    inst->DeleteTag = o->AddObserver(vtkCommand::DeleteEvent, cb);
  }
  // Traced by its full name: a relative one would resolve in the current namespace.
  Tcl_Obj* fullName = Tcl_NewObj();
  Tcl_IncrRefCount(fullName);
  Tcl_GetCommandFullName(this->Interp, inst->Command, fullName);
  Tcl_TraceCommand(
    this->Interp, Tcl_GetString(fullName), TCL_TRACE_RENAME, InstanceCommandRenamed, inst);
  Tcl_DecrRefCount(fullName);
  this->ByObject[obj] = inst;
  this->LastObject = obj;
  this->LastInstance = inst;
  return inst;
}

void vtkTclRuntime::Rename(vtkTclInstance* inst, const std::string& name)
{
  inst->Name = name;
  if (inst->NameObj)
  {
    Tcl_DecrRefCount(inst->NameObj);
    inst->NameObj = nullptr;
  }
}

void vtkTclRuntime::Forget(vtkTclInstance* inst)
{
  if (this->LastInstance == inst)
  {
    this->LastObject = nullptr;
    this->LastInstance = nullptr;
  }
  auto o = inst->Pointer ? this->ByObject.find(inst->Pointer) : this->ByObject.end();
  if (o != this->ByObject.end() && o->second == inst)
  {
    this->ByObject.erase(o);
  }
}

Tcl_Obj* vtkTclRuntime::NameObjectOf(vtkTclInstance* inst)
{
  if (!inst->NameObj)
  {
    inst->NameObj = Tcl_NewStringObj(inst->Name.data(), static_cast<int>(inst->Name.size()));
    Tcl_IncrRefCount(inst->NameObj);
  }
  return inst->NameObj;
}

vtkTclInstance* vtkTclRuntime::InstanceOf(const Tcl_CmdInfo& info) const
{
  if (info.deleteProc != InstanceCommandDeleted)
  {
    return nullptr;
  }
  auto* inst = static_cast<vtkTclInstance*>(static_cast<vtkTclCommandArgStruct*>(info.deleteData));
  return inst->Runtime == this && inst->Pointer ? inst : nullptr;
}

// Names resolve as Tcl resolves command names, so arguments follow renames
// and deletions exactly as calls do.
vtkTclInstance* vtkTclRuntime::FindByName(const char* name) const
{
  Tcl_CmdInfo info;
  if (!name || !Tcl_GetCommandInfo(this->Interp, name, &info))
  {
    return nullptr;
  }
  return this->InstanceOf(info);
}

vtkTclInstance* vtkTclRuntime::FindByWord(Tcl_Obj* word) const
{
  // Tcl caches the command a word names on the word and checks the cache
  // against deletions and renames of commands, so a cached name never
  // outlives its object.
  Tcl_Command token = Tcl_GetCommandFromObj(this->Interp, word);
  Tcl_CmdInfo info;
  if (!token || !Tcl_GetCommandInfoFromToken(token, &info))
  {
    return nullptr;
  }
  return this->InstanceOf(info);
}

void* vtkTclRuntime::Cast(
  vtkTclInstance* inst, const char* word, const char* className, int& error) const
{
  if (!inst)
  {
    error = 1;
    Tcl_SetObjResult(this->Interp,
      Tcl_ObjPrintf("no object named \"%s\" (expected a %s)", word ? word : "", className));
    return nullptr;
  }
  void* result = nullptr;
  if (!this->Typecast(inst->Proc, inst->Pointer, className, &result))
  {
    error = 1;
    Tcl_SetObjResult(this->Interp, Tcl_ObjPrintf("object \"%s\" is a %s, not a %s", word,
                                     inst->Pointer->GetClassName(), className));
    return nullptr;
  }
  return result;
}

vtkTclInstance* vtkTclRuntime::FindByObject(vtkObjectBase* obj) const
{
  // A method returning an object mostly returns the one it returned last.
  if (obj && obj == this->LastObject)
  {
    return this->LastInstance;
  }
  auto it = this->ByObject.find(obj);
  if (it == this->ByObject.end())
  {
    return nullptr;
  }
  this->LastObject = obj;
  this->LastInstance = it->second;
  return it->second;
}

bool vtkTclRuntime::Typecast(vtkTclCommandFunction proc, vtkObjectBase* obj, const char* className,
  void** result) const
{
  vtkTclInstance probe;
  probe.Pointer = obj;
  probe.Interp = nullptr;
  probe.Runtime = const_cast<vtkTclRuntime*>(this);
  const char* argv[4] = { "DoTypecasting", className, nullptr, nullptr };
  if (proc(static_cast<vtkTclCommandArgStruct*>(&probe), nullptr, 3, argv) != TCL_OK)
  {
    return false;
  }
  if (result)
  {
    *result = const_cast<char*>(argv[2]);
  }
  return true;
}

int vtkTclRuntime::Depth(const std::string& className, vtkObjectBase* obj) const
{
  // Walks GetSuperClassName answers of the registered dispatchers.
  int depth = 0;
  std::string current = className;
  Tcl_InterpState state = Tcl_SaveInterpState(this->Interp, TCL_OK);
  while (depth < 64)
  {
    auto cls = this->Classes.find(current);
    if (cls == this->Classes.end() || !cls->second.CommandProc)
    {
      break;
    }
    vtkTclInstance probe;
    probe.Pointer = obj;
    probe.Interp = this->Interp;
    probe.Runtime = const_cast<vtkTclRuntime*>(this);
    const char* argv[3] = { current.c_str(), "GetSuperClassName", nullptr };
    if (cls->second.CommandProc(
          static_cast<vtkTclCommandArgStruct*>(&probe), this->Interp, 2, argv) != TCL_OK)
    {
      break;
    }
    std::string super = Tcl_GetStringResult(this->Interp);
    ++depth;
    if (super.empty() || super == current)
    {
      break;
    }
    current = super;
  }
  Tcl_RestoreInterpState(this->Interp, state);
  return depth;
}

vtkTclCommandFunction vtkTclRuntime::ProcFor(vtkObjectBase* obj, const char* fallback)
{
  auto exact = this->Classes.find(obj->GetClassName());
  if (exact == this->Classes.end())
  {
    // A class of VTK's modules whose library is not open yet: its module
    // registers it (the interpreter result is kept).
    Tcl_InterpState state = Tcl_SaveInterpState(this->Interp, TCL_OK);
    if (vtkTclLoadGeneratedClass(this->Interp, obj->GetClassName()))
    {
      exact = this->Classes.find(obj->GetClassName());
    }
    Tcl_RestoreInterpState(this->Interp, state);
  }
  if (exact != this->Classes.end() && this->Load(exact->second, true))
  {
    return exact->second.CommandProc;
  }
  // Not registered itself (or its code failed to load): the most-derived
  // registered ancestor.
  vtkTclCommandFunction best = nullptr;
  int bestDepth = -1;
  for (auto& cls : this->Classes)
  {
    if (obj->IsA(cls.first.c_str()) && this->Load(cls.second, true))
    {
      int depth = this->Depth(cls.first, obj);
      if (depth > bestDepth)
      {
        bestDepth = depth;
        best = cls.second.CommandProc;
      }
    }
  }
  if (best)
  {
    return best;
  }
  auto fb = fallback ? this->Classes.find(fallback) : this->Classes.end();
  if (fb != this->Classes.end() && this->Load(fb->second, true))
  {
    return fb->second.CommandProc;
  }
  return vtkObjectCommand;
}

vtkTclInstance* vtkTclRuntime::InstanceFor(vtkObjectBase* obj, const char* className, bool owns)
{
  if (vtkTclInstance* inst = this->FindByObject(obj))
  {
    if (owns && !inst->Owns)
    {
      inst->Owns = true;
    }
    else if (owns)
    {
      // The name already holds a reference; drop the caller's.
      obj->UnRegister(nullptr);
    }
    return inst;
  }
  std::string name;
  Tcl_CmdInfo info;
  do
  {
    name = "vtkTemp" + std::to_string(this->TempCounter++);
  } while (Tcl_GetCommandInfo(this->Interp, name.c_str(), &info));
  return this->Bind(obj, name.c_str(), this->ProcFor(obj, className), owns);
}

int vtkTclRuntime::HeldBy(vtkObjectBase* obj) const
{
  int n = 0;
  for (vtkObjectBase* held : this->Held)
  {
    n += held == obj ? 1 : 0;
  }
  return n;
}

void vtkTclRuntime::AddClient(vtkTclRuntimeClient* client)
{
  this->Clients.insert(client);
}

void vtkTclRuntime::RemoveClient(vtkTclRuntimeClient* client)
{
  this->Clients.erase(client);
}

int vtkTclCreateNew(Tcl_Interp* interp, const char* className, vtkTclNewInstanceFunction factory,
  vtkTclCommandFunction commandProc)
{
  vtkTclRuntime* rt = vtkTclRuntime::Get(interp);
  vtkTclClassInfo& info = rt->Classes[className];
  info.Name = className;
  info.Factory = factory;
  info.CommandProc = commandProc;
  info.Loader = nullptr;
  Tcl_CreateCommand(
    interp, className, reinterpret_cast<Tcl_CmdProc*>(ClassCommand), &info, nullptr);
  return TCL_OK;
}

int vtkTclCreateLazy(Tcl_Interp* interp, const char* className, vtkTclClassLoader loader)
{
  vtkTclCreateNew(interp, className, nullptr, nullptr);
  vtkTclRuntime::Get(interp)->Classes[className].Loader = loader;
  return TCL_OK;
}

bool vtkTclRuntime::Load(vtkTclClassInfo& info, bool keepResult)
{
  if (!info.Loader)
  {
    return true;
  }
  const vtkTclClassLoader loader = info.Loader;
  Tcl_InterpState saved = keepResult ? Tcl_SaveInterpState(this->Interp, TCL_OK) : nullptr;
  const int code = loader(this->Interp);
  if (saved)
  {
    Tcl_RestoreInterpState(this->Interp, saved);
  }
  // The loader registers the class (vtkTclCreateNew clears Loader); one that
  // failed is asked again next time, and answers with the same message.
  if (code == TCL_OK && info.Loader && !keepResult)
  {
    Tcl_SetObjResult(this->Interp,
      Tcl_ObjPrintf("cannot load the class %s: its library does not register it", info.Name.c_str()));
  }
  return code == TCL_OK && !info.Loader;
}

void* vtkTclGetPointerFromObject(
  const char* name, const char* className, Tcl_Interp* interp, int& error)
{
  vtkTclRuntime* rt = vtkTclRuntime::Find(interp);
  if (!rt)
  {
    error = 1;
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("no object named \"%s\" (expected a %s)",
                               name ? name : "", className));
    return nullptr;
  }
  return rt->Cast(rt->FindByName(name), name, className, error);
}

// Both set the result as a method returning the object does.
void vtkTclGetObjectFromPointer(Tcl_Interp* interp, vtkObjectBase* object, const char* className)
{
  vtkTclResult::Object(object, className).Apply(interp);
}

void vtkTclSetOwnedObjectResult(Tcl_Interp* interp, vtkObjectBase* object, const char* className)
{
  vtkTclResult::OwnedObject(object, className).Apply(interp);
}

const char* vtkTclGetNameFromObject(Tcl_Interp* interp, vtkObjectBase* object)
{
  vtkTclRuntime* rt = vtkTclRuntime::Find(interp);
  vtkTclInstance* inst = rt && object ? rt->FindByObject(object) : nullptr;
  return inst ? inst->Name.c_str() : nullptr;
}

void vtkTclListInstances(Tcl_Interp* interp, ClientData commandProc)
{
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  if (vtkTclRuntime* rt = vtkTclRuntime::Find(interp))
  {
    for (const auto& entry : rt->ByObject)
    {
      if (reinterpret_cast<ClientData>(entry.second->Proc) == commandProc)
      {
        Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(entry.second->Name.c_str(), -1));
      }
    }
  }
  Tcl_SetObjResult(interp, list);
}

int vtkTclInDelete(Tcl_Interp* interp)
{
  if (!interp)
  {
    return 0;
  }
  if (Tcl_InterpDeleted(interp))
  {
    return 1;
  }
  vtkTclRuntime* rt = vtkTclRuntime::Find(interp);
  return rt && rt->InDelete > 0 ? 1 : 0;
}
