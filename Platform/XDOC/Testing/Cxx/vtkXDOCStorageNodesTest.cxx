// The storage nodes: models in each format, fiducial lists as CSV and
// linear transforms as matrix files; round trips and the files they refuse.
#include "vtkXDOCFileTestUtilities.h"
#include "vtkXDOCTestUtilities.h"

#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCFiducialListStorageNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCLinearTransformStorageNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** Runs ReadData; returns the error text ("" on success). */
std::string Read(vtkXDOCStorageNode* storage, vtkXDOCNode* node, const std::string& file)
{
  // The catcher observes the storage node's error events until the function returns, so a refusal
  // that a test expects is not printed.
  ErrorCatcher quiet(storage);
  storage->SetFileName(file.c_str());
  // The added space keeps a failure distinct from success even when the error text is empty: only
  // a successful read returns "". Tests that compare the whole text must therefore end their
  // expected string with a space.
  return storage->ReadData(node) ? std::string() : std::string(storage->GetErrorText()) + " ";
}

// The counterpart of Read for WriteData, with the same convention: "" on success, otherwise the
// error text and a space.
std::string Write(vtkXDOCStorageNode* storage, vtkXDOCNode* node, const std::string& file)
{
  ErrorCatcher quiet(storage);
  storage->SetFileName(file.c_str());
  return storage->WriteData(node) ? std::string() : std::string(storage->GetErrorText()) + " ";
}

/** Switches the C locale to one with ',' as decimal mark for the scope. */
class CommaLocale
{
public:
  CommaLocale()
  {
    // A null locale name only queries the current setting. The result is copied into a string
    // because a later setlocale call may overwrite the buffer it points to.
    this->Previous = std::setlocale(LC_ALL, nullptr);
    // When the locale is not installed, setlocale returns null and changes nothing, so Active
    // tells whether the comma is really in force.
    this->Active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  // The locale is global to the process, so it has to be put back or the tests that run afterwards
  // would inherit the comma.
  ~CommaLocale() { std::setlocale(LC_ALL, this->Previous.c_str()); }
  bool Active;

private:
  std::string Previous;
};
}

TEST(XDOCModelStorageNode, EachFormatRoundTripsWhateverTheCaseOfItsExtension)
{
  vtkNew<vtkSphereSource> sphere;
  // The centre differs on each axis, so swapped axes or a lost sign would change the bounds. Along
  // z, for instance, the poles lie at 3.125 - 4 = -0.875 and 3.125 + 4 = 7.125.
  sphere->SetCenter(1.25, -2.5, 3.125);
  sphere->SetRadius(4);
  sphere->Update();
  vtkPolyData* source = sphere->GetOutput();
  vtkNew<vtkXDOCModelNode> model;
  model->SetAndObservePolyData(source);

  TempFolder folder;
  // Each format appears in lower case and in another spelling, so both the writer and the reader
  // must ignore case when they choose a format by extension.
  for (const char* name : { "m.vtp", "m.VTP", "m.vtk", "m.Vtk", "m.stl", "m.STL", "m.ply", "m.PlY" })
  {
    SCOPED_TRACE(name);
    vtkNew<vtkXDOCModelStorageNode> storage;
    const std::string file = folder.File(name);
    ASSERT_EQ(Write(storage, model, file), "");
    vtkNew<vtkXDOCModelNode> loaded;
    ASSERT_EQ(Read(storage, loaded, file), "");
    ASSERT_NE(loaded->GetPolyData(), nullptr);
    // Cells are compared rather than points, because STL stores the corners of each triangle
    // separately and does not record which ones are shared.
    EXPECT_EQ(loaded->GetPolyData()->GetNumberOfCells(), source->GetNumberOfCells());
    double a[6], b[6];
    source->GetBounds(a);
    loaded->GetPolyData()->GetBounds(b);
    for (int i = 0; i < 6; ++i)
    {
      // Compared as floats, since a format may store coordinates in single precision or as decimal
      // text. EXPECT_FLOAT_EQ allows a difference of 4 units in the last place.
      EXPECT_FLOAT_EQ(static_cast<float>(a[i]), static_cast<float>(b[i])) << i;
    }
  }

  // .obj is read (a hand-written square of two triangles), not written.
  const std::string obj = folder.File("square.OBJ");
  // OBJ counts vertices from 1, so "f 1 3 4" uses the first, third and fourth points. The two
  // triangles share an edge, which gives 4 points and 2 cells.
  WriteWholeFile(obj, "# square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n");
  vtkNew<vtkXDOCModelStorageNode> storage;
  vtkNew<vtkXDOCModelNode> square;
  ASSERT_EQ(Read(storage, square, obj), "");
  EXPECT_EQ(square->GetPolyData()->GetNumberOfPoints(), 4);
  EXPECT_EQ(square->GetPolyData()->GetNumberOfCells(), 2);
  // Write returns "" on success, in which the words cannot be found, so this also fails if the
  // file is written after all.
  EXPECT_NE(Write(storage, square, folder.File("out.obj")).find("cannot write the model format \".obj\""),
    std::string::npos);
}

