// Scene files: a scene saved and opened again is the same scene; a file
// with problems is read as far as it can be, and every problem is named.
#include "vtkXDOCFileTestUtilities.h"
#include "vtkXDOCTestUtilities.h"

#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCModelDisplayNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCSceneXMLReader.h"
#include "vtkXDOCSceneXMLWriter.h"
#include "vtkXDOCStorableNode.h"
#include "vtkXDOCStorageNode.h"

#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** A scene with a transform, a model under it (display, storage) and fiducials. */
void BuildScene(vtkXDOCScene* scene)
{
  // The order of the AddNode calls fixes the indices the tests rely on: transform 0, display 1,
  // storage 2, model 3, fiducials 4.
  vtkNew<vtkXDOCLinearTransformNode> transform;
  // Angle brackets, an ampersand, quotes and a line break all have a meaning in XML, so these two
  // strings only survive a save if the writer escapes them.
  transform->SetName("Registration <patient & image>");
  transform->SetAttribute("Source", "landmarks \"paired\"\nline two");
  vtkMatrix4x4* m = transform->GetMatrixTransformToParent();
  // The values are chosen for exactness: 10.125 has a short binary form, while 1/3 and -1e-17 come
  // back bit for bit only if enough digits are written.
  m->SetElement(0, 3, 10.125);
  m->SetElement(1, 3, 1.0 / 3.0);
  m->SetElement(0, 1, -1e-17);
  scene->AddNode(transform);

  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(7);
  sphere->Update();
  vtkNew<vtkXDOCModelNode> model;
  model->SetName("Skull");
  model->SetAndObservePolyData(sphere->GetOutput());
  vtkNew<vtkXDOCModelDisplayNode> display;
  display->SetAndObservePolyData(model->GetPolyData());
  display->SetColor(0.25, 0.5, 1.0 / 3.0);
  display->SetVisibility(0);
  vtkNew<vtkXDOCModelStorageNode> storage;
  // The ending tells the writer which format to keep, in spite of the capitals. The folder does
  // not exist for the test, so data that comes back cannot have come from this path.
  storage->SetFileName("/somewhere/else/skull.STL");
  // Display and storage go in before the model, because a node without an ID of its own gets one
  // from AddNode, and the model refers to both by ID.
  scene->AddNode(display);
  scene->AddNode(storage);
  model->SetAndObserveDisplayNodeID(display->GetID());
  model->SetAndObserveStorageNodeID(storage->GetID());
  model->SetAndObserveTransformNodeID(transform->GetID());
  model->SetHideFromEditors(1);
  scene->AddNode(model);

  vtkNew<vtkXDOCFiducialListNode> fiducials;
  fiducials->SetName("Patient points");
  // The labels hold a comma and quotes, the characters that need quoting in a CSV row, and 0.1f
  // has no exact binary form.
  fiducials->AddFiducialWithLabelXYZSelectedVisibility("Probe-01, nasion", 1.5f, -2.25f, 0.1f, 1, 1);
  fiducials->AddFiducialWithLabelXYZSelectedVisibility("\"ear\"", 3, 4, 5, 0, 1);
  fiducials->SetAndObserveTransformNodeID(transform->GetID());
  scene->AddNode(fiducials);
}

/**
 * A node class the scene library does not know: a counter with a field in
 * its element and its data (a list of numbers) in a file of its own storage
 * node's format.
 */
class vtkTestCounterNode : public vtkXDOCStorableNode
{
public:
  static vtkTestCounterNode* New();
  vtkTypeMacro(vtkTestCounterNode, vtkXDOCStorableNode);
  // The superclass writes its elements first, then this class adds its own. A Step of 5 becomes
  // the element <Step size="5"/>, which ReadSceneFileElement takes apart again.
  void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out) override
  {
    this->Superclass::WriteSceneFileFields(out);
    out.Element("Step", { { "size", std::to_string(this->Step) } });
  }
  int ReadSceneFileElement(const vtkXDOCSceneFileElement& e, vtkXDOCSceneFileReadContext& in) override
  {
    // Elements this class does not know go to the superclass. Without that call the inherited
    // fields would be lost on opening.
    if (e.Name != "Step")
    {
      return this->Superclass::ReadSceneFileElement(e, in);
    }
    this->Step = std::stoi(e.Get("size"));
    return 1;
  }
  // Defined further down, because it creates the storage class, which is only declared after this
  // one.
  vtkXDOCStorageNode* NewSceneDataStorageNode(std::string& extension) override;
  // Counts its calls, so that the test can tell one completed read from none or several.
  void SceneFileRead() override { ++this->Completed; }
  int Step = 1;
  int Completed = 0;
  std::vector<int> Values;
};
vtkStandardNewMacro(vtkTestCounterNode);

