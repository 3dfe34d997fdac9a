// Hostile model files: one table per reader, each file read through the
// model storage node (and so through the one opening helper). Every file is
// refused with words that say what is wrong with it, before VTK's reader
// allocates what it declares, and the model keeps what it held.
#include "vtkXDOCFileTestUtilities.h"
#include "vtkXDOCTestUtilities.h"

#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace
{
// One row of a reader's table. Name is both the file's name, extension included, and the trace
// label, so a failure points to its row.
struct Case
{
  std::string Name;
  std::string Contents;
  std::string Words; ///< what the error must say; empty: the file must read
  // The default lets a row stop after Words; only a row that gives a fourth value has its file
  // extended.
  std::uint64_t SparseSize = 0; ///< when set, the file is extended (with a hole) to this size
};

// Reads one file and turns the outcome into text: empty means it was read, anything else is the
// storage node's error. The storage node is new for each call, so no message from an earlier file
// can be taken for this one's.
std::string Read(vtkXDOCModelNode* model, const std::string& file)
{
  vtkNew<vtkXDOCModelStorageNode> storage;
  ErrorCatcher quiet(storage);
  storage->SetFileName(file.c_str());
  return storage->ReadData(model) ? std::string() : std::string(storage->GetErrorText());
}

// The counterpart of Read() with the same convention, empty for success. The VTP test uses it to
// make its starting files with the same class that reads them back.
std::string Write(vtkXDOCModelNode* model, const std::string& file)
{
  vtkNew<vtkXDOCModelStorageNode> storage;
  ErrorCatcher quiet(storage);
  storage->SetFileName(file.c_str());
  return storage->WriteData(model) ? std::string() : std::string(storage->GetErrorText());
}

/** Runs every case on a model that holds a sphere; refused files leave it as it was. */
void RunTable(const std::vector<Case>& cases)
{
  TempFolder folder;
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.Name);
    vtkNew<vtkXDOCModelNode> model;
    vtkNew<vtkPolyData> before;
    // Each row gets its own copy of the sphere, because a read may fill the model's poly data in
    // place. With a shared object, one row that reads well would change what the later rows are
    // compared with.
    before->DeepCopy(sphere->GetOutput());
    model->SetAndObservePolyData(before);
    const std::string file = folder.File(c.Name);
    WriteWholeFile(file, c.Contents);
    if (c.SparseSize)
    {
      // Truncating to a larger size leaves a hole that reads as zeros and needs next to no disk
      // space. The file is first written whole and extended afterwards, so the contents of the row
      // stay at its start.
      ASSERT_EQ(truncate(file.c_str(), static_cast<off_t>(c.SparseSize)), 0);
    }
    const std::string error = Read(model, file);
    // A row without words must read and leave cells in the model. The checks further down are for
    // refusals only, hence the continue.
    if (c.Words.empty())
    {
      EXPECT_EQ(error, "");
      EXPECT_GT(model->GetPolyData()->GetNumberOfCells(), 0);
      continue;
    }
    EXPECT_NE(error.find(c.Words), std::string::npos) << error;
    // An error must be in the storage node's words. A source file name or a class name in it would
    // mean that a message of VTK came through, and "bad_alloc" that a declared size got as far as
    // the allocator.
    for (const char* internal : { ".cxx", "Generic Warning", "vtkInformation", "bad_alloc" })
    {
      EXPECT_EQ(error.find(internal), std::string::npos) << "VTK's internals shown: " << error;
    }
    // Both checks are needed: the same pointer shows that the data was not replaced, and the
    // number of points that it was not emptied in place.
    EXPECT_EQ(model->GetPolyData(), before.GetPointer());
    EXPECT_EQ(before->GetNumberOfPoints(), sphere->GetOutput()->GetNumberOfPoints());
  }
}