TEST(XDOCModelStorageNode, AFileThatDoesNotReadLeavesTheModelAsItWas)
{
  TempFolder folder;
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  vtkNew<vtkXDOCModelNode> model;
  model->SetAndObservePolyData(sphere->GetOutput());
  // Both the pointer and the point count are kept: the first shows whether a failed read replaced
  // the poly data, the second whether it altered the points of the existing object.
  vtkPolyData* before = model->GetPolyData();
  const vtkIdType points = before->GetNumberOfPoints();

  struct Case
  {
    const char* Name;
    const char* Contents; ///< null: no such file
    const char* Expected;
  };
  // The files fail at different stages: unknown extension, wrong header, wrong data set type, data
  // that ends early, and indices out of range. In index.vtk three points allow indices 0 to 2, but
  // the polygon names 9. In index.obj, counted from 1, the second face names vertex 4 of 3. In
  // short.ply the face announces 3 corners and gives 2.
  const Case cases[] = {
    { "garbage.vtp", "not xml at all\n", "not a VTK XML poly data file" },
    { "garbage.vtk", "# vtk DataFile Version 3.0\nx\nASCII\nDATASET UNSTRUCTURED_GRID\n", "not a VTK legacy poly data file" },
    { "truncated.vtk", "# vtk DataFile Version 3.0\nx\nASCII\nDATASET POLYDATA\nPOINTS 3 float\n0 0", "cannot read" },
    { "garbage.stl", "solid nothing\nthis is no facet\n", "ends before \"endsolid\"" },
    { "garbage.ply", "ply\nformat nonsense\n", "not a PLY file" },
    { "garbage2.ply", "ply\nformat nonsense\nend_header\n", "unknown PLY format" },
    { "index.vtk",
      "# vtk DataFile Version 3.0\nx\nASCII\nDATASET POLYDATA\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n"
      "POLYGONS 1 4\n3 0 1 9\n",
      "a cell names a point the file does not hold" },
    { "index.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 4\n", "" },
    { "index.ply",
      "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
      "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n",
      "a face names a point the file does not hold" },
    { "short.ply",
      "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
      "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1\n",
      "the file ends inside its face data" },
    { "garbage.obj", "hello world\n", "cannot read" },
    { "model.xyz", "1 2 3\n", "unknown model format \".xyz\"" },
    { "noextension", "1 2 3\n", "unknown model format" },
    { "missing.vtp", nullptr, "no such file" },
  };
  // All cases read into the same model, so anything that one failed read left behind would still
  // show in the later ones. The storage node is new each time, so no error text carries over from
  // the case before.
  auto readFails = [&](const std::string& file, const char* expected) {
    vtkNew<vtkXDOCModelStorageNode> storage;
    std::string error = Read(storage, model, file);
    // An empty expected string is found at position 0 of any text, so for those cases the outcome
    // rests on the two checks of the model below.
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    EXPECT_EQ(model->GetPolyData(), before);
    EXPECT_EQ(before->GetNumberOfPoints(), points);
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.Name);
    const std::string file = folder.File(c.Name);
    // Without contents no file is created, which is how the "no such file" case comes about.
    if (c.Contents)
    {
      WriteWholeFile(file, c.Contents);
    }
    readFails(file, c.Expected);
  }

  // Good files cut short, as a failed copy or download leaves them (VTK's
  // PLY reader frees memory it does not own on such a file).
  for (const char* name : { "cut.vtp", "cut.vtk", "cut.stl", "cut.ply" })
  {
    SCOPED_TRACE(name);
    const std::string file = folder.File(name);
    vtkNew<vtkXDOCModelStorageNode> storage;
    // The storage node writes the good file itself, so the cut falls inside data that is valid up
    // to that point.
    ASSERT_EQ(Write(storage, model, file), "");
    const std::string whole = ReadWholeFile(file);
    // Keeps the first half of the bytes, rounded down, and overwrites the whole file with them.
    WriteWholeFile(file, whole.substr(0, whole.size() / 2));
    // Where the cut falls depends on the format, and so does the message, so no particular words
    // are asked for.
    readFails(file, "");
  }
}

