// The Tracker module's parameter node through a scene file and back.
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLReader.h"
#include "vtkXDOCSceneXMLWriter.h"
#include "vtkXDOCTrackerNode.h"

#include <vtkCallbackCommand.h>
#include <vtkNew.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
// Gives the scene's first tracker node, or null when it has none, because SafeDownCast passes a
// null through. The caller gets a borrowed pointer.
vtkXDOCTrackerNode* TrackerNodeOf(vtkXDOCScene* scene)
{
  return vtkXDOCTrackerNode::SafeDownCast(scene->GetNthNodeByClass(0, "vtkXDOCTrackerNode"));
}
}

// Saves a filled scene in an inner block, so that the first scene and its nodes are gone before
// the file is read into a second one. What is compared below can then come from the file alone.
TEST(XDOCTrackerNode, SettingsCalibrationsAndTheNeedleComeBackAndToolsAreOutOfView)
{
  // The process id keeps test runs that go on at the same time from sharing a file.
  const std::string file = "/tmp/tracker-node-" + std::to_string(::getpid()) + ".xml";
  {
    vtkNew<vtkXDOCScene> scene;
    scene->RegisterNodeClass(vtkNew<vtkXDOCTrackerNode>());
    vtkNew<vtkXDOCTrackerNode> node;
    // Angle brackets, an ampersand and quotes have a meaning in XML, so this host name comes back
    // whole only if it is escaped on writing and unescaped on reading.
    node->SetHost("tracker <lab> & \"room 2\"");
    node->SetPort("18945");
    node->SetLocatorDevice("Probe");
    node->SetReferenceDevice("Ref erence");
    node->SetReconnect(0);
    vtkXDOCTrackerNode::Calibration a;
    a.TipOffset[0] = 0.1;
    a.TipOffset[1] = -1.0 / 3.0;
    // A double right next to -150: printed with 15 significant digits it would come back as -150
    // and fail the exact comparison below.
    a.TipOffset[2] = -150.00000000000003;
    a.PivotPoint[0] = 1e-300;
    a.PivotPoint[1] = 20;
    a.PivotPoint[2] = -1200.5;
    a.RMSError = 0.3141592653589793;
    a.NumberOfPoses = 750;
    node->SetCalibration("Probe", a);
    vtkXDOCTrackerNode::Calibration b;
    b.TipOffset[2] = 90;
    // The space in the name checks that a tool name is not cut at its first blank.
    node->SetCalibration("Pointer two", b);
    scene->AddNode(node);

    vtkNew<vtkXDOCLinearTransformNode> tool;
    tool->SetName("Probe");
    tool->SetAttribute("TrackerDevice", "Probe");
    // Saved as valid on purpose; the restored scene has to show "0" instead.
    tool->SetAttribute("TrackerPoseValid", "1");
    scene->AddNode(tool);
    vtkNew<vtkXDOCLinearTransformNode> plain;
    plain->SetName("Registration");
    scene->AddNode(plain);
    node->SetLocatorModelID(plain->GetID());

    vtkNew<vtkXDOCSceneXMLWriter> writer;
    ASSERT_EQ(writer->Write(scene, file.c_str()), 1) << writer->GetErrorText();
  }

  vtkNew<vtkXDOCScene> scene;
  scene->RegisterNodeClass(vtkNew<vtkXDOCTrackerNode>());
  int restored = 0;
  std::string toolValidWhenRestored;
  vtkNew<vtkCallbackCommand> onAdded;
  // The callbacks are lambdas without captures, since SetCallback takes a plain function pointer.
  // What they need reaches them through this struct as client data, so it has to outlive the
  // reading.
  struct Watch
  {
    int* Restored;
    std::string* Valid;
    vtkXDOCScene* Scene;
    vtkCallbackCommand* OnRestored;
  };
  vtkNew<vtkCallbackCommand> onRestored;
  Watch watch = { &restored, &toolValidWhenRestored, scene, onRestored };
  onRestored->SetClientData(&watch);
  onRestored->SetCallback([](vtkObject*, unsigned long, void* cd, void*) {
    auto* w = static_cast<Watch*>(cd);
    ++*w->Restored;
    // Reads the attribute while the event is running, so the tool's transform must already be in
    // the scene by then and already be marked out of view.
    const char* v = w->Scene->GetFirstNodeByName("Probe")->GetAttribute("TrackerPoseValid");
    *w->Valid = v ? v : "(none)";
  });
  onAdded->SetClientData(&watch);
  // The reader creates the tracker node itself, so the moment it is added is the first chance to
  // observe its RestoredEvent.
  onAdded->SetCallback([](vtkObject*, unsigned long, void* cd, void* node) {
    auto* w = static_cast<Watch*>(cd);
    if (auto* tracker = vtkXDOCTrackerNode::SafeDownCast(static_cast<vtkObject*>(node)))
    {
      tracker->AddObserver(vtkXDOCTrackerNode::RestoredEvent, w->OnRestored);
    }
  });
  scene->AddObserver(vtkXDOCScene::NodeAddedEvent, onAdded);
  vtkNew<vtkXDOCSceneXMLReader> reader;
  ASSERT_EQ(reader->Read(scene, file.c_str()), 1) << reader->GetErrorText();
  std::remove(file.c_str());

  vtkXDOCTrackerNode* node = TrackerNodeOf(scene);
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->GetHost(), "tracker <lab> & \"room 2\"");
  EXPECT_STREQ(node->GetPort(), "18945");
  EXPECT_STREQ(node->GetLocatorDevice(), "Probe");
  EXPECT_STREQ(node->GetReferenceDevice(), "Ref erence");
  EXPECT_EQ(node->GetReconnect(), 0);
  ASSERT_NE(node->GetLocatorModelID(), nullptr);
  // Compares the nodes that the ID leads to, not the ID's text, so the check also holds if the
  // node got another ID on reading.
  EXPECT_EQ(scene->GetNodeByID(node->GetLocatorModelID()), scene->GetFirstNodeByName("Registration"));
  ASSERT_EQ(node->GetCalibrations().size(), 2u);
  vtkXDOCTrackerNode::Calibration a;
  ASSERT_TRUE(node->GetCalibration("Probe", a));
  // Exactly: the figures are written with every digit.
  EXPECT_EQ(a.TipOffset[1], -1.0 / 3.0);
  EXPECT_EQ(a.TipOffset[2], -150.00000000000003);
  EXPECT_EQ(a.PivotPoint[0], 1e-300);
  EXPECT_EQ(a.PivotPoint[2], -1200.5);
  EXPECT_EQ(a.RMSError, 0.3141592653589793);
  EXPECT_EQ(a.NumberOfPoses, 750);
  vtkXDOCTrackerNode::Calibration b;
  ASSERT_TRUE(node->GetCalibration("Pointer two", b));
  EXPECT_EQ(b.TipOffset[2], 90);

  // A saved pose is not a live one: out of view, seen so when restored.
  EXPECT_EQ(restored, 1);
  EXPECT_EQ(toolValidWhenRestored, "0");
  EXPECT_STREQ(scene->GetFirstNodeByName("Probe")->GetAttribute("TrackerPoseValid"), "0");
  // A transform without the attribute must not gain one by being restored.
  EXPECT_EQ(scene->GetFirstNodeByName("Registration")->GetAttribute("TrackerPoseValid"), nullptr);
}

