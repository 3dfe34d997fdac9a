// TransformModel: known points moved by a known matrix, the input left
// alone, null and unsuitable arguments ignored, the flag on a mirror; model
// files added to and saved from the scene.
#include "vtkOstrelModelsLogic.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelDisplayNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangle.h>
#include <vtksys/SystemTools.hxx>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
/** One triangle in the z = 0 plane, wound counter-clockwise seen from +z. */
vtkNew<vtkPolyData> Triangle()
{
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  points->InsertNextPoint(0, 1, 0);
  vtkNew<vtkCellArray> polys;
  // This order gives edges (1,0,0) and (0,1,0), whose cross product is (0,0,1). The mirror test
  // depends on that starting sign.
  const vtkIdType ids[3] = { 0, 1, 2 };
  polys->InsertNextCell(3, ids);
  vtkNew<vtkPolyData> data;
  data->SetPoints(points);
  data->SetPolys(polys);
  return data;
}

/** The z component of the first cell's normal, from its winding. */
double WindingNormalZ(vtkPolyData* data)
{
  double n[3];
  // The corners are read through the cell's point ids, in cell order, so reversing the cell flips
  // the sign even when the points stay where they are.
  vtkTriangle::ComputeNormal(data->GetPoints(), 3, data->GetCell(0)->GetPointIds()->GetPointer(0), n);
  return n[2];
}

struct Fixture : ::testing::Test
{
  void SetUp() override
  {
    // The temporary vtkNew gives up its reference at the end of this statement; from then on the
    // node keeps the triangle alive.
    this->Input->SetAndObservePolyData(Triangle());
    // This is the node's own matrix, so the edits below change the transform directly. Elements
    // not set here are expected to be those of the identity.
    vtkMatrix4x4* m = this->Transform->GetMatrixTransformToParent();
    m->SetElement(0, 0, 2); // scale x by 2, then translate by (10, 20, 30)
    m->SetElement(0, 3, 10);
    m->SetElement(1, 3, 20);
    m->SetElement(2, 3, 30);
  }
  vtkNew<vtkXDOCModelNode> Input;
  vtkNew<vtkXDOCModelNode> Output;
  vtkNew<vtkXDOCLinearTransformNode> Transform;
};
}

using TransformModel = Fixture;

TEST_F(TransformModel, KnownMatrixMovesKnownPointsAndLeavesTheInput)
{
  vtkOstrelModelsLogic::TransformModel(this->Transform, this->Input, 0, this->Output);
  vtkPolyData* out = this->Output->GetPolyData();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(out, this->Input->GetPolyData());
  ASSERT_EQ(out->GetNumberOfPoints(), 3);
  // Each row is (2x + 10, y + 20, z + 30): point 1, (1,0,0), becomes (12,20,30). The three offsets
  // differ, so swapped axes would show.
  const double expected[3][3] = { { 10, 20, 30 }, { 12, 20, 30 }, { 10, 21, 30 } };
  for (int i = 0; i < 3; ++i)
  {
    double p[3];
    out->GetPoint(i, p);
    for (int k = 0; k < 3; ++k)
    {
      EXPECT_DOUBLE_EQ(p[k], expected[i][k]) << "point " << i << " axis " << k;
    }
  }
  EXPECT_EQ(out->GetNumberOfCells(), 1);
  double q[3];
  // Point 1 is the telling one: its x would read 12 instead of 1 if the input had been transformed
  // in place.
  this->Input->GetPolyData()->GetPoint(1, q);
  EXPECT_DOUBLE_EQ(q[0], 1.0) << "the input is untouched";
}