TEST(XDOCFiducialListStorageNode, RoundTripIsExactForAwkwardLabelsAndNumbersInAnyLocale)
{
  // Declared first, so the comma locale is in force for both writing and reading. Number
  // conversion that follows the C locale would write 0,5 and split one value into two CSV fields.
  CommaLocale locale;
  ASSERT_TRUE(locale.Active) << "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh makes it)";
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%.1f", 0.5);
  // Proves that the locale reaches the C library's number formatting. Without this check the test
  // could pass while still using a decimal point.
  ASSERT_STREQ(buf, "0,5") << "the locale must use ',' as decimal mark";

  struct Fiducial
  {
    const char* Label;
    float X, Y, Z;
    int Selected, Visible;
  };
  // The numbers include the largest float, the smallest normal one, the smallest subnormal one and
  // negative zero, besides fractions with no exact binary form. The labels hold what CSV must
  // quote or could lose: commas, quotes, both kinds of line break, outer spaces, UTF-8 and no text
  // at all.
  const Fiducial fiducials[] = {
    { "Probe-01", 0.1f, -2.5f, 1e-30f, 1, 1 },
    { "with, comma", 3.4028235e38f, -1.17549435e-38f, 1.4e-45f, 0, 1 },
    { "say \"hi\"", 1.0f / 3.0f, 2.0f / 3.0f, -0.0f, 1, 0 },
    { "two\nlines\r\nand more", 123456.789f, -0.000123f, 7.0f, 0, 0 },
    { "Zé 点 ✓", 1.5f, 2.5f, 3.5f, 1, 1 },
    { " padded ", 0, 0, 0, 0, 1 },
    { "", 9.75f, 8.5f, 7.25f, 1, 0 },
  };
  vtkNew<vtkXDOCFiducialListNode> list;
  for (const Fiducial& f : fiducials)
  {
    list->AddFiducialWithLabelXYZSelectedVisibility(f.Label, f.X, f.Y, f.Z, f.Selected, f.Visible);
  }
  TempFolder folder;
  const std::string file = folder.File("points.csv");
  vtkNew<vtkXDOCFiducialListStorageNode> storage;
  ASSERT_EQ(Write(storage, list, file), "");
  const std::string text = ReadWholeFile(file);
  // The header has 28 characters, and CR LF makes 30. The line end is CR LF on every platform, not
  // the native one.
  EXPECT_EQ(text.compare(0, 30, "label,x,y,z,selected,visible\r\n"), 0) << text;
  // Floats are written with the digits of a double: 3.4028235e38f becomes 3.4028234663852886e+38
  // and 0.1f becomes 0.10000000149011612. A label with a comma is quoted, and a quote inside a
  // label is doubled.
  EXPECT_NE(text.find("\r\n\"with, comma\",3.4028234663852886e+38,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"say \"\"hi\"\"\""), std::string::npos) << text;
  EXPECT_NE(text.find("Probe-01,0.10000000149011612,-2.5,"), std::string::npos) << text;

  vtkNew<vtkXDOCFiducialListNode> loaded;
  // Reading replaces the list and does not append to it. If this entry survived, the count below
  // would be 8 instead of 7.
  loaded->AddFiducialWithLabelXYZSelectedVisibility("replaced", 0, 0, 0, 0, 0);
  ASSERT_EQ(Read(storage, loaded, file), "");
  ASSERT_EQ(loaded->GetNumberOfFiducials(), list->GetNumberOfFiducials());
  for (int i = 0; i < list->GetNumberOfFiducials(); ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_STREQ(loaded->GetNthFiducialLabelText(i), list->GetNthFiducialLabelText(i));
    // Bit for bit, -0 included.
    EXPECT_EQ(std::memcmp(loaded->GetNthFiducialXYZ(i), list->GetNthFiducialXYZ(i), 3 * sizeof(float)), 0);
    EXPECT_EQ(loaded->GetNthFiducialSelected(i), list->GetNthFiducialSelected(i));
    EXPECT_EQ(loaded->GetNthFiducialVisibility(i), list->GetNthFiducialVisibility(i));
  }

  // An empty list writes the header alone, and reads back empty.
  vtkNew<vtkXDOCFiducialListNode> empty;
  ASSERT_EQ(Write(storage, empty, file), "");
  EXPECT_EQ(ReadWholeFile(file), "label,x,y,z,selected,visible\r\n");
  // The list still holds the seven fiducials read before, so a count of 0 shows that a file with
  // only a header empties it.
  ASSERT_EQ(Read(storage, loaded, file), "");
  EXPECT_EQ(loaded->GetNumberOfFiducials(), 0);
}