// Copies n bytes as they lie in memory. The length is passed along, so zero bytes are kept, and
// numbers come out in the byte order of the host. The binary files below are little-endian, so the
// tables expect a little-endian host.
std::string Bytes(const void* p, size_t n)
{
  return std::string(static_cast<const char*>(p), n);
}
std::string U32(std::uint32_t v)
{
  // On a little-endian host, U32(3) gives the bytes 3, 0, 0, 0.
  return Bytes(&v, 4);
}
std::string U64(std::uint64_t v)
{
  return Bytes(&v, 8);
}

/** A binary STL of @a triangles (x, y, z of three vertices each), declaring @a count. */
std::string BinarySTL(const std::string& header, std::uint32_t count, const std::vector<float>& vertices)
{
  std::string s = header;
  // The header of a binary STL has a fixed length of 80 bytes: a shorter text is filled with
  // spaces and a longer one is cut. Without this the count would not lie at byte 80, where readers
  // look for it.
  s.resize(80, ' ');
  // The count is written as given and not taken from the vertices, so a row can declare 1000
  // triangles and hold one.
  s += U32(count);
  // Nine floats make one triangle. A rest of fewer than nine is dropped, and an empty list gives
  // just the 84 bytes of header and count.
  for (size_t t = 0; t + 9 <= vertices.size(); t += 9)
  {
    const float normal[3] = { 0, 0, 1 };
    s += Bytes(normal, sizeof(normal));
    s += Bytes(&vertices[t], 9 * sizeof(float));
    // Two attribute bytes end the record: 12 bytes of normal, 36 of vertices and 2 here make the
    // 50 bytes of one triangle.
    s += std::string(2, '\0');
  }
  return s;
}

const char* const PLYVertexHeader = "property float x\nproperty float y\nproperty float z\n";
const std::string Triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
// Ends with the dataset line, so a row goes on directly with POINTS or another section.
const std::string LegacyHead = "# vtk DataFile Version 5.1\nhostile\nASCII\nDATASET POLYDATA\n";
const std::string LegacyPoints = "POINTS 3 float\n0 0 0 1 0 0 0 1 0\n";
}

