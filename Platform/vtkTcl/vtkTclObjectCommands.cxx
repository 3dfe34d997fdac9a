// The root of every dispatch chain: the methods of vtkObject and vtkObjectBase.
#include "vtkTclClassBinding.h"
#include "vtkTclRuntime.h"

#include <vtkCommand.h>
#include <vtkObject.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
// Runs a Tcl script at global level when the observed event fires. An error
// goes to the interpreter's background-error handler; the C++ caller carries on.
class vtkTclScriptObserver
  : public vtkCommand
  , public vtkTclRuntimeClient
{
public:
  // Returns the observer with the one reference that new gives it, so the caller must hand it to a
  // subject and then call Delete.
  static vtkTclScriptObserver* Make(Tcl_Interp* interp, const char* script)
  {
    auto* obs = new vtkTclScriptObserver;
    obs->Interp = interp;
    obs->Script = Tcl_NewStringObj(script, -1);
    // This reference belongs to the observer and is dropped in its destructor.
    Tcl_IncrRefCount(obs->Script);
    // As a client of the runtime, the observer is told through RuntimeGone when the interpreter
    // drops the runtime, even if the observed VTK object lives on.
    obs->Runtime = vtkTclRuntime::Get(interp);
    obs->Runtime->AddClient(obs);
    return obs;
  }

  void Execute(vtkObject*, unsigned long, void*) override
  {
    Tcl_Interp* interp = this->Interp;
    // Interp is null once RuntimeGone has run. The second test covers an interpreter whose
    // deletion has begun but whose runtime is not detached yet.
    if (!interp || Tcl_InterpDeleted(interp))
    {
      return;
    }
    // The script may delete the interpreter or this observer. Tcl_Preserve keeps the interpreter's
    // memory valid until Tcl_Release, and from here on only local variables are used, not members.
    Tcl_Preserve(interp);
    // Keep the script alive even if it removes this observer.
    Tcl_Obj* script = this->Script;
    Tcl_IncrRefCount(script);
    // Events often fire in the middle of another Tcl command, so that command's result and error
    // state are put aside and restored after the script has run.
    Tcl_InterpState saved = Tcl_SaveInterpState(interp, TCL_OK);
    int code = Tcl_EvalObjEx(interp, script, TCL_EVAL_GLOBAL);
    // Only TCL_ERROR is reported; other codes, such as that of a stray break, are dropped.
    if (code == TCL_ERROR && !Tcl_InterpDeleted(interp))
    {
      Tcl_AddErrorInfo(interp, "\n    (VTK observer script)");
      // Must run before the state is restored, because it takes the error message and trace from
      // the interpreter.
      Tcl_BackgroundException(interp, code);
    }
    Tcl_RestoreInterpState(interp, saved);
    Tcl_DecrRefCount(script);
    Tcl_Release(interp);
  }

  // Detach calls this after emptying its client set, and the runtime may be freed soon after.
  // Clearing Runtime keeps the destructor from calling RemoveClient on it.
  void RuntimeGone() override
  {
    this->Interp = nullptr;
    this->Runtime = nullptr;
  }

protected:
  ~vtkTclScriptObserver() override
  {
    if (this->Runtime)
    {
      this->Runtime->RemoveClient(this);
    }
    Tcl_DecrRefCount(this->Script);
  }

private:
  vtkTclScriptObserver() = default;
  Tcl_Interp* Interp = nullptr;
  Tcl_Obj* Script = nullptr;
  vtkTclRuntime* Runtime = nullptr;
};

// An event given as a name ("ModifiedEvent") or as a number ("33").
bool EventId(const char* word, unsigned long& id)
{
  char* end = nullptr;
  unsigned long n = std::strtoul(word, &end, 10);
  // Counts as a number only if the whole word was consumed: "33" gives 33, while "33x" stops at
  // the x and is looked up as a name.
  if (end != word && *end == '\0')
  {
    id = n;
    return true;
  }
  id = vtkCommand::GetEventIdFromString(word);
  // The lookup answers NoEvent for unknown names too, so the word itself decides whether that was
  // meant.
  return id != vtkCommand::NoEvent || std::string(word) == "NoEvent";
}

vtkTclResult UnknownEvent(const char* word)
{
  return vtkTclResult::Error(std::string("unknown VTK event \"") + word + "\"");
}

vtkTclResult AddObserver(vtkTclCall& c, float priority)
{
  unsigned long id;
  if (!EventId(c.String(0), id))
  {
    return UnknownEvent(c.String(0));
  }
  vtkTclScriptObserver* obs = vtkTclScriptObserver::Make(c.Interp, c.String(1));
  unsigned long tag = c.Self->AddObserver(id, obs, priority);
  // The subject took its own reference in AddObserver. Dropping the one from Make leaves the
  // subject as owner, so removing the observer also frees the script.
  obs->Delete();
  return vtkTclResult::Wide(static_cast<long long>(tag));
}

