/*
 * Calls a named method of a VTK object after a delay, through the object's Tcl command. Each
 * interpreter carries one TimerTable as associated data, which owns its waiting PendingTimer
 * records by handle. A record is freed when it fires, when it is cancelled or when the interpreter
 * is deleted.
 */
#include "vtkKWTkUtilities.h"

#include "vtkTclUtil.h"

#include <vtkObjectFactory.h>
#include <vtkWeakPointer.h>

#include <map>
#include <string>

vtkStandardNewMacro(vtkKWTkUtilities);

namespace
{
struct PendingTimer;

// Timers of one interpreter; dropped (not run) when the interpreter goes.
struct TimerTable
{
  Tcl_Interp* Interp = nullptr;
  std::map<std::string, PendingTimer*> Pending;
  unsigned long Counter = 0;
};

struct PendingTimer
{
  TimerTable* Table = nullptr;
  Tcl_TimerToken Token = nullptr;
  std::string Handle;
  // Weak, so a waiting timer does not keep the object alive; once the object is gone, TimerFired
  // calls nothing.
  vtkWeakPointer<vtkObject> Object;
  std::string Method;
};

const char* const TableKey = "vtkKWTkUtilitiesTimers";

void TableDeleted(ClientData cd, Tcl_Interp*)
{
  auto* table = static_cast<TimerTable*>(cd);
  for (auto& entry : table->Pending)
  {
    // The Tcl handler must go before its record, or TimerFired would later get a dangling pointer.
    Tcl_DeleteTimerHandler(entry.second->Token);
    delete entry.second;
  }
  delete table;
}

TimerTable* GetTable(Tcl_Interp* interp, bool create)
{
  auto* table = static_cast<TimerTable*>(Tcl_GetAssocData(interp, TableKey, nullptr));
  // An interpreter being deleted gets no new table, so CreateTimerHandler returns null for it.
  if (!table && create && !Tcl_InterpDeleted(interp))
  {
    table = new TimerTable;
    table->Interp = interp;
    Tcl_SetAssocData(interp, TableKey, TableDeleted, table);
  }
  return table;
}

void TimerFired(ClientData cd)
{
  auto* timer = static_cast<PendingTimer*>(cd);
  TimerTable* table = timer->Table;
  Tcl_Interp* interp = table->Interp;
  // Taken out before the method runs: a script that cancels this handle or deletes the interpreter
  // then cannot free the record a second time. The table is not used after this.
  table->Pending.erase(timer->Handle);
  vtkObject* object = timer->Object;
  if (object && !Tcl_InterpDeleted(interp))
  {
    // The call goes through the object's Tcl command, as a script would make it.
    Tcl_Preserve(interp);
    // The method may drop the last other reference to the object, so one is held during the call.
    object->Register(nullptr);
    const char* name = vtkTclGetNameFromObject(interp, object);
    if (!name)
    {
      vtkTclGetObjectFromPointer(interp, object, object->GetClassName());
      name = vtkTclGetNameFromObject(interp, object);
    }
    if (name)
    {
      // The words are passed without parsing, so Method is a single method name with no arguments.
      Tcl_Obj* words[2] = { Tcl_NewStringObj(name, -1),
        Tcl_NewStringObj(timer->Method.data(), static_cast<int>(timer->Method.size())) };
      Tcl_IncrRefCount(words[0]);
      Tcl_IncrRefCount(words[1]);
      if (Tcl_EvalObjv(interp, 2, words, TCL_EVAL_GLOBAL) != TCL_OK)
      {
        // No caller waits for this result, so the error goes to Tcl's background error handling.
        Tcl_BackgroundException(interp, TCL_ERROR);
      }
      Tcl_DecrRefCount(words[0]);
      Tcl_DecrRefCount(words[1]);
    }
    object->UnRegister(nullptr);
    Tcl_Release(interp);
  }
  delete timer;
}
}

// The returned text is the key in the table, valid until the timer fires, is cancelled or loses
// its interpreter. Copy it to keep it longer.
const char* vtkKWTkUtilities::CreateTimerHandler(
  Tcl_Interp* interp, int ms, vtkObject* object, const char* method)
{
  if (!interp || !object || !method)
  {
    return nullptr;
  }
  TimerTable* table = GetTable(interp, true);
  if (!table)
  {
    return nullptr;
  }
  // Make sure the object has a Tcl name now, while it is certainly alive.
  if (!vtkTclGetNameFromObject(interp, object))
  {
    Tcl_InterpState saved = Tcl_SaveInterpState(interp, TCL_OK);
    vtkTclGetObjectFromPointer(interp, object, object->GetClassName());
    Tcl_RestoreInterpState(interp, saved);
  }
  auto* timer = new PendingTimer;
  timer->Table = table;
  timer->Object = object;
  timer->Method = method;
  // The counter moves on with each timer, so an old handle does not match a newer one.
  timer->Handle = "kwtimer#" + std::to_string(table->Counter++);
  timer->Token = Tcl_CreateTimerHandler(ms < 0 ? 0 : ms, TimerFired, timer);
  auto inserted = table->Pending.emplace(timer->Handle, timer);
  return inserted.first->first.c_str();
}

void vtkKWTkUtilities::CancelTimerHandler(Tcl_Interp* interp, const char* handle)
{
  // A null argument, a missing table or a handle that is no longer pending makes this a no-op.
  TimerTable* table = interp && handle ? GetTable(interp, false) : nullptr;
  if (!table)
  {
    return;
  }
  auto it = table->Pending.find(handle);
  if (it == table->Pending.end())
  {
    return;
  }
  PendingTimer* timer = it->second;
  table->Pending.erase(it);
  Tcl_DeleteTimerHandler(timer->Token);
  delete timer;
}

int vtkKWTkUtilities::GetNumberOfPendingTimers(Tcl_Interp* interp)
{
  // Counting does not create a table; an interpreter without one gives 0.
  TimerTable* table = interp ? GetTable(interp, false) : nullptr;
  return table ? static_cast<int>(table->Pending.size()) : 0;
}
