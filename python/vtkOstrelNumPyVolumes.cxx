// _ostrel's views of the scene's scalar volumes: the voxels as a NumPy
// array in k, j, i order that shares the image's memory (no copy), with the
// IJK-to-RAS matrix as a 4x4 array; and a new volume node from an array and
// a matrix. The volume classes are reached through their Tcl commands, so
// the bridge does not link the scene library.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

// This file binds NumPy's interface table for itself (a static of its own,
// set on first use), as the rest of the module keeps its table private.
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

#include "vtkOstrelNumPyVolumes.h"
#include "vtkOstrelTkinter.h"
#include "vtkTclUtil.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
/** Binds this file's NumPy table once; false with an exception set. */
bool BindNumPy()
{
  // PyArray_API is the table that the NumPy macros below go through, so both entry points call
  // this function before they touch an array. Once it is set, later calls return here.
  if (PyArray_API)
  {
    return true;
  }
  PyObject* multiarray = PyImport_ImportModule("numpy.core.multiarray");
  PyObject* api = multiarray ? PyObject_GetAttrString(multiarray, "_ARRAY_API") : nullptr;
  Py_XDECREF(multiarray);
  // Only a real capsule is unwrapped. The reference to it is dropped below although the table
  // pointer is kept, because the loaded NumPy module goes on holding the capsule.
  if (api && PyCapsule_CheckExact(api))
  {
    PyArray_API = static_cast<void**>(PyCapsule_GetPointer(api, nullptr));
  }
  Py_XDECREF(api);
  // A failed import or attribute lookup has already set its own exception, which stays. This
  // covers the case where _ARRAY_API exists but is not a capsule, so that false always comes with
  // an exception.
  if (!PyArray_API && !PyErr_Occurred())
  {
    PyErr_SetString(PyExc_ImportError, "numpy.core.multiarray failed to import");
  }
  return PyArray_API != nullptr;
}

// The NumPy type with the same size and signedness as a VTK scalar type. Types without a case
// here, VTK_LONG and VTK_BIT among them, give NPY_NOTYPE, which the caller turns into a TypeError.
int NumPyTypeOf(int vtkType)
{
  switch (vtkType)
  {
    case VTK_CHAR: case VTK_SIGNED_CHAR: return NPY_INT8;
    case VTK_UNSIGNED_CHAR: return NPY_UINT8;
    case VTK_SHORT: return NPY_INT16;
    case VTK_UNSIGNED_SHORT: return NPY_UINT16;
    case VTK_INT: return NPY_INT32;
    case VTK_UNSIGNED_INT: return NPY_UINT32;
    case VTK_LONG_LONG: return NPY_INT64;
    case VTK_UNSIGNED_LONG_LONG: return NPY_UINT64;
    case VTK_FLOAT: return NPY_FLOAT32;
    case VTK_DOUBLE: return NPY_FLOAT64;
    default: return NPY_NOTYPE;
  }
}

// The VTK type for a dtype, or -1. It goes by kind and item size, not by type number, so C long
// and long long of 8 bytes both give VTK_LONG_LONG. Byte order plays no part: big-endian int16
// gives VTK_SHORT and is swapped later. Bool, complex and 2-byte floats give -1.
int VTKTypeOf(PyArray_Descr* d)
{
  if (d->kind == 'i')
  {
    return d->elsize == 1 ? VTK_SIGNED_CHAR : d->elsize == 2 ? VTK_SHORT : d->elsize == 4 ? VTK_INT
      : d->elsize == 8 ? VTK_LONG_LONG : -1;
  }
  if (d->kind == 'u')
  {
    return d->elsize == 1 ? VTK_UNSIGNED_CHAR : d->elsize == 2 ? VTK_UNSIGNED_SHORT
      : d->elsize == 4 ? VTK_UNSIGNED_INT : d->elsize == 8 ? VTK_UNSIGNED_LONG_LONG : -1;
  }
  if (d->kind == 'f')
  {
    return d->elsize == 4 ? VTK_FLOAT : d->elsize == 8 ? VTK_DOUBLE : -1;
  }
  return -1;
}

