// Registering streams in a real XDOC scene.
#include "vtkTRKDataManager.h"
#include "vtkTRKTestUtilities.h"

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCylinderSource.h>
#include <vtkDataArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkXDOCLinearTransformNode.h>
#include <vtkXDOCModelDisplayNode.h>
#include <vtkXDOCModelNode.h>
#include <vtkXDOCScene.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Records what the scene is asked to do, in order.
class SceneLog
{
public:
  // The callback gets this object's address as its client data, so the log must stay where it was
  // built until the destructor has removed both observers. The lambda captures nothing, as the
  // callback has to be a plain function pointer.
  explicit SceneLog(vtkXDOCScene* scene)
    : Scene(scene)
  {
    this->Command->SetClientData(this);
    this->Command->SetCallback([](vtkObject* caller, unsigned long eid, void* cd, void* callData) {
      auto* self = static_cast<SceneLog*>(cd);
      // Only an add event carries a node as its call data. The cast must stay behind this test,
      // since a modified event passes through the same callback.
      if (eid == vtkXDOCScene::NodeAddedEvent)
      {
        self->Added.push_back(static_cast<vtkXDOCNode*>(callData));
      }
      // The undo levels tell whether the undo point came before this event.
      const int levels = static_cast<vtkXDOCScene*>(caller)->GetNumberOfUndoLevels();
      // One entry joins the kind of event and the undo depth at that moment: "add 1" is a node
      // added when one undo level already existed.
      self->Events.push_back(std::string(eid == vtkCommand::ModifiedEvent ? "modified" : "add") +
        " " + std::to_string(levels));
    });
    this->AddedTag = scene->AddObserver(vtkXDOCScene::NodeAddedEvent, this->Command);
    this->ModifiedTag = scene->AddObserver(vtkCommand::ModifiedEvent, this->Command);
  }
  // The scene is held by a plain pointer and must outlive the log. The tests declare the log after
  // the scene, so it is destroyed first.
  ~SceneLog()
  {
    this->Scene->RemoveObserver(this->AddedTag);
    this->Scene->RemoveObserver(this->ModifiedTag);
  }

  // Plain pointers that add no reference, so the reference counts checked by the test stay those
  // of the scene. They are good only while the scene holds the nodes.
  std::vector<vtkXDOCNode*> Added;
  std::vector<std::string> Events;

private:
  vtkXDOCScene* Scene;
  vtkNew<vtkCallbackCommand> Command;
  unsigned long AddedTag = 0, ModifiedTag = 0;
};
}

