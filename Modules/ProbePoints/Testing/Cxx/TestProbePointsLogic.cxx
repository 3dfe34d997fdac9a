// The ProbePoints logic against a real scene held by an application logic.
#include "vtkProbePointsLogic.h"
#include "vtkProbePointsTestUtilities.h"

#include "vtkOstrelApplicationLogic.h"
#include "vtkOstrelModuleLogic.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCScene.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkTransform.h>
#include <vtkVersion.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace
{
// The two reports the logic is expected to make. They hold the message alone:
// vtkProbePointsErrorBody puts the class name and address in front of it, so new wording in the
// logic has to be repeated here.
const char* const MissingList = "ProbePointsLogic: The fiducial list node doesn't exist.";
const char* const MissingTransform = "ProbePointsLogic: The tracker transform node doesn't exist.";
// Compared character by character with the file named in the report's first line, so it depends on
// the path under which the build compiles the logic.
const char* const LogicSource = "Modules/ProbePoints/vtkProbePointsLogic.cxx";

// Fixture with two scenes whose nodes share their IDs: the application logic holds Scene, the
// logic itself holds OwnScene. A lookup in the wrong scene would still find a node, so the tests
// tell the two apart by what the nodes contain.
class ProbePointsLogicTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    this->App->SetXDOCScene(this->Scene);
    this->Logic->SetApplicationLogic(this->App);
    // The logic's own scene is a different one: lookups must not use it.
    this->Logic->SetXDOCScene(this->OwnScene);

    this->Scene->AddNode(this->List);
    this->Scene->AddNode(this->Transform);
    // Same IDs in the logic's own scene, so a lookup there would be caught.
    this->OwnScene->AddNode(this->DecoyList);
    this->OwnScene->AddNode(this->DecoyTransform);
    // An X of 99 marks the decoy, since no test expects that value from a measure.
    this->DecoyTransform->GetMatrixTransformToParent()->SetElement(0, 3, 99);
    // With different IDs a lookup in OwnScene would simply fail and the decoys would prove
    // nothing, so the test stops here in that case.
    ASSERT_STREQ(this->List->GetID(), this->DecoyList->GetID());
    ASSERT_STREQ(this->Transform->GetID(), this->DecoyTransform->GetID());
  }

  vtkNew<vtkXDOCScene> Scene;
  vtkNew<vtkXDOCScene> OwnScene;
  vtkNew<vtkOstrelApplicationLogic> App;
  vtkNew<vtkProbePointsLogic> Logic;
  vtkNew<vtkXDOCFiducialListNode> List;
  vtkNew<vtkXDOCLinearTransformNode> Transform;
  vtkNew<vtkXDOCFiducialListNode> DecoyList;
  vtkNew<vtkXDOCLinearTransformNode> DecoyTransform;
};

TEST_F(ProbePointsLogicTest, NullIdDoesNothingAndSaysNothing)
{
  this->List->AddFiducialWithLabelXYZSelectedVisibility("kept", 1, 2, 3, 0, 1);
  // An error goes to the ErrorEvent observers when the object has any, and to the output window
  // otherwise. The recorder therefore takes the logic's own errors and the capture takes other
  // text, such as warnings.
  vtkProbePointsErrorRecorder errors(this->Logic);
  vtkProbePointsCaptureOutput output;
  char name[] = "p";
  // Start values that show whether an output was written. The panel depends on untouched outputs
  // as well: it passes NaNs and reads them back as "no measurement".
  float x = 7, y = 8, z = 9;

  this->Logic->ResetAllFiducials(nullptr);
  this->Logic->AddFiducial(nullptr, name, 1, 1, 1);
  this->Logic->GetNewFiducialMeasure(nullptr, &x, &y, &z);

  EXPECT_TRUE(errors.Texts.empty());
  EXPECT_TRUE(output.Texts().empty());
  EXPECT_EQ(this->List->GetNumberOfFiducials(), 1);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(z, 9);
}

