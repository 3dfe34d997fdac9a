// Scene files: a scene saved and opened again is the same scene; a file
// with problems is read as far as it can be, and every problem is named.
#include "vtkXDOCFileTestUtilities.h"
#include "vtkXDOCTestUtilities.h"

#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelDisplayNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLReader.h"
#include "vtkXDOCSceneXMLWriter.h"

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/resource.h>

namespace
{
/** A scene with a transform, a model under it (display, storage) and fiducials. */
void BuildScene(vtkXDOCScene* scene)
{
  vtkNew<vtkXDOCLinearTransformNode> transform;
  // The angle brackets and the ampersand are XML markup characters, so the name survives only if
  // it is escaped on writing and restored on reading.
  transform->SetName("Registration <patient & image>");
  // Quotes would end an XML attribute value early, and a parser turns a raw line break in one into
  // a space, so both need escaping to come back unchanged.
  transform->SetAttribute("Source", "landmarks \"paired\"\nline two");
  vtkMatrix4x4* m = transform->GetMatrixTransformToParent();
  // These values test the number format. 10.125 is exact in binary, 1/3 needs 17 significant
  // digits to come back the same, and -1e-17 would turn into zero with a fixed number of decimals.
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
  // Display and model share one poly data object. The opened scene is checked for the same
  // sharing, not just for equal contents.
  display->SetAndObservePolyData(model->GetPolyData());
  display->SetColor(0.25, 0.5, 1.0 / 3.0);
  display->SetVisibility(0);
  vtkNew<vtkXDOCModelStorageNode> storage;
  // The path need not exist, as nothing is read from it. Its extension picks the format of the
  // saved data file, and its capitals show that case is ignored.
  storage->SetFileName("/somewhere/else/skull.STL");
  // Display and storage go in before the model so that they have IDs to refer to. The resulting
  // order is transform 0, display 1, storage 2, model 3 and fiducials 4, and the test below uses
  // these positions.
  scene->AddNode(display);
  scene->AddNode(storage);
  model->SetAndObserveDisplayNodeID(display->GetID());
  model->SetAndObserveStorageNodeID(storage->GetID());
  model->SetAndObserveTransformNodeID(transform->GetID());
  model->SetHideFromEditors(1);
  scene->AddNode(model);

  vtkNew<vtkXDOCFiducialListNode> fiducials;
  fiducials->SetName("Patient points");
  // The comma in the label is also the separator of the CSV file, and the quotes in the next label
  // are its quoting sign. 0.1f has no exact decimal form that a short format is sure to preserve.
  fiducials->AddFiducialWithLabelXYZSelectedVisibility("Probe-01, nasion", 1.5f, -2.25f, 0.1f, 1, 1);
  fiducials->AddFiducialWithLabelXYZSelectedVisibility("\"ear\"", 3, 4, 5, 0, 1);
  fiducials->SetAndObserveTransformNodeID(transform->GetID());
  scene->AddNode(fiducials);
}

// The catcher is attached only while Read runs. The reader keeps its error text afterwards, so
// callers can still check the messages.
int ReadQuietly(vtkXDOCSceneXMLReader* reader, vtkXDOCScene* scene, const std::string& file)
{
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

  // Data files beside the scene, named relative to it; the model keeps its format.
  const std::string xml = ReadWholeFile(file);
  // A data file is named after the scene file, the node's ID and the format: "session",
  // "vtkXDOCModelNode1", "stl". The ID keeps two nodes of one scene from sharing a file.
  EXPECT_NE(xml.find("file=\"session.vtkXDOCModelNode1.stl\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("file=\"session.vtkXDOCFiducialListNode1.csv\""), std::string::npos) << xml;
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{ "session.vtkXDOCFiducialListNode1.csv",
                              "session.vtkXDOCModelNode1.stl", "session.xml" }));

  // Opened from another folder, after the scene folder was moved.
  TempFolder moved;
  for (const std::string& n : folder.Names())
  {
    // Moving the files, rather than copying them, leaves nothing at the old place. A reader that
    // followed stored absolute paths would then fail.
    ASSERT_EQ(std::rename(folder.File(n).c_str(), moved.File(n).c_str()), 0);
  }
  vtkNew<vtkXDOCScene> opened;
  vtkNew<vtkXDOCSceneXMLReader> reader;
  ASSERT_EQ(reader->Read(opened, moved.File("session.xml").c_str()), 1) << reader->GetErrorText();
  EXPECT_EQ(reader->GetNumberOfNodesRead(), scene->GetNumberOfNodes());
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
  EXPECT_STREQ(transform->GetAttribute("Source"), "landmarks \"paired\"\nline two");
  vtkMatrix4x4* original =
    vtkXDOCLinearTransformNode::SafeDownCast(scene->GetNodeByID("vtkXDOCLinearTransformNode1"))->GetMatrixTransformToParent();
  for (int i = 0; i < 16; ++i)
  {
    // The comparison is exact on purpose, with no tolerance: saving and opening a scene again and
    // again must not let the matrix drift.
    EXPECT_EQ(transform->GetMatrixTransformToParent()->GetData()[i], original->GetData()[i]) << i;
  }

  auto* model = vtkXDOCModelNode::SafeDownCast(opened->GetNodeByID("vtkXDOCModelNode1"));
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->GetTransformNodeID(), "vtkXDOCLinearTransformNode1");
  ASSERT_NE(model->GetPolyData(), nullptr);
  EXPECT_EQ(model->GetPolyData()->GetNumberOfCells(),
    vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID("vtkXDOCModelNode1"))->GetPolyData()->GetNumberOfCells());
  ASSERT_NE(model->GetNthDisplayNode(0), nullptr);
  EXPECT_EQ(model->GetNthDisplayNode(0)->GetPolyData(), model->GetPolyData());
  EXPECT_EQ(model->GetNthDisplayNode(0)->GetVisibility(), 0);
  EXPECT_EQ(model->GetNthDisplayNode(0)->GetColor()[2], 1.0 / 3.0);
  ASSERT_NE(model->GetNthStorageNode(0), nullptr);
  // The storage node keeps the name the user gave it. The copy written beside the scene is known
  // only to the scene file.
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
  // With five nodes per scene the second batch starts at index 5, so its model is at 5 + 3 = 8,
  // its transform at 5 and its display at 6.
  auto* second = vtkXDOCModelNode::SafeDownCast(opened->GetNthNode(scene->GetNumberOfNodes() + 3));
  ASSERT_NE(second, nullptr);
  EXPECT_STRNE(second->GetID(), "vtkXDOCModelNode1");
  // The references have to lead to the second batch. Keeping the ID text from the file would
  // attach the new model to the transform of the first.
  EXPECT_EQ(second->GetParentTransformNode(), opened->GetNthNode(scene->GetNumberOfNodes()));
  EXPECT_EQ(second->GetNthDisplayNode(0), opened->GetNthNode(scene->GetNumberOfNodes() + 1));
}