TEST(TRKDataManager, RegisterStreamAddsTheLocatorModel)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkTRKDataManager> manager;
  manager->SetXDOCScene(scene);
  // Attached after SetXDOCScene, so that the log holds nothing but what RegisterStream causes.
  SceneLog log(scene);
  const vtkMTimeType managerTime = manager->GetMTime();

  const std::string id = manager->RegisterStream(0);

  // One undo point first, then display, transform and model, each added once.
  ASSERT_EQ(log.Added.size(), 3u);
  ASSERT_FALSE(log.Events.empty());
  // Covers both kinds of event: a node added ahead of the undo point would give "add 0", and a
  // scene modified before the first add would give an entry starting with "modified".
  EXPECT_EQ(log.Events.front(), "add 1");
  EXPECT_EQ(std::string(log.Added[0]->GetClassName()), "vtkXDOCModelDisplayNode");
  EXPECT_EQ(std::string(log.Added[1]->GetClassName()), "vtkXDOCLinearTransformNode");
  EXPECT_EQ(std::string(log.Added[2]->GetClassName()), "vtkXDOCModelNode");
  EXPECT_EQ(scene->GetNumberOfNodes(), 3);
  EXPECT_EQ(scene->GetNumberOfUndoLevels(), 1);
  EXPECT_GT(manager->GetMTime(), managerTime);

  auto* display = vtkXDOCModelDisplayNode::SafeDownCast(log.Added[0]);
  auto* transform = vtkXDOCLinearTransformNode::SafeDownCast(log.Added[1]);
  auto* model = vtkXDOCModelNode::SafeDownCast(log.Added[2]);
  // Stops here on a node of another class, before the pointers are used.
  ASSERT_TRUE(display && transform && model);

  EXPECT_EQ(id, model->GetID());
  EXPECT_STREQ(model->GetName(), "trk_matrix_0");
  EXPECT_STREQ(transform->GetName(), "TRKDataManagerTransform");
  EXPECT_EQ(model->GetHideFromEditors(), 1);
  EXPECT_EQ(transform->GetHideFromEditors(), 1);
  EXPECT_EQ(display->GetVisibility(), 0);
  EXPECT_EQ(display->GetScene(), scene.GetPointer());
  EXPECT_EQ(model->GetScene(), scene.GetPointer());

  // The model names its display and transform nodes by ID.
  EXPECT_STREQ(model->GetDisplayNodeID(), display->GetID());
  EXPECT_STREQ(model->GetTransformNodeID(), transform->GetID());
  // The IDs must also resolve through the scene to the very objects that were added, not to copies
  // of them.
  EXPECT_EQ(model->GetNthDisplayNode(0), display);
  EXPECT_EQ(model->GetParentTransformNode(), transform);
  EXPECT_TRUE(transform->GetMatrixTransformToParent()->IsIdentity());

  // The scene alone keeps the nodes.
  EXPECT_EQ(model->GetReferenceCount(), 1);
  EXPECT_EQ(display->GetReferenceCount(), 1);
  EXPECT_EQ(transform->GetReferenceCount(), 1);

  // The undo point was taken before the nodes went in.
  scene->Undo();
  // The saved state was the empty scene, so three nodes go back to none. The node pointers above
  // are not used past the undo, because the scene held the only references.
  EXPECT_EQ(scene->GetNumberOfNodes(), 0);
}

TEST(TRKDataManager, LocatorGeometryIsTheNeedle)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkTRKDataManager> manager;
  manager->SetXDOCScene(scene);
  auto* model = vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID(manager->RegisterStream(0)));
  ASSERT_NE(model, nullptr);
  vtkPolyData* data = model->GetPolyData();
  ASSERT_NE(data, nullptr);
  auto* display = vtkXDOCModelDisplayNode::SafeDownCast(model->GetNthDisplayNode(0));
  ASSERT_NE(display, nullptr);
  // The display node must show the same data object as the model, not an equal copy.
  EXPECT_EQ(display->GetPolyData(), data);

  // Bounds come as x min, x max, y min, y max, z min, z max. The shaft runs along Y from -50 to 50
  // and the sphere of radius 3 sits at y = -50, which gives -53 at the low end and 50 at the high
  // end.
  double b[6];
  data->GetBounds(b);
  // The sphere's tessellation reaches just short of its radius across Y.
  EXPECT_NEAR(b[2], -53, 0.1);
  EXPECT_GE(b[2], -53);
  EXPECT_NEAR(b[3], 50, 1e-6);
  // The poles of the sphere source lie on its Z axis, so Z reaches the full radius. In X and Y the
  // widest ring of points counts: at the default resolution of 8 it has radius 3 * sin(77.14
  // degrees), about 2.925, hence the tolerance of 0.1 there.
  EXPECT_NEAR(b[4], -3, 1e-6);
  EXPECT_NEAR(b[5], 3, 1e-6);
  EXPECT_NEAR(b[0], -3, 0.1);
  EXPECT_NEAR(b[1], 3, 0.1);
  // The tolerance above would also let the sphere stick out, for example to 3.05. These two lines
  // allow it to fall short only.
  EXPECT_LE(std::fabs(b[0]), 3);
  EXPECT_LE(std::fabs(b[1]), 3);

  // Sphere first: the first point lies on the sphere of radius 3 at the
  // tip, the last one on the cylinder of radius 1.5.
  double p[3];
  // Adding 50 to y moves the sphere's centre to the origin. The sphere source starts with a pole,
  // so the point should be (0, -50, 3), at distance 3.
  data->GetPoint(0, p);
  EXPECT_NEAR(std::sqrt(p[0] * p[0] + (p[1] + 50) * (p[1] + 50) + p[2] * p[2]), 3, 1e-5);
  data->GetPoint(data->GetNumberOfPoints() - 1, p);
  EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[2] * p[2]), 1.5, 1e-5);
  EXPECT_NEAR(std::fabs(p[1]), 50, 1e-5);
}

