// The Tcl wrapping runtime: per-interpreter registry of classes, objects and names.
#include "vtkTclUtil.h"
#include "vtkTclRuntime.h"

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
  inst->Owns = false;
  inst->Pointer = nullptr;
  inst->DeleteTag = 0;
  rt->Forget(inst);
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

// Delete callback of an instance command: releases the object when the name owns it.
void InstanceCommandDeleted(ClientData cd)
{
  auto* inst = static_cast<vtkTclInstance*>(static_cast<vtkTclCommandArgStruct*>(cd));
  vtkTclRuntime* rt = inst->Runtime;
  vtkObjectBase* obj = inst->Pointer;
  if (obj)
  {
    rt->Forget(inst);
    if (inst->DeleteTag)
    {
      if (auto* o = vtkObject::SafeDownCast(obj))
      {
        o->RemoveObserver(inst->DeleteTag);
      }
    }
    if (inst->Owns)
    {
      ++rt->InDelete;
      obj->UnRegister(nullptr);
      --rt->InDelete;
    }
  }
  delete inst;
  rt->InstanceFreed();
}

// The class command: "className name" makes an object; "className ListInstances".
int ClassCommand(ClientData cd, Tcl_Interp* interp, int argc, const char* argv[])
{
  auto* cls = static_cast<vtkTclClassInfo*>(cd);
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
  inst->Command = Tcl_CreateCommand(this->Interp, name, reinterpret_cast<Tcl_CmdProc*>(proc),
    static_cast<vtkTclCommandArgStruct*>(inst), InstanceCommandDeleted);
  if (auto* o = vtkObject::SafeDownCast(obj))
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
  this->ByName[inst->Name] = inst;
  this->ByObject[obj] = inst;
  return inst;
}

void vtkTclRuntime::Rename(vtkTclInstance* inst, const std::string& name)
{
  auto n = this->ByName.find(inst->Name);
  if (n != this->ByName.end() && n->second == inst)
  {
    this->ByName.erase(n);
  }
  inst->Name = name;
  this->ByName[inst->Name] = inst;
}

void vtkTclRuntime::Forget(vtkTclInstance* inst)
{
  auto n = this->ByName.find(inst->Name);
  if (n != this->ByName.end() && n->second == inst)
  {
    this->ByName.erase(n);
  }
  for (auto o = this->ByObject.begin(); o != this->ByObject.end(); ++o)
  {
    if (o->second == inst)
    {
      this->ByObject.erase(o);
      break;
    }
  }
}

vtkTclInstance* vtkTclRuntime::FindByName(const char* name) const
{
  auto it = this->ByName.find(name);
  return it == this->ByName.end() ? nullptr : it->second;
}

vtkTclInstance* vtkTclRuntime::FindByObject(vtkObjectBase* obj) const
{
  auto it = this->ByObject.find(obj);
  return it == this->ByObject.end() ? nullptr : it->second;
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
    if (cls == this->Classes.end())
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

vtkTclCommandFunction vtkTclRuntime::ProcFor(vtkObjectBase* obj, const char* fallback) const
{
  auto exact = this->Classes.find(obj->GetClassName());
  if (exact != this->Classes.end())
  {
    return exact->second.CommandProc;
  }
  // Not registered itself: the most-derived registered ancestor.
  vtkTclCommandFunction best = nullptr;
  int bestDepth = -1;
  for (const auto& cls : this->Classes)
  {
    if (obj->IsA(cls.first.c_str()))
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
  if (fb != this->Classes.end())
  {
    return fb->second.CommandProc;
  }
  return vtkObjectCommand;
}

const char* vtkTclRuntime::NameFor(vtkObjectBase* obj, const char* className, bool owns)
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
    return inst->Name.c_str();
  }
  std::string name;
  Tcl_CmdInfo info;
  do
  {
    name = "vtkTemp" + std::to_string(this->TempCounter++);
  } while (Tcl_GetCommandInfo(this->Interp, name.c_str(), &info));
  vtkTclInstance* inst = this->Bind(obj, name.c_str(), this->ProcFor(obj, className), owns);
  return inst->Name.c_str();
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
  Tcl_CreateCommand(
    interp, className, reinterpret_cast<Tcl_CmdProc*>(ClassCommand), &info, nullptr);
  return TCL_OK;
}

void* vtkTclGetPointerFromObject(
  const char* name, const char* className, Tcl_Interp* interp, int& error)
{
  vtkTclRuntime* rt = vtkTclRuntime::Find(interp);
  vtkTclInstance* inst = rt && name ? rt->FindByName(name) : nullptr;
  if (!inst || !inst->Pointer)
  {
    error = 1;
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("no object named \"%s\" (expected a %s)",
                               name ? name : "", className));
    return nullptr;
  }
  void* result = nullptr;
  if (!rt->Typecast(inst->Proc, inst->Pointer, className, &result))
  {
    error = 1;
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("object \"%s\" is a %s, not a %s", name,
                               inst->Pointer->GetClassName(), className));
    return nullptr;
  }
  return result;
}

void vtkTclGetObjectFromPointer(Tcl_Interp* interp, vtkObjectBase* object, const char* className)
{
  if (!object)
  {
    Tcl_ResetResult(interp);
    return;
  }
  const char* name = vtkTclRuntime::Get(interp)->NameFor(object, className, false);
  Tcl_SetObjResult(interp, Tcl_NewStringObj(name, -1));
}

void vtkTclSetOwnedObjectResult(Tcl_Interp* interp, vtkObjectBase* object, const char* className)
{
  if (!object)
  {
    Tcl_ResetResult(interp);
    return;
  }
  const char* name = vtkTclRuntime::Get(interp)->NameFor(object, className, true);
  Tcl_SetObjResult(interp, Tcl_NewStringObj(name, -1));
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
    for (const auto& entry : rt->ByName)
    {
      if (reinterpret_cast<ClientData>(entry.second->Proc) == commandProc)
      {
        Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(entry.first.c_str(), -1));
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