TEST_F(TransformModel, NullOrUnsuitableArgumentsDoNothing)
{
  // An empty data object put in beforehand shows both kinds of unwanted change: a replaced
  // pointer, or points written into it.
  vtkNew<vtkPolyData> previous;
  this->Output->SetAndObservePolyData(previous);
  vtkNew<vtkXDOCTransformNode> nonLinear;
  vtkNew<vtkXDOCModelNode> empty;
  struct Case
  {
    vtkXDOCTransformNode* T;
    vtkXDOCModelNode* In;
    vtkXDOCModelNode* Out;
  };
  // Each argument is null once, then all together; the last two rows give a transform node that is
  // not a linear one and an input model without data.
  const Case cases[] = {
    { nullptr, this->Input, this->Output },
    { this->Transform, nullptr, this->Output },
    { this->Transform, this->Input, nullptr },
    { nullptr, nullptr, nullptr },
    { nonLinear, this->Input, this->Output },
    { this->Transform, empty, this->Output },
  };
  int i = 0;
  for (const Case& c : cases)
  {
    vtkOstrelModelsLogic::TransformModel(c.T, c.In, 1, c.Out);
    EXPECT_EQ(this->Output->GetPolyData(), previous.GetPointer()) << "case " << i;
    EXPECT_EQ(previous->GetNumberOfPoints(), 0) << "case " << i;
    ++i;
  }
}

TEST_F(TransformModel, ResultFillsTheOutputsOwnDataSoSharersFollow)
{
  vtkNew<vtkPolyData> shared;
  this->Output->SetAndObservePolyData(shared);
  vtkNew<vtkXDOCModelDisplayNode> display;
  // The display node holds the same data object as the output model. If TransformModel put a new
  // object into the model, the display would go on showing the old, empty one.
  display->SetAndObservePolyData(this->Output->GetPolyData());
  int outputModified = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&outputModified);
  // A lambda without captures converts to the plain function pointer VTK expects, so the counter
  // travels as client data.
  counter->SetCallback([](vtkObject*, unsigned long, void* cd, void*) { ++*static_cast<int*>(cd); });
  // Added after the setup above, so only changes made by TransformModel are counted.
  this->Output->AddObserver(vtkCommand::ModifiedEvent, counter);

  vtkOstrelModelsLogic::TransformModel(this->Transform, this->Input, 0, this->Output);
  EXPECT_EQ(this->Output->GetPolyData(), shared.GetPointer());
  EXPECT_EQ(display->GetPolyData()->GetNumberOfPoints(), 3);
  // At least one, because how many ModifiedEvents a single call causes is not part of what is
  // tested.
  EXPECT_GE(outputModified, 1) << "observers of the output model hear of the change";
}

TEST_F(TransformModel, TheOutputKeepsItsDataWhenTheInputIsReadAgain)
{
  vtkOstrelModelsLogic::TransformModel(this->Transform, this->Input, 0, this->Output);
  // A file read into the input replaces its arrays, as the storage node does.
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  // ShallowCopy keeps the input's data object but swaps its contents for the sphere's. An output
  // sharing that object would now hold the sphere, not three points and one cell.
  this->Input->GetPolyData()->ShallowCopy(sphere->GetOutput());
  vtkPolyData* out = this->Output->GetPolyData();
  EXPECT_EQ(out->GetNumberOfPoints(), 3);
  EXPECT_EQ(out->GetNumberOfCells(), 1);
  double p[3];
  out->GetPoint(1, p);
  EXPECT_DOUBLE_EQ(p[0], 12.0);
}

TEST_F(TransformModel, SameModelAsInputAndOutputTakesTheResultInANewDataObject)
{
  vtkPolyData* before = this->Input->GetPolyData();
  // The model drops its old data object when it takes the new one; this extra reference keeps the
  // old one readable until the matching UnRegister at the end.
  before->Register(nullptr);
  vtkOstrelModelsLogic::TransformModel(this->Transform, this->Input, 0, this->Input);
  double p[3];
  this->Input->GetPolyData()->GetPoint(1, p);
  EXPECT_DOUBLE_EQ(p[0], 12.0);
  before->GetPoint(1, p);
  EXPECT_DOUBLE_EQ(p[0], 1.0) << "the old data object itself is not rewritten";
  before->UnRegister(nullptr);
}