namespace
{
// Every value of @a a equals the one of @a b, bit for bit, in the same type.
void ExpectSameArray(vtkDataArray* a, vtkDataArray* b, const std::string& what)
{
  // A failed ASSERT leaves this helper but not the calling test, so the remaining arrays are still
  // compared. The checks run from null to type to shape, because the loop uses one index for both
  // arrays.
  ASSERT_TRUE(a && b) << what;
  ASSERT_EQ(a->GetDataType(), b->GetDataType()) << what;
  ASSERT_EQ(a->GetNumberOfComponents(), b->GetNumberOfComponents()) << what;
  ASSERT_EQ(a->GetNumberOfTuples(), b->GetNumberOfTuples()) << what;
  // Mismatches are counted and reported once, instead of one failure for each value.
  size_t mismatches = 0;
  for (vtkIdType i = 0; i < a->GetNumberOfValues(); ++i)
  {
    // The index runs over single values, so two points of three components give 0 to 5. Widening a
    // float to double is exact. Comparing bytes tells 0.0 from -0.0 and accepts a NaN that has the
    // same bits, which == would not.
    const double x = a->GetVariantValue(i).ToDouble();
    const double y = b->GetVariantValue(i).ToDouble();
    mismatches += std::memcmp(&x, &y, sizeof x) != 0;
  }
  EXPECT_EQ(mismatches, 0u) << what;
}
}

TEST(TRKDataManager, LocatorGeometryIsExactlyTheSourcesOutput)
{
  // The needle as VTK's sources and append filter make it here.
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetHeight(100.0);
  cylinder->SetRadius(1.5);
  // AddInputData below takes the data object without a pipeline link to its source, so each source
  // must run before its output is handed over.
  cylinder->Update();
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(3.0);
  sphere->SetCenter(0.0, -50.0, 0.0);
  sphere->Update();
  vtkNew<vtkAppendPolyData> append;
  // The input order decides the order of points and cells. With the cylinder first, the point
  // comparison would fail although the shape is the same.
  append->AddInputData(sphere->GetOutput());
  append->AddInputData(cylinder->GetOutput());
  append->Update();
  // Owned by the append filter, which therefore has to live until the last comparison.
  vtkPolyData* expected = append->GetOutput();

  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkTRKDataManager> manager;
  manager->SetXDOCScene(scene);
  auto* model = vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID(manager->RegisterStream(0)));
  ASSERT_NE(model, nullptr);
  vtkPolyData* data = model->GetPolyData();
  ASSERT_NE(data, nullptr);

  ExpectSameArray(data->GetPoints()->GetData(), expected->GetPoints()->GetData(), "points");
  const char* kinds[] = { "verts", "lines", "polys", "strips" };
  vtkCellArray* got[] = { data->GetVerts(), data->GetLines(), data->GetPolys(), data->GetStrips() };
  vtkCellArray* want[] = { expected->GetVerts(), expected->GetLines(), expected->GetPolys(),
    expected->GetStrips() };
  for (int k = 0; k < 4; ++k)
  {
    // Cells are compared through their two arrays: a triangle 0 1 2 followed by a quad 3 4 5 6 has
    // the offsets 0, 3, 7 and the connectivity 0 to 6. The type check in the helper also demands
    // the same integer width.
    ExpectSameArray(got[k]->GetOffsetsArray(), want[k]->GetOffsetsArray(), std::string(kinds[k]) + " offsets");
    ExpectSameArray(got[k]->GetConnectivityArray(), want[k]->GetConnectivityArray(),
      std::string(kinds[k]) + " connectivity");
  }
  vtkPointData* gotArrays = data->GetPointData();
  vtkPointData* wantArrays = expected->GetPointData();
  ASSERT_EQ(gotArrays->GetNumberOfArrays(), wantArrays->GetNumberOfArrays());
  for (int i = 0; i < wantArrays->GetNumberOfArrays(); ++i)
  {
    // Arrays are matched by name on the manager's side and by index on the expected side, so their
    // order may differ.
    const char* name = wantArrays->GetArrayName(i);
    ExpectSameArray(gotArrays->GetArray(name), wantArrays->GetArray(i), name ? name : "unnamed point data");
  }
  EXPECT_EQ(data->GetCellData()->GetNumberOfArrays(), expected->GetCellData()->GetNumberOfArrays());
}

