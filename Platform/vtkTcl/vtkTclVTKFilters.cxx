// Method tables of the VTK sources and filters scripts make and change
// surfaces with. A library of its own, opened on first use by the "vtk"
// package (see vtkTclRegisterVTKSources); only tables live here.
#include "vtkTclVTKSources.h"

#include "vtkTclGenerated.h"

#include <vtkAbstractTransform.h>
#include <vtkAppendPolyData.h>
#include <vtkConeSource.h>
#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkPlaneSource.h>
#include <vtkPolyDataNormals.h>
#include <vtkSphereSource.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// The generated rows of each class follow its hand rows.
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkSphereSource);
// The functions declared here are defined in the second anonymous namespace block near the end.
// Both blocks are the same namespace within one source file, so declaration and definition match.
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkCubeSource);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkCylinderSource);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkConeSource);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkPlaneSource);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkTransformPolyDataFilter);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkAppendPolyData);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkTriangleFilter);
VTK_TCL_DECLARE_GENERATED_LEVEL(vtkPolyDataNormals);

using A = vtkTclArg;
using R = vtkTclResult;

// Rows for the accessors vtkSetMacro, vtkSetVector3Macro and vtkBooleanMacro
// generate; each expands to ordinary table rows.
#define OSTREL_SET_DOUBLE(T, name)                                                                 \
  vtkTclMethod("Set" #name, { A::Double() }, "void Set" #name " (double );",                       \
    [](vtkTclCall& c) { c.This<T>()->Set##name(c.Double(0)); return R::None(); }),                  \
    vtkTclMethod("Get" #name, {}, "double Get" #name " ();",                                       \
      [](vtkTclCall& c) { return R::Double(c.This<T>()->Get##name()); })
// Yields a Set row and a Get row separated by a comma, without one at the end, so that a use reads
// like a single table entry. The value reaches VTK without a range test. T must name the class
// where the macro is used.
#define OSTREL_SET_INT(T, name)                                                                    \
  vtkTclMethod("Set" #name, { A::Int() }, "void Set" #name " (int );",                             \
    [](vtkTclCall& c) { c.This<T>()->Set##name(c.Int(0)); return R::None(); }),                     \
    vtkTclMethod("Get" #name, {}, "int Get" #name " ();",                                          \
      [](vtkTclCall& c) { return R::Int(c.This<T>()->Get##name()); })
// The getter returns a bare pointer, so the length 3 has to be stated for the result. VTK's
// three-argument setter is called, matching the three argument kinds.
#define OSTREL_SET_VECTOR3(T, name)                                                                \
  vtkTclMethod("Set" #name, { A::Double(), A::Double(), A::Double() },                             \
    "void Set" #name " (double , double , double );",                                              \
    [](vtkTclCall& c) {                                                                            \
      c.This<T>()->Set##name(c.Double(0), c.Double(1), c.Double(2));                               \
      return R::None();                                                                            \
    }),                                                                                            \
    vtkTclMethod("Get" #name, {}, "double *Get" #name " ();",                                      \
      [](vtkTclCall& c) { return R::Doubles(c.This<T>()->Get##name(), 3); })
// Expands to four rows: Capping gives SetCapping, GetCapping, CappingOn and CappingOff. The first
// two come from OSTREL_SET_INT, so a script can also pass 0 or 1.
#define OSTREL_BOOLEAN(T, name)                                                                    \
  OSTREL_SET_INT(T, name),                                                                         \
    vtkTclMethod(#name "On", {}, "void " #name "On ();",                                           \
      [](vtkTclCall& c) { c.This<T>()->name##On(); return R::None(); }),                            \
    vtkTclMethod(#name "Off", {}, "void " #name "Off ();",                                         \
      [](vtkTclCall& c) { c.This<T>()->name##Off(); return R::None(); })

// VTK clamps resolutions itself; a script that asks for millions of facets
// gets an error instead of an hour-long Update.
constexpr int MaxResolution = 1024;
// A setter given 2000 reports "resolution 2000 out of range 0..1024". Building the limit into the
// text from MaxResolution keeps message and test in step.
vtkTclResult ResolutionError(int r)
{
  return R::Error("resolution " + std::to_string(r) + " out of range 0.." + std::to_string(MaxResolution));
}
// Both 0 and MaxResolution are accepted. Small values still pass to VTK, which may raise them to
// its own minimum, so the getter can differ from what was set: a sphere given theta resolution 0
// reports 3.
#define OSTREL_SET_RESOLUTION(T, name)                                                             \
  vtkTclMethod("Set" #name, { A::Int() }, "void Set" #name " (int );",                             \
    [](vtkTclCall& c) {                                                                            \
      if (c.Int(0) < 0 || c.Int(0) > MaxResolution)                                                \
      {                                                                                            \
        return ResolutionError(c.Int(0));                                                          \
      }                                                                                            \
      c.This<T>()->Set##name(c.Int(0));                                                            \
      return R::None();                                                                            \
    }),                                                                                            \
    vtkTclMethod("Get" #name, {}, "int Get" #name " ();",                                          \
      [](vtkTclCall& c) { return R::Int(c.This<T>()->Get##name()); })

// Every class from here on derives from vtkPolyDataAlgorithm; its generated
// rows come between.
template <class T>
vtkTclClassBinding PolyDataAlgorithmBind(const char* className,
  vtkTclCppCommandFunction generated, std::vector<vtkTclMethod> methods)
{
  // The table arrives by value and is moved on, so the rows are not copied a second time. Fixing
  // the superclass name here means a class with another parent must call vtkTclBind itself.
  return vtkTclBind<T>(className, "vtkPolyDataAlgorithm", generated, std::move(methods));
}

// The local alias T is what the row macros receive as their class. The two resolutions multiply in
// cost: 8 around and 8 from pole to pole give 2 * 8 * (8 - 2) = 96 triangles for a full sphere.
vtkTclClassBinding SphereSourceBinding()
{
  using T = vtkSphereSource;
  return PolyDataAlgorithmBind<T>("vtkSphereSource", vtkSphereSourceGeneratedCppCommand, {
    OSTREL_SET_DOUBLE(T, Radius),
    OSTREL_SET_VECTOR3(T, Center),
    OSTREL_SET_RESOLUTION(T, ThetaResolution),
    OSTREL_SET_RESOLUTION(T, PhiResolution),
  });
}

vtkTclClassBinding CubeSourceBinding()
{
  using T = vtkCubeSource;
  return PolyDataAlgorithmBind<T>("vtkCubeSource", vtkCubeSourceGeneratedCppCommand, {
    OSTREL_SET_DOUBLE(T, XLength),
    OSTREL_SET_DOUBLE(T, YLength),
    OSTREL_SET_DOUBLE(T, ZLength),
    OSTREL_SET_VECTOR3(T, Center),
    { "SetBounds", { A::Double(), A::Double(), A::Double(), A::Double(), A::Double(), A::Double() },
      "void SetBounds (double xMin, double xMax, double yMin, double yMax, double zMin, double zMax);",
      [](vtkTclCall& c) {
        // Bounds come in minimum and maximum pairs and replace the lengths and the centre set
        // before. An x range of -1 to 3 gives XLength 4 and centre x 1.
        c.This<T>()->SetBounds(c.Double(0), c.Double(1), c.Double(2), c.Double(3), c.Double(4), c.Double(5));
        return R::None();
      } },
  });
}

// The cylinder's axis runs along y, so Height is measured in that direction and other orientations
// need a transform afterwards. Resolution is the number of flat sides; CappingOff leaves the ends
// open.
vtkTclClassBinding CylinderSourceBinding()
{
  using T = vtkCylinderSource;
  return PolyDataAlgorithmBind<T>("vtkCylinderSource", vtkCylinderSourceGeneratedCppCommand, {
    OSTREL_SET_DOUBLE(T, Radius),
    OSTREL_SET_DOUBLE(T, Height),
    OSTREL_SET_VECTOR3(T, Center),
    OSTREL_SET_RESOLUTION(T, Resolution),
    OSTREL_BOOLEAN(T, Capping),
  });
}

// Center is the middle of the axis, not of the base: height 2, centre 0 0 0 and direction 1 0 0
// put the tip at x = 1 and the base at x = -1. Resolution 0 is meaningful here, as VTK then draws
// a line in place of a cone.
vtkTclClassBinding ConeSourceBinding()
{
  using T = vtkConeSource;
  return PolyDataAlgorithmBind<T>("vtkConeSource", vtkConeSourceGeneratedCppCommand, {
    OSTREL_SET_DOUBLE(T, Radius),
    OSTREL_SET_DOUBLE(T, Height),
    OSTREL_SET_VECTOR3(T, Center),
    OSTREL_SET_VECTOR3(T, Direction),
    OSTREL_SET_RESOLUTION(T, Resolution),
    OSTREL_BOOLEAN(T, Capping),
  });
}

// Origin, Point1 and Point2 span the plane, while SetCenter shifts and SetNormal rotates those
// same three points. A script should therefore set the corners first, as corners set afterwards
// undo the placement. Resolutions of 4 and 3 give 12 quads on 5 * 4 = 20 points.
vtkTclClassBinding PlaneSourceBinding()
{
  using T = vtkPlaneSource;
  return PolyDataAlgorithmBind<T>("vtkPlaneSource", vtkPlaneSourceGeneratedCppCommand, {
    OSTREL_SET_VECTOR3(T, Origin),
    OSTREL_SET_VECTOR3(T, Point1),
    OSTREL_SET_VECTOR3(T, Point2),
    OSTREL_SET_VECTOR3(T, Center),
    OSTREL_SET_VECTOR3(T, Normal),
    OSTREL_SET_RESOLUTION(T, XResolution),
    OSTREL_SET_RESOLUTION(T, YResolution),
  });
}

vtkTclClassBinding TransformPolyDataFilterBinding()
{
  using T = vtkTransformPolyDataFilter;
  return PolyDataAlgorithmBind<T>("vtkTransformPolyDataFilter", vtkTransformPolyDataFilterGeneratedCppCommand, {
    { "SetTransform", { A::Object("vtkAbstractTransform") }, "void SetTransform (vtkAbstractTransform *);",
      [](vtkTclCall& c) {
        // Any class derived from vtkAbstractTransform fits, such as vtkTransform. The filter
        // refers to the object itself, so a later change to the transform shows in the output
        // after the next update.
        c.This<T>()->SetTransform(c.Object<vtkAbstractTransform>(0));
        return R::None();
      } },
    { "GetTransform", {}, "vtkAbstractTransform *GetTransform ();",
      [](vtkTclCall& c) { return R::Object(c.This<T>()->GetTransform(), "vtkAbstractTransform"); } },
  });
}

// The row takes no argument although its signature text names a port: the filter receives all its
// surfaces as repeated connections on port 0, so that port is filled in here.
vtkTclClassBinding AppendPolyDataBinding()
{
  using T = vtkAppendPolyData;
  return PolyDataAlgorithmBind<T>("vtkAppendPolyData", vtkAppendPolyDataGeneratedCppCommand, {
    { "GetNumberOfInputConnections", {}, "int GetNumberOfInputConnections (int port);",
      [](vtkTclCall& c) { return R::Int(c.This<T>()->GetNumberOfInputConnections(0)); } },
  });
}

// The two switches decide whether vertex and line cells of the input are carried into the output
// beside the triangles. They expand to eight rows in all.
vtkTclClassBinding TriangleFilterBinding()
{
  using T = vtkTriangleFilter;
  return PolyDataAlgorithmBind<T>("vtkTriangleFilter", vtkTriangleFilterGeneratedCppCommand, {
    OSTREL_BOOLEAN(T, PassVerts),
    OSTREL_BOOLEAN(T, PassLines),
  });
}

// FeatureAngle is in degrees and takes effect when Splitting is on: edges sharper than the angle
// get separate points, so that each side keeps its own normal. With an angle of 30, a cube of 8
// shared corners becomes 24 points, as three faces meet at each corner. AutoOrientNormals is meant
// for closed surfaces.
vtkTclClassBinding PolyDataNormalsBinding()
{
  using T = vtkPolyDataNormals;
  return PolyDataAlgorithmBind<T>("vtkPolyDataNormals", vtkPolyDataNormalsGeneratedCppCommand, {
    OSTREL_SET_DOUBLE(T, FeatureAngle),
    OSTREL_BOOLEAN(T, Splitting),
    OSTREL_BOOLEAN(T, Consistency),
    OSTREL_BOOLEAN(T, AutoOrientNormals),
    OSTREL_BOOLEAN(T, ComputePointNormals),
    OSTREL_BOOLEAN(T, ComputeCellNormals),
  });
}

#undef OSTREL_SET_DOUBLE
#undef OSTREL_SET_INT
#undef OSTREL_SET_VECTOR3
#undef OSTREL_BOOLEAN
#undef OSTREL_SET_RESOLUTION
}

namespace
{
// Defines the commands that registration below names, then the generated levels the bindings above
// refer to. Those levels continue at vtkPolyDataAlgorithmCppCommand, where methods common to these
// algorithms are looked up. A new class needs a line in both groups.
VTK_TCL_CLASS_COMMANDS(vtkSphereSource, SphereSourceBinding)
VTK_TCL_CLASS_COMMANDS(vtkCubeSource, CubeSourceBinding)
VTK_TCL_CLASS_COMMANDS(vtkCylinderSource, CylinderSourceBinding)
VTK_TCL_CLASS_COMMANDS(vtkConeSource, ConeSourceBinding)
VTK_TCL_CLASS_COMMANDS(vtkPlaneSource, PlaneSourceBinding)
VTK_TCL_CLASS_COMMANDS(vtkTransformPolyDataFilter, TransformPolyDataFilterBinding)
VTK_TCL_CLASS_COMMANDS(vtkAppendPolyData, AppendPolyDataBinding)
VTK_TCL_CLASS_COMMANDS(vtkTriangleFilter, TriangleFilterBinding)
VTK_TCL_CLASS_COMMANDS(vtkPolyDataNormals, PolyDataNormalsBinding)
VTK_TCL_GENERATED_LEVEL(vtkSphereSource, "FiltersSources", vtkPolyDataAlgorithmCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkCubeSource, "FiltersSources", vtkPolyDataAlgorithmCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkCylinderSource, "FiltersSources", vtkPolyDataAlgorithmCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkConeSource, "FiltersSources", vtkPolyDataAlgorithmCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkPlaneSource, "FiltersSources", vtkPolyDataAlgorithmCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkTransformPolyDataFilter, "FiltersGeneral", vtkPolyDataAlgorithmCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkAppendPolyData, "FiltersCore", vtkPolyDataAlgorithmCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkTriangleFilter, "FiltersCore", vtkPolyDataAlgorithmCppCommand)
VTK_TCL_GENERATED_LEVEL(vtkPolyDataNormals, "FiltersCore", vtkPolyDataAlgorithmCppCommand)
}

// C linkage keeps the symbol name free of C++ decoration, so it can be found by its plain text
// once the library is opened. It is defined outside the anonymous namespaces for the same reason,
// and renaming it means changing whatever looks it up.
extern "C" void vtkTclRegisterVTKFilters(Tcl_Interp* interp)
{
// Pastes the class token into the command name, so a class listed below without its
// VTK_TCL_CLASS_COMMANDS line above fails to compile.
#define OSTREL_REGISTER(cls) vtkTclCreateNew(interp, #cls, vtkTclNewInstance<cls>, cls##Command)
  // All nine classes are concrete, so they are registered with an instance function and scripts
  // can create them directly.
  OSTREL_REGISTER(vtkSphereSource);
  OSTREL_REGISTER(vtkCubeSource);
  OSTREL_REGISTER(vtkCylinderSource);
  OSTREL_REGISTER(vtkConeSource);
  OSTREL_REGISTER(vtkPlaneSource);
  OSTREL_REGISTER(vtkTransformPolyDataFilter);
  OSTREL_REGISTER(vtkAppendPolyData);
  OSTREL_REGISTER(vtkTriangleFilter);
  OSTREL_REGISTER(vtkPolyDataNormals);
#undef OSTREL_REGISTER
}