// An unknown ID and the ID of a node of another class give the same report,
// and the operation changes nothing.
TEST_F(ProbePointsLogicTest, MissingOrWrongClassNodeIsReportedAsMissing)
{
  // One point in the list, so that both a wrongful reset (0 points) and a wrongful add (2 points)
  // would show in the count.
  this->List->AddFiducialWithLabelXYZSelectedVisibility("kept", 1, 2, 3, 0, 1);
  const std::string listID = this->List->GetID();
  const std::string transformID = this->Transform->GetID();
  char name[] = "p";
  float x = 7, y = 8, z = 9;

  // One call that has to fail, with the report it has to give. The lambdas capture locals by
  // reference, so the table must stay within this function.
  struct Case
  {
    const char* What;
    std::function<void()> Call;
    const char* Message;
  };
  const Case cases[] = {
    { "reset, unknown ID", [&] { this->Logic->ResetAllFiducials("vtkXDOCFiducialListNode77"); },
      MissingList },
    { "reset, transform ID", [&] { this->Logic->ResetAllFiducials(transformID.c_str()); },
      MissingList },
    { "add, unknown ID", [&] { this->Logic->AddFiducial("nothing", name, 1, 1, 1); },
      MissingList },
    { "add, transform ID", [&] { this->Logic->AddFiducial(transformID.c_str(), name, 1, 1, 1); },
      MissingList },
    { "measure, unknown ID", [&] { this->Logic->GetNewFiducialMeasure("nothing", &x, &y, &z); },
      MissingTransform },
    { "measure, list ID",
      [&] { this->Logic->GetNewFiducialMeasure(listID.c_str(), &x, &y, &z); },
      MissingTransform },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.What);
    // A new recorder per case makes the expected size of 1 count the reports of this call alone;
    // its destructor takes the observer off again before the next case.
    vtkProbePointsErrorRecorder errors(this->Logic);
    c.Call();
    ASSERT_EQ(errors.Texts.size(), 1u);
    // The first line of the report contains a source line number that shifts with edits, so it is
    // checked for its form and cut off. The remainder must match exactly, with the two newlines at
    // its end.
    EXPECT_EQ(vtkProbePointsStripErrorHead(errors.Texts[0], LogicSource),
      vtkProbePointsErrorBody(this->Logic, c.Message));
  }
  EXPECT_EQ(this->List->GetNumberOfFiducials(), 1);
  EXPECT_STREQ(this->List->GetNthFiducialLabelText(0), "kept");
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(z, 9);
}

TEST_F(ProbePointsLogicTest, ErrorsGoToTheOutputWindowWithoutObserversAndNotWhenSilenced)
{
  {
    // No recorder is installed in this block, so the report has no observer to go to and lands in
    // the output window.
    vtkProbePointsCaptureOutput output;
    this->Logic->ResetAllFiducials("nothing");
    ASSERT_EQ(output.Texts().size(), 1u);
    EXPECT_NE(output.Texts()[0].find(MissingList), std::string::npos);
  }
  // This switch holds for the whole process, not just for the logic.
  vtkObject::GlobalWarningDisplayOff();
  {
    vtkProbePointsCaptureOutput output;
    vtkProbePointsErrorRecorder errors(this->Logic);
    this->Logic->ResetAllFiducials("nothing");
    EXPECT_TRUE(output.Texts().empty());
    EXPECT_TRUE(errors.Texts.empty());
  }
  // The silenced block uses EXPECT and not ASSERT: a failing ASSERT would return before this line
  // and leave errors switched off for the tests that run later.
  vtkObject::GlobalWarningDisplayOn();
}

TEST_F(ProbePointsLogicTest, AddFiducialAppendsLabelledPointsEvenWithTheSameLabel)
{
  char label[] = "Probe-01";
  this->Logic->AddFiducial(this->List->GetID(), label, 1.5f, -2.25f, 3);
  this->Logic->AddFiducial(this->List->GetID(), label, 4, 5, 6);

  ASSERT_EQ(this->List->GetNumberOfFiducials(), 2);
  EXPECT_EQ(this->DecoyList->GetNumberOfFiducials(), 0);
  // All six numbers are exact in binary floating point, so they can be compared for equality
  // without a tolerance.
  const float expected[2][3] = { { 1.5f, -2.25f, 3 }, { 4, 5, 6 } };
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_STREQ(this->List->GetNthFiducialLabelText(i), "Probe-01");
    const float* p = this->List->GetNthFiducialXYZ(i);
    EXPECT_EQ(p[0], expected[i][0]);
    EXPECT_EQ(p[1], expected[i][1]);
    EXPECT_EQ(p[2], expected[i][2]);
    // A new point comes in unselected and visible.
    EXPECT_EQ(this->List->GetNthFiducialSelected(i), 0);
    EXPECT_EQ(this->List->GetNthFiducialVisibility(i), 1);
  }
}