/** The interpreter at @a address, or null with TypeError set. */
Tcl_Interp* Interp(long address, const char* function)
{
  // The address is a plain integer from Python, so it is looked up among the known interpreters
  // before anything is done with it.
  auto* interp = reinterpret_cast<Tcl_Interp*>(static_cast<intptr_t>(address));
  if (!vtkOstrelTkinterIsKnownInterp(interp))
  {
    PyErr_Format(PyExc_TypeError, "%s: 0x%lx is not the address of a known Tcl interpreter", function,
      static_cast<unsigned long>(address));
    return nullptr;
  }
  return interp;
}

/** Evaluates the words in @a words; the result text, or false with RuntimeError set. */
bool Eval(Tcl_Interp* interp, std::initializer_list<std::string> words, std::string& result, const char* function)
{
  // The words go to Tcl as separate objects and are not parsed as a script, so spaces, brackets or
  // dollar signs in a name stay literal. New objects have a reference count of zero; one reference
  // is held on each until the command has returned.
  std::vector<Tcl_Obj*> objs;
  for (const std::string& w : words)
  {
    Tcl_Obj* o = Tcl_NewStringObj(w.data(), static_cast<int>(w.size()));
    Tcl_IncrRefCount(o);
    objs.push_back(o);
  }
  const int code = Tcl_EvalObjv(interp, static_cast<int>(objs.size()), objs.data(), TCL_EVAL_GLOBAL);
  for (Tcl_Obj* o : objs)
  {
    Tcl_DecrRefCount(o);
  }
  // The result text belongs to the interpreter, so it is copied before the reset. On an error this
  // text is Tcl's message and goes into the exception.
  result = Tcl_GetStringResult(interp);
  Tcl_ResetResult(interp);
  if (code != TCL_OK)
  {
    PyErr_Format(PyExc_RuntimeError, "%s: %s", function, result.c_str());
    return false;
  }
  return true;
}

// The VTK object behind a Tcl name, or null. T and className must name the same class, since the
// pointer arrives as void*. No Python exception is set here, so callers must raise their own; the
// reset drops whatever message the lookup left in the interpreter.
template <class T>
T* Object(Tcl_Interp* interp, const std::string& name, const char* className)
{
  int error = 0;
  void* p = vtkTclGetPointerFromObject(name.c_str(), className, interp, error);
  Tcl_ResetResult(interp);
  return error ? nullptr : static_cast<T*>(p);
}

/**
 * The Tcl name of the volume node @a which (a Tcl name, or an ID in the
 * host's scene ::ostrel::scene); false with an exception set.
 */
bool VolumeName(Tcl_Interp* interp, const char* which, std::string& name, const char* function)
{
  Tcl_CmdInfo info;
  name = which;
  // A Tcl command of this name wins; only when there is none is the word tried as a node ID in the
  // scene.
  if (!Tcl_GetCommandInfo(interp, which, &info))
  {
    std::string found;
    if (!Tcl_GetVar(interp, "::ostrel::scene", TCL_GLOBAL_ONLY) ||
      !Eval(interp, { Tcl_GetVar(interp, "::ostrel::scene", TCL_GLOBAL_ONLY), "GetNodeByID", which }, found, function))
    {
      // The failed lookup's RuntimeError is dropped. The empty name then leads to the TypeError
      // below, which quotes the word the caller gave.
      PyErr_Clear();
      found.clear();
    }
    name = found;
  }
  std::string isa;
  if (name.empty() || !Eval(interp, { name, "IsA", "vtkXDOCScalarVolumeNode" }, isa, function) || isa != "1")
  {
    PyErr_Clear();
    PyErr_Format(PyExc_TypeError, "%s: \"%s\" is no scalar volume node", function, which);
    return false;
  }
  return true;
}

/** Holds the image and its scalars while a view of them lives. */
struct VolumeView
{
  // The references keep the voxels in memory even after the volume node is gone. The scalars are
  // held apart from the image, so giving the image another array does not free the one being
  // viewed.
  vtkSmartPointer<vtkImageData> Image;
  vtkSmartPointer<vtkDataArray> Scalars;
};

// The capsule keeps this pointer, not a copy of the text, so the string must last as long as the
// process. PyCapsule_GetPointer compares the name and gives null when it differs.
const char* const VolumeViewName = "_ostrel.volume_view";

// Python runs this when the last reference to the capsule goes, which is when the view and the
// arrays sliced from it are gone.
void ReleaseVolumeView(PyObject* capsule)
{
  delete static_cast<VolumeView*>(PyCapsule_GetPointer(capsule, VolumeViewName));
}

