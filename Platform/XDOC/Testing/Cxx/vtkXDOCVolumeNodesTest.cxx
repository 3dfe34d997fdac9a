// The scalar volume node's geometry rule and its display node's window and
// level, through their C++ interface.
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCScalarVolumeDisplayNode.h"
#include "vtkXDOCScalarVolumeNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLReader.h"
#include "vtkXDOCSceneXMLWriter.h"
#include "vtkXDOCFileTestUtilities.h"
#include "vtkXDOCTestUtilities.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(XDOCScalarVolumeNode, TheMatrixIsTheWholeGeometry)
{
  vtkNew<vtkXDOCScalarVolumeNode> volume;
  vtkNew<vtkImageData> image;
  image->SetDimensions(3, 4, 5);
  image->SetOrigin(7, 8, 9);
  image->SetSpacing(2, 2, 2);
  image->AllocateScalars(VTK_SHORT, 1);
  volume->SetAndObserveImageData(image);
  // Read from the image that was handed in: the node resets origin and spacing on that object, so
  // the matrix alone places the voxels and the two cannot disagree.
  EXPECT_EQ(image->GetOrigin()[0], 0.0);
  EXPECT_EQ(image->GetSpacing()[2], 1.0);

  // Oblique, left-handed: voxel (i, j, k) lies at M * (i, j, k, 1).
  const double m[16] = { 0, -1.5, 0.2, 10, 1.2, 0, 0, -20, 0, 0.3, -2, 5, 0, 0, 0, 1 };
  ASSERT_EQ(volume->SetIJKToRASMatrix(m), 1);
  double ras[3];
  // The matrix is stored row by row, with the translation in the fourth column. Voxel (2, 3, 4)
  // gives x = -4.5 + 0.8 + 10 = 6.3, y = 2.4 - 20 = -17.6 and z = 0.9 - 8 + 5 = -2.1.
  volume->GetRASOfIJK(2, 3, 4, ras);
  EXPECT_DOUBLE_EQ(ras[0], -1.5 * 3 + 0.2 * 4 + 10);
  EXPECT_DOUBLE_EQ(ras[1], 1.2 * 2 - 20);
  EXPECT_DOUBLE_EQ(ras[2], 0.3 * 3 - 2 * 4 + 5);

  // A parent transform moves the volume in the world, not its matrix.
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCLinearTransformNode> move;
  move->GetMatrixTransformToParent()->SetElement(1, 3, 100);
  scene->AddNode(move);
  scene->AddNode(volume);
  // The volume refers to its transform by ID, so both nodes are put into the same scene first.
  volume->SetAndObserveTransformNodeID(move->GetID());
  vtkNew<vtkMatrix4x4> world;
  ASSERT_EQ(volume->GetIJKToWorldMatrix(world), 1);
  // The parent adds 100 along the second axis to the volume's own -20, which gives 80 in the
  // world.
  EXPECT_DOUBLE_EQ(world->GetElement(1, 3), -20 + 100);
  EXPECT_DOUBLE_EQ(volume->GetIJKToRASMatrix()->GetElement(1, 3), -20);
}

TEST(XDOCScalarVolumeNode, RefusesMatricesThatPlaceNothing)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    const char* Name;
    // Row by row, so a column is every fourth value. In "parallel columns" the first two are (1,
    // 0, 0) and (2, 0, 0): neither is zero, yet they span only a line.
    double M[16];
    const char* Words;
  } cases[] = {
    { "NaN", { 1, 0, 0, nan, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }, "not a finite number" },
    { "zero column", { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }, "singular" },
    { "parallel columns", { 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }, "singular" },
    { "projective last row", { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1 }, "last row" },
  };
  vtkNew<vtkXDOCScalarVolumeNode> volume;
  for (const Case& c : cases)
  {
    EXPECT_NE(vtkXDOCScalarVolumeNode::CheckMatrix(c.M).find(c.Words), std::string::npos) << c.Name;
    EXPECT_EQ(volume->SetIJKToRASMatrix(c.M), 0) << c.Name;
    // The same volume serves all cases and starts as identity, so a refused matrix that got in
    // even partly would show here.
    EXPECT_TRUE(volume->GetIJKToRASMatrix()->IsIdentity()) << c.Name;
  }
  // Tiny voxels are not singular.
  const double tiny[16] = { 1e-3, 0, 0, 0, 0, 1e-3, 0, 0, 0, 0, 1e-3, 0, 0, 0, 0, 1 };
  EXPECT_EQ(volume->SetIJKToRASMatrix(tiny), 1);
}

TEST(XDOCScalarVolumeNode, MatrixAndImageChangesFireModified)
{
  vtkNew<vtkXDOCScalarVolumeNode> volume;
  EventRecorder events;
  events.Observe(volume);
  const double m[16] = { 2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1 };
  volume->SetIJKToRASMatrix(m);
  // Counts are compared with this snapshot, because one change may fire more than one event and
  // the exact number is not part of the contract.
  const size_t afterMatrix = events.Count(vtkCommand::ModifiedEvent);
  EXPECT_GE(afterMatrix, 1);
  volume->SetIJKToRASMatrix(m); // same matrix: nothing
  EXPECT_EQ(events.Count(vtkCommand::ModifiedEvent), afterMatrix);
  vtkNew<vtkImageData> image;
  volume->SetAndObserveImageData(image);
  // The volume observes its image and passes the change on. Setting the image and modifying it
  // must each add at least one event, hence the 2 below.
  image->Modified();
  EXPECT_GE(events.Count(vtkCommand::ModifiedEvent), afterMatrix + 2);
}