TEST_F(ProbePointsLogicTest, ResetEmptiesTheListAndIsSilentOnAnEmptyOne)
{
  this->List->AddFiducialWithLabelXYZSelectedVisibility("a", 1, 2, 3, 0, 1);
  this->List->AddFiducialWithLabelXYZSelectedVisibility("b", 1, 2, 3, 0, 1);
  // One point in the decoy list, so that a reset in the wrong scene would show as a count of 0.
  this->DecoyList->AddFiducialWithLabelXYZSelectedVisibility("decoy", 1, 2, 3, 0, 1);
  vtkProbePointsErrorRecorder errors(this->Logic);

  this->Logic->ResetAllFiducials(this->List->GetID());
  EXPECT_EQ(this->List->GetNumberOfFiducials(), 0);
  EXPECT_EQ(this->DecoyList->GetNumberOfFiducials(), 1);
  // The second reset meets an empty list, which must not count as an error.
  this->Logic->ResetAllFiducials(this->List->GetID());
  EXPECT_EQ(this->List->GetNumberOfFiducials(), 0);
  EXPECT_TRUE(errors.Texts.empty());
}

// Only the fourth column of the first three rows enters the measurement.
TEST_F(ProbePointsLogicTest, MeasureIsTheTranslationColumn)
{
  struct Case
  {
    const char* What;
    std::function<void(vtkMatrix4x4*)> Set;
    float X, Y, Z;
  };
  // Floats just above 1 are about 1.19e-7 apart, so 1.0000001 lies between 1 and 1.00000012 and is
  // nearer to the upper one. Narrowing the double must therefore round away from 1.
  const float nearest = std::nextafter(1.0f, 2.0f); // the float closest to 1.0000001
  const Case cases[] = {
    { "identity", [](vtkMatrix4x4* m) { m->Identity(); }, 0, 0, 0 },
    { "pure rotation",
      [](vtkMatrix4x4* m) {
        vtkNew<vtkTransform> t;
        // The angle and axis are arbitrary: a rotation without a translation leaves the fourth
        // column at zero.
        t->RotateWXYZ(37, 1, 2, 3);
        m->DeepCopy(t->GetMatrix());
      },
      0, 0, 0 },
    { "rotation, translation and a bottom row",
      [](vtkMatrix4x4* m) {
        vtkNew<vtkTransform> t;
        t->Translate(10, -20, 30.5);
        // vtkTransform premultiplies by default, so rotating after translating turns the axes but
        // leaves the fourth column at 10, -20, 30.5.
        t->RotateX(90);
        m->DeepCopy(t->GetMatrix());
        m->SetElement(3, 0, 5);
        // With 2 in this corner a homogeneous divide would give 5, -10, 15.25, so the case fails
        // if the bottom row enters the result.
        m->SetElement(3, 3, 2);
      },
      10, -20, 30.5f },
    { "1.0000001",
      [](vtkMatrix4x4* m) {
        m->Identity();
        m->SetElement(0, 3, 1.0000001);
        m->SetElement(1, 3, -1.0000001);
        m->SetElement(2, 3, 1e-3);
      },
      nearest, -nearest, static_cast<float>(1e-3) },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.What);
    // The node's matrix is edited in place. Each Set writes all sixteen elements through Identity
    // or DeepCopy first, so no case inherits the bottom row of the one before.
    c.Set(this->Transform->GetMatrixTransformToParent());
    float x = 7, y = 8, z = 9;
    this->Logic->GetNewFiducialMeasure(this->Transform->GetID(), &x, &y, &z);
    EXPECT_EQ(x, c.X);
    EXPECT_EQ(y, c.Y);
    EXPECT_EQ(z, c.Z);
  }
}

// A matrix handed to the node later is the one read: nothing is cached.
TEST_F(ProbePointsLogicTest, MeasureReadsTheNodeAsItIsNow)
{
  float x = 0, y = 0, z = 0;
  vtkNew<vtkMatrix4x4> m;
  m->SetElement(0, 3, 4);
  // This swaps the matrix object itself instead of editing the old one, so a logic that held on to
  // the earlier matrix would miss the 4.
  this->Transform->SetAndObserveMatrixTransformToParent(m);
  this->Logic->GetNewFiducialMeasure(this->Transform->GetID(), &x, &y, &z);
  EXPECT_EQ(x, 4);

  const std::string id = this->Transform->GetID();
  // The fixture still holds a reference to the node, so the lookup below has to fail because the
  // node left the scene and not because it was destroyed. The ID was copied beforehand, so the
  // lookup does not depend on what removal does to the node's string.
  this->Scene->RemoveNode(this->Transform);
  vtkProbePointsErrorRecorder errors(this->Logic);
  x = 7;
  this->Logic->GetNewFiducialMeasure(id.c_str(), &x, &y, &z);
  EXPECT_EQ(errors.Texts.size(), 1u);
  EXPECT_EQ(x, 7);
}

