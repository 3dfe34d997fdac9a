// Method tables of the VTK classes scripts need. Only tables live here; the
// dispatch rules are the shared ones.
#include "vtkTclVTKClasses.h"

#include "vtkTclGenerated.h"

#include <vtkCellArray.h>
#include <vtkCharArray.h>
#include <vtkDataSetAttributes.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkLongLongArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkShortArray.h>
#include <vtkSmartPointer.h>
#include <vtkSignedCharArray.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>
#include <vtkUnsignedIntArray.h>
#include <vtkUnsignedLongLongArray.h>
#include <vtkUnsignedShortArray.h>

#include <vtkTypeTraits.h>

#include <string>
#include <type_traits>

// The generated rows of each class follow its hand rows.
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkMatrix4x4);
// These declarations let the binding functions below name a GeneratedCppCommand before
// VTK_TCL_GENERATED_LEVEL defines it near the end of the file. A class added here needs its
// binding, its class commands, its generated level and its registration as well.
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkTransform);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkPoints);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkPolyData);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkImageData);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkDataSetAttributes);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkPointData);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkDataArray);

namespace
{
using A = vtkTclArg;
using R = vtkTclResult;

// A row holds the Tcl method name, the argument kinds, the signature text and the function to run.
// The position in the kind list is the index used inside the function: SetElement lists Int, Int,
// Double, so its value is read with c.Double(2). Changing a kind list means changing those reads
// too.
vtkTclClassBinding MatrixBinding()
{
  return vtkTclBind<vtkMatrix4x4>("vtkMatrix4x4", "vtkObject", vtkMatrix4x4GeneratedCppCommand, {
    { "Identity", {}, "void Identity ();",
      [](vtkTclCall& c) { c.This<vtkMatrix4x4>()->Identity(); return R::None(); } },
    { "Zero", {}, "void Zero ();",
      [](vtkTclCall& c) { c.This<vtkMatrix4x4>()->Zero(); return R::None(); } },
    { "SetElement", { A::Int(), A::Int(), A::Double() }, "void SetElement (int i, int j, double value);",
      [](vtkTclCall& c) {
        // vtkMatrix4x4 indexes its 4 by 4 storage directly without a check of its own. Row 4 would
        // write behind the matrix, and row 0 with column 4 would land in row 1.
        if (c.Int(0) < 0 || c.Int(0) > 3 || c.Int(1) < 0 || c.Int(1) > 3)
        {
          return R::Error("matrix index out of range 0..3");
        }
        c.This<vtkMatrix4x4>()->SetElement(c.Int(0), c.Int(1), c.Double(2));
        return R::None();
      } },
    { "GetElement", { A::Int(), A::Int() }, "double GetElement (int i, int j);",
      [](vtkTclCall& c) {
        // The same bounds as in SetElement, because the inline getter would otherwise read
        // whatever lies beyond the sixteen elements.
        if (c.Int(0) < 0 || c.Int(0) > 3 || c.Int(1) < 0 || c.Int(1) > 3)
        {
          return R::Error("matrix index out of range 0..3");
        }
        return R::Double(c.This<vtkMatrix4x4>()->GetElement(c.Int(0), c.Int(1)));
      } },
    { "DeepCopy", { A::Object("vtkMatrix4x4") }, "void DeepCopy (const vtkMatrix4x4 *source);",
      [](vtkTclCall& c) {
        // The sixteen values are copied, so later changes to the source matrix do not reach this
        // one.
        c.This<vtkMatrix4x4>()->DeepCopy(c.Object<vtkMatrix4x4>(0));
        return R::None();
      } },
    { "Invert", {}, "void Invert ();",
      [](vtkTclCall& c) { c.This<vtkMatrix4x4>()->Invert(); return R::None(); } },
    { "Determinant", {}, "double Determinant ();",
      [](vtkTclCall& c) { return R::Double(c.This<vtkMatrix4x4>()->Determinant()); } },
  });
}

// The transform accumulates state, so the order of script calls matters. PreMultiply or
// PostMultiply sets how the calls after it combine with what is already there. In the default
// premultiply mode, Translate 1 0 0 followed by Scale 2 2 2 sends the point (1,0,0) to (3,0,0); in
// postmultiply mode the same two calls send it to (4,0,0).
vtkTclClassBinding TransformBinding()
{
  return vtkTclBind<vtkTransform>("vtkTransform", "vtkLinearTransform", vtkTransformGeneratedCppCommand, {
    { "Identity", {}, "void Identity ();",
      [](vtkTclCall& c) { c.This<vtkTransform>()->Identity(); return R::None(); } },
    { "PostMultiply", {}, "void PostMultiply ();",
      [](vtkTclCall& c) { c.This<vtkTransform>()->PostMultiply(); return R::None(); } },
    { "PreMultiply", {}, "void PreMultiply ();",
      [](vtkTclCall& c) { c.This<vtkTransform>()->PreMultiply(); return R::None(); } },
    { "Translate", { A::Double(), A::Double(), A::Double() }, "void Translate (double x, double y, double z);",
      [](vtkTclCall& c) {
        c.This<vtkTransform>()->Translate(c.Double(0), c.Double(1), c.Double(2));
        return R::None();
      } },
    { "RotateX", { A::Double() }, "void RotateX (double angle);",
      [](vtkTclCall& c) { c.This<vtkTransform>()->RotateX(c.Double(0)); return R::None(); } },
    { "RotateY", { A::Double() }, "void RotateY (double angle);",
      [](vtkTclCall& c) { c.This<vtkTransform>()->RotateY(c.Double(0)); return R::None(); } },
    { "RotateZ", { A::Double() }, "void RotateZ (double angle);",
      [](vtkTclCall& c) { c.This<vtkTransform>()->RotateZ(c.Double(0)); return R::None(); } },
    { "RotateWXYZ", { A::Double(), A::Double(), A::Double(), A::Double() },
      "void RotateWXYZ (double angle, double x, double y, double z);",
      [](vtkTclCall& c) {
        // The angle comes first and is in degrees, followed by the rotation axis, which need not
        // have unit length.
        c.This<vtkTransform>()->RotateWXYZ(c.Double(0), c.Double(1), c.Double(2), c.Double(3));
        return R::None();
      } },
    { "Scale", { A::Double(), A::Double(), A::Double() }, "void Scale (double x, double y, double z);",
      [](vtkTclCall& c) {
        c.This<vtkTransform>()->Scale(c.Double(0), c.Double(1), c.Double(2));
        return R::None();
      } },
    { "Concatenate", { A::Object("vtkMatrix4x4") }, "void Concatenate (vtkMatrix4x4 *matrix);",
      [](vtkTclCall& c) {
        // VTK overloads Concatenate for matrices, raw elements and other transforms; the type
        // given to c.Object picks the matrix form. The matrix is combined with the current one on
        // the side chosen by PreMultiply or PostMultiply.
        c.This<vtkTransform>()->Concatenate(c.Object<vtkMatrix4x4>(0));
        return R::None();
      } },
    { "SetMatrix", { A::Object("vtkMatrix4x4") }, "void SetMatrix (vtkMatrix4x4 *matrix);",
      [](vtkTclCall& c) {
        // Unlike Concatenate, this discards the translations, rotations and scales gathered so far
        // and starts again from the given matrix.
        c.This<vtkTransform>()->SetMatrix(c.Object<vtkMatrix4x4>(0));
        return R::None();
      } },
    { "GetMatrix", {}, "vtkMatrix4x4 *GetMatrix ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkTransform>()->GetMatrix(), "vtkMatrix4x4"); } },
    { "TransformPoint", { A::Double(), A::Double(), A::Double() },
      "double *TransformPoint (double x, double y, double z);",
      [](vtkTclCall& c) {
        // The form with an input and an output array is used so that the answer does not sit in a
        // buffer owned by the transform. The local out ends with this function, so the result has
        // to hold the three numbers itself.
        const double in[3] = { c.Double(0), c.Double(1), c.Double(2) };
        double out[3];
        c.This<vtkTransform>()->TransformPoint(in, out);
        return R::Doubles(out, 3);
      } },
    { "Inverse", {}, "void Inverse ();",
      [](vtkTclCall& c) { c.This<vtkTransform>()->Inverse(); return R::None(); } },
  });
}

// What a count of points would take in the points' own data type.
R PointsFit(vtkPoints* p, long long count)
{
  // A point takes three values of the array's type. With float coordinates that is 3 * 4 = 12
  // bytes, so 1000 points stand for 12000 bytes. An empty string from the check means the size is
  // accepted, which callers see as a result that is not an error.
  const std::string refused = vtkTclCheckSize(count, 3, p->GetData()->GetDataTypeSize());
  return refused.empty() ? R::None() : R::Error(refused);
}

// SetNumberOfPoints and InsertPoint can enlarge the array, so they ask PointsFit before VTK
// allocates. SetPoint and GetPoint work on existing points and compare the index with the current
// count instead.
vtkTclClassBinding PointsBinding()
{
  return vtkTclBind<vtkPoints>("vtkPoints", "vtkObject", vtkPointsGeneratedCppCommand, {
    { "SetNumberOfPoints", { A::Wide() }, "void SetNumberOfPoints (vtkIdType number);",
      [](vtkTclCall& c) {
        // Zero is allowed and empties the object. A negative count is turned away here, with its
        // own message, before it can enter the size calculation.
        if (c.Wide(0) < 0)
        {
          return R::Error("negative number of points");
        }
        // The result of PointsFit is either empty or a finished error, so it can be handed to the
        // script unchanged. This has to happen before the resize, while the old points are still
        // untouched.
        if (R refused = PointsFit(c.This<vtkPoints>(), c.Wide(0)); refused.IsError())
        {
          return refused;
        }
        // Points gained by this call have undefined coordinates until SetPoint fills them.
        c.This<vtkPoints>()->SetNumberOfPoints(c.Wide(0));
        return R::None();
      } },
    { "InsertPoint", { A::Wide(), A::Double(), A::Double(), A::Double() },
      "void InsertPoint (vtkIdType id, double x, double y, double z);",
      [](vtkTclCall& c) {
        // This test cannot be left to PointsFit: index -1 would become a count of 0 in the next
        // step and look like a harmless size.
        if (c.Wide(0) < 0)
        {
          return R::Error("negative point index");
        }
        // Storing at index id needs id + 1 points, since the array grows up to that index. Index 9
        // in an empty object asks for room for 10 points.
        if (R refused = PointsFit(c.This<vtkPoints>(), c.Wide(0) + 1); refused.IsError())
        {
          return refused;
        }
        // Skipped indices come into being without values: inserting at 9 into an empty object
        // leaves points 0 to 8 with undefined coordinates.
        c.This<vtkPoints>()->InsertPoint(c.Wide(0), c.Double(1), c.Double(2), c.Double(3));
        return R::None();
      } },
    { "InsertNextPoint", { A::Double(), A::Double(), A::Double() },
      "vtkIdType InsertNextPoint (double x, double y, double z);",
      [](vtkTclCall& c) {
        // The returned index equals the number of points before the call, so the first insertion
        // into an empty object gives 0.
        return R::Wide(c.This<vtkPoints>()->InsertNextPoint(c.Double(0), c.Double(1), c.Double(2)));
      } },
    { "SetPoint", { A::Wide(), A::Double(), A::Double(), A::Double() },
      "void SetPoint (vtkIdType id, double x, double y, double z);",
      [](vtkTclCall& c) {
        vtkPoints* p = c.This<vtkPoints>();
        // vtkPoints::SetPoint neither checks the index nor grows the array. With 10 points the
        // valid indices are 0 to 9, and with no points every index is refused; a script that wants
        // growth uses InsertPoint.
        if (c.Wide(0) < 0 || c.Wide(0) >= p->GetNumberOfPoints())
        {
          return R::Error("point index out of range");
        }
        p->SetPoint(c.Wide(0), c.Double(1), c.Double(2), c.Double(3));
        return R::None();
      } },
    { "GetPoint", { A::Wide() }, "double *GetPoint (vtkIdType id);",
      [](vtkTclCall& c) {
        vtkPoints* p = c.This<vtkPoints>();
        // The same limits as for SetPoint, needed because reading past the last point would read
        // foreign memory.
        if (c.Wide(0) < 0 || c.Wide(0) >= p->GetNumberOfPoints())
        {
          return R::Error("point index out of range");
        }
        // A local buffer is filled instead of using the pointer form of GetPoint, whose storage
        // belongs to the array and is overwritten by later calls.
        double x[3];
        p->GetPoint(c.Wide(0), x);
        return R::Doubles(x, 3);
      } },
    { "GetNumberOfPoints", {}, "vtkIdType GetNumberOfPoints ();",
      [](vtkTclCall& c) { return R::Wide(c.This<vtkPoints>()->GetNumberOfPoints()); } },
    { "GetData", {}, "vtkDataArray *GetData ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkPoints>()->GetData(), "vtkDataArray"); } },
  });
}

// Coordinates live in the vtkPoints object, while the polys, lines and verts refer to them by
// point index. OSTREL_CELLS turns one kind into a Set row and a Get row: Polys gives SetPolys and
// GetPolys. GetBounds returns six numbers, a minimum and a maximum for x, then y, then z.
vtkTclClassBinding PolyDataBinding()
{
  return vtkTclBind<vtkPolyData>("vtkPolyData", "vtkPointSet", vtkPolyDataGeneratedCppCommand, {
    { "GetNumberOfPoints", {}, "vtkIdType GetNumberOfPoints ();",
      [](vtkTclCall& c) { return R::Wide(c.This<vtkPolyData>()->GetNumberOfPoints()); } },
    { "GetNumberOfCells", {}, "vtkIdType GetNumberOfCells ();",
      [](vtkTclCall& c) { return R::Wide(c.This<vtkPolyData>()->GetNumberOfCells()); } },
    { "GetBounds", {}, "double *GetBounds ();",
      [](vtkTclCall& c) { return R::Doubles(c.This<vtkPolyData>()->GetBounds(), 6); } },
    { "GetPoints", {}, "vtkPoints *GetPoints ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkPolyData>()->GetPoints(), "vtkPoints"); } },
    { "SetPoints", { A::Object("vtkPoints") }, "void SetPoints (vtkPoints *);",
      [](vtkTclCall& c) {
        // The poly data keeps a reference to this same vtkPoints object. Changing a point through
        // it later changes the surface too, as well as any other data set sharing it.
        c.This<vtkPolyData>()->SetPoints(c.Object<vtkPoints>(0));
        return R::None();
      } },
    { "GetPointData", {}, "vtkPointData *GetPointData ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkPolyData>()->GetPointData(), "vtkPointData"); } },
    { "DeepCopy", { A::Object("vtkPolyData") }, "void DeepCopy (vtkDataObject *src);",
      [](vtkTclCall& c) {
        // The signature text shows VTK's general vtkDataObject parameter, but the row asks for a
        // vtkPolyData, so an image does not match it.
        c.This<vtkPolyData>()->DeepCopy(c.Object<vtkPolyData>(0));
        return R::None();
      } },
#define OSTREL_CELLS(kind)                                                                         \
  vtkTclMethod("Set" #kind, { A::Object("vtkCellArray") }, "void Set" #kind " (vtkCellArray *);",  \
    [](vtkTclCall& c) { c.This<vtkPolyData>()->Set##kind(c.Object<vtkCellArray>(0)); return R::None(); }), \
    vtkTclMethod("Get" #kind, {}, "vtkCellArray *Get" #kind " ();",                                \
      [](vtkTclCall& c) { return R::Object(c.This<vtkPolyData>()->Get##kind(), "vtkCellArray"); })
    OSTREL_CELLS(Polys),
    OSTREL_CELLS(Lines),
    OSTREL_CELLS(Verts),
#undef OSTREL_CELLS
  });
}

// Arguments 0 to 3 name a voxel of the image's extent and one of its
// components, inside the scalars as allocated: the extent may have grown
// since (SetDimensions does not reallocate).
bool VoxelInRange(vtkImageData* im, const vtkTclCall& c)
{
  // The extent holds inclusive limits in the order x min, x max, y min, y max, z min, z max.
  // Dimensions 4 3 2 starting at zero give 0 3 0 2 0 1.
  const int* e = im->GetExtent();
  vtkDataArray* scalars = im->GetPointData()->GetScalars();
  // The null test must stay first, because the component test at the end calls into the scalars.
  // An image without allocated scalars has no voxel in range.
  if (!scalars || c.Int(0) < e[0] || c.Int(0) > e[1] || c.Int(1) < e[2] || c.Int(1) > e[3] ||
    c.Int(2) < e[4] || c.Int(2) > e[5] || c.Int(3) < 0 || c.Int(3) >= scalars->GetNumberOfComponents())
  {
    return false;
  }
  // ComputePointId takes a plain int array, so the three indices are gathered here; the component
  // plays no part in the point id.
  int ijk[3] = { c.Int(0), c.Int(1), c.Int(2) };
  // The id counts along x, then y, then z, from the lower corner of the extent. For extent 0 3 0 2
  // 0 1, voxel (1,2,1) has id 1 + 2*4 + 1*12 = 21.
  const vtkIdType id = im->ComputePointId(ijk);
  // If the scalars were allocated for 12 points and the dimensions then became 4 3 2, voxel
  // (1,2,1) lies in the extent but its id 21 is not below 12, so it is refused.
  return id >= 0 && id < scalars->GetNumberOfTuples();
}

// Bytes per value of a VTK scalar type; 0 for a type images cannot hold.
int ScalarSize(int type)
{
  switch (type)
  {
    // The macro expands to one case for each numeric VTK type, with VTK_TT as its C++ type.
    // VTK_UNSIGNED_CHAR returns 1 and VTK_DOUBLE returns 8; types without a case, such as
    // VTK_STRING, leave the switch.
    vtkTemplateMacro(return static_cast<int>(sizeof(VTK_TT)));
  }
  return 0;
}

// A script builds an image in order: SetDimensions fixes the extent, AllocateScalars reserves
// values for that extent, and then the two scalar component methods can reach voxels. Both of
// these go through VoxelInRange first.
vtkTclClassBinding ImageDataBinding()
{
  return vtkTclBind<vtkImageData>("vtkImageData", "vtkDataSet", vtkImageDataGeneratedCppCommand, {
    { "SetDimensions", { A::Int(), A::Int(), A::Int() }, "void SetDimensions (int i, int j, int k);",
      [](vtkTclCall& c) {
        // Zero is accepted and gives an empty image. A dimension n becomes the extent 0 to n - 1,
        // so 0 gives 0 to -1, which AllocateScalars below counts as no voxels.
        if (c.Int(0) < 0 || c.Int(1) < 0 || c.Int(2) < 0)
        {
          return R::Error("negative image dimension");
        }
        c.This<vtkImageData>()->SetDimensions(c.Int(0), c.Int(1), c.Int(2));
        return R::None();
      } },
    { "GetDimensions", {}, "int *GetDimensions ();",
      [](vtkTclCall& c) { return R::Ints(c.This<vtkImageData>()->GetDimensions(), 3); } },
    { "GetExtent", {}, "int *GetExtent ();",
      [](vtkTclCall& c) { return R::Ints(c.This<vtkImageData>()->GetExtent(), 6); } },
    { "SetSpacing", { A::Double(), A::Double(), A::Double() }, "void SetSpacing (double i, double j, double k);",
      [](vtkTclCall& c) {
        // Spacing is the distance between neighbouring voxels along each axis. In an image whose
        // axes are not rotated, origin 10 and spacing 0.5 put index 4 at 10 + 4 * 0.5 = 12.
        c.This<vtkImageData>()->SetSpacing(c.Double(0), c.Double(1), c.Double(2));
        return R::None();
      } },
    { "GetSpacing", {}, "double *GetSpacing ();",
      [](vtkTclCall& c) { return R::Doubles(c.This<vtkImageData>()->GetSpacing(), 3); } },
    { "SetOrigin", { A::Double(), A::Double(), A::Double() }, "void SetOrigin (double i, double j, double k);",
      [](vtkTclCall& c) {
        // The origin is the position of voxel index (0,0,0), which is a corner of an image made
        // with SetDimensions and not its centre.
        c.This<vtkImageData>()->SetOrigin(c.Double(0), c.Double(1), c.Double(2));
        return R::None();
      } },
    { "GetOrigin", {}, "double *GetOrigin ();",
      [](vtkTclCall& c) { return R::Doubles(c.This<vtkImageData>()->GetOrigin(), 3); } },
    { "AllocateScalars", { A::Int(), A::Int() }, "void AllocateScalars (int dataType, int numComponents);",
      [](vtkTclCall& c) {
        // This comes before the size calculation because zero components would make an image of
        // any extent appear to need no memory.
        if (c.Int(1) < 1)
        {
          return R::Error("number of components must be at least 1");
        }
        // VTK makes doubles of a type it does not know: refuse such types.
        const int size = ScalarSize(c.Int(0));
        // Beyond naming the bad type, this keeps a zero out of the byte count below, where it
        // would hide the true size of the request.
        if (!size)
        {
          return R::Error("unsupported scalar type " + std::to_string(c.Int(0)));
        }
        vtkImageData* im = c.This<vtkImageData>();
        // The count is taken from the current extent, which is also what VTK allocates for, and
        // not from arguments of this call.
        const int* e = im->GetExtent();
        long long voxels = 1;
        // Multiplies the lengths of the three axes: extent 0 3 0 2 0 1 gives 4 * 3 * 2 = 24
        // voxels.
        for (int axis = 0; axis < 3; ++axis)
        {
          // The upper limit is widened before the subtraction, since the difference of two ints
          // may not fit an int. The limits -2147483648 and 2147483647 give 4294967296. The + 1 is
          // there because both ends belong to the extent.
          const long long n = static_cast<long long>(e[2 * axis + 1]) - e[2 * axis] + 1;
          // An empty axis is tested first, so the multiplication sees positive lengths. Three axes
          // of 2147483647 overflow at the third one, since the product of two still fits a long
          // long.
          if (n <= 0 || __builtin_mul_overflow(voxels, n, &voxels))
          {
            // On overflow the builtin has already stored a wrapped product in voxels, so it is
            // replaced: 0 stands for an empty image, -1 for a count too large to express.
            voxels = n <= 0 ? 0 : -1;
            // Going on to another axis would multiply the marker and lose its meaning.
            break;
          }
        }
        // The three factors are voxels, values per voxel and bytes per value. 24 voxels with 3
        // components need 72 bytes as unsigned char and 576 as double.
        const std::string refused = vtkTclCheckSize(voxels, c.Int(1), size);
        if (!refused.empty())
        {
          return R::Error(refused);
        }
        // The new values are not initialised, so a script has to write a voxel before its value
        // means anything.
        im->AllocateScalars(c.Int(0), c.Int(1));
        return R::None();
      } },
    { "GetScalarType", {}, "int GetScalarType ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkImageData>()->GetScalarType()); } },
    { "GetNumberOfScalarComponents", {}, "int GetNumberOfScalarComponents ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkImageData>()->GetNumberOfScalarComponents()); } },
    { "GetNumberOfPoints", {}, "vtkIdType GetNumberOfPoints ();",
      [](vtkTclCall& c) { return R::Wide(c.This<vtkImageData>()->GetNumberOfPoints()); } },
    { "GetScalarComponentAsDouble", { A::Int(), A::Int(), A::Int(), A::Int() },
      "double GetScalarComponentAsDouble (int x, int y, int z, int component);",
      [](vtkTclCall& c) {
        vtkImageData* im = c.This<vtkImageData>();
        // VoxelInRange reads arguments 0 to 3 itself, so this row and the setter below must keep
        // x, y, z and component in those places.
        if (!VoxelInRange(im, c))
        {
          return R::Error("voxel or component out of range");
        }
        return R::Double(im->GetScalarComponentAsDouble(c.Int(0), c.Int(1), c.Int(2), c.Int(3)));
      } },
    { "SetScalarComponentFromDouble", { A::Int(), A::Int(), A::Int(), A::Int(), A::Double() },
      "void SetScalarComponentFromDouble (int x, int y, int z, int component, double v);",
      [](vtkTclCall& c) {
        vtkImageData* im = c.This<vtkImageData>();
        // The value to store is argument 4, behind the four that VoxelInRange examines, so it does
        // not affect the range test.
        if (!VoxelInRange(im, c))
        {
          return R::Error("voxel or component out of range");
        }
        im->SetScalarComponentFromDouble(c.Int(0), c.Int(1), c.Int(2), c.Int(3), c.Double(4));
        return R::None();
      } },
    { "GetPointData", {}, "vtkPointData *GetPointData ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkImageData>()->GetPointData(), "vtkPointData"); } },
  });
}

// The active scalars are one of the arrays held here, marked for special use; AddArray stores an
// array without marking it. GetArray has two rows that differ in argument kind, one taking a
// position and one taking a name.
vtkTclClassBinding AttributesBinding()
{
  return vtkTclBind<vtkDataSetAttributes>("vtkDataSetAttributes", "vtkFieldData", vtkDataSetAttributesGeneratedCppCommand, {
    { "GetScalars", {}, "vtkDataArray *GetScalars ();",
      [](vtkTclCall& c) { return R::Object(c.This<vtkDataSetAttributes>()->GetScalars(), "vtkDataArray"); } },
    { "SetScalars", { A::Object("vtkDataArray") }, "int SetScalars (vtkDataArray *da);",
      [](vtkTclCall& c) {
        // Makes the array the active scalars in place of the previous ones, which are removed from
        // the set. The returned number is the array's index, or -1 if VTK did not accept it.
        return R::Int(c.This<vtkDataSetAttributes>()->SetScalars(c.Object<vtkDataArray>(0)));
      } },
    { "GetNumberOfArrays", {}, "int GetNumberOfArrays ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkDataSetAttributes>()->GetNumberOfArrays()); } },
    { "GetArray", { A::Int() }, "vtkDataArray *GetArray (int i);",
      [](vtkTclCall& c) { return R::Object(c.This<vtkDataSetAttributes>()->GetArray(c.Int(0)), "vtkDataArray"); } },
    { "GetArray", { A::String() }, "vtkDataArray *GetArray (const char *arrayName);",
      [](vtkTclCall& c) { return R::Object(c.This<vtkDataSetAttributes>()->GetArray(c.String(0)), "vtkDataArray"); } },
    { "AddArray", { A::Object("vtkDataArray") }, "int AddArray (vtkAbstractArray *array);",
      [](vtkTclCall& c) { return R::Int(c.This<vtkDataSetAttributes>()->AddArray(c.Object<vtkDataArray>(0))); } },
  });
}

// The table is empty because scalars and arrays are handled by the vtkDataSetAttributes rows. They
// are reached through the generated level of this class, which names
// vtkDataSetAttributesCppCommand as the next step where the other classes in this file name
// vtkObjectCppCommand.
vtkTclClassBinding PointDataBinding()
{
  return vtkTclBind<vtkPointData>("vtkPointData", "vtkDataSetAttributes", vtkPointDataGeneratedCppCommand, {});
}

// An array of 10 tuples with 3 components accepts tuples 0 to 9 and components 0 to 2. The tuple
// index is a long long so that a wide script argument is compared without being cut short first.
bool TupleInRange(vtkDataArray* a, long long t, int comp)
{
  return t >= 0 && t < a->GetNumberOfTuples() && comp >= 0 && comp < a->GetNumberOfComponents();
}

// These rows serve the concrete arrays too, since TypedArrayBinding falls back to
// vtkDataArrayCppCommand. A script should set the components before the tuples, because the tuple
// count is turned into storage using the current number of components.
vtkTclClassBinding DataArrayBinding()
{
  return vtkTclBind<vtkDataArray>("vtkDataArray", "vtkAbstractArray", vtkDataArrayGeneratedCppCommand, {
    { "SetNumberOfComponents", { A::Int() }, "void SetNumberOfComponents (int);",
      [](vtkTclCall& c) {
        // VTK would quietly raise a smaller number to 1; the error tells the script that its
        // request was not carried out.
        if (c.Int(0) < 1)
        {
          return R::Error("number of components must be at least 1");
        }
        // Existing values are not rearranged, only grouped differently: 12 values are 4 tuples of
        // 3 components, or 3 tuples after a change to 4.
        c.This<vtkDataArray>()->SetNumberOfComponents(c.Int(0));
        return R::None();
      } },
    { "GetNumberOfComponents", {}, "int GetNumberOfComponents ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkDataArray>()->GetNumberOfComponents()); } },
    { "SetNumberOfTuples", { A::Wide() }, "void SetNumberOfTuples (vtkIdType number);",
      [](vtkTclCall& c) {
        if (c.Wide(0) < 0)
        {
          return R::Error("negative number of tuples");
        }
        vtkDataArray* a = c.This<vtkDataArray>();
        // Storage is tuples times components times bytes per value: 1000 tuples of 3 doubles come
        // to 24000 bytes. The test runs before the resize, so a refused request leaves the array
        // as it was.
        const std::string refused =
          vtkTclCheckSize(c.Wide(0), a->GetNumberOfComponents(), a->GetDataTypeSize());
        if (!refused.empty())
        {
          return R::Error(refused);
        }
        a->SetNumberOfTuples(c.Wide(0));
        return R::None();
      } },
    { "GetNumberOfTuples", {}, "vtkIdType GetNumberOfTuples ();",
      [](vtkTclCall& c) { return R::Wide(c.This<vtkDataArray>()->GetNumberOfTuples()); } },
    { "SetComponent", { A::Wide(), A::Int(), A::Double() },
      "void SetComponent (vtkIdType tupleIdx, int compIdx, double value);",
      [](vtkTclCall& c) {
        // The array's own SetComponent does not test its indices and does not grow the storage, so
        // SetNumberOfTuples has to come first.
        if (!TupleInRange(c.This<vtkDataArray>(), c.Wide(0), c.Int(1)))
        {
          return R::Error("tuple or component out of range");
        }
        // The value travels as a double whatever the element type is. SetValue of the typed arrays
        // takes an argument suited to the element type instead.
        c.This<vtkDataArray>()->SetComponent(c.Wide(0), c.Int(1), c.Double(2));
        return R::None();
      } },
    { "GetComponent", { A::Wide(), A::Int() }, "double GetComponent (vtkIdType tupleIdx, int compIdx);",
      [](vtkTclCall& c) {
        if (!TupleInRange(c.This<vtkDataArray>(), c.Wide(0), c.Int(1)))
        {
          return R::Error("tuple or component out of range");
        }
        // Large 64-bit integers are rounded on the way through double: 9007199254740993 comes back
        // as 9007199254740992. GetValue of the typed arrays avoids this for integers.
        return R::Double(c.This<vtkDataArray>()->GetComponent(c.Wide(0), c.Int(1)));
      } },
    { "GetDataType", {}, "int GetDataType ();",
      [](vtkTclCall& c) { return R::Int(c.This<vtkDataArray>()->GetDataType()); } },
    { "GetDataTypeAsString", {}, "const char *GetDataTypeAsString ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkDataArray>()->GetDataTypeAsString()); } },
    { "SetName", { A::String() }, "void SetName (const char *);",
      [](vtkTclCall& c) { c.This<vtkDataArray>()->SetName(c.String(0)); return R::None(); } },
    { "GetName", {}, "const char *GetName ();",
      [](vtkTclCall& c) { return R::String(c.This<vtkDataArray>()->GetName()); } },
  });
}

// The argument kind of a typed array's values: a value that does not fit
// the element type is a conversion failure.
template <class ValueT>
vtkTclArg ValueArg()
{
  // These are ordinary run-time ifs, so every branch must compile for every element type, even
  // those that never take it. That is what the Narrow alias further down is for.
  if (std::is_floating_point<ValueT>::value)
  {
    return A::Double();
  }
  // Unsigned 64-bit values need a kind of their own, because the upper half of their range, up to
  // 18446744073709551615, does not fit a signed wide integer.
  if (std::is_same<ValueT, unsigned long long>::value || std::is_same<ValueT, unsigned long>::value)
  {
    return A::Unsigned();
  }
  using Narrow = typename std::conditional<std::is_floating_point<ValueT>::value ||
      std::is_same<ValueT, unsigned long long>::value || std::is_same<ValueT, unsigned long>::value,
    int, ValueT>::type;
  // For the types that returned above, Narrow is int, merely to give Integer a type it can be
  // built with. For the rest it is the element type itself: unsigned char holds 0 to 255, so 256
  // is a failure, reported with the type name passed here.
  return A::Integer<Narrow>(vtkTypeTraits<ValueT>::Name());
}

template <class ValueT>
R ValueResult(ValueT v)
{
  // Both float and double are returned as double, which represents every float exactly.
  if (std::is_floating_point<ValueT>::value)
  {
    return R::Double(static_cast<double>(v));
  }
  // Catches unsigned types of any width, while ValueArg singles out the 64-bit ones. Plain char
  // goes here or to the last line, depending on whether the platform treats it as signed.
  if (std::is_unsigned<ValueT>::value)
  {
    return R::Unsigned(static_cast<unsigned long long>(v));
  }
  // Character types come out as numbers too: a signed char holding 65 is returned as 65 and not as
  // a letter.
  return R::Wide(static_cast<long long>(v));
}

// GetValue/SetValue of a typed array: one template for every element type.
template <class ArrayT, bool Floating>
vtkTclClassBinding TypedArrayBinding(const char* className)
{
  using ValueT = typename ArrayT::ValueType;
  // Worked out once per element type and used in the SetValue row, so the accepted range follows
  // from ValueT alone.
  const vtkTclArg valueArg = ValueArg<ValueT>();
  // The fallback is vtkDataArrayCppCommand directly, without a generated level in between, so
  // methods other than GetValue and SetValue are looked up among the vtkDataArray rows.
  return vtkTclBind<ArrayT>(className, "vtkDataArray", vtkDataArrayCppCommand, {
    vtkTclMethod("GetValue", { A::Wide() }, "ValueType GetValue (vtkIdType valueIdx);",
      [](vtkTclCall& c) {
        ArrayT* a = c.This<ArrayT>();
        // The index counts single values, not tuples. With 3 components, component 1 of tuple 2 is
        // value 2 * 3 + 1 = 7.
        if (c.Wide(0) < 0 || c.Wide(0) >= a->GetNumberOfValues())
        {
          return R::Error("value index out of range");
        }
        return ValueResult(a->GetValue(c.Wide(0)));
      }),
    vtkTclMethod("SetValue", { A::Wide(), valueArg }, "void SetValue (vtkIdType valueIdx, ValueType value);",
      [](vtkTclCall& c) {
        ArrayT* a = c.This<ArrayT>();
        // SetValue writes into existing storage and does not extend it, so an array that has not
        // been sized refuses every index.
        if (c.Wide(0) < 0 || c.Wide(0) >= a->GetNumberOfValues())
        {
          return R::Error("value index out of range");
        }
        // Floating must agree with the kind ValueArg chose, since it decides which form of the
        // argument is read. For integers the cast keeps the low bits, so the 64-bit pattern of -1,
        // 18446744073709551615, becomes -1 again in a signed element type.
        a->SetValue(c.Wide(0), Floating ? static_cast<ValueT>(c.Double(1)) : static_cast<ValueT>(c.Unsigned(1)));
        return R::None();
      }),
  });
}

// Creates a function named after the class, such as vtkIntArrayBinding, which the class command
// lines below refer to. The class name shown to Tcl is the same token turned into text.
#define OSTREL_TYPED_ARRAY(cls, floating)                                                          \
  vtkTclClassBinding cls##Binding() { return TypedArrayBinding<cls, floating>(#cls); }
// The flag is true for the two floating-point arrays and false for the integer ones. A new array
// type needs a line here, one among the class commands and one in the registration.
OSTREL_TYPED_ARRAY(vtkCharArray, false)
OSTREL_TYPED_ARRAY(vtkSignedCharArray, false)
OSTREL_TYPED_ARRAY(vtkUnsignedCharArray, false)
OSTREL_TYPED_ARRAY(vtkShortArray, false)
OSTREL_TYPED_ARRAY(vtkUnsignedShortArray, false)
OSTREL_TYPED_ARRAY(vtkIntArray, false)
OSTREL_TYPED_ARRAY(vtkUnsignedIntArray, false)
OSTREL_TYPED_ARRAY(vtkLongLongArray, false)
OSTREL_TYPED_ARRAY(vtkUnsignedLongLongArray, false)
OSTREL_TYPED_ARRAY(vtkIdTypeArray, false)
OSTREL_TYPED_ARRAY(vtkFloatArray, true)
OSTREL_TYPED_ARRAY(vtkDoubleArray, true)
#undef OSTREL_TYPED_ARRAY
}

// These stand outside the anonymous namespace because the header declares the commands of these
// classes for other sources. They connect a class to its table, and registration below uses the
// resulting names, such as vtkMatrix4x4Command.
VTK_TCL_CLASS_COMMANDS(vtkMatrix4x4, MatrixBinding)
VTK_TCL_CLASS_COMMANDS(vtkTransform, TransformBinding)
VTK_TCL_CLASS_COMMANDS(vtkPoints, PointsBinding)
VTK_TCL_CLASS_COMMANDS(vtkPolyData, PolyDataBinding)
VTK_TCL_CLASS_COMMANDS(vtkImageData, ImageDataBinding)
VTK_TCL_CLASS_COMMANDS(vtkDataSetAttributes, AttributesBinding)
VTK_TCL_CLASS_COMMANDS(vtkPointData, PointDataBinding)
VTK_TCL_CLASS_COMMANDS(vtkDataArray, DataArrayBinding)

VTK_TCL_GENERATED_LEVEL(vtkMatrix4x4, "CommonMath", vtkObjectCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkTransform, "CommonTransforms", vtkObjectCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkPoints, "CommonCore", vtkObjectCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkPolyData, "CommonDataModel", vtkObjectCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkImageData, "CommonDataModel", vtkObjectCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkDataSetAttributes, "CommonDataModel", vtkObjectCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkPointData, "CommonDataModel", vtkDataSetAttributesCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkDataArray, "CommonCore", vtkObjectCppCommand)

// Exported like the others: generated subclasses (vtkTypeFloat32Array ...)
// fall through to them.
VTK_TCL_CLASS_COMMANDS(vtkCharArray, vtkCharArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkSignedCharArray, vtkSignedCharArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkUnsignedCharArray, vtkUnsignedCharArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkShortArray, vtkShortArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkUnsignedShortArray, vtkUnsignedShortArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkIntArray, vtkIntArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkUnsignedIntArray, vtkUnsignedIntArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkLongLongArray, vtkLongLongArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkUnsignedLongLongArray, vtkUnsignedLongLongArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkIdTypeArray, vtkIdTypeArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkFloatArray, vtkFloatArrayBinding)
VTK_TCL_CLASS_COMMANDS(vtkDoubleArray, vtkDoubleArrayBinding)

void vtkTclRegisterVTKClasses(Tcl_Interp* interp)
{
  // Gives the interpreter a class command under this name, together with the function that makes
  // an instance and the command that serves its methods.
  vtkTclCreateNew(interp, "vtkMatrix4x4", vtkTclNewInstance<vtkMatrix4x4>, vtkMatrix4x4Command);
  vtkTclCreateNew(interp, "vtkTransform", vtkTclNewInstance<vtkTransform>, vtkTransformCommand);
  vtkTclCreateNew(interp, "vtkPoints", vtkTclNewInstance<vtkPoints>, vtkPointsCommand);
  vtkTclCreateNew(interp, "vtkPolyData", vtkTclNewInstance<vtkPolyData>, vtkPolyDataCommand);
  vtkTclCreateNew(interp, "vtkImageData", vtkTclNewInstance<vtkImageData>, vtkImageDataCommand);
  vtkTclCreateNew(
    interp, "vtkDataSetAttributes", vtkTclNewInstance<vtkDataSetAttributes>, vtkDataSetAttributesCommand);
  vtkTclCreateNew(interp, "vtkPointData", vtkTclNewInstance<vtkPointData>, vtkPointDataCommand);
  // vtkDataArray is abstract: its class command exists for ListInstances only.
  vtkTclCreateNew(interp, "vtkDataArray", nullptr, vtkDataArrayCommand);
// One token supplies the Tcl name, the C++ class to create and the command name, so the three
// cannot drift apart.
#define OSTREL_REGISTER(cls) vtkTclCreateNew(interp, #cls, vtkTclNewInstance<cls>, cls##Command)
  OSTREL_REGISTER(vtkCharArray);
  OSTREL_REGISTER(vtkSignedCharArray);
  OSTREL_REGISTER(vtkUnsignedCharArray);
  OSTREL_REGISTER(vtkShortArray);
  OSTREL_REGISTER(vtkUnsignedShortArray);
  OSTREL_REGISTER(vtkIntArray);
  OSTREL_REGISTER(vtkUnsignedIntArray);
  OSTREL_REGISTER(vtkLongLongArray);
  OSTREL_REGISTER(vtkUnsignedLongLongArray);
  // vtkIdType is an alias for an integer type chosen when VTK is built, yet vtkIdTypeArray is a
  // class of its own, so it is registered beside the int and long long arrays.
  OSTREL_REGISTER(vtkIdTypeArray);
  OSTREL_REGISTER(vtkFloatArray);
  OSTREL_REGISTER(vtkDoubleArray);
#undef OSTREL_REGISTER
}
