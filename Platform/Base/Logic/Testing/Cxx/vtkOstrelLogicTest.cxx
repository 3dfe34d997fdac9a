// The logic bases: scene held and observed, events reaching
// ProcessXDOCEvents, application logic reference, revision lines.
#include "vtkOstrelApplicationLogic.h"
#include "vtkOstrelLogic.h"
#include "vtkOstrelModelsLogic.h"
#include "vtkOstrelModuleLogic.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScene.h"

#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace
{
/** A module logic that records what reaches ProcessXDOCEvents. */
class RecordingLogic : public vtkOstrelModuleLogic
{
public:
  static RecordingLogic* New();
  vtkTypeMacro(RecordingLogic, vtkOstrelModuleLogic);
  // Only records, without calling the base. The three vectors grow together, so one index
  // describes one event.
  void ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData) override
  {
    this->Events.push_back(event);
    this->Callers.push_back(caller);
    this->CallData.push_back(callData);
  }
  std::vector<unsigned long> Events;
  std::vector<vtkObject*> Callers;
  std::vector<void*> CallData;
};
vtkStandardNewMacro(RecordingLogic);
}

TEST(OstrelLogic, SetAndObserveXDOCSceneRoutesTheSceneEvents)
{
  vtkNew<RecordingLogic> logic;
  vtkNew<vtkXDOCScene> scene;
  logic->SetAndObserveXDOCScene(scene);
  EXPECT_EQ(logic->GetXDOCScene(), scene.GetPointer());
  // One reference is the test's own, the other is the logic's.
  EXPECT_EQ(scene->GetReferenceCount(), 2);

  vtkNew<vtkXDOCModelNode> node;
  scene->AddNode(node);
  scene->RemoveNode(node);
  scene->Clear();
  scene->Modified();
  // Four calls on the scene leave three records: adding, removing and clearing are observed by
  // default, Modified() is not.
  EXPECT_EQ(logic->Events, (std::vector<unsigned long>{ 66000, 66001, 66003 }))
    << "the scene events, not ModifiedEvent";
  EXPECT_EQ(logic->Callers[0], scene.GetPointer());
  EXPECT_EQ(logic->CallData[0], static_cast<void*>(node.GetPointer()));

  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkCommand::ModifiedEvent);
  // The records pile up, so they are emptied before the second part.
  logic->Events.clear();
  // A given event list replaces the default one: AddNode is now heard only through the
  // ModifiedEvent it causes, exactly once.
  logic->SetAndObserveXDOCSceneEvents(scene, events);
  scene->AddNode(node);
  EXPECT_EQ(logic->Events, (std::vector<unsigned long>{ vtkCommand::ModifiedEvent }));
}

TEST(OstrelLogic, SceneIsReleasedWhenReplacedOrOnDestruction)
{
  vtkNew<vtkXDOCScene> first, second;
  {
    // The inner block ends the logic's life while both scenes live on, so the checks after it see
    // what its destructor released.
    vtkNew<RecordingLogic> logic;
    unsigned long before = logic->GetMTime();
    logic->SetXDOCScene(first);
    // VTK takes modification times from one increasing counter, so any Modified() gives a strictly
    // larger value.
    EXPECT_GT(logic->GetMTime(), before);
    before = logic->GetMTime();
    logic->SetXDOCScene(first);
    EXPECT_EQ(logic->GetMTime(), before) << "same scene: not modified";
    first->AddNode(vtkNew<vtkXDOCModelNode>());
    EXPECT_TRUE(logic->Events.empty()) << "SetXDOCScene holds without observing";

    logic->SetAndObserveXDOCScene(second);
    // Back to the test's own reference: the logic let go of the first scene when it took the
    // second.
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(second->GetReferenceCount(), 2);
  }
  EXPECT_EQ(second->GetReferenceCount(), 1);
  // An observer left behind would make the scene call a logic that no longer exists.
  EXPECT_FALSE(second->HasObserver(vtkXDOCScene::NodeAddedEvent));
}

TEST(OstrelModuleLogic, HoldsItsApplicationLogicAndTexts)
{
  vtkNew<vtkOstrelApplicationLogic> app;
  vtkNew<vtkXDOCScene> scene;
  app->SetAndObserveXDOCScene(scene);
  {
    // The module logic dies before the application logic, so the count must go from 2 back to 1.
    vtkNew<vtkOstrelModuleLogic> logic;
    logic->SetApplicationLogic(app);
    EXPECT_EQ(logic->GetApplicationLogic(), app.GetPointer());
    EXPECT_EQ(logic->GetApplicationLogic()->GetXDOCScene(), scene.GetPointer());
    EXPECT_EQ(app->GetReferenceCount(), 2);
    std::string name = "Probe";
    logic->SetModuleName(name.c_str());
    // Changing the caller's string after the call shows that the logic keeps a copy and not the
    // pointer.
    name = "changed";
    EXPECT_STREQ(logic->GetModuleName(), "Probe");
  }
  EXPECT_EQ(app->GetReferenceCount(), 1);
}

TEST(OstrelLogic, RevisionLinesBaseClassesFirstAndTypeChain)
{
  // Each expected text is the whole chain from the root class down, one line per class, so a class
  // that skipped its base or wrote first would fail.
  struct Case
  {
    vtkOstrelLogic* Logic;
    const char* Expected;
  };
  vtkNew<vtkOstrelLogic> base;
  vtkNew<vtkOstrelApplicationLogic> app;
  vtkNew<vtkOstrelModuleLogic> module;
  vtkNew<vtkOstrelModelsLogic> models;
  const Case cases[] = {
    { base, "vtkOstrelLogic $Revision: 1.0 $\n" },
    { app, "vtkOstrelLogic $Revision: 1.0 $\nvtkOstrelApplicationLogic $Revision: 1.0 $\n" },
    { module, "vtkOstrelLogic $Revision: 1.0 $\nvtkOstrelModuleLogic $Revision: 1.0 $\n" },
    { models,
      "vtkOstrelLogic $Revision: 1.0 $\nvtkOstrelModuleLogic $Revision: 1.0 $\n"
      "vtkOstrelModelsLogic $Revision: 1.0 $\n" },
  };
  for (const Case& c : cases)
  {
    // A new stream for each case keeps the lines of one logic out of the next comparison.
    std::ostringstream os;
    c.Logic->CollectRevisions(os);
    EXPECT_EQ(os.str(), c.Expected) << c.Logic->GetClassName();
  }
  EXPECT_TRUE(models->IsA("vtkOstrelModuleLogic"));
  EXPECT_TRUE(models->IsA("vtkOstrelLogic"));
  // Application and module logic are siblings under vtkOstrelLogic, so a cast from one to the
  // other must give null.
  EXPECT_FALSE(app->IsA("vtkOstrelModuleLogic"));
  EXPECT_EQ(vtkOstrelModuleLogic::SafeDownCast(app), nullptr);
}