// Keeps the values of a counter as plain text, one number per line. Reading and writing share the
// same pattern: cast the node, let BeginData check the request, then move the text with the base
// class's file functions.
class vtkTestCounterStorageNode : public vtkXDOCStorageNode
{
public:
  static vtkTestCounterStorageNode* New();
  vtkTypeMacro(vtkTestCounterStorageNode, vtkXDOCStorageNode);
  int ReadData(vtkXDOCNode* node) override
  {
    auto* counter = vtkTestCounterNode::SafeDownCast(node);
    std::string text;
    // SafeDownCast gives null for a node of another class, and that result goes to BeginData as a
    // flag. The code below uses counter without a further check, so it relies on BeginData
    // refusing when the flag is false. The file is not read in that case, since || stops at the
    // first failure.
    if (!this->BeginData("ReadData", node, counter != nullptr, "counter") || !this->ReadFileText(text))
    {
      return 0;
    }
    std::istringstream in(text);
    // Emptied first, so that reading replaces the old values instead of adding to them. The loop
    // then ends at the end of the text or at the first word that is not a number.
    counter->Values.clear();
    for (int v; in >> v;)
    {
      counter->Values.push_back(v);
    }
    return 1;
  }
  int WriteData(vtkXDOCNode* node) override
  {
    auto* counter = vtkTestCounterNode::SafeDownCast(node);
    if (!this->BeginData("WriteData", node, counter != nullptr, "counter"))
    {
      return 0;
    }
    // The values 3, 1, 4 become the text "3\n1\n4\n", which ReadData splits again at the white
    // space.
    std::string text;
    for (int v : counter->Values)
    {
      text += std::to_string(v) + "\n";
    }
    return this->WriteFileText(text);
  }
};
vtkStandardNewMacro(vtkTestCounterStorageNode);

vtkXDOCStorageNode* vtkTestCounterNode::NewSceneDataStorageNode(std::string& extension)
{
  // The extension is set in either case, but a counter without values returns null and so asks for
  // no data file. Otherwise the caller receives a new storage node with the one reference that New
  // gave it.
  extension = ".counts";
  return this->Values.empty() ? nullptr : vtkTestCounterStorageNode::New();
}

void RegisterCounterClasses(vtkXDOCScene* scene)
{
  // Both classes are needed: a scene file names the node's class and the class of its storage
  // node, and a scene creates only nodes of classes registered with it.
  vtkNew<vtkTestCounterNode> counter;
  vtkNew<vtkTestCounterStorageNode> storage;
  scene->RegisterNodeClass(counter);
  scene->RegisterNodeClass(storage);
}

int ReadQuietly(vtkXDOCSceneXMLReader* reader, vtkXDOCScene* scene, const std::string& file)
{
  // The catcher lives until the function returns and so covers the whole read. The messages remain
  // available through the reader's GetErrorText.
  ErrorCatcher quiet(reader);
  return reader->Read(scene, file.c_str());
}
}