TEST(TRKDataManager, EachRegistrationNamesANewModel)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkTRKDataManager> manager;
  manager->SetXDOCScene(scene);

  const char* text = manager->RegisterStream(0);
  // The copy must be made before the second call, since that call changes what text points to.
  const std::string first = text;
  const std::string second = manager->RegisterStream(0);
  EXPECT_NE(first, second);
  // The text belongs to the manager and follows its last registration.
  EXPECT_EQ(std::string(text), second);

  EXPECT_STREQ(scene->GetNodeByID(first.c_str())->GetName(), "trk_matrix_0");
  EXPECT_STREQ(scene->GetNodeByID(second.c_str())->GetName(), "trk_matrix_1");
  // Each registration brings its own display, transform and model, so two of them make six nodes;
  // nothing is shared or reused.
  EXPECT_EQ(scene->GetNumberOfNodes(), 6);
  EXPECT_EQ(scene->GetNumberOfNodesByClass("vtkXDOCModelNode"), 2);
}

TEST(TRKDataManager, OtherStreamTypesRegisterNothing)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkTRKDataManager> manager;
  manager->SetXDOCScene(scene);
  // One good registration comes first, so that there is a state to disturb: three nodes and one
  // undo level. A refused type that still took an undo point would raise the level to 2.
  ASSERT_STRNE(manager->RegisterStream(0), "");
  SceneLog log(scene);
  for (int type : { 1, -1, 7 })
  {
    const char* result = manager->RegisterStream(type);
    // A refusal gives an empty text and not null, so a caller can build a string from the result
    // without a check.
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, "") << type;
  }
  EXPECT_TRUE(log.Events.empty());
  EXPECT_EQ(scene->GetNumberOfNodes(), 3);
  EXPECT_EQ(scene->GetNumberOfUndoLevels(), 1);
}

TEST(TRKDataManager, RegisterStreamWithoutSceneIsAnError)
{
  vtkNew<vtkTRKDataManager> manager;
  // The recorder listens on the manager itself, because the error is raised there and no scene
  // exists.
  vtkTRKEventRecorder errors(manager, vtkCommand::ErrorEvent);
  const vtkMTimeType t = manager->GetMTime();
  EXPECT_STREQ(manager->RegisterStream(0), "");
  ASSERT_EQ(errors.Texts.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // ends before the line number, which may change with the source.
  EXPECT_EQ(errors.Texts[0].rfind("ERROR: In Libs/TRK/vtkTRKDataManager.cxx, line ", 0), 0u);
  EXPECT_NE(errors.Texts[0].find("RegisterStream: no XDOC scene set\n\n"), std::string::npos);
  EXPECT_EQ(manager->GetMTime(), t);

  // Other types stay quiet, as with a scene.
  EXPECT_STREQ(manager->RegisterStream(1), "");
  // The count is a running total, so 1 means that the second call added nothing: the type is
  // examined before the missing scene is reported.
  EXPECT_EQ(errors.Texts.size(), 1u);
}

TEST(TRKDataManager, SceneIsACountedReference)
{
  vtkNew<vtkXDOCScene> scene;
  {
    // The inner block ends the manager's life ahead of the scene's, which lets the last check see
    // its reference go.
    vtkNew<vtkTRKDataManager> manager;
    EXPECT_EQ(manager->GetXDOCScene(), nullptr);
    manager->SetXDOCScene(scene);
    // One reference from the test's vtkNew and one from the manager.
    EXPECT_EQ(scene->GetReferenceCount(), 2);
    const vtkMTimeType t = manager->GetMTime();
    manager->SetXDOCScene(scene);
    EXPECT_EQ(manager->GetMTime(), t);
    EXPECT_EQ(manager->GetXDOCScene(), scene.GetPointer());
    EXPECT_STREQ(vtkTRKDataManager::RevisionText, "$Revision: 1.0 $");
  }
  EXPECT_EQ(scene->GetReferenceCount(), 1);
}