// Runs the cases one after another on a single node, so a refused value that still left a trace
// would show in the checks after the loop.
TEST(XDOCTrackerNode, PropertiesThatCannotBeRightAreRefusedAndChangeNothing)
{
  // Taken is the expected return value of SetSceneFileProperty: 1 for accepted, 0 for refused.
  struct Case
  {
    const char* Name;
    const char* Value;
    int Taken;
  };
  // A calibration is six finite numbers, an error that is not negative, a whole pose count that is
  // not negative, and the rest of the text as the tool's name. The name may hold blanks but may
  // not be empty.
  const Case cases[] = {
    { "Reconnect", "1", 1 },
    { "Reconnect", "2", 0 },
    { "Reconnect", "", 0 },
    { "PivotCalibration", "1 2 3 4 5 6 0.5 10 Probe", 1 },
    { "PivotCalibration", "1 2 3 4 5 6 0.5 10 A tool  with spaces ", 1 },
    { "PivotCalibration", "1 2 3", 0 },
    { "PivotCalibration", "1 2 3 4 5 6 0.5 10", 0 },
    { "PivotCalibration", "1 2 3 4 5 6 0.5 10 ", 0 },
    { "PivotCalibration", "nan 2 3 4 5 6 0.5 10 Bad", 0 },
    { "PivotCalibration", "1 2 3 4 5 inf 0.5 10 Bad", 0 },
    { "PivotCalibration", "1 2 3 4 5 6 -0.5 10 Bad", 0 },
    { "PivotCalibration", "1 2 3 4 5 6 0.5 -1 Bad", 0 },
    { "PivotCalibration", "1 2 3 4 5 6 0.5 10.5 Bad", 0 },
    { "Colour", "red", 0 },
  };
  vtkNew<vtkXDOCTrackerNode> node;
  for (const Case& c : cases)
  {
    EXPECT_EQ(node->SetSceneFileProperty(c.Name, c.Value), c.Taken) << c.Name << " = \"" << c.Value << "\"";
  }
  EXPECT_EQ(node->SetSceneFileProperty(nullptr, "1"), 0);
  EXPECT_EQ(node->SetSceneFileProperty("Host", nullptr), 0);
  std::string tools;
  // Joining the names checks their number, spelling and order at once. "A tool  with spaces " was
  // set second but comes first, as A sorts before P, and it keeps its double and trailing blanks.
  for (const auto& entry : node->GetCalibrations())
  {
    tools += "[" + entry.first + "]";
  }
  EXPECT_EQ(tools, "[A tool  with spaces ][Probe]");
  // Still the 1 of the first case: neither "2" nor the empty text replaced it.
  EXPECT_EQ(node->GetReconnect(), 1);
}