TEST(XDOCSceneXML, ASavedSceneOpensAsTheSameScene)
{
  TempFolder folder;
  const std::string file = folder.File("session.xml");
  vtkNew<vtkXDOCScene> scene;
  BuildScene(scene);
  vtkNew<vtkXDOCSceneXMLWriter> writer;
  ASSERT_EQ(writer->Write(scene, file.c_str()), 1) << writer->GetErrorText();

  // Data files beside the scene, named relative to it under this save's
  // token; the model keeps its format. Nothing else is left in the folder.
  const std::string xml = ReadWholeFile(file);
  const size_t at = xml.find("file=\"session.");
  ASSERT_NE(at, std::string::npos) << xml;
  // The text searched for is 14 characters long, 6 for file=" and 8 for session., so the token
  // starts at offset 14. It is 16 hexadecimal digits and differs between saves, which is why it is
  // read from the file.
  const std::string t = xml.substr(at + 14, 16);
  EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
  EXPECT_NE(xml.find("file=\"session." + t + ".vtkXDOCModelNode1.stl\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("file=\"session." + t + ".vtkXDOCFiducialListNode1.csv\""), std::string::npos) << xml;
  // The expected list is in name order whatever the token is: hexadecimal digits sort before the x
  // of session.xml, and Fiducial sorts before Model.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{ "session." + t + ".vtkXDOCFiducialListNode1.csv",
                              "session." + t + ".vtkXDOCModelNode1.stl", "session.xml" }));

  // Opened from another folder, after the scene folder was moved.
  TempFolder moved;
  for (const std::string& n : folder.Names())
  {
    // The files are moved, not copied, so a reader that looked in the old folder would find
    // nothing there.
    ASSERT_EQ(std::rename(folder.File(n).c_str(), moved.File(n).c_str()), 0);
  }
  vtkNew<vtkXDOCScene> opened;
  vtkNew<vtkXDOCSceneXMLReader> reader;
  ASSERT_EQ(reader->Read(opened, moved.File("session.xml").c_str()), 1) << reader->GetErrorText();
  EXPECT_EQ(reader->GetNumberOfNodesRead(), scene->GetNumberOfNodes());
  // ASSERT, because the loop below fetches nodes by index from both scenes and uses them without a
  // null check.
  ASSERT_EQ(opened->GetNumberOfNodes(), scene->GetNumberOfNodes());
  for (int i = 0; i < scene->GetNumberOfNodes(); ++i)
  {
    vtkXDOCNode* a = scene->GetNthNode(i);
    vtkXDOCNode* b = opened->GetNthNode(i);
    SCOPED_TRACE(a->GetID());
    EXPECT_STREQ(a->GetClassName(), b->GetClassName());
    EXPECT_STREQ(a->GetID(), b->GetID());
    EXPECT_STREQ(a->GetName(), b->GetName());
    EXPECT_EQ(a->GetHideFromEditors(), b->GetHideFromEditors());
  }

  auto* transform = vtkXDOCLinearTransformNode::SafeDownCast(opened->GetNodeByID("vtkXDOCLinearTransformNode1"));
  ASSERT_NE(transform, nullptr);
  // A raw line break in an XML attribute is read back as a space, so finding it here means that it
  // was escaped.
  EXPECT_STREQ(transform->GetAttribute("Source"), "landmarks \"paired\"\nline two");
  vtkMatrix4x4* original =
    vtkXDOCLinearTransformNode::SafeDownCast(scene->GetNodeByID("vtkXDOCLinearTransformNode1"))->GetMatrixTransformToParent();
  for (int i = 0; i < 16; ++i)
  {
    // Compared for equality, not within a tolerance: a double such as 1/3 must be written with up
    // to 17 significant digits to come back unchanged.
    EXPECT_EQ(transform->GetMatrixTransformToParent()->GetData()[i], original->GetData()[i]) << i;
  }

  auto* model = vtkXDOCModelNode::SafeDownCast(opened->GetNodeByID("vtkXDOCModelNode1"));
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->GetTransformNodeID(), "vtkXDOCLinearTransformNode1");
  ASSERT_NE(model->GetPolyData(), nullptr);
  // Cells are compared rather than points, because STL stores separate triangles and does not
  // record which points they share.
  EXPECT_EQ(model->GetPolyData()->GetNumberOfCells(),
    vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID("vtkXDOCModelNode1"))->GetPolyData()->GetNumberOfCells());
  ASSERT_NE(model->GetNthDisplayNode(0), nullptr);
  // Compares the pointers: after opening, the display shows the model's own surface, not an equal
  // copy, so later changes to the surface reach both.
  EXPECT_EQ(model->GetNthDisplayNode(0)->GetPolyData(), model->GetPolyData());
  EXPECT_EQ(model->GetNthDisplayNode(0)->GetVisibility(), 0);
  EXPECT_EQ(model->GetNthDisplayNode(0)->GetColor()[2], 1.0 / 3.0);
  ASSERT_NE(model->GetNthStorageNode(0), nullptr);
  // The data was read from the file beside the scene, yet the storage node keeps the path the user
  // gave it.
  EXPECT_STREQ(model->GetNthStorageNode(0)->GetFileName(), "/somewhere/else/skull.STL");

  auto* fiducials = vtkXDOCFiducialListNode::SafeDownCast(opened->GetNodeByID("vtkXDOCFiducialListNode1"));
  ASSERT_NE(fiducials, nullptr);
  ASSERT_EQ(fiducials->GetNumberOfFiducials(), 2);
  EXPECT_STREQ(fiducials->GetNthFiducialLabelText(0), "Probe-01, nasion");
  EXPECT_EQ(fiducials->GetNthFiducialXYZ(0)[2], 0.1f);
  EXPECT_STREQ(fiducials->GetNthFiducialLabelText(1), "\"ear\"");
  EXPECT_STREQ(fiducials->GetTransformNodeID(), "vtkXDOCLinearTransformNode1");

  // Into a scene that already uses the IDs: new IDs, references follow.
  ASSERT_EQ(reader->Read(opened, moved.File("session.xml").c_str()), 1) << reader->GetErrorText();
  ASSERT_EQ(opened->GetNumberOfNodes(), 2 * scene->GetNumberOfNodes());
  // The second copy follows the first five nodes, so its transform is at index 5, its display at 6
  // and its model at 5 + 3 = 8. The checks below show that the references lead to these new nodes
  // and not to the first copy, which still owns the IDs written in the file.
  auto* second = vtkXDOCModelNode::SafeDownCast(opened->GetNthNode(scene->GetNumberOfNodes() + 3));
  ASSERT_NE(second, nullptr);
  EXPECT_STRNE(second->GetID(), "vtkXDOCModelNode1");
  EXPECT_EQ(second->GetParentTransformNode(), opened->GetNthNode(scene->GetNumberOfNodes()));
  EXPECT_EQ(second->GetNthDisplayNode(0), opened->GetNthNode(scene->GetNumberOfNodes() + 1));
}