// A new array with its own copy of the 16 elements. Both sides are row-major, so Element[0][3]
// becomes out[0, 3], and later changes to the VTK matrix do not show in it.
PyObject* MatrixArray(vtkMatrix4x4* m)
{
  npy_intp dims[2] = { 4, 4 };
  PyObject* out = PyArray_SimpleNew(2, dims, NPY_FLOAT64);
  if (out)
  {
    std::memcpy(PyArray_DATA(reinterpret_cast<PyArrayObject*>(out)), &m->Element[0][0], 16 * sizeof(double));
  }
  return out;
}
}

PyObject* vtkOstrelVolumeToArrays(PyObject*, PyObject* args)
{
  const char* function = "vtkXDOCScalarVolumeNodeToArrays";
  long address;
  const char* which;
  if (!BindNumPy() || !PyArg_ParseTuple(args, "ls:vtkXDOCScalarVolumeNodeToArrays", &address, &which))
  {
    return nullptr;
  }
  Tcl_Interp* interp = Interp(address, function);
  std::string volume, imageName, matrixName;
  // The steps stop at the first failure, and each has set its exception by then.
  if (!interp || !VolumeName(interp, which, volume, function) ||
    !Eval(interp, { volume, "GetImageData" }, imageName, function) ||
    !Eval(interp, { volume, "GetIJKToRASMatrix" }, matrixName, function))
  {
    return nullptr;
  }
  auto* image = Object<vtkImageData>(interp, imageName, "vtkImageData");
  auto* matrix = Object<vtkMatrix4x4>(interp, matrixName, "vtkMatrix4x4");
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (!image || !matrix || !scalars)
  {
    PyErr_Format(PyExc_ValueError, "%s: volume \"%s\" has no voxels", function, which);
    return nullptr;
  }
  int dims[3];
  image->GetDimensions(dims);
  const int npyType = NumPyTypeOf(scalars->GetDataType());
  // The view needs one packed block with one value per voxel: dimensions 4, 3, 2 require exactly
  // 24 values. The cast comes first so that the product is made in vtkIdType; 2048 x 2048 x 1024
  // would overflow an int.
  if (npyType == NPY_NOTYPE || scalars->GetNumberOfComponents() != 1 || !scalars->HasStandardMemoryLayout() ||
    scalars->GetNumberOfValues() != static_cast<vtkIdType>(dims[0]) * dims[1] * dims[2])
  {
    PyErr_Format(PyExc_TypeError, "%s: the voxels of \"%s\" (%s) cannot be viewed", function, which,
      scalars->GetDataTypeAsString());
    return nullptr;
  }
  auto* owner = new VolumeView{ image, scalars };
  PyObject* capsule = PyCapsule_New(owner, VolumeViewName, ReleaseVolumeView);
  if (!capsule)
  {
    // A capsule that was never made runs no destructor, so the holder is deleted by hand.
    delete owner;
    return nullptr;
  }
  // VTK stores i fastest, so the dimensions are reversed and no data moves. With dimensions 4, 3,
  // 2 the shape is (2, 3, 4), and voxel i=1, j=2, k=1 lies at 1 + 4 * (2 + 3 * 1) = 21, the same
  // place as view[1, 2, 1] at 12 + 8 + 1.
  npy_intp shape[3] = { dims[2], dims[1], dims[0] };
  PyObject* view =
    PyArray_New(&PyArray_Type, 3, shape, npyType, nullptr, scalars->GetVoidPointer(0), 0, NPY_ARRAY_CARRAY, nullptr);
  if (!view)
  {
    Py_DECREF(capsule);
    return nullptr;
  }
  // PyArray_SetBaseObject takes over the capsule reference even when it fails, so from here on
  // only the view is released.
  if (PyArray_SetBaseObject(reinterpret_cast<PyArrayObject*>(view), capsule) < 0)
  {
    Py_DECREF(view);
    return nullptr;
  }
  PyObject* m = MatrixArray(matrix);
  if (!m)
  {
    Py_DECREF(view);
    return nullptr;
  }
  // "N" hands both references to the tuple, so neither is released here.
  return Py_BuildValue("(NN)", view, m);
}