TEST(XDOCFiducialListStorageNode, BadRowsAreNamedByLineAndNothingIsTaken)
{
  const std::string header = "label,x,y,z,selected,visible\n";
  struct Case
  {
    const char* Name;
    std::string Contents;
    // Several texts may be expected of one file: the reader goes on after a bad row and reports
    // the later ones too.
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
    { "other header", "name,x,y,z\nA,1,2,3\n", { "line 1: the header is not" } },
    { "no header", "", { "line 1: the header is not" } },
    { "too few fields", header + "A,1,2,3,1\n", { "line 2: 5 fields, not 6" } },
    { "comma decimal mark", header + "A,1,5,2,3,1,1\n", { "line 2: 7 fields, not 6" } },
    { "not a number", header + "A,1,two,3,1,1\n", { "line 2: y is not a number: \"two\"" } },
    { "not finite", header + "A,nan,2,3,1,1\nB,1,inf,3,1,1\n", { "line 2: x is not", "line 3: y is not" } },
    { "beyond a float", header + "A,1e39,2,3,1,1\n", { "line 2: x is not a number" } },
    { "bad flag", header + "A,1,2,3,2,1\nB,1,2,3,1,yes\n", { "line 2: selected is not 0 or 1", "line 3: visible" } },
    { "open quote", header + "\"A,1,2,3,1,1\n", { "line 2: a quoted field is not closed" } },
    { "text after quote", header + "\"A\"x,1,2,3,1,1\n", { "line 2: text after a closing quote" } },
    // Line numbers count the line breaks inside quoted labels.
    { "after a two-line label", header + "\"two\nlines\",1,2,3,1,1\n\nC,1,2,3\n", { "line 5: 4 fields, not 6" } },
  };
  TempFolder folder;
  const std::string file = folder.File("bad.csv");
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.Name);
    WriteWholeFile(file, c.Contents);
    vtkNew<vtkXDOCFiducialListNode> list;
    // A fiducial already in the list must survive a refused file. The last case also has a good
    // row before the bad one, and that row must not be added either.
    list->AddFiducialWithLabelXYZSelectedVisibility("kept", 1, 2, 3, 1, 1);
    vtkNew<vtkXDOCFiducialListStorageNode> storage;
    std::string error = Read(storage, list, file);
    for (const std::string& e : c.Expected)
    {
      EXPECT_NE(error.find(e), std::string::npos) << error;
    }
    ASSERT_EQ(list->GetNumberOfFiducials(), 1);
    EXPECT_STREQ(list->GetNthFiducialLabelText(0), "kept");
  }
}