TEST(XDOCSceneXML, ProblemsAreNamedAndWhatCanBeReadIsKept)
{
  TempFolder folder;
  const std::string file = folder.File("broken.xml");
  WriteWholeFile(folder.File("points.csv"), "label,x,y,z,selected,visible\r\nA,1,2,3,1,1\r\n");
  WriteWholeFile(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<XDOCScene version="1">
  <Node class="vtkXDOCLinearTransformNode" id="T1" name="good">
    <Matrix>1 0 0 4 0 1 0 5 0 0 1 6 0 0 0 1</Matrix>
  </Node>
  <Node class="vtkNoSuchNode" id="X1" name="stranger"/>
  <Node class="vtkXDOCFiducialListNode" id="F1" name="points">
    <Reference role="transform" node="T9"/>
    <Data storage="vtkXDOCFiducialListStorageNode" file="points.csv"/>
  </Node>
  <Node class="vtkXDOCModelNode" id="M1" name="no data">
    <Reference role="transform" node="F1"/>
    <Data storage="vtkXDOCModelStorageNode" file="gone.vtp"/>
  </Node>
  <Node class="vtkXDOCLinearTransformNode" id="T2" name="projective">
    <Matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 1 1</Matrix>
  </Node>
  <Node class="vtkXDOCFiducialListNode" id="F2">
    <Data storage="vtkXDOCModelNode" file="points.csv"/>
  </Node>
)");
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCSceneXMLReader> reader;
  // The result is 0 as soon as there is a problem, even though most of the nodes are loaded. A
  // caller cannot conclude from 0 that the scene is unchanged.
  EXPECT_EQ(ReadQuietly(reader, scene, file), 0);
  const std::string errors = reader->GetErrorText();
  // Some entries are only parts of a message, which keeps the temporary folder's path out of the
  // comparison.
  for (const char* expected : {
         "line 6: unknown node class \"vtkNoSuchNode\"; node \"X1\" skipped",
         "line 8: node \"F1\": transform reference to \"T9\": no such node; dropped",
         "line 12: node \"M1\": \"transform\" reference to \"F1\" (vtkXDOCFiducialListNode) does not fit",
         "gone.vtp\" is missing",
         "line 16: node \"T2\": the matrix's last row is not 0 0 0 1; the identity is kept",
         "line 19: node \"F2\": \"vtkXDOCModelNode\" is not a storage class; its data is not read",
         "XML error: no element found",
       })
  {
    EXPECT_NE(errors.find(expected), std::string::npos) << expected << "\n" << errors;
  }
  // Of the six Node elements only X1, whose class is unknown, is skipped. The other problems cost
  // a node its reference, matrix or data, but not its place in the scene.
  ASSERT_EQ(scene->GetNumberOfNodes(), 5);
  auto* t1 = vtkXDOCLinearTransformNode::SafeDownCast(scene->GetNodeByID("T1"));
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->GetMatrixTransformToParent()->GetElement(2, 3), 6);
  auto* f1 = vtkXDOCFiducialListNode::SafeDownCast(scene->GetNodeByID("F1"));
  ASSERT_NE(f1, nullptr);
  // The point is read although the node's transform reference was dropped just before: one bad
  // element does not stop the rest of its node.
  EXPECT_EQ(f1->GetNumberOfFiducials(), 1);
  EXPECT_EQ(f1->GetTransformNodeID(), nullptr);
  EXPECT_EQ(vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID("M1"))->GetTransformNodeID(), nullptr);

  // Files that are no scene change nothing.
  for (const char* text : { "<html><body/></html>", "not xml", "" })
  {
    SCOPED_TRACE(text);
    WriteWholeFile(file, text);
    EXPECT_EQ(ReadQuietly(reader, scene, file), 0);
    EXPECT_NE(std::string(reader->GetErrorText()).find("is not a scene file"), std::string::npos)
      << reader->GetErrorText();
    EXPECT_EQ(scene->GetNumberOfNodes(), 5);
  }
  EXPECT_EQ(ReadQuietly(reader, scene, folder.File("none.xml")), 0);
  EXPECT_NE(std::string(reader->GetErrorText()).find("No such file"), std::string::npos);
}