TEST_F(TransformModel, FlagRestoresTheWindingAfterAMirror)
{
  vtkMatrix4x4* m = this->Transform->GetMatrixTransformToParent();
  // Clears the fixture's scale and translation, so the mirror is the only effect left.
  m->Identity();
  m->SetElement(0, 0, -1); // mirror in x: the triangle now faces -z by its winding
  ASSERT_GT(WindingNormalZ(this->Input->GetPolyData()), 0);

  vtkOstrelModelsLogic::TransformModel(this->Transform, this->Input, 0, this->Output);
  // The mapped edges are (-1,0,0) and (0,1,0), whose cross product points to -z.
  EXPECT_LT(WindingNormalZ(this->Output->GetPolyData()), 0) << "flag 0: plain mapping";

  vtkNew<vtkXDOCModelNode> fixed;
  vtkOstrelModelsLogic::TransformModel(this->Transform, this->Input, 1, fixed);
  EXPECT_GT(WindingNormalZ(fixed->GetPolyData()), 0) << "flag 1: winding reversed";
  double p[3];
  fixed->GetPolyData()->GetPoint(1, p);
  // Point 1 goes from x = 1 to x = -1, so the flag changes the order within the cell and not the
  // positions.
  EXPECT_DOUBLE_EQ(p[0], -1.0) << "the points are mirrored all the same";

  // A scale of 3 in x has a positive determinant. Reversing whenever the flag is set, without
  // looking at the matrix, would turn the normal to -z here.
  m->SetElement(0, 0, 3); // no mirror: the flag changes nothing
  vtkOstrelModelsLogic::TransformModel(this->Transform, this->Input, 1, fixed);
  EXPECT_GT(WindingNormalZ(fixed->GetPolyData()), 0);
}

/** A models logic on a scene of its own, and a model node holding a sphere. */
struct SphereAndScene
{
  vtkNew<vtkOstrelModelsLogic> Logic;
  vtkNew<vtkXDOCScene> Scene;
  vtkNew<vtkSphereSource> Sphere;
  vtkNew<vtkXDOCModelNode> Source;
  SphereAndScene()
  {
    this->Logic->SetXDOCScene(this->Scene);
    // The source has to run before its output is handed over, or the model would hold empty data.
    this->Sphere->Update();
    this->Source->SetAndObservePolyData(this->Sphere->GetOutput());
  }
};

TEST(OstrelModelsLogic, AddModelAndSaveModelThroughTheScene)
{
  const std::string path = vtksys::SystemTools::GetCurrentWorkingDirectory() + "/models_logic_ball.vtp";
  // Removes a file left by an earlier run, so the later load can only succeed on what SaveModel
  // writes now.
  std::remove(path.c_str());
  SphereAndScene s;
  vtkOstrelModelsLogic* logic = s.Logic;
  vtkXDOCScene* scene = s.Scene;
  ASSERT_EQ(logic->SaveModel(path.c_str(), s.Source), 1);

  vtkXDOCModelNode* model = logic->AddModel(path.c_str());
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->GetName(), "models_logic_ball");
  // The three are the model, its display node and its storage node. The source model was never
  // added, so the count also shows that SaveModel leaves nothing in the scene.
  EXPECT_EQ(scene->GetNumberOfNodes(), 3);
  EXPECT_EQ(scene->GetNodeByID(model->GetID()), model);
  ASSERT_NE(model->GetNthDisplayNode(0), nullptr);
  // One shared data object, not a copy, so later changes to the model's geometry reach its
  // display.
  EXPECT_EQ(model->GetNthDisplayNode(0)->GetPolyData(), model->GetPolyData());
  ASSERT_NE(model->GetNthStorageNode(0), nullptr);
  EXPECT_STREQ(model->GetNthStorageNode(0)->GetFileName(), path.c_str());
  EXPECT_EQ(model->GetPolyData()->GetNumberOfPoints(), s.Sphere->GetOutput()->GetNumberOfPoints());
  std::remove(path.c_str());
}