TEST(XDOCLinearTransformStorageNode, MatrixFilesRoundTripAndOnlyLinearFinitesAreTaken)
{
  CommaLocale locale;
  TempFolder folder;
  const std::string file = folder.File("registration.txt");
  vtkNew<vtkXDOCLinearTransformNode> transform;
  // This is the node's own matrix, not a copy: elements set through it are what the storage node
  // writes.
  vtkMatrix4x4* m = transform->GetMatrixTransformToParent();
  for (int i = 0; i < 12; ++i)
  {
    // Fills the upper three rows only, so the last row stays 0 0 0 1 as a linear transform
    // requires. Signs alternate and sizes run from 0.1 * 1e-6 = 1e-7 at i = 0 to about -1.67e5 at
    // i = 11, so too few written digits would show.
    m->SetElement(i / 4, i % 4, (i % 2 ? -1 : 1) * (0.1 + i / 7.0) * std::pow(10.0, i - 6));
  }
  vtkNew<vtkXDOCLinearTransformStorageNode> storage;
  ASSERT_EQ(Write(storage, transform, file), "");
  vtkNew<vtkXDOCLinearTransformNode> loaded;
  ASSERT_EQ(Read(storage, loaded, file), "");
  for (int i = 0; i < 16; ++i)
  {
    // Exact equality, without tolerance: the text must carry enough digits to restore each double
    // bit for bit.
    EXPECT_EQ(loaded->GetMatrixTransformToParent()->GetData()[i], m->GetData()[i]) << i;
  }

  struct Case
  {
    const char* Name;
    const char* Contents;
    const char* Expected; ///< null: read
  };
  // Only the sequence of 16 numbers counts, not their layout: "#" starts a comment that runs to
  // the end of the line, and one line may hold two rows. A file with nothing but a comment is
  // reported as 0 numbers.
  const Case cases[] = {
    { "comments and free layout", "# a comment\n1 0 0 5 # x\n0 1 0 6\n\n0 0 1 7 0 0 0 1\n", nullptr },
    { "fifteen", "1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0\n", "15 numbers, not 16" },
    { "seventeen", "1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1 1\n", "line 4: more than 16 numbers" },
    { "a word", "1 0 0 0\n0 one 0 0\n0 0 1 0\n0 0 0 1\n", "line 2: not a finite number: \"one\"" },
    { "nan", "1 0 0 0\n0 1 0 0\n0 0 nan 0\n0 0 0 1\n", "line 3: not a finite number" },
    { "comma decimal", "1 0 0 0,5\n0 1 0 0\n0 0 1 0\n0 0 0 1\n", "line 1: not a finite number: \"0,5\"" },
    { "projective", "1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 1 1\n", "the last row is not 0 0 0 1" },
    { "empty", "# nothing\n", "0 numbers, not 16" },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.Name);
    WriteWholeFile(file, c.Contents);
    vtkNew<vtkXDOCLinearTransformNode> target;
    // The 42 marks the target as untouched. After a refused file it must still be there, which
    // neither a reset to identity nor a partly filled matrix would leave.
    target->GetMatrixTransformToParent()->SetElement(0, 3, 42);
    std::string error = Read(storage, target, file);
    if (!c.Expected)
    {
      EXPECT_EQ(error, "");
      // The third row reads 0 0 1 7, so its last number lands in row 2, column 3, counted from 0.
      EXPECT_EQ(target->GetMatrixTransformToParent()->GetElement(2, 3), 7);
      continue;
    }
    EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    EXPECT_EQ(target->GetMatrixTransformToParent()->GetElement(0, 3), 42) << "unchanged";
    EXPECT_EQ(target->GetMatrixTransformToParent()->GetElement(0, 0), 1);
  }

  // Comes last because it spoils the matrix that the round trip above compares with. The finite
  // check applies to writing as well as to reading.
  transform->GetMatrixTransformToParent()->SetElement(1, 1, std::nan(""));
  EXPECT_NE(Write(storage, transform, file).find("not a finite number"), std::string::npos);
}

TEST(XDOCTextStorageNodes, AFolderAsFileIsAFailedReadNotAnEmptyFile)
{
  // Taken as empty text, a folder would be blamed on the header or the
  // count of numbers instead.
  TempFolder folder;
  vtkNew<vtkXDOCFiducialListNode> list;
  vtkNew<vtkXDOCFiducialListStorageNode> fiducials;
  // The whole text is compared, so the expected string ends with the space that Read adds.
  EXPECT_EQ(Read(fiducials, list, folder.Path), folder.Path + " is a folder, not a regular file ");
  vtkNew<vtkXDOCLinearTransformNode> transform;
  vtkNew<vtkXDOCLinearTransformStorageNode> transforms;
  EXPECT_EQ(Read(transforms, transform, folder.Path), folder.Path + " is a folder, not a regular file ");
}