TEST(XDOCSceneXML, AFailedSaveLeavesThePreviousSceneAndItsDataAsTheyWere)
{
  TempFolder folder;
  const std::string file = folder.File("session.xml");
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkSphereSource> tiny;
  tiny->SetThetaResolution(3);
  tiny->SetPhiResolution(3);
  tiny->Update();
  vtkNew<vtkXDOCModelNode> model;
  model->SetAndObservePolyData(tiny->GetOutput());
  scene->AddNode(model);
  vtkNew<vtkXDOCFiducialListNode> fiducials;
  fiducials->AddFiducialWithLabelXYZSelectedVisibility("first", 1, 2, 3, 1, 1);
  scene->AddNode(fiducials);
  vtkNew<vtkXDOCSceneXMLWriter> writer;
  ASSERT_EQ(writer->Write(scene, file.c_str()), 1) << writer->GetErrorText();
  // Names and contents after the good save are the state to compare with. The data file names
  // carry that save's token, so files left over from the second save would show up as extra names.
  const std::vector<std::string> names = folder.Names();
  std::vector<std::string> before;
  for (const std::string& n : names)
  {
    before.push_back(ReadWholeFile(folder.File(n)));
  }

  // The model's data still fits under the limit, the fiducials' do not.
  model->SetName("changed");
  // Every part of the scene changes before the second save: the model's name, its surface and the
  // fiducials. An old file that was overwritten would therefore differ from its recorded bytes.
  tiny->SetThetaResolution(4);
  tiny->Update();
  model->GetPolyData()->DeepCopy(tiny->GetOutput());
  // A row such as more,0,2,3,1,1 takes at least 14 bytes, so 2000 rows need more than 28000 bytes,
  // well above the limit of 16384 set below.
  for (int i = 0; i < 2000; ++i)
  {
    fiducials->AddFiducialWithLabelXYZSelectedVisibility("more", 0.1f * i, 2, 3, 1, 1);
  }
  // The limit applies to a whole process, and lowering the hard limit cannot be undone without
  // privileges, so the save runs in a child and the tests after this one are not affected.
  int status = RunInChild([&]() {
    struct rlimit rl = { 16384, 16384 };
    setrlimit(RLIMIT_FSIZE, &rl);
    ErrorCatcher quiet(writer);
    int written = writer->Write(scene, file.c_str());
    // The child can only report a number: 0 if the save failed for the expected reason, 2 if it
    // failed for another, 1 if it claimed success. "File too large" is the system's text for
    // EFBIG, the error of a write beyond the file size limit.
    return written ? 1 : (std::string(writer->GetErrorText()).find("File too large") == std::string::npos ? 2 : 0);
  });
  EXPECT_EQ(status, 0) << "1: reported success, 2: another reason";
  EXPECT_EQ(folder.Names(), names) << "no staged file is left";
  for (size_t i = 0; i < names.size(); ++i)
  {
    EXPECT_EQ(ReadWholeFile(folder.File(names[i])), before[i]) << names[i];
  }
}