TEST(ProbePointsLogic, TypeAnswersRevisionsAndPrintSelf)
{
  vtkNew<vtkProbePointsLogic> logic;
  EXPECT_STREQ(logic->GetClassName(), "vtkProbePointsLogic");
  for (const char* name : { "vtkProbePointsLogic", "vtkOstrelModuleLogic", "vtkOstrelLogic",
         "vtkObject", "vtkObjectBase" })
  {
    EXPECT_EQ(logic->IsA(name), 1) << name;
  }
  EXPECT_EQ(logic->IsA("vtkOstrelModuleGUI"), 0);
  EXPECT_EQ(logic->IsA("vtkOstrelApplicationLogic"), 0);
  EXPECT_EQ(vtkOstrelModuleLogic::SafeDownCast(logic.GetPointer()), logic.GetPointer());
  // NewInstance hands over a reference; Take adopts it without adding another, so the object is
  // freed at the end of the scope.
  vtkSmartPointer<vtkObjectBase> other = vtkSmartPointer<vtkObjectBase>::Take(logic->NewInstance());
  EXPECT_STREQ(other->GetClassName(), "vtkProbePointsLogic");

  vtkNew<vtkOstrelModuleLogic> base;
  std::ostringstream baseLines, lines;
  base->CollectRevisions(baseLines);
  logic->CollectRevisions(lines);
  // The base's lines come from a real base object, so this check pins just the one line the class
  // adds after them.
  EXPECT_EQ(lines.str(), baseLines.str() + "vtkProbePointsLogic $Revision: 1.9.12.1 $\n");

  std::ostringstream printed, objectPart;
  logic->PrintSelf(printed, vtkIndent(2));
  // The qualified call bypasses the override and gives the vtkObject part alone. The full print
  // must equal that plus one line, so nothing from the logic classes in between may appear.
  logic->vtkObject::PrintSelf(objectPart, vtkIndent(2));
  EXPECT_EQ(
    printed.str(), objectPart.str() + "  vtkProbePointsLogic:             vtkProbePointsLogic\n");
}

TEST(ProbePointsLogic, DataCallbackWritesADebugLineOnlyWithDebugOn)
{
  vtkNew<vtkProbePointsLogic> logic;
  vtkProbePointsCaptureOutput output;
  // The callback finds its object through the third argument, the client data; caller and call
  // data are not needed.
  vtkProbePointsLogic::DataCallback(nullptr, 0, logic, nullptr);
  EXPECT_TRUE(output.Texts().empty());

  logic->DebugOn();
  vtkProbePointsLogic::DataCallback(nullptr, 0, logic, nullptr);
  // Switched off before the count, so that no further debug text of the object can join the one
  // line.
  logic->DebugOff();
  ASSERT_EQ(output.Texts().size(), 1u);
  std::ostringstream who;
  who << "vtkProbePointsLogic (" << static_cast<void*>(logic.GetPointer())
      << "): In vtkProbePointsLogic DataCallback";
  EXPECT_NE(output.Texts()[0].find("Debug: In Modules/ProbePoints/vtkProbePointsLogic.cxx, line "),
    std::string::npos)
    << output.Texts()[0];
  EXPECT_NE(output.Texts()[0].find(who.str()), std::string::npos) << output.Texts()[0];
}

// New() asks the object factory first, so the host can override the class.
class ProbePointsLogicOverride : public vtkProbePointsLogic
{
public:
  static ProbePointsLogicOverride* New();
  vtkTypeMacro(ProbePointsLogicOverride, vtkProbePointsLogic);
};
vtkStandardNewMacro(ProbePointsLogicOverride);

class ProbePointsTestFactory : public vtkObjectFactory
{
public:
  static ProbePointsTestFactory* New();
  vtkTypeMacro(ProbePointsTestFactory, vtkObjectFactory);
  // VTK compares this string with its own version when the factory is registered.
  const char* GetVTKSourceVersion() override { return VTK_SOURCE_VERSION; }
  const char* GetDescription() override { return "ProbePoints test overrides"; }

protected:
  ProbePointsTestFactory()
  {
    // The 1 enables the override at once. New() looks it up by the class name in the first
    // argument, and the lambda then makes the object.
    this->RegisterOverride("vtkProbePointsLogic", "ProbePointsLogicOverride", "test", 1,
      []() -> vtkObject* { return ProbePointsLogicOverride::New(); });
  }
};
vtkStandardNewMacro(ProbePointsTestFactory);

TEST(ProbePointsLogic, NewHonoursObjectFactoryOverrides)
{
  vtkNew<ProbePointsTestFactory> factory;
  vtkObjectFactory::RegisterFactory(factory);
  vtkProbePointsLogic* logic = vtkProbePointsLogic::New();
  // Unregistered straight after New(), so that logics made by later tests are of the plain class
  // again.
  vtkObjectFactory::UnRegisterFactory(factory);
  EXPECT_STREQ(logic->GetClassName(), "ProbePointsLogicOverride");
  logic->Delete();
}
}
