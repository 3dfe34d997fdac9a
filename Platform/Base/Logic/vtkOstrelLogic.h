/**
 * @class vtkOstrelLogic
 * @brief Base class of the host's logic objects: a scene and event routing.
 *
 * The logic holds its scene (`XDOCScene`) through its XDOC observer manager:
 * SetXDOCScene only holds it; SetAndObserveXDOCScene also routes the scene's
 * NodeAddedEvent, NodeRemovedEvent and SceneClosedEvent (66000, 66001,
 * 66003) to ProcessXDOCEvents. The logic callback command routes what it is
 * made to observe to ProcessLogicEvents. Both Process methods do nothing in
 * this class; subclasses override them.
 *
 * Revisions: each class keeps its revision text as a constant
 * ("$Revision: 1.0 $" here); CollectRevisions prints one line per class,
 * "<class name> <revision text>\n", base classes first. A subclass overrides
 * it by calling the superclass's CollectRevisions, then printing its own line.
 */
#ifndef vtkOstrelLogic_h
#define vtkOstrelLogic_h

#include <vtkObject.h>

#include <ostream>

class vtkCallbackCommand;
class vtkIntArray;
class vtkObserverManager;
class vtkXDOCScene;

class vtkOstrelLogic : public vtkObject
{
public:
  static vtkOstrelLogic* New();
  vtkTypeMacro(vtkOstrelLogic, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Prints "vtkOstrelLogic $Revision: 1.0 $\n". */
  virtual void CollectRevisions(ostream& os);

  /** The scene (borrowed), or null. */
  vtkXDOCScene* GetXDOCScene() { return this->XDOCScene; }
  /** Holds @a scene (counted reference) without observing it. ModifiedEvent on change. */
  virtual void SetXDOCScene(vtkXDOCScene* scene);
  /** Holds @a scene and observes its scene events (66000, 66001, 66003). */
  virtual void SetAndObserveXDOCScene(vtkXDOCScene* scene);
  /** Holds @a scene and observes the events in @a events. */
  virtual void SetAndObserveXDOCSceneEvents(vtkXDOCScene* scene, vtkIntArray* events);

  /** Receives the events of what the XDOC observer manager observes. Does nothing here. */
  virtual void ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData);
  /** Receives the events the logic callback command observes. Does nothing here. */
  virtual void ProcessLogicEvents(vtkObject* caller, unsigned long event, void* callData);

  vtkObserverManager* GetXDOCObserverManager() { return this->XDOCObserverManager; }
  vtkCallbackCommand* GetLogicCallbackCommand() { return this->LogicCallbackCommand; }

protected:
  vtkOstrelLogic();
  ~vtkOstrelLogic() override;

  static void XDOCCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  static void LogicCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

  vtkXDOCScene* XDOCScene = nullptr;
  vtkObserverManager* XDOCObserverManager = nullptr;
  vtkCallbackCommand* LogicCallbackCommand = nullptr;

private:
  vtkOstrelLogic(const vtkOstrelLogic&) = delete;
  void operator=(const vtkOstrelLogic&) = delete;
};

#endif
