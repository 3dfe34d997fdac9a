/**
 * @class vtkOstrelComponentGUI
 * @brief Base of the host's GUI objects: scene, callback commands and the
 * GUI protocol.
 *
 * Three routes bring events to the object:
 * - the GUI callback command (GetGUICallbackCommand): add it as observer of
 *   widgets; their events reach ProcessGUIEvents;
 * - the logic callback command (GetLogicCallbackCommand): observe logics
 *   with it; their events reach ProcessLogicEvents;
 * - the XDOC observer manager (GetXDOCObserverManager): objects held through
 *   it (the scene, nodes) have their events delivered to ProcessXDOCEvents.
 *   The manager drops events that an object fires from inside the delivery
 *   of one of its own events, so a handler that modifies what it observes
 *   does not re-enter itself for that object.
 *
 * The scene member `XDOCScene` is held through the observer manager:
 * SetXDOCScene holds it, SetAndObserveXDOCScene also observes its
 * ModifiedEvent, SetAndObserveXDOCSceneEvents the listed events. Each fires
 * ModifiedEvent on this object when the scene changed. Subclasses may hand
 * `&this->XDOCScene` to the manager themselves.
 *
 * SetLogic(&member, logic) replaces a logic member: the new logic is
 * referenced, the old one released. The logic must be of the member's class
 * (or null); another class is reported and leaves the member null.
 *
 * The virtual operations below are declared in the order subclasses override
 * them; every one does nothing here.
 */
#ifndef vtkOstrelComponentGUI_h
#define vtkOstrelComponentGUI_h

#include "vtkKWObject.h"

#include <ostream>

class vtkCallbackCommand;
class vtkIntArray;
class vtkObserverManager;
class vtkXDOCScene;

/** Marks a member's address handed to SetLogic (keeps the member's type). */
#ifndef vtkObjectPointer
#define vtkObjectPointer(member) (member)
#endif

class vtkOstrelComponentGUI : public vtkKWObject
{
public:
  static vtkOstrelComponentGUI* New();
  vtkTypeMacro(vtkOstrelComponentGUI, vtkKWObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** One line per class, base classes first: "vtkOstrelComponentGUI $Revision: 1.0 $\n". */
  virtual void CollectRevisions(ostream& os);

  /** Observe the widgets (and whatever else) the GUI reacts to. */
  virtual void AddGUIObservers();
  /** Undo AddGUIObservers. */
  virtual void RemoveGUIObservers();
  /** Create the widgets. */
  virtual void BuildGUI();
  /** Undo the bindings made for the GUI (before destruction). */
  virtual void TearDownGUI();
  /** Events routed by the logic callback command. */
  virtual void ProcessLogicEvents(vtkObject* caller, unsigned long event, void* callData);
  /** Events routed by the GUI callback command. */
  virtual void ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData);
  /** Events routed by the XDOC observer manager. */
  virtual void ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData);

  /** A name for the GUI (the host gives the module's name). */
  vtkSetStringMacro(GUIName);
  vtkGetStringMacro(GUIName);

  vtkXDOCScene* GetXDOCScene() { return this->XDOCScene; }
  virtual void SetXDOCScene(vtkXDOCScene* scene);
  virtual void SetAndObserveXDOCScene(vtkXDOCScene* scene);
  virtual void SetAndObserveXDOCSceneEvents(vtkXDOCScene* scene, vtkIntArray* events);

  vtkCallbackCommand* GetGUICallbackCommand() { return this->GUICallbackCommand; }
  vtkCallbackCommand* GetLogicCallbackCommand() { return this->LogicCallbackCommand; }
  vtkObserverManager* GetXDOCObserverManager() { return this->XDOCObserverManager; }

  /**
   * Replaces the logic held in @a member (a T* member of the caller):
   * same logic: nothing; otherwise the new one is referenced, stored, the old
   * one released, and ModifiedEvent fired. A logic that is not a T is
   * reported and stored as null.
   */
  template <class T>
  void SetLogic(T** member, vtkObject* logic)
  {
    T* typed = T::SafeDownCast(logic);
    if (logic && !typed)
    {
      this->ReportWrongLogic(logic);
    }
    this->ReplaceObject(reinterpret_cast<vtkObject**>(member), typed);
  }

protected:
  vtkOstrelComponentGUI();
  ~vtkOstrelComponentGUI() override;

  static void GUICallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  static void LogicCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  static void XDOCCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

  void ReplaceObject(vtkObject** member, vtkObject* object);
  void ReportWrongLogic(vtkObject* logic);

  vtkXDOCScene* XDOCScene = nullptr;
  vtkObserverManager* XDOCObserverManager = nullptr;
  vtkCallbackCommand* GUICallbackCommand = nullptr;
  vtkCallbackCommand* LogicCallbackCommand = nullptr;
  char* GUIName = nullptr;

private:
  vtkOstrelComponentGUI(const vtkOstrelComponentGUI&) = delete;
  void operator=(const vtkOstrelComponentGUI&) = delete;
};

#endif