TEST(XDOCSceneXML, ASceneSavedByTheEarlierWriterOpensUnchanged)
{
  // Written by the scene writer of the release before nodes wrote their own
  // fields: a transform chain, a model with display, storage and .stl data,
  // and fiducials.
  TempFolder folder;
  // Two string literals side by side are joined by the compiler, so XDOC_TEST_DATA has to be
  // defined as a quoted string.
  const std::string source = XDOC_TEST_DATA "/legacy-scene/";
  for (const char* name : { "legacy.xml", "legacy.vtkXDOCModelNode1.stl", "legacy.vtkXDOCFiducialListNode1.csv" })
  {
    // Works on copies in a temporary folder, with the names kept, because the scene file refers to
    // its data files by name.
    WriteWholeFile(folder.File(name), ReadWholeFile(source + name));
  }
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCSceneXMLReader> reader;
  ASSERT_EQ(reader->Read(scene, folder.File("legacy.xml").c_str()), 1) << reader->GetErrorText();
  // Two transforms, the model with its display and storage nodes, and the fiducial list make six.
  ASSERT_EQ(scene->GetNumberOfNodes(), 6);

  auto* parent = vtkXDOCLinearTransformNode::SafeDownCast(scene->GetNodeByID("vtkXDOCLinearTransformNode1"));
  auto* probe = vtkXDOCLinearTransformNode::SafeDownCast(scene->GetNodeByID("vtkXDOCLinearTransformNode2"));
  ASSERT_TRUE(parent && probe);
  EXPECT_STREQ(parent->GetName(), "Patient to image");
  EXPECT_STREQ(parent->GetAttribute("Source"), "landmarks & \"paired\"");
  EXPECT_EQ(parent->GetMatrixTransformToParent()->GetElement(0, 3), 10.125);
  EXPECT_EQ(probe->GetParentTransformNode(), parent);
  vtkNew<vtkMatrix4x4> world;
  ASSERT_EQ(probe->GetMatrixTransformToWorld(world), 1);
  // The world matrix combines the probe with its parent, so these numbers check the link between
  // the two as well as each matrix that was read.
  EXPECT_EQ(world->GetElement(0, 3), 10.125);
  EXPECT_EQ(world->GetElement(1, 3), -2.5);
  EXPECT_EQ(world->GetElement(2, 3), 7);

  auto* model = vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID("vtkXDOCModelNode1"));
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->GetName(), "Skull");
  EXPECT_EQ(model->GetHideFromEditors(), 1);
  EXPECT_EQ(model->GetParentTransformNode(), probe);
  ASSERT_NE(model->GetPolyData(), nullptr);
  EXPECT_EQ(model->GetPolyData()->GetNumberOfPolys(), 8);
  vtkXDOCDisplayNode* display = model->GetNthDisplayNode(0);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetPolyData(), model->GetPolyData());
  EXPECT_EQ(display->GetVisibility(), 0);
  EXPECT_EQ(display->GetColor()[0], 0.25);
  ASSERT_NE(model->GetNthStorageNode(0), nullptr);
  EXPECT_STREQ(model->GetNthStorageNode(0)->GetFileName(), "/somewhere/else/skull.stl");

  auto* fiducials = vtkXDOCFiducialListNode::SafeDownCast(scene->GetNodeByID("vtkXDOCFiducialListNode1"));
  ASSERT_NE(fiducials, nullptr);
  EXPECT_EQ(fiducials->GetParentTransformNode(), parent);
  ASSERT_EQ(fiducials->GetNumberOfFiducials(), 2);
  EXPECT_STREQ(fiducials->GetNthFiducialLabelText(0), "nasion, tip");
  // 0.125 is a power of two and therefore exact as a float, so equality is a fair check here.
  EXPECT_EQ(fiducials->GetNthFiducialXYZ(0)[2], 0.125f);
  EXPECT_EQ(fiducials->GetNthFiducialVisibility(1), 0);
}