TEST(XDOCTextStorageNodes, HostileFilesAreRefusedWithWordsAndOddLineEndsRead)
{
  TempFolder folder;
  // Opening a FIFO for reading blocks until a writer appears, and there is none here. The kind of
  // file must be found out before it is opened, or the test would hang.
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
  // /dev/zero never ends, so reading it to the end would not return. The check has to follow the
  // link and judge its target, while the message still names the link.
  ASSERT_EQ(symlink("/dev/zero", folder.File("zero").c_str()), 0);
  {
    // Sparse: one byte past the limit costs no disk.
    std::ofstream big(folder.File("big"));
  }
  // Extends the empty file to 268435457 bytes, one more than the limit. The block above has
  // already closed the stream.
  ASSERT_EQ(truncate(folder.File("big").c_str(), static_cast<off_t>(vtkXDOCStorageNode::MaximumTextFileSize + 1)), 0);
  const std::string matrix = "1 0 0 5\n0 1 0 6\n0 0 1 7\n0 0 0 1\n";
  const std::string header = "label,x,y,z,selected,visible";
  // Built by length, because a string made from a literal alone would stop at the NUL and lose
  // what follows.
  const std::string nul(1, '\0');
  struct Case
  {
    const char* Name;
    bool Fiducials; ///< else a transform file
    std::string File;     ///< a name in the folder, or the contents of "case"
    bool Named;
    const char* Expected; ///< null: read
  };
  // A lone CR ends a line just as LF and CR LF do, and the blank line from "\r\r" adds no
  // fiducial. In the matrix a CR also ends the comment; otherwise "# rows" would swallow the whole
  // file. A byte order mark is skipped, not taken as part of the header or the first number.
  const Case cases[] = {
    { "FIFO", true, "fifo", true, "fifo is a FIFO, not a regular file" },
    { "FIFO", false, "fifo", true, "fifo is a FIFO, not a regular file" },
    { "link to /dev/zero", true, "zero", true, "zero is a device, not a regular file" },
    { "link to /dev/zero", false, "zero", true, "zero is a device, not a regular file" },
    { "above the limit", true, "big", true, "bytes, above the limit of 268435456 bytes" },
    { "above the limit", false, "big", true, "bytes, above the limit of 268435456 bytes" },
    { "NUL in a label", true, header + "\r\nA,1,2,3,1,1\r\nB" + nul + "hidden,4,5,6,0,1\r\n", false, "case, line 3: a NUL character" },
    { "NUL in a matrix", false, "1 0 0 5\n0 1" + nul + " 0 6\n0 0 1 7\n0 0 0 1\n", false, "case, line 2: a NUL character" },
    { "CR line ends", true, header + "\rA,1,2,3,1,1\r\rB,4,5,6,0,1\r", false, nullptr },
    { "CR line ends", false, "# rows\r1 0 0 5 # x\r0 1 0 6\r0 0 1 7\r0 0 0 1\r", false, nullptr },
    { "byte order mark", true, "\xEF\xBB\xBF" + header + "\nA,1,2,3,1,1\nB,4,5,6,0,1\n", false, nullptr },
    { "byte order mark", false, "\xEF\xBB\xBF" + matrix, false, nullptr },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.Name) + (c.Fiducials ? " (fiducials)" : " (transform)"));
    std::string file = folder.File(c.File);
    if (!c.Named)
    {
      file = folder.File("case");
      WriteWholeFile(file, c.File);
    }
    // Both pairs are made anew for each case, though only one is read. The unused node stays empty
    // or identity, so the checks after a refusal need not ask which kind was read.
    vtkNew<vtkXDOCFiducialListNode> list;
    vtkNew<vtkXDOCFiducialListStorageNode> fiducials;
    vtkNew<vtkXDOCLinearTransformNode> transform;
    vtkNew<vtkXDOCLinearTransformStorageNode> transforms;
    const std::string error = c.Fiducials ? Read(fiducials, list, file) : Read(transforms, transform, file);
    if (c.Expected)
    {
      EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
      EXPECT_EQ(list->GetNumberOfFiducials(), 0);
      EXPECT_TRUE(transform->GetMatrixTransformToParent()->IsIdentity());
    }
    else if (c.Fiducials)
    {
      ASSERT_EQ(error, "");
      ASSERT_EQ(list->GetNumberOfFiducials(), 2);
      EXPECT_STREQ(list->GetNthFiducialLabelText(1), "B");
      // The second row is "B,4,5,6,0,1", so z is 6 and the last flag, visible, is 1.
      EXPECT_EQ(list->GetNthFiducialXYZ(1)[2], 6.0f);
      EXPECT_EQ(list->GetNthFiducialVisibility(1), 1);
    }
    else
    {
      ASSERT_EQ(error, "");
      EXPECT_EQ(transform->GetMatrixTransformToParent()->GetElement(2, 3), 7);
    }
  }
}