TEST(OstrelModelsLogic, AddModelFailuresAddNothing)
{
  vtkNew<vtkOstrelModelsLogic> logic;
  // The switch is global to the process, so its value is kept and put back at the end; left off,
  // it would also silence the error events the next test counts.
  const bool warnings = vtkObject::GetGlobalWarningDisplay();
  vtkObject::GlobalWarningDisplayOff(); // the reports themselves are the storage node's, tested there
  // Has to come before SetXDOCScene, as it covers a logic that has no scene yet.
  EXPECT_EQ(logic->AddModel("anything.vtp"), nullptr) << "no scene";
  vtkNew<vtkXDOCScene> scene;
  logic->SetXDOCScene(scene);
  EXPECT_EQ(logic->AddModel("/nonexistent/none.vtp"), nullptr);
  EXPECT_EQ(logic->AddModel(nullptr), nullptr);
  EXPECT_EQ(logic->SaveModel(nullptr, nullptr), 0);
  // Checked after all the failures, so a node added early and left behind by any of them would be
  // counted.
  EXPECT_EQ(scene->GetNumberOfNodes(), 0);
  vtkObject::SetGlobalWarningDisplay(warnings);
}

TEST(OstrelModelsLogic, SaveModelSaysWhyAndKeepsTheOldFile)
{
  const std::string dir = vtksys::SystemTools::GetCurrentWorkingDirectory() + "/models_logic_save";
  vtksys::SystemTools::RemoveADirectory(dir);
  // A folder with a valid model extension makes the save fail because of the folder and not
  // because of the format. The call also creates the parent directory that old.stl needs.
  ASSERT_TRUE(vtksys::SystemTools::MakeDirectory(dir + "/folder.stl"));
  const std::string old = dir + "/old.stl";
  {
    // The inner block closes the stream, so the text is on disk before any save is tried.
    std::ofstream out(old);
    out << "old contents\n";
  }
  SphereAndScene s;
  vtkOstrelModelsLogic* logic = s.Logic;
  vtkXDOCModelNode* source = s.Source;

  std::vector<std::string> reports;
  vtkNew<vtkCallbackCommand> catcher;
  catcher->SetClientData(&reports);
  catcher->SetCallback([](vtkObject*, unsigned long, void* cd, void* callData) {
    // VTK passes the message of an ErrorEvent as a C string; it is copied because it need not
    // outlive the callback.
    static_cast<std::vector<std::string>*>(cd)->push_back(static_cast<const char*>(callData));
  });
  logic->AddObserver(vtkCommand::ErrorEvent, catcher);
  EXPECT_EQ(logic->SaveModel((dir + "/folder.stl").c_str(), source), 0);
  EXPECT_EQ(logic->SaveModel((dir + "/old.xyz").c_str(), source), 0);
  // An ASSERT, so that a missing report ends the test instead of letting the lines below index
  // past the end.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("SaveModel: cannot write " + dir + "/folder.stl: it is a folder"), std::string::npos)
    << reports[0];
  EXPECT_NE(reports[1].find("cannot write the model format \".xyz\""), std::string::npos) << reports[1];
  std::ifstream in(old);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "old contents\n");

  // The same file saved as STL loads back as a model of the scene.
  ASSERT_EQ(logic->SaveModel(old.c_str(), source), 1);
  vtkXDOCModelNode* model = logic->AddModel(old.c_str());
  ASSERT_NE(model, nullptr);
  // Cells are compared, not points: STL stores the corners of each triangle separately, so the
  // number of points depends on how the reader merges them.
  EXPECT_EQ(model->GetPolyData()->GetNumberOfCells(), s.Sphere->GetOutput()->GetNumberOfCells());
  EXPECT_EQ(logic->AddModel((dir + "/folder.stl").c_str()), nullptr);
  // The successful save and load added no report, so the third one comes from loading the folder.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_NE(reports[2].find("AddModel: "), std::string::npos) << reports[2];
  vtksys::SystemTools::RemoveADirectory(dir);
}