TEST(XDOCSceneXML, ANodeClassOfAModuleIsSavedAndOpenedThroughItsOwnFields)
{
  TempFolder folder;
  const std::string file = folder.File("counted.xml");
  vtkNew<vtkXDOCScene> scene;
  // Registered in the scene that is saved and again in the one that is opened, since registration
  // belongs to a scene and is not carried over by the file.
  RegisterCounterClasses(scene);
  vtkNew<vtkTestCounterNode> counter;
  counter->Step = 5;
  counter->Values = { 3, 1, 4 };
  // Keeps Values empty, so NewSceneDataStorageNode returns null for it. It covers a storable node
  // that has nothing to put in a data file.
  vtkNew<vtkTestCounterNode> empty;
  scene->AddNode(counter);
  scene->AddNode(empty);
  vtkNew<vtkXDOCSceneXMLWriter> writer;
  ASSERT_EQ(writer->Write(scene, file.c_str()), 1) << writer->GetErrorText();
  const std::string xml = ReadWholeFile(file);
  EXPECT_NE(xml.find("<Step size=\"5\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("storage=\"vtkTestCounterStorageNode\""), std::string::npos) << xml;

  vtkNew<vtkXDOCScene> opened;
  RegisterCounterClasses(opened);
  vtkNew<vtkXDOCSceneXMLReader> reader;
  ASSERT_EQ(reader->Read(opened, file.c_str()), 1) << reader->GetErrorText();
  auto* back = vtkTestCounterNode::SafeDownCast(opened->GetNodeByID(counter->GetID()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Step, 5);
  EXPECT_EQ(back->Values, (std::vector<int>{ 3, 1, 4 }));
  // The hook ran once for this node, not once per element or again after the data.
  EXPECT_EQ(back->Completed, 1);
  auto* second = vtkTestCounterNode::SafeDownCast(opened->GetNodeByID(empty->GetID()));
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->Values.empty());
}

TEST(XDOCSceneXML, DuplicateIDsAndCyclicParentsAreProblemsOfTheFile)
{
  TempFolder folder;
  const std::string file = folder.File("cycles.xml");
  // The parser has to cope with a repeated ID, a reference to a node defined later (A names B), a
  // loop of two and a node that is its own parent. Line numbers in the expected messages count
  // from the XML declaration.
  WriteWholeFile(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<XDOCScene version="1">
  <Node class="vtkXDOCLinearTransformNode" id="T" name="first T"/>
  <Node class="vtkXDOCLinearTransformNode" id="T" name="second T"/>
  <Node class="vtkXDOCModelNode" id="M">
    <Reference role="transform" node="T"/>
  </Node>
  <Node class="vtkXDOCLinearTransformNode" id="A">
    <Reference role="transform" node="B"/>
  </Node>
  <Node class="vtkXDOCLinearTransformNode" id="B">
    <Reference role="transform" node="A"/>
  </Node>
  <Node class="vtkXDOCLinearTransformNode" id="C">
    <Reference role="transform" node="C"/>
  </Node>
</XDOCScene>
)");
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCSceneXMLReader> reader;
  EXPECT_EQ(ReadQuietly(reader, scene, file), 0);
  const std::string errors = reader->GetErrorText();
  for (const char* expected : {
         "line 4: node ID \"T\" is used again (first on line 3); this node gets a new ID, and references to \"T\" go to the first",
         "line 12: node \"B\": \"transform\" reference to \"A\" (vtkXDOCLinearTransformNode) would close a cycle of parent transforms; dropped",
         "line 15: node \"C\": \"transform\" reference to \"C\" (vtkXDOCLinearTransformNode) would close a cycle",
       })
  {
    EXPECT_NE(errors.find(expected), std::string::npos) << expected << "\n" << errors;
  }
  // All six nodes are kept. A repeated ID costs the second node its ID, and a cycle costs a node
  // its parent, but neither removes a node.
  ASSERT_EQ(scene->GetNumberOfNodes(), 6);
  vtkXDOCNode* first = scene->GetNodeByID("T");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetName(), "first T");
  EXPECT_STRNE(scene->GetNthNode(1)->GetID(), "T");
  EXPECT_STREQ(scene->GetNthNode(1)->GetName(), "second T");
  auto* model = vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID("M"));
  ASSERT_NE(model, nullptr);
  // M refers to "T", which two nodes claim. It gets the first one, as the message promises, and
  // not the node that was renamed.
  EXPECT_EQ(model->GetParentTransformNode(), first);
  auto* a = vtkXDOCTransformableNode::SafeDownCast(scene->GetNodeByID("A"));
  auto* b = vtkXDOCTransformableNode::SafeDownCast(scene->GetNodeByID("B"));
  auto* c = vtkXDOCTransformableNode::SafeDownCast(scene->GetNodeByID("C"));
  ASSERT_TRUE(a && b && c);
  // A's reference is taken first and is fine at that moment. B's then leads from B to A and back
  // to B, so it is the one dropped. With the two nodes in the other order in the file, A would
  // lose its parent instead.
  EXPECT_STREQ(a->GetTransformNodeID(), "B");
  EXPECT_EQ(b->GetTransformNodeID(), nullptr);
  EXPECT_EQ(c->GetTransformNodeID(), nullptr);
}