// Face indices start at 1, and negative ones count back from the last vertex: with three vertices,
// -3 is the first and -4 lies before it. The range of an index can be judged only once the whole
// file is counted, since "forward.obj" names its vertices before they appear and must still read.
// Missing parts have their own rule: "1//1" skips the texture coordinate and is well formed, while
// "1/" and "1//" end in an empty part and are refused.
TEST(HostileModelFiles, OBJ)
{
  RunTable({
    { "ok.obj", Triangle + "f -3 -2 -1\n", "" },
    { "forward.obj", "f 1 2 3\n" + Triangle, "" },
    { "texture.obj", Triangle + "vt 0 0\nf 1/1 2/2 3/1\n", "names texture coordinate 2 but the file holds 1" },
    { "normal.obj", Triangle + "vn 0 0 1\nf 1//1 2//1 3//7\n", "names normal 7 but the file holds 1" },
    { "vertex.obj", Triangle + "f 1 2 4\n", "names vertex 4 but the file holds 3" },
    { "relative.obj", Triangle + "f -4 -2 -1\n", "names vertex -4 of 3 at line 4" },
    { "zero.obj", Triangle + "f 0 1 2\n", "names vertex 0" },
    { "huge.obj", Triangle + "f 1 2 1e20\n", "not a whole number" },
    { "overflow.obj", Triangle + "f 1 2 99999999999999999999\n", "not a whole number" },
    { "nan.obj", "v nan 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "not finite at line 1" },
    { "inf.obj", "v 0 0 0\nv 1 -inf 0\nv 0 1 0\nf 1 2 3\n", "not finite at line 2" },
    { "range.obj", "v 0 0 0\nv 1 0 1e999\nv 0 1 0\nf 1 2 3\n", "not finite" },
    { "empty-texture.obj", Triangle + "vn 0 0 1\nf 1/ 2 3\n", "a malformed vertex \"1/\" at line 5" },
    { "empty-normal.obj", Triangle + "vn 0 0 1\nf 1// 2// 3//\n", "a malformed vertex" },
    { "uneven.obj", Triangle + "vt 0 0\nf 1/1 2 3\n", "name texture coordinates or normals unevenly" },
    { "four-parts.obj", Triangle + "f 1/1/1/1 2 3\n", "a malformed vertex" },
    { "carriage-return.obj", Triangle + "\rf 1/1/1 2 3\n", "unevenly at line 4" },
    { "short.obj", "v 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "a vertex with 2 coordinates" },
    { "points-only.obj", Triangle, "holds 3 points but no cells" },
  });
}

// Covers the header's grammar, its declared counts and the values after it. Counts are held
// against the bytes that are left: 18446744073709551615 still fits 64 bits and has to fail by
// comparison, where a product such as count times 12 would wrap around. One more no longer fits,
// so "too-many.ply" fails as a bad line. An extra element may follow the faces, as
// "last-element.ply" does, but may not come before them.
TEST(HostileModelFiles, PLY)
{
  const std::string ascii = "ply\nformat ascii 1.0\n";
  const std::string little = "ply\nformat binary_little_endian 1.0\n";
  // Three points of 12 bytes each. These 36 bytes are why "max-rows.ply" expects at most 3 points.
  const float xyz[9] = { 0, 0, 0, 1, 0, 0, 0, 1, 0 };
  // One binary face: a count byte of 3 and three 4-byte ids, 13 bytes together. A face needs at
  // least its count byte, so "faces.ply" expects at most 13 cells in what is left after the
  // points.
  std::string face = std::string(1, '\3') + U32(0) + U32(1) + U32(2);
  // In "index.ply" the id 0xffffffff is -1 when read as the declared int, so an index has to be
  // checked at both ends of the range. The zero byte of "nul.ply" is added as a counted string,
  // because inside a plain literal it would end the text there.
  RunTable({
    { "ok.ply",
      little + "element vertex 3\n" + PLYVertexHeader + "element face 1\nproperty list uchar int vertex_indices\nend_header\n" +
        Bytes(xyz, sizeof(xyz)) + face,
      "" },
    { "rows.ply", little + "element vertex 3\n" + PLYVertexHeader + "element junk 4000000000\nend_header\n" + Bytes(xyz, sizeof(xyz)),
      "the element \"junk\" has 4000000000 rows but no properties" },
    { "max-rows.ply", little + "element vertex 18446744073709551615\n" + PLYVertexHeader + "end_header\n" + Bytes(xyz, sizeof(xyz)),
      "declares 18446744073709551615 points but the file holds at most 3" },
    { "faces.ply",
      little + "element vertex 3\n" + PLYVertexHeader + "element face 18446744073709551615\nproperty list uchar int vertex_indices\nend_header\n" +
        Bytes(xyz, sizeof(xyz)) + face,
      "declares 18446744073709551615 cells but the file holds at most 13" },
    { "too-many.ply", little + "element vertex 18446744073709551616\n" + PLYVertexHeader + "end_header\n",
      "a bad element line" },
    { "ascii-rows.ply", ascii + "element vertex 4000000000\n" + PLYVertexHeader + "end_header\n0 0 0\n",
      "declares 4000000000 points but the file holds at most 3" },
    { "list-count.ply",
      little + "element vertex 3\n" + PLYVertexHeader + "element face 1\nproperty list float int vertex_indices\nend_header\n",
      "a bad list count type: float" },
    { "index.ply",
      little + "element vertex 3\n" + PLYVertexHeader + "element face 1\nproperty list uchar int vertex_indices\nend_header\n" +
        Bytes(xyz, sizeof(xyz)) + std::string(1, '\3') + U32(0) + U32(1) + U32(0xffffffffu),
      "a face names a point the file does not hold" },
    { "no-header-end.ply", ascii + "element vertex 3\n", "not a PLY file" },
    { "no-vertex.ply", ascii + "obj_info vertex_indices\nend_header\n0 0 0\n", "no \"vertex\" element with x, y and z" },
    { "no-z.ply", ascii + "element vertex 1\nproperty float x\nproperty float y\nend_header\n0 0\n",
      "no \"vertex\" element with x, y and z" },
    { "nan.ply", ascii + "element vertex 3\n" + PLYVertexHeader +
        "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 nan 0\n0 1 0\n3 0 1 2\n",
      "point 1 is not finite" },
    { "face-list.ply", ascii + "element vertex 3\n" + PLYVertexHeader +
        "element face 1\nproperty list uchar int corners\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
      "a \"face\" element without a vertex_indices list" },
    { "split-row.ply", ascii + "element vertex 3\n" + PLYVertexHeader + "end_header\n0 0\n0\n1 0 0\n0 1 0\n",
      "a row of its vertex data that is not a whole line of its values" },
    { "header-line.ply", ascii + "element vertex 3\n" + PLYVertexHeader + "element*face 1\nend_header\n",
      "an unknown line in the header: \"element*face 1\"" },
    { "vertex-list.ply", ascii + "element vertex 3\n" + PLYVertexHeader + "property list uchar int vertex_indices\nend_header\n",
      "a list property of the vertex element" },
    { "twice.ply", ascii + "element vertex 3\n" + PLYVertexHeader + "element vertex 3\n" + PLYVertexHeader + "end_header\n",
      "the element \"vertex\" twice in the header" },
    { "nul.ply", "ply\nformat ascii 1." + std::string(1, '\0') + "0\nelement vertex 3\n" + PLYVertexHeader + "end_header\n",
      "a NUL byte in the header" },
    { "other-element.ply", ascii + "element vertex 3\n" + PLYVertexHeader + "element edge 1\nproperty int a\n"
        "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n9\n3 0 1 2\n",
      "an element \"edge\" before the vertices or faces" },
    { "last-element.ply", ascii + "element vertex 3\n" + PLYVertexHeader + "element face 1\nproperty list uchar int vertex_indices\n"
        "element edge 1\nproperty int a\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n9\n",
      "" },
    { "format-twice.ply", ascii + "format ascii 1.0\nelement vertex 3\n" + PLYVertexHeader + "end_header\n",
      "a second format line in the header" },
    { "control.ply", ascii + "element vertex 3\n" + PLYVertexHeader + "element face 1\nproperty list uchar\v int vertex_indices\nend_header\n",
      "a control character in the header" },
    { "word.ply", ascii + "element vertex 3\n" + PLYVertexHeader + "end_header\n0 0 0\n1 .stl5 0\n0 1 0\n",
      "a value that is not a number in its vertex data: \".stl5\"" },
    { "points-only.ply", ascii + "element vertex 3\n" + PLYVertexHeader + "end_header\n0 0 0\n1 0 0\n0 1 0\n",
      "holds 3 points but no cells" },
  });
}

// An STL file can be text or binary, and a leading "solid" does not settle which: "ok.stl" starts
// with that word, is binary and must read. The rows therefore mix the signs of both forms, and
// also try a count that is too large, one that is too small for the file, and values that are not
// finite.
TEST(HostileModelFiles, STL)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> one = { 0, 0, 0, 1, 0, 0, 0, 1, 0 };
  // Stops before the "endsolid" line, so one row can add it and read, and another can leave it out
  // and be refused.
  const std::string text = "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n";
  // In "solid-control.stl" the first 80 bytes end after the "end" of "endsolid", so the count is
  // made of the letters "soli": 0x696c6f73, or 1768714099. In "sparse.stl" the one triangle ends
  // at byte 134 and the hole takes the file to 2 GiB. The shifted 1 is made 64 bits wide first, as
  // that value does not fit an int.
  RunTable({
    { "ok.stl", BinarySTL("solid but binary", 1, one), "" },
    { "text.stl", text + "endsolid a\n", "" },
    { "nan.stl", BinarySTL("x", 1, { 0, 0, 0, nan, 0, 0, 0, 1, 0 }), "is not finite" },
    { "nan-text.stl", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex nan 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid a\n",
      "is not finite" },
    { "solid-count.stl", BinarySTL("solid x", 0x7fffffff, {}) + "\nendsolid\n",
      "declares 2147483647 triangles but the file holds at most 0" },
    { "count.stl", BinarySTL("x", 1000, one), "declares 1000 triangles but the file holds at most 1" },
    // Control characters make VTK's reader take a "solid" file as binary.
    { "solid-control.stl", "solid: \v\v" + std::string(68, '\v') + "endsolid\v\vraomram",
      "declares 1768714099 triangles but the file holds at most 0" },
    { "sparse.stl", BinarySTL("x", 1, one), "bytes after its 1 triangles", std::uint64_t(1) << 31 },
    { "header.stl", "abc", "not an STL file" },
    { "no-end.stl", text, "the file ends before \"endsolid\"" },
  });
}

// Covers the two layouts of cells in legacy files. Version 4.2 lists each cell as its length and
// its ids, version 5.1 keeps offsets and connectivity in separate arrays. The counts on the
// POLYGONS line mean different things in the two, so most kinds of damage need a row written for
// one layout.
TEST(HostileModelFiles, VTKLegacy)
{
  // In this layout the second number of POLYGONS counts the lengths as well as the ids: "1 4"
  // stands for one cell stored as "3 0 1 2". In "list.vtk" the length 9 runs past those four
  // numbers.
  const std::string old = "# vtk DataFile Version 4.2\nhostile\nASCII\nDATASET POLYDATA\n";
  // In this layout the first number of POLYGONS counts offsets, one more than there are cells: "2
  // 3" is one triangle with the offsets 0 and 3 and three ids. The offsets may not go down, as 0 4
  // 3 does in "offsets.vtk".
  const std::string cells51 = "POLYGONS 2 3\nOFFSETS vtktypeint64\n0 3\nCONNECTIVITY vtktypeint64\n0 1 2\n";
  // The 36 zero bytes of "binary.vtk" hold three points of 12 bytes, hence its limit of 3. In
  // "version.vtk" the literal is split after \x11, because the digit 1 that follows would
  // otherwise be read as part of the hex escape.
  RunTable({
    { "ok.vtk", LegacyHead + LegacyPoints + cells51, "" },
    { "old.vtk", old + LegacyPoints + "POLYGONS 1 4\n3 0 1 2\n", "" },
    { "ids.vtk", old + LegacyPoints + "POLYGONS 1 4000000000\n3 0 1 2\n",
      "declares 4000000000 point ids but the file holds at most 5" },
    { "cells.vtk", old + LegacyPoints + "POLYGONS 4000000000 4\n3 0 1 2\n", "declares 4000000000 cells but the file holds at most 4" },
    { "points.vtk", LegacyHead + "POINTS 4000000000 float\n0 0 0\n", "declares 4000000000 points but the file holds at most 1" },
    { "connectivity.vtk", LegacyHead + LegacyPoints + "POLYGONS 2 4000000000\nOFFSETS vtktypeint64\n0 3\nCONNECTIVITY vtktypeint64\n0 1 2\n",
      "declares 4000000000 point ids but the file holds at most 4" },
    { "binary.vtk", "# vtk DataFile Version 5.1\nhostile\nBINARY\nDATASET POLYDATA\nPOINTS 3000000 float\n" + std::string(36, '\0'),
      "declares 3000000 points but the file holds at most 3" },
    { "scalars.vtk", LegacyHead + LegacyPoints + cells51 + "POINT_DATA 3000000000\nSCALARS s float 1\nLOOKUP_TABLE default\n1 2 3\n",
      "declares 3000000000 scalars but the file holds at most 3" },
    { "list.vtk", old + LegacyPoints + "POLYGONS 1 4\n9 0 1 2\n", "cells do not fill its declared size" },
    { "index.vtk", LegacyHead + LegacyPoints + "POLYGONS 2 3\nOFFSETS vtktypeint64\n0 3\nCONNECTIVITY vtktypeint64\n0 1 3\n",
      "a cell names a point the file does not hold" },
    { "offsets.vtk", LegacyHead + LegacyPoints + "POLYGONS 3 3\nOFFSETS vtktypeint64\n0 4 3\nCONNECTIVITY vtktypeint64\n0 1 2\n",
      "offsets fall" },
    { "section.vtk", LegacyHead + LegacyPoints + "WHATEVER 3\n", "an unknown section \"WHATEVER\"" },
    { "type.vtk", LegacyHead + "POINTS 3 quaternion\n0 0 0\n", "an unknown data type \"quaternion\"" },
    { "nan.vtk", LegacyHead + "POINTS 3 float\n0 0 0 nan 0 0 0 1 0\n" + cells51, "Error reading ascii data" },
    { "version.vtk", "# vtk DataFile Version 5.\x11" "1\nhostile\nASCII\nDATASET POLYDATA\n" + LegacyPoints + cells51,
      "not a VTK legacy file" },
    { "nul.vtk", old + LegacyPoints + "POLYGONS 1 4\n3 0 1" + std::string(4, '\0') + " 2\n", "a NUL byte in its text" },
    { "points-only.vtk", LegacyHead + LegacyPoints, "holds 3 points but no cells" },
  });
}

TEST(HostileModelFiles, VTP)
{
  // A valid file as the storage node writes it (compressed, base64
  // appended), changed where the case says.
  TempFolder folder;
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  vtkNew<vtkXDOCModelNode> model;
  model->SetAndObservePolyData(sphere->GetOutput());
  // Everything that is derived from the good file depends on this write, so a failure ends the
  // test here.
  ASSERT_EQ(Write(model, folder.File("sphere.vtp")), "");
  const std::string good = ReadWholeFile(folder.File("sphere.vtp"));
  auto withPoints = [&](const std::string& count) {
    std::string s = good;
    const std::string key = "NumberOfPoints=\"";
    // Finds the first such attribute and steps to the start of its value; for NumberOfPoints="50"
    // the replaced part is the two characters up to the closing quote. The key has to be in the
    // text, as the result of find() is used unchecked.
    size_t at = s.find(key) + key.size();
    s.replace(at, s.find('"', at) - at, count);
    return s;
  };
  auto withOffset = [&](const std::string& offset) {
    std::string s = good;
    const std::string key = "offset=\"";
    // Works as in withPoints, on the first offset in the file only; later arrays keep theirs.
    size_t at = s.find(key) + key.size();
    s.replace(at, s.find('"', at) - at, offset);
    return s;
  };
  // The tag is left open on purpose: a row either adds a compressor attribute or closes it with
  // ">", which decides how the appended bytes are read.
  const std::string raw = "<?xml version=\"1.0\"?>\n<VTKFile type=\"PolyData\" version=\"1.0\" byte_order=\"LittleEndian\" "
                          "header_type=\"UInt64\"";
  // Ends with the underscore that marks the start of appended data. Offset 0 is the byte right
  // after it, so whatever a row adds begins with the array's own header of 64-bit numbers.
  const std::string piece = "<PolyData><Piece NumberOfPoints=\"1\" NumberOfPolys=\"0\"><Points><DataArray type=\"Float32\" "
                            "NumberOfComponents=\"3\" format=\"appended\" offset=\"0\"/></Points></Piece></PolyData>\n"
                            "<AppendedData encoding=\"raw\">\n_";
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  points->InsertNextPoint(0, 1, 0);
  vtkNew<vtkPolyData> bare;
  bare->SetPoints(points);
  vtkNew<vtkXDOCModelNode> bareModel;
  bareModel->SetAndObservePolyData(bare);
  // Has to be written before the polygon is added below, since "points-only.vtp" needs points
  // without a cell.
  ASSERT_EQ(Write(bareModel, folder.File("bare.vtp")), "");
  vtkNew<vtkCellArray> polys;
  const vtkIdType ids[3] = { 0, 1, 2 };
  polys->InsertNextCell(3, ids);
  bare->SetPolys(polys);
  // The model still holds this same poly data, so the second file gets the triangle and the bad
  // coordinate. Point 1 is the one that the error of "nan.vtp" must name.
  points->SetPoint(1, std::nan(""), 0, 0);
  ASSERT_EQ(Write(bareModel, folder.File("nan.vtp")), "");

  // The limits follow from the bytes added. "blocks.vtp" has three 8-byte numbers, so at most 3
  // blocks, and "bytes.vtp" has 8 + 12 = 20 bytes. In "last-offset.vtp" the points take 8 + 36 =
  // 44 bytes and the connectivity 8 + 24 = 32 more, which gives the offsets 44 and 76. Its last
  // cell offset claims 2 to the power 40 ids where three are stored.
  RunTable({
    { "ok.vtp", good, "" },
    { "points.vtp", withPoints("4000000000"), "declares 4000000000 points but the file holds at most" },
    { "count.vtp", withPoints("-5"), "a bad NumberOfPoints" },
    { "blocks.vtp", raw + " compressor=\"vtkZLibDataCompressor\">\n" + piece + U64(std::uint64_t(1) << 40) + U64(32768) + U64(12),
      "declares 1099511627776 blocks but the file holds at most 3" },
    { "block-size.vtp",
      raw + " compressor=\"vtkZLibDataCompressor\">\n" + piece + U64(1) + U64(std::uint64_t(1) << 40) + U64(12) + U64(4) + "abcd",
      "declares blocks larger than its compressed data can hold" },
    { "bytes.vtp", raw + ">\n" + piece + U64(std::uint64_t(1) << 40) + std::string(12, '\0'),
      "the array \"\" declares 1099511627776 bytes but the file holds at most 20" },
    { "offset.vtp", withOffset("99999999999"),
      "lies past the end of the file" },
    { "components.vtp", raw + ">\n" + std::string(piece).replace(piece.find("\"3\""), 3, "\"2\"") + U64(8) + std::string(8, '\0'),
      "the points' array has 2 components, not 3" },
    // The reader sizes the ids by the last offset before it reads them.
    { "last-offset.vtp",
      raw + ">\n<PolyData><Piece NumberOfPoints=\"3\" NumberOfPolys=\"1\"><Points><DataArray type=\"Float32\" "
            "NumberOfComponents=\"3\" format=\"appended\" offset=\"0\"/></Points><Polys><DataArray type=\"Int64\" "
            "Name=\"connectivity\" format=\"appended\" offset=\"44\"/><DataArray type=\"Int64\" Name=\"offsets\" "
            "format=\"appended\" offset=\"76\"/></Polys></Piece></PolyData>\n<AppendedData encoding=\"raw\">\n_" +
        U64(36) + std::string(36, '\0') + U64(24) + U64(0) + U64(1) + U64(2) + U64(16) + U64(0) + U64(std::uint64_t(1) << 40) +
        "\n</AppendedData></VTKFile>\n",
      "its Polys declares 1099511627776 point ids but the file holds at most 3" },
    { "nan.vtp", ReadWholeFile(folder.File("nan.vtp")), "point 1 is not finite" },
    { "points-only.vtp", ReadWholeFile(folder.File("bare.vtp")), "holds 3 points but no cells" },
    { "cut.vtp", good.substr(0, good.size() / 2), "cannot read" },
  });
}

// Goes through the storage node once for each extension, so that no format can open its file some
// other way. Opening a FIFO that has no writer would hang the test instead of failing it.
TEST(HostileModelFiles, WhatIsNotARegularFileIsRefusedWithoutBlocking)
{
  TempFolder folder;
  for (const char* ext : { ".vtp", ".vtk", ".stl", ".ply", ".obj" })
  {
    SCOPED_TRACE(ext);
    const std::string fifo = folder.File(std::string("fifo") + ext);
    const std::string zero = folder.File(std::string("zero") + ext);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    vtkNew<vtkXDOCModelNode> model;
    // The whole message is compared here, not a part of it, so nothing may be added before or
    // after the words.
    EXPECT_EQ(Read(model, fifo), fifo + " is a FIFO, not a regular file");
    EXPECT_EQ(Read(model, zero), zero + " is a device, not a regular file");
    // The model started without poly data, and a refused read must not leave an empty object in
    // it.
    EXPECT_EQ(model->GetPolyData(), nullptr);
  }
}