TEST(XDOCSceneXML, ProblemsAreNamedAndWhatCanBeReadIsKept)
{
  TempFolder folder;
  const std::string file = folder.File("broken.xml");
  // The data file is complete and uses CRLF line ends, so the fiducials must load even though the
  // node's transform reference is bad.
  WriteWholeFile(folder.File("points.csv"), "label,x,y,z,selected,visible\r\nA,1,2,3,1,1\r\n");
  // The expected messages count lines from the XML declaration, so adding or moving a line in this
  // text changes them. The root element is left open on purpose, which gives the parser error at
  // the end.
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
)");
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCSceneXMLReader> reader;
  // A result of 0 means that there were problems, not that nothing was read: the nodes that could
  // be read are in the scene afterwards.
  EXPECT_EQ(ReadQuietly(reader, scene, file), 0);
  const std::string errors = reader->GetErrorText();
  for (const char* expected : {
         "line 6: unknown node class \"vtkNoSuchNode\"; node \"X1\" skipped",
         "line 8: node \"F1\": transform reference to \"T9\": no such node; dropped",
         "line 12: node \"M1\": \"transform\" reference to \"F1\" (vtkXDOCFiducialListNode) does not fit",
         "gone.vtp\" is missing",
         "line 16: node \"T2\": the matrix's last row is not 0 0 0 1; the identity is kept",
         "XML error: no element found",
       })
  {
    EXPECT_NE(errors.find(expected), std::string::npos) << expected << "\n" << errors;
  }
  // T1, F1, M1 and T2 are kept. Only X1 is skipped, as its class is unknown; a bad reference, a
  // missing data file or a bad matrix costs a node just that part.
  ASSERT_EQ(scene->GetNumberOfNodes(), 4);
  auto* t1 = vtkXDOCLinearTransformNode::SafeDownCast(scene->GetNodeByID("T1"));
  ASSERT_NE(t1, nullptr);
  // The sixteen numbers are read row by row, so the 6 closing the third row is element (2, 3), the
  // z shift.
  EXPECT_EQ(t1->GetMatrixTransformToParent()->GetElement(2, 3), 6);
  auto* f1 = vtkXDOCFiducialListNode::SafeDownCast(scene->GetNodeByID("F1"));
  ASSERT_NE(f1, nullptr);
  EXPECT_EQ(f1->GetNumberOfFiducials(), 1);
  EXPECT_EQ(f1->GetTransformNodeID(), nullptr);
  // F1 exists but is a fiducial list, so it can't serve as a transform. The reference is dropped
  // instead of being kept as one that never resolves.
  EXPECT_EQ(vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID("M1"))->GetTransformNodeID(), nullptr);

  // Files that are no scene change nothing.
  for (const char* text : { "<html><body/></html>", "not xml", "" })
  {
    SCOPED_TRACE(text);
    WriteWholeFile(file, text);
    EXPECT_EQ(ReadQuietly(reader, scene, file), 0);
    EXPECT_NE(std::string(reader->GetErrorText()).find("is not a scene file"), std::string::npos)
      << reader->GetErrorText();
    // The four nodes are from the first read. A file refused as a whole neither adds to the scene
    // nor clears it.
    EXPECT_EQ(scene->GetNumberOfNodes(), 4);
  }
  // A missing file gets the system's reason, not the "is not a scene file" message, so the two
  // cases can be told apart.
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
  const std::vector<std::string> names = folder.Names();
  std::vector<std::string> before;
  for (const std::string& n : names)
  {
    // Contents are stored in the order of `names`, so the two lists can be compared by index at
    // the end.
    before.push_back(ReadWholeFile(folder.File(n)));
  }

  // The model's data still fits under the limit, the fiducials' do not.
  model->SetName("changed");
  // The new resolution changes the mesh, so a model file replaced by the failed save would differ
  // from the bytes recorded above.
  tiny->SetThetaResolution(4);
  tiny->Update();
  model->GetPolyData()->DeepCopy(tiny->GetOutput());
  // Even the shortest row, "more,0,2,3,1,1" with its line end, takes 15 bytes. 2000 rows come to
  // at least 30000, well over the limit of 16384.
  for (int i = 0; i < 2000; ++i)
  {
    fiducials->AddFiducialWithLabelXYZSelectedVisibility("more", 0.1f * i, 2, 3, 1, 1);
  }
  // The file size limit holds for a whole process and a lowered hard limit can't normally be
  // raised again, so the save runs in a child and the tests after it are not affected.
  int status = RunInChild([&]() {
    struct rlimit rl = { 16384, 16384 };
    // Past this limit the system sends SIGXFSZ, which ends a process by default. The write returns
    // "File too large" only where that signal is ignored or handled.
    setrlimit(RLIMIT_FSIZE, &rl);
    ErrorCatcher quiet(writer);
    int written = writer->Write(scene, file.c_str());
    // The child can pass back only a number, so the reason is checked inside it: 0 means the save
    // failed for the expected cause.
    return written ? 1 : (std::string(writer->GetErrorText()).find("File too large") == std::string::npos ? 2 : 0);
  });
  EXPECT_EQ(status, 0) << "1: reported success, 2: another reason";
  EXPECT_EQ(folder.Names(), names) << "no staged file is left";
  for (size_t i = 0; i < names.size(); ++i)
  {
    // Comparing bytes covers the scene file and the model file too. The model's data could be
    // written, so this shows that it did not replace the old file before the fiducials failed.
    EXPECT_EQ(ReadWholeFile(folder.File(names[i])), before[i]) << names[i];
  }
}