TEST(XDOCSceneXML, HostileSceneAndDataFilesAreRefusedWithWordsWithoutBlocking)
{
  TempFolder folder;
  // Opening a FIFO for reading normally waits until someone writes to it, and nobody does here. A
  // reader that opened it without looking first would hang the test.
  ASSERT_EQ(mkfifo(folder.File("fifo.xml").c_str(), 0600), 0);
  // A device that delivers zero bytes without end. The link's own name looks harmless, so the
  // check has to look at what it points to.
  ASSERT_EQ(symlink("/dev/zero", folder.File("zero.xml").c_str()), 0);
  // Sparse, above 4 GiB: its size as an int would be 282 bytes.
  const std::string huge = folder.File("huge.xml");
  WriteWholeFile(huge, "<?xml version=\"1.0\"?>\n<XDOCScene version=\"1\">\n");
  // truncate extends the file without writing, so it takes up hardly any disk space. The size is
  // 4294967296 + 282 = 4294967578 bytes. Cut down to 32 bits it would be 282 and pass the limit of
  // 1073741824, so the size has to be compared in 64 bits.
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>((std::uint64_t(1) << 32) + 282)), 0);
  struct Case
  {
    std::string File;
    std::string Expected;
  };
  const Case cases[] = {
    { folder.File("fifo.xml"), "fifo.xml is a FIFO, not a regular file" },
    { folder.File("zero.xml"), "zero.xml is a device, not a regular file" },
    { folder.Path, folder.Path + " is a folder, not a regular file" },
    { huge, "huge.xml is 4294967578 bytes, above the limit of 1073741824 bytes" },
  };
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCSceneXMLReader> reader;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.File);
    // The quick check must refuse the same files as the read itself, and also without blocking.
    EXPECT_EQ(reader->CanReadFile(c.File.c_str()), 0);
    EXPECT_EQ(ReadQuietly(reader, scene, c.File), 0);
    EXPECT_NE(std::string(reader->GetErrorText()).find(c.Expected), std::string::npos) << reader->GetErrorText();
    EXPECT_EQ(scene->GetNumberOfNodes(), 0);
  }

  // Data files that are no regular files: named, and the rest is read.
  WriteWholeFile(folder.File("points.csv"), "label,x,y,z,selected,visible\r\nA,1,2,3,1,1\r\n");
  ASSERT_EQ(mkdir(folder.File("sub").c_str(), 0700), 0);
  const std::string file = folder.File("data.xml");
  std::string xml = "<?xml version=\"1.0\"?>\n<XDOCScene version=\"1\">\n";
  // Three unreadable data files come before the good one, so points.csv is only loaded if the
  // reader carries on after each failure.
  const char* data[] = { "fifo.xml", "zero.xml", "sub", "points.csv" };
  for (int i = 0; i < 4; ++i)
  {
    xml += "  <Node class=\"vtkXDOCFiducialListNode\" id=\"F" + std::to_string(i) + "\">\n"
      "    <Data storage=\"vtkXDOCFiducialListStorageNode\" file=\"" + data[i] + "\"/>\n  </Node>\n";
  }
  WriteWholeFile(file, xml + "</XDOCScene>\n");
  EXPECT_EQ(ReadQuietly(reader, scene, file), 0);
  const std::string errors = reader->GetErrorText();
  for (const char* expected : { "line 4: node \"F0\": data file: ", "fifo.xml is a FIFO, not a regular file",
         "line 7: node \"F1\": data file: ", "zero.xml is a device, not a regular file",
         "line 10: node \"F2\": data file: ", "sub is a folder, not a regular file" })
  {
    EXPECT_NE(errors.find(expected), std::string::npos) << expected << "\n" << errors;
  }
  // The refused scene files above added nothing, so these four nodes all come from data.xml. Those
  // whose data failed are present too, and F3 has its one point.
  ASSERT_EQ(scene->GetNumberOfNodes(), 4);
  EXPECT_EQ(vtkXDOCFiducialListNode::SafeDownCast(scene->GetNodeByID("F3"))->GetNumberOfFiducials(), 1);
}