// Indexes passed to c.String, c.Int, c.Float and c.Wide must match the position and kind in the
// entry's argument list. The two AddObserver entries differ in argument count, 2 or 3.
vtkTclClassBinding vtkObjectBinding()
{
  return vtkTclBind<vtkObject>("vtkObject", "vtkObjectBase", nullptr, {
    { "Print", {}, "void Print (ostream& os);",
      [](vtkTclCall& c) {
        // A script has no ostream to pass, so the printed text is collected and becomes the
        // result.
        std::ostringstream os;
        c.Self->Print(os);
        return vtkTclResult::String(os.str().c_str());
      } },
    { "GetReferenceCount", {}, "int GetReferenceCount ();",
      [](vtkTclCall& c) {
        // The dispatcher's own hold on the object for the call is not the script's.
        vtkTclRuntime* rt = vtkTclRuntime::Find(c.Interp);
        // With a count of 3 and the object once in Held, the script sees 2. Nested calls on the
        // same object are each subtracted.
        return vtkTclResult::Int(c.Self->GetReferenceCount() - (rt ? rt->HeldBy(c.Self) : 0));
      } },
    { "Modified", {}, "virtual void Modified ();",
      [](vtkTclCall& c) { c.Self->Modified(); return vtkTclResult::None(); } },
    { "GetMTime", {}, "virtual vtkMTimeType GetMTime ();",
      [](vtkTclCall& c) { return vtkTclResult::Wide(static_cast<long long>(c.Self->GetMTime())); } },
    { "DebugOn", {}, "virtual void DebugOn ();",
      [](vtkTclCall& c) { c.Self->DebugOn(); return vtkTclResult::None(); } },
    { "DebugOff", {}, "virtual void DebugOff ();",
      [](vtkTclCall& c) { c.Self->DebugOff(); return vtkTclResult::None(); } },
    { "GetDebug", {}, "bool GetDebug ();",
      [](vtkTclCall& c) { return vtkTclResult::Int(c.Self->GetDebug() ? 1 : 0); } },
    { "SetDebug", { vtkTclArg::Int() }, "void SetDebug (bool debugFlag);",
      [](vtkTclCall& c) { c.Self->SetDebug(c.Int(0) != 0); return vtkTclResult::None(); } },
    { "GlobalWarningDisplayOn", {}, "static void GlobalWarningDisplayOn ();",
      [](vtkTclCall&) { vtkObject::GlobalWarningDisplayOn(); return vtkTclResult::None(); } },
    { "GlobalWarningDisplayOff", {}, "static void GlobalWarningDisplayOff ();",
      [](vtkTclCall&) { vtkObject::GlobalWarningDisplayOff(); return vtkTclResult::None(); } },
    { "SetGlobalWarningDisplay", { vtkTclArg::Int() }, "static void SetGlobalWarningDisplay (int val);",
      [](vtkTclCall& c) { vtkObject::SetGlobalWarningDisplay(c.Int(0)); return vtkTclResult::None(); } },
    { "GetGlobalWarningDisplay", {}, "static int GetGlobalWarningDisplay ();",
      [](vtkTclCall&) { return vtkTclResult::Int(vtkObject::GetGlobalWarningDisplay()); } },
    { "AddObserver", { vtkTclArg::String(), vtkTclArg::String() },
      "unsigned long AddObserver (const char *event, vtkCommand *);",
      [](vtkTclCall& c) { return AddObserver(c, 0.0f); } },
    { "AddObserver", { vtkTclArg::String(), vtkTclArg::String(), vtkTclArg::Float() },
      "unsigned long AddObserver (const char *event, vtkCommand *, float priority);",
      [](vtkTclCall& c) { return AddObserver(c, c.Float(2)); } },
    { "RemoveObserver", { vtkTclArg::Wide() }, "void RemoveObserver (unsigned long tag);",
      [](vtkTclCall& c) {
        // Takes the tag that AddObserver returned as a wide integer.
        c.Self->RemoveObserver(static_cast<unsigned long>(c.Wide(0)));
        return vtkTclResult::None();
      } },
    { "RemoveObservers", { vtkTclArg::String() }, "void RemoveObservers (const char *event);",
      [](vtkTclCall& c) {
        unsigned long id;
        if (!EventId(c.String(0), id))
        {
          return UnknownEvent(c.String(0));
        }
        c.Self->RemoveObservers(id);
        return vtkTclResult::None();
      } },
    { "HasObserver", { vtkTclArg::String() }, "int HasObserver (const char *event);",
      [](vtkTclCall& c) {
        unsigned long id;
        if (!EventId(c.String(0), id))
        {
          return UnknownEvent(c.String(0));
        }
        return vtkTclResult::Int(c.Self->HasObserver(id));
      } },
    { "InvokeEvent", { vtkTclArg::String() }, "int InvokeEvent (const char *event);",
      [](vtkTclCall& c) {
        unsigned long id;
        if (!EventId(c.String(0), id))
        {
          return UnknownEvent(c.String(0));
        }
        // DeleteEvent means "being destroyed" to every observer, Tcl names included.
        if (id == vtkCommand::DeleteEvent)
        {
          // The runtime's own DeleteEvent observer forgets the object and deletes its command, so
          // firing the event by hand would take the name from a live object. Comparing the id also
          // catches the numeric spelling.
          return vtkTclResult::Error("DeleteEvent is fired only by the object's destruction");
        }
        // Observers run before this returns, without call data; the result is 1 if one of them
        // aborted the event, otherwise 0.
        return vtkTclResult::Int(c.Self->InvokeEvent(id, nullptr));
      } },
  });
}
}

VTK_TCL_CLASS_COMMANDS(vtkObject, vtkObjectBinding)