PyObject* vtkOstrelArrayToVolume(PyObject*, PyObject* args)
{
  const char* function = "ArrayTovtkXDOCScalarVolumeNode";
  long address;
  PyObject* arrayObject;
  PyObject* matrixObject;
  const char* name = "";
  if (!BindNumPy() || !PyArg_ParseTuple(args, "lOO|s:ArrayTovtkXDOCScalarVolumeNode", &address, &arrayObject, &matrixObject, &name))
  {
    return nullptr;
  }
  Tcl_Interp* interp = Interp(address, function);
  if (!interp)
  {
    return nullptr;
  }
  if (!PyArray_Check(arrayObject) || PyArray_NDIM(reinterpret_cast<PyArrayObject*>(arrayObject)) != 3)
  {
    PyErr_Format(PyExc_ValueError, "%s: the voxels must be a 3-D ndarray in k, j, i order", function);
    return nullptr;
  }
  auto* source = reinterpret_cast<PyArrayObject*>(arrayObject);
  const int vtkType = VTKTypeOf(PyArray_DESCR(source));
  if (vtkType < 0)
  {
    PyErr_Format(PyExc_TypeError, "%s: voxels of dtype %c%d are not supported", function,
      PyArray_DESCR(source)->kind, PyArray_DESCR(source)->elsize);
    return nullptr;
  }
  // Accepts anything NumPy can turn into a two-dimensional float64 array, such as a list of lists.
  // The flags ask for a contiguous, aligned block, which the plain copy of 16 doubles below relies
  // on.
  PyArrayObject* matrix = reinterpret_cast<PyArrayObject*>(
    PyArray_FROMANY(matrixObject, NPY_FLOAT64, 2, 2, NPY_ARRAY_CARRAY | NPY_ARRAY_FORCECAST));
  if (!matrix)
  {
    return nullptr;
  }
  if (PyArray_DIM(matrix, 0) != 4 || PyArray_DIM(matrix, 1) != 4)
  {
    Py_DECREF(matrix);
    PyErr_Format(PyExc_ValueError, "%s: the IJK-to-RAS matrix must be 4 x 4", function);
    return nullptr;
  }
  double elements[16];
  std::memcpy(elements, PyArray_DATA(matrix), sizeof(elements));
  Py_DECREF(matrix);
  const npy_intp* shape = PyArray_DIMS(source);
  // VTK dimensions are int, so each axis is checked before the casts in SetDimensions. An empty
  // axis is refused too.
  for (int a = 0; a < 3; ++a)
  {
    if (shape[a] < 1 || shape[a] > INT32_MAX)
    {
      PyErr_Format(PyExc_ValueError, "%s: every axis needs at least one voxel", function);
      return nullptr;
    }
  }
  // Native byte order, C order: the image's own layout.
  PyArray_Descr* native = PyArray_DescrNewByteorder(PyArray_DESCR(source), NPY_NATIVE);
  if (!native)
  {
    return nullptr;
  }
  // Slices, transposed arrays and byte-swapped data come out as one packed native block, which the
  // memcpy below needs. PyArray_FromArray takes over the reference to native, even on failure.
  PyArrayObject* block = reinterpret_cast<PyArrayObject*>(
    PyArray_FromArray(source, native, NPY_ARRAY_C_CONTIGUOUS | NPY_ARRAY_ALIGNED));
  if (!block)
  {
    return nullptr;
  }
  std::string image, matrixName, volume, display, scene, bad, id;
  const char* sceneVar = Tcl_GetVar(interp, "::ostrel::scene", TCL_GLOBAL_ONLY);
  if (!sceneVar)
  {
    Py_DECREF(block);
    PyErr_Format(PyExc_RuntimeError, "%s: no scene (::ostrel::scene) in this interpreter", function);
    return nullptr;
  }
  // Copied at once, because the pointer belongs to the Tcl variable and the commands below could
  // change it.
  scene = sceneVar;
  // Names of our own for the objects made here; they are deleted below.
  static unsigned long made = 0;
  const std::string tag = std::to_string(++made);
  bool ok = Eval(interp, { "vtkImageData", "::_ostrel_volume_image" + tag }, image, function) &&
    Eval(interp, { "vtkMatrix4x4", "::_ostrel_volume_matrix" + tag }, matrixName, function);
  vtkImageData* img = ok ? Object<vtkImageData>(interp, image, "vtkImageData") : nullptr;
  vtkMatrix4x4* mat = ok ? Object<vtkMatrix4x4>(interp, matrixName, "vtkMatrix4x4") : nullptr;
  if (ok && img && mat)
  {
    // The reverse of the view's order: shape (2, 3, 4) gives dimensions 4, 3, 2. With one
    // component of the matching type, the image then holds as many bytes as the block.
    img->SetDimensions(static_cast<int>(shape[2]), static_cast<int>(shape[1]), static_cast<int>(shape[0]));
    img->AllocateScalars(vtkType, 1);
    std::memcpy(img->GetScalarPointer(), PyArray_DATA(block), static_cast<size_t>(PyArray_NBYTES(block)));
    mat->DeepCopy(elements);
    std::string accepted;
    ok = Eval(interp, { "vtkXDOCScalarVolumeNode", "::_ostrel_volume_node" + tag }, volume, function) &&
      Eval(interp, { volume, "SetIJKToRASMatrix", matrixName }, accepted, function);
    // A refusal is an ordinary answer and not a Tcl error, so Eval has set no exception and one is
    // raised here.
    if (ok && accepted != "1")
    {
      ok = false;
      PyErr_Format(PyExc_ValueError, "%s: the IJK-to-RAS matrix is refused: it must be finite, with a last row "
        "0 0 0 1 and a 3x3 part that is not singular", function);
    }
    std::string unused;
    // The order matters: the image is in place before the display node takes its window and level
    // from the volume, and the display node is in the scene before its ID is read. The variable id
    // holds the display node's ID first and the volume's at the end, which is the one returned. An
    // empty name skips SetName.
    ok = ok && Eval(interp, { volume, "SetAndObserveImageData", image }, unused, function) &&
      (!*name || Eval(interp, { volume, "SetName", name }, unused, function)) &&
      Eval(interp, { "vtkXDOCScalarVolumeDisplayNode", "::_ostrel_volume_display" + tag }, display, function) &&
      Eval(interp, { display, "SetAutoWindowLevelFrom", volume }, unused, function) &&
      Eval(interp, { scene, "AddNode", display }, unused, function) &&
      Eval(interp, { display, "GetID" }, id, function) &&
      Eval(interp, { volume, "SetAndObserveDisplayNodeID", id }, unused, function) &&
      Eval(interp, { scene, "AddNode", volume }, unused, function) &&
      Eval(interp, { volume, "GetID" }, id, function);
  }
  else if (ok)
  {
    ok = false;
    PyErr_Format(PyExc_RuntimeError, "%s: cannot make the image", function);
  }
  Py_DECREF(block);
  // The scene holds the nodes; the Tcl names let go of theirs.
  for (const std::string& o : { image, matrixName, volume, display })
  {
    // Names of steps that were never reached are still empty.
    if (!o.empty())
    {
      // Eval is not used here, because a failing Delete would replace the pending exception or
      // leave one set after a success.
      Tcl_Obj* words[2] = { Tcl_NewStringObj(o.c_str(), -1), Tcl_NewStringObj("Delete", -1) };
      Tcl_IncrRefCount(words[0]);
      Tcl_IncrRefCount(words[1]);
      Tcl_EvalObjv(interp, 2, words, TCL_EVAL_GLOBAL);
      Tcl_DecrRefCount(words[0]);
      Tcl_DecrRefCount(words[1]);
      Tcl_ResetResult(interp);
    }
  }
  if (!ok)
  {
    return nullptr;
  }
  return PyUnicode_FromString(id.c_str());
}

// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header makes these two strings visible to the module's method table.
const char* const vtkOstrelVolumeToArraysDoc =
  "vtkXDOCScalarVolumeNodeToArrays(interp, volume) -> (voxels, ijk_to_ras)\n\n"
  "The voxels of the scalar volume node `volume` (its Tcl name, or its ID in\n"
  "the host's scene) as a NumPy array in k, j, i order that shares the\n"
  "image's memory (no copy: writing into it changes the volume; call the\n"
  "image's Modified() afterwards), and a copy of its IJK-to-RAS matrix as a\n"
  "4 x 4 float64 array. The view keeps the image alive; it is valid while\n"
  "the image keeps its voxels (not resized or given new scalars).";

const char* const vtkOstrelArrayToVolumeDoc =
  "ArrayTovtkXDOCScalarVolumeNode(interp, voxels, ijk_to_ras, name='') -> str\n\n"
  "A new scalar volume node in the host's scene (::ostrel::scene), with a\n"
  "display node, holding a copy of `voxels` (a 3-D array in k, j, i order)\n"
  "placed by `ijk_to_ras` (4 x 4); answers the node's ID.";