TEST(XDOCScalarVolumeNode, SceneFilesCarryVoxelsMatrixAndDisplayExactly)
{
  TempFolder folder;
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCScalarVolumeNode> volume;
  vtkNew<vtkImageData> image;
  image->SetDimensions(3, 2, 2);
  image->AllocateScalars(VTK_SHORT, 1);
  for (vtkIdType n = 0; n < 12; ++n)
  {
    // Twelve different values from -1000 to 1750, all within the range of a short, so a changed
    // voxel order would be noticed as well as a changed value.
    image->GetPointData()->GetScalars()->SetTuple1(n, -1000 + 250 * n);
  }
  volume->SetAndObserveImageData(image);
  // Neither 0.1 nor 1/3 has an exact binary form, so the file needs full precision for the exact
  // comparison below to hold.
  const double m[16] = { 0.1, 0.2, 0.3, -17.123456789, 0, 1.0 / 3, 0, 2, 0, 0, -2.5, 3, 0, 0, 0, 1 };
  volume->SetIJKToRASMatrix(m);
  vtkNew<vtkXDOCScalarVolumeDisplayNode> display;
  display->SetWindow(350);
  display->SetLevel(45);
  display->SetInterpolate(0);
  // The display node goes into the scene first, so the volume can refer to it by the ID it has
  // there.
  scene->AddNode(display);
  volume->SetAndObserveDisplayNodeID(display->GetID());
  scene->AddNode(volume);
  vtkNew<vtkXDOCSceneXMLWriter> writer;
  ASSERT_EQ(writer->Write(scene, folder.File("scene.xml").c_str()), 1) << writer->GetErrorText();
  EXPECT_NE(ReadWholeFile(folder.File("scene.xml")).find("<IJKToRAS>"), std::string::npos);

  vtkNew<vtkXDOCScene> back;
  vtkNew<vtkXDOCSceneXMLReader> reader;
  ASSERT_EQ(reader->Read(back, folder.File("scene.xml").c_str()), 1) << reader->GetErrorText();
  // Finding the node under its old ID shows that IDs survive the file, which the reference to the
  // display node depends on.
  auto* v = vtkXDOCScalarVolumeNode::SafeDownCast(back->GetNodeByID(volume->GetID()));
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->GetImageData(), nullptr);
  for (int n = 0; n < 16; ++n)
  {
    EXPECT_EQ(v->GetIJKToRASMatrix()->GetElement(n / 4, n % 4), m[n]) << n;
  }
  for (vtkIdType n = 0; n < 12; ++n)
  {
    EXPECT_EQ(v->GetImageData()->GetPointData()->GetScalars()->GetTuple1(n), -1000 + 250 * n);
  }
  auto* d = vtkXDOCScalarVolumeDisplayNode::SafeDownCast(v->GetNthDisplayNode(0));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindow(), 350);
  EXPECT_EQ(d->GetLevel(), 45);
  EXPECT_EQ(d->GetInterpolate(), 0);
  // Window and level were set by hand, which turns the automatic mode off. That state must come
  // back too, or the values could be recomputed from the voxels.
  EXPECT_EQ(d->GetAutoWindowLevel(), 0);
}

TEST(XDOCScalarVolumeDisplayNode, AutomaticWindowLevel)
{
  vtkNew<vtkXDOCScalarVolumeNode> volume;
  vtkNew<vtkImageData> image;
  image->SetDimensions(2, 1, 1);
  image->AllocateScalars(VTK_SHORT, 1);
  image->GetPointData()->GetScalars()->SetTuple1(0, -1000);
  image->GetPointData()->GetScalars()->SetTuple1(1, 3000);
  volume->SetAndObserveImageData(image);

  vtkNew<vtkXDOCScalarVolumeDisplayNode> display;
  // The voxels range from -1000 to 3000: the window is the width, 4000, and the level is the
  // middle, 1000.
  ASSERT_EQ(display->SetAutoWindowLevel(volume), 1);
  EXPECT_EQ(display->GetWindow(), 4000);
  EXPECT_EQ(display->GetLevel(), 1000);
  // The DICOM window tags win over the range.
  volume->SetAttribute("DICOM.WindowWidth", "400");
  volume->SetAttribute("DICOM.WindowCenter", "40");
  display->SetAutoWindowLevel(volume);
  EXPECT_EQ(display->GetWindow(), 400);
  EXPECT_EQ(display->GetLevel(), 40);
  // Set by hand: automatic no more.
  display->SetLevel(-600);
  EXPECT_EQ(display->GetAutoWindowLevel(), 0);
  // With the automatic mode off, the call returns 0 and changes nothing, although the DICOM
  // attributes are still on the volume.
  EXPECT_EQ(display->SetAutoWindowLevel(volume), 0);
  EXPECT_EQ(display->GetLevel(), -600);
  // A window of zero or less is refused.
  EventRecorder errors;
  // Attached only now, so the count covers just the call below. The refused value must leave the
  // window at 400, taken from the tags, and report exactly one error.
  errors.Observe(display);
  display->SetWindow(0);
  EXPECT_EQ(display->GetWindow(), 400);
  EXPECT_EQ(errors.Count(vtkCommand::ErrorEvent), 1);
}
