// The Python module _ostrel: views of VTK memory as NumPy arrays, copies of
// NumPy arrays into VTK objects, Python callables as VTK observers.
// VTK objects are reached by their Tcl names in an interpreter that the
// _tkinter module of this library knows.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

// NumPy's interface table lives in this file only (PyArray_API, static).
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

#include "vtkOstrelNumPy.h"
#include "vtkOstrelNumPyVolumes.h"
#include "vtkOstrelTkinter.h"
#include "vtkTclUtil.h"

#include <vtkAOSDataArrayTemplate.h>
#include <vtkBuffer.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkFeatures.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Shared view memory gives buffers VTK allocated back to free().
#ifdef VTK_USE_MEMKIND
#error "VTK allocating array memory through memkind is not supported here"
#endif

// The type tables below map by width and signedness on this platform.
static_assert(sizeof(int) == 4 && sizeof(long) == 8 && sizeof(long long) == 8, "LP64 expected");
static_assert(sizeof(vtkIdType) == 8 && std::is_signed<vtkIdType>::value, "64-bit vtkIdType");
static_assert(std::is_signed<char>::value, "VTK_CHAR is exposed as a signed byte");
static_assert(sizeof(long) == sizeof(void*), "interpreter addresses travel as a long");

/**
 * The observer that forwards a VTK event to a Python callable. Allocated with
 * VTK's allocator through plain new; the observed object holds it.
 */
class vtkOstrelPythonCommand : public vtkCommand
{
public:
  explicit vtkOstrelPythonCommand(PyObject* callable)
    : Callable(callable)
  {
    Py_XINCREF(this->Callable);
  }

  void Execute(vtkObject*, unsigned long, void*) override;

protected:
  ~vtkOstrelPythonCommand() override;

private:
  PyObject* Callable = nullptr;
};

vtkOstrelPythonCommand::~vtkOstrelPythonCommand()
{
  // After the host has finalised Python the callable is gone with it.
  if (this->Callable && Py_IsInitialized())
  {
    Py_DECREF(this->Callable);
  }
  this->Callable = nullptr;
}

void vtkOstrelPythonCommand::Execute(vtkObject*, unsigned long, void*)
{
  // Objects the Tcl interpreter deletes at exit may fire after Python ended.
  if (!this->Callable || !Py_IsInitialized())
  {
    return;
  }
  // Events also fire from deallocations while an exception propagates; keep
  // that exception apart from the callable's.
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PyObject* result = PyObject_CallNoArgs(this->Callable);
  if (result)
  {
    Py_DECREF(result);
  }
  else
  {
    // Nobody up the VTK call chain can handle it: report it here so that it
    // does not surface later in unrelated Python code.
    PyErr_WriteUnraisable(this->Callable);
  }
  PyErr_Restore(type, value, traceback);
}

namespace
{

/** The NumPy type that exposes VTK scalars of @a vtkType, or NPY_NOTYPE. */
int NumPyTypeOfVTK(int vtkType)
{
  switch (vtkType)
  {
    case VTK_CHAR:
      return NPY_BYTE;
    case VTK_UNSIGNED_CHAR:
      return NPY_UBYTE;
    case VTK_SHORT:
      return NPY_SHORT;
    case VTK_UNSIGNED_SHORT:
      return NPY_USHORT;
    case VTK_INT:
      return NPY_INT;
    case VTK_UNSIGNED_INT:
      return NPY_UINT;
    case VTK_ID_TYPE:
      return NPY_INT64;
    case VTK_LONG_LONG:
      return NPY_LONGLONG;
    case VTK_UNSIGNED_LONG_LONG:
      return NPY_ULONGLONG;
    case VTK_FLOAT:
      return NPY_FLOAT;
    case VTK_DOUBLE:
      return NPY_DOUBLE;
    default:
      return NPY_NOTYPE;
  }
}

/** The VTK scalar type that receives NumPy type @a npyType, or -1. */
int VTKTypeOfNumPy(int npyType)
{
  switch (npyType)
  {
    case NPY_BYTE:
      return VTK_SIGNED_CHAR;
    case NPY_UBYTE:
      return VTK_UNSIGNED_CHAR;
    case NPY_SHORT:
      return VTK_SHORT;
    case NPY_USHORT:
      return VTK_UNSIGNED_SHORT;
    case NPY_INT:
      return VTK_INT;
    case NPY_UINT:
      return VTK_UNSIGNED_INT;
    case NPY_LONG:
    case NPY_LONGLONG:
      return VTK_LONG_LONG;
    case NPY_ULONG:
    case NPY_ULONGLONG:
      return VTK_UNSIGNED_LONG_LONG;
    case NPY_FLOAT:
      return VTK_FLOAT;
    case NPY_DOUBLE:
      return VTK_DOUBLE;
    default:
      return -1;
  }
}

/**
 * Resolves @a name as an object of @a className in the interpreter at
 * @a address. Python passes the address as a plain integer, so only
 * interpreters the bridge knows are dereferenced. Null with a TypeError set
 * on failure.
 */
void* LookUp(long address, const char* name, const char* className, const char* function,
  const char* notFound)
{
  Tcl_Interp* interp = reinterpret_cast<Tcl_Interp*>(static_cast<intptr_t>(address));
  if (!vtkOstrelTkinterIsKnownInterp(interp))
  {
    char message[160];
    std::snprintf(message, sizeof(message),
      "%s: 0x%lx is not the address of a known Tcl interpreter", function,
      static_cast<unsigned long>(address));
    PyErr_SetString(PyExc_TypeError, message);
    return nullptr;
  }
  int error = 0;
  void* object = vtkTclGetPointerFromObject(name, className, interp, error);
  if (error || !object)
  {
    PyErr_SetString(PyExc_TypeError, notFound);
    return nullptr;
  }
  return object;
}

/**
 * The free function of a contiguous VTK array's buffer. vtkBuffer keeps it
 * protected and offers no accessor; a member pointer named through a class
 * derived from it reads it without touching the object's layout.
 */
template <typename T>
struct BufferAccess : vtkBuffer<T>
{
  static vtkFreeingFunction FreeFunction(vtkBuffer<T>* buffer)
  {
    return buffer->*(&BufferAccess::DeleteFunction);
  }
};

template <typename T>
struct AOSAccess : vtkAOSDataArrayTemplate<T>
{
  static vtkBuffer<T>* BufferOf(vtkAOSDataArrayTemplate<T>* array)
  {
    return array->*(&AOSAccess::Buffer);
  }
};

template <typename T>
bool TypedFreeFunction(vtkDataArray* array, vtkFreeingFunction& freeing)
{
  auto* aos = vtkAOSDataArrayTemplate<T>::FastDownCast(array);
  if (!aos)
  {
    return false;
  }
  freeing = BufferAccess<T>::FreeFunction(AOSAccess<T>::BufferOf(aos));
  return true;
}

/**
 * How @a array's values were allocated: true with @a freeing set when it is
 * an array of VTK's contiguous kind, whose buffer then is released by
 * @a freeing (null: the memory is someone else's, VTK never frees it).
 */
bool BufferFreeFunction(vtkDataArray* array, vtkFreeingFunction& freeing)
{
  switch (array->GetDataType())
  {
    vtkTemplateMacro(return TypedFreeFunction<VTK_TT>(array, freeing));
    default:
      return false;
  }
}

/**
 * Values that a data array and the NumPy views of it share. The block is
 * freed by whichever lets go of it last: an array that reallocates, empties
 * or drops its values releases its reference through the free function VTK
 * calls, so a view never reads memory VTK has freed. The set of live blocks
 * tells whether an array's values already are one; the free function may run
 * on any thread, hence the lock.
 */
class SharedValues
{
public:
  /**
   * @a array's values as a shared block, with a reference taken for the
   * caller. A buffer that VTK allocated (with malloc) becomes the block as
   * it is: the array only changes the function that frees it. Values in
   * memory VTK does not own move into a block (one copy) the first time.
   * Null when the array is not one contiguous buffer or memory runs out.
   */
  static void* Share(vtkDataArray* array)
  {
    const vtkIdType values = array->GetNumberOfValues();
    if (!array->HasStandardMemoryLayout() || values <= 0)
    {
      return nullptr;
    }
    void* current = array->GetVoidPointer(0);
    {
      std::lock_guard<std::mutex> lock(Mutex);
      auto it = Live.find(current);
      if (it != Live.end())
      {
        ++it->second;
        return current;
      }
    }
    vtkFreeingFunction freeing = nullptr;
    if (BufferFreeFunction(array, freeing) && (freeing == &std::free || freeing == &Release))
    {
      // Release frees a buffer it does not know with free(), so one that
      // VTK allocated after an earlier view is adopted the same way.
      {
        std::lock_guard<std::mutex> lock(Mutex);
        Live.emplace(current, 2); // the array's reference and the caller's
      }
      array->SetArrayFreeFunction(&SharedValues::Release);
      return current;
    }
    const size_t bytes = values * static_cast<size_t>(array->GetDataTypeSize());
    void* block = std::malloc(bytes);
    if (!block)
    {
      return nullptr;
    }
    std::memcpy(block, current, bytes);
    {
      std::lock_guard<std::mutex> lock(Mutex);
      Live.emplace(block, 2);
    }
    array->SetVoidArray(block, values, 0,
      vtkAbstractArray::VTK_DATA_ARRAY_USER_DEFINED);
    array->SetArrayFreeFunction(&SharedValues::Release);
    return block;
  }

  /**
   * Drops one reference to @a block; the last one frees it. VTK keeps this
   * free function for buffers it allocates later in the same array (its
   * Allocate does not reset it), so memory that is no block goes back to
   * free(), which is how VTK allocated it (malloc, VTK being built without
   * its extended memory).
   */
  static void Release(void* block)
  {
    if (!block)
    {
      return;
    }
    {
      std::lock_guard<std::mutex> lock(Mutex);
      auto it = Live.find(block);
      if (it == Live.end())
      {
        std::free(block);
        return;
      }
      if (--it->second > 0)
      {
        return;
      }
      Live.erase(it);
    }
    std::free(block);
  }

private:
  static std::mutex Mutex;
  static std::unordered_map<void*, long> Live; ///< block -> references
};

std::mutex SharedValues::Mutex;
std::unordered_map<void*, long> SharedValues::Live;

/**
 * Keeps what a view reads from alive while the view lives: the VTK objects
 * and the shared block of values (null when the values could not be shared).
 */
struct ViewOwner
{
  vtkSmartPointer<vtkObjectBase> Object;
  vtkSmartPointer<vtkObjectBase> Buffer;
  void* Shared = nullptr;
  ~ViewOwner() { SharedValues::Release(this->Shared); }
};

const char* const ViewOwnerName = "_ostrel.view";

void ReleaseViewOwner(PyObject* capsule)
{
  delete static_cast<ViewOwner*>(PyCapsule_GetPointer(capsule, ViewOwnerName));
}

/**
 * An array over the first @a values values of @a scalars whose base holds
 * @a object, @a scalars and their shared block, so that the memory stays
 * valid whatever happens to the VTK objects afterwards (a new scalar array
 * given to an image, an array resized or emptied).
 */
PyObject* NewView(int nd, npy_intp* dims, int npyType, vtkDataArray* scalars, size_t values,
  vtkObjectBase* object)
{
  if (values == 0)
  {
    // NumPy allocates the (empty) array itself: nothing to keep.
    return PyArray_New(
      &PyArray_Type, nd, dims, npyType, nullptr, nullptr, 0, NPY_ARRAY_CARRAY, nullptr);
  }
  void* shared = SharedValues::Share(scalars);
  void* data = shared;
  if (!data)
  {
    if (scalars->HasStandardMemoryLayout())
    {
      return PyErr_NoMemory();
    }
    // Values VTK keeps in another layout: a plain view, valid while they stay.
    data = scalars->GetVoidPointer(0);
  }
  ViewOwner* owner = new ViewOwner{ object, scalars, shared };
  PyObject* capsule = PyCapsule_New(owner, ViewOwnerName, ReleaseViewOwner);
  if (!capsule)
  {
    delete owner;
    return nullptr;
  }
  PyObject* array = PyArray_New(
    &PyArray_Type, nd, dims, npyType, nullptr, data, 0, NPY_ARRAY_CARRAY, nullptr);
  if (!array)
  {
    Py_DECREF(capsule);
    return nullptr;
  }
  if (PyArray_SetBaseObject(reinterpret_cast<PyArrayObject*>(array), capsule) < 0)
  {
    // The capsule reference was stolen even on failure.
    Py_DECREF(array);
    return nullptr;
  }
  return array;
}

/** @a a * @a b into @a out, false on overflow. */
bool Multiply(size_t a, size_t b, size_t& out)
{
  return !__builtin_mul_overflow(a, b, &out);
}

/**
 * @a source as a native, aligned, C-contiguous array, so that it can be
 * read as one block: the array itself when it is one already, else a copy.
 * New reference; null with a Python exception set.
 */
PyArrayObject* NativeBlock(PyArrayObject* source)
{
  PyArray_Descr* native = PyArray_DescrFromType(PyArray_TYPE(source));
  if (!native)
  {
    return nullptr;
  }
  return reinterpret_cast<PyArrayObject*>(
    PyArray_FromArray(source, native, NPY_ARRAY_CARRAY_RO)); // steals native
}

/**
 * Copies @a bytes from @a source to @a target. Into memory in use the copy
 * is bound by memory bandwidth, which one thread nearly fills: more would
 * only spend processor time waiting for it. Into @a fresh memory the cost
 * is the kernel's, faulting every page in, and threads share that out: one
 * for every full 64 MB at most.
 */
void CopyBytes(void* target, const void* source, size_t bytes, bool fresh)
{
  constexpr size_t BytesPerThread = size_t(64) << 20;
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = fresh ? std::min(cores, bytes / BytesPerThread) : 1;
  if (threads <= 1)
  {
    std::memcpy(target, source, bytes);
    return;
  }
  // Whole pages per thread, so that no two threads fault in the same one.
  const size_t chunk = (bytes / threads + 4095) & ~size_t(4095);
  auto* to = static_cast<char*>(target);
  const auto* from = static_cast<const char*>(source);
  std::vector<std::thread> workers;
  size_t begin = chunk; // the calling thread copies the first chunk
  try
  {
    for (; begin < bytes; begin += chunk)
    {
      const size_t length = std::min(chunk, bytes - begin);
      workers.emplace_back([=] { std::memcpy(to + begin, from + begin, length); });
    }
  }
  catch (const std::system_error&)
  {
    // No thread to be had: the rest is copied here.
    std::memcpy(to + begin, from + begin, bytes - begin);
  }
  std::memcpy(to, from, std::min(chunk, bytes));
  for (std::thread& worker : workers)
  {
    worker.join();
  }
}

/**
 * Makes @a target a copy of the @a values values of @a block, as VTK's
 * DeepCopy from an array named "scalars" over the block would: the target
 * keeps its own type, and its name, lookup table and information end as
 * that copy leaves them. A target of the block's type and of VTK's
 * contiguous layout receives the bytes straight (its buffer reused when its
 * size is the copy's); any other goes through VTK's copy, which converts.
 * @a fresh says that the target's buffer was just allocated and never
 * written. False, with MemoryError set, when the target cannot be given the
 * memory.
 */
bool CopyBlock(vtkDataArray* target, PyArrayObject* block, int vtkType, npy_intp components,
  size_t values, bool fresh)
{
  auto arrayOf = [&](vtkIdType count, void* data) {
    vtkSmartPointer<vtkDataArray> over =
      vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(vtkType));
    over->SetName("scalars");
    over->SetNumberOfComponents(static_cast<int>(components));
    // save = 1: the memory stays NumPy's.
    over->SetVoidArray(data, count, 1);
    return over;
  };
  if (values == 0 || target->GetDataType() != vtkType || !target->HasStandardMemoryLayout())
  {
    target->DeepCopy(arrayOf(static_cast<vtkIdType>(values), PyArray_DATA(block)));
    return true;
  }
  if (target->HasInformation() || target->GetSize() != static_cast<vtkIdType>(values))
  {
    // The copy of an empty array sets what the copy sets and frees the old
    // buffer, so the new one is allocated without copying the old values.
    target->DeepCopy(arrayOf(0, nullptr));
    fresh = true;
  }
  else
  {
    target->SetName("scalars");
    target->SetLookupTable(nullptr);
    target->SetNumberOfComponents(static_cast<int>(components));
  }
  target->SetNumberOfTuples(static_cast<vtkIdType>(values / components));
  if (target->GetNumberOfValues() != static_cast<vtkIdType>(values) || !target->GetVoidPointer(0))
  {
    PyErr_NoMemory();
    return false;
  }
  CopyBytes(target->GetVoidPointer(0), PyArray_DATA(block),
    values * static_cast<size_t>(target->GetDataTypeSize()), fresh);
  target->Modified();
  return true;
}

/** True when the bytes of @a array may lie in [begin, begin + bytes). */
bool Overlaps(PyArrayObject* array, const void* begin, size_t bytes)
{
  if (!begin || bytes == 0 || PyArray_SIZE(array) == 0)
  {
    return false;
  }
  // The span the strides can reach, from the lowest to the highest byte.
  const char* data = static_cast<const char*>(PyArray_DATA(array));
  npy_intp low = 0, high = PyArray_ITEMSIZE(array);
  for (int i = 0; i < PyArray_NDIM(array); ++i)
  {
    npy_intp reach = (PyArray_DIM(array, i) - 1) * PyArray_STRIDE(array, i);
    if (reach < 0)
    {
      low += reach;
    }
    else
    {
      high += reach;
    }
  }
  const char* b = static_cast<const char*>(begin);
  return data + low < b + bytes && b < data + high;
}

/**
 * The TypeError for a NumPy array whose type has no VTK counterpart: the
 * fixed text, then the dtype and its type number, as the viewing functions
 * name a VTK type.
 */
void UnknownNumPyType(const char* function, PyArrayObject* source)
{
  PyArray_Descr* descr = PyArray_DESCR(source);
  PyObject* text = PyObject_Str(reinterpret_cast<PyObject*>(descr));
  const char* dtype = text ? PyUnicode_AsUTF8(text) : nullptr;
  PyErr_Clear(); // a dtype that cannot be shown is named "?"
  PyErr_Format(PyExc_TypeError, "%s: Could not find unknown datatatype ( %s : %d )", function,
    dtype ? dtype : "?", descr->type_num);
  Py_XDECREF(text);
}

/** Common prologue of the copying functions: a NumPy array, else TypeError. */
PyArrayObject* AsNdarray(PyObject* object, const char* message)
{
  if (!PyArray_Check(object))
  {
    PyErr_SetString(PyExc_TypeError, message);
    return nullptr;
  }
  return reinterpret_cast<PyArrayObject*>(object);
}

/**
 * The image's own scalars when they can take the copy in place: same type,
 * components and size, and held by the image alone (no view, no other data
 * set shares them), so that overwriting them changes nothing else. Writing
 * into memory already in use avoids the page faults of a fresh buffer.
 */
vtkDataArray* ReusableScalars(
  vtkImageData* image, int vtkType, npy_intp components, size_t values, PyArrayObject* source)
{
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  if (!scalars || values == 0 || scalars->GetReferenceCount() != 1 ||
    !scalars->HasStandardMemoryLayout() || scalars->GetDataType() != vtkType ||
    scalars->GetNumberOfComponents() != components ||
    scalars->GetNumberOfValues() != static_cast<vtkIdType>(values) ||
    scalars->GetSize() != static_cast<vtkIdType>(values))
  {
    return nullptr;
  }
  size_t bytes = values * static_cast<size_t>(scalars->GetDataTypeSize());
  return Overlaps(source, scalars->GetVoidPointer(0), bytes) ? nullptr : scalars;
}

PyObject* vtkImageDataToArray(PyObject*, PyObject* args)
{
  long address;
  const char* name;
  if (!PyArg_ParseTuple(args, "ls:_ostrel_vtkImageDataToArray", &address, &name))
  {
    return nullptr;
  }
  auto* image = static_cast<vtkImageData*>(LookUp(address, name, "vtkImageData",
    "vtkImageDataToArray", "vtkImageDataToArray: Could not find vtkImageData"));
  if (!image)
  {
    return nullptr;
  }
  int size[3];
  image->GetDimensions(size);
  int npyType = NumPyTypeOfVTK(image->GetScalarType());
  if (npyType == NPY_NOTYPE)
  {
    PyErr_SetString(PyExc_TypeError, "vtkImageDataToArray: Could not find unknown datatatype");
    return nullptr;
  }
  int components = image->GetNumberOfScalarComponents();
  npy_intp dims[4] = { size[2], size[1], size[0], components };
  int nd = components == 1 ? 3 : 4;

  // The view must not reach past the scalars, which an image whose extent
  // changed after allocation no longer covers.
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  size_t needed;
  size_t held = scalars ? static_cast<size_t>(scalars->GetNumberOfValues()) : 0;
  bool fits = Multiply(static_cast<size_t>(size[0]), static_cast<size_t>(size[1]), needed) &&
    Multiply(needed, static_cast<size_t>(size[2]), needed) &&
    Multiply(needed, static_cast<size_t>(components), needed);
  if (!fits || (needed > 0 && held < needed))
  {
    PyErr_Format(PyExc_ValueError,
      "vtkImageDataToArray: image scalars hold %zu values, fewer than its %d x %d x %d samples "
      "with %d components",
      held, size[0], size[1], size[2], components);
    return nullptr;
  }
  return NewView(nd, dims, npyType, scalars, needed, image);
}

PyObject* vtkDataArrayToArray(PyObject*, PyObject* args)
{
  long address;
  const char* name;
  if (!PyArg_ParseTuple(args, "ls:_ostrel_vtkDataArrayToArray", &address, &name))
  {
    return nullptr;
  }
  auto* array = static_cast<vtkDataArray*>(LookUp(address, name, "vtkDataArray",
    "vtkDataArrayToArray", "vtkDataArrayToArray: Could not find vtkDataArray"));
  if (!array)
  {
    return nullptr;
  }
  int components = array->GetNumberOfComponents();
  npy_intp dims[2] = { (array->GetMaxId() + 1) / components, components };
  int npyType = NumPyTypeOfVTK(array->GetDataType());
  if (npyType == NPY_NOTYPE)
  {
    char message[256];
    std::snprintf(message, sizeof(message),
      "vtkDataArrayToArray: Could not find unknown datatatype ( %s : %d )",
      array->GetDataTypeAsString(), array->GetDataType());
    PyErr_SetString(PyExc_TypeError, message);
    return nullptr;
  }
  return NewView(2, dims, npyType, array, static_cast<size_t>(dims[0] * dims[1]), array);
}

PyObject* ArrayTovtkImageData(PyObject*, PyObject* args)
{
  long address;
  PyObject* object;
  int dimensionality;
  const char* name;
  if (!PyArg_ParseTuple(
        args, "lOis:_ostrel_ArrayTovtkImageData", &address, &object, &dimensionality, &name))
  {
    return nullptr;
  }
  PyArrayObject* source =
    AsNdarray(object, "ArrayTovtkImageData: array provided is not a ndarray");
  if (!source)
  {
    return nullptr;
  }
  auto* image = static_cast<vtkImageData*>(LookUp(address, name, "vtkImageData",
    "ArrayTovtkImageData", "ArrayTovtkImageData: Could not find vtkImageData"));
  if (!image)
  {
    return nullptr;
  }
  if (dimensionality != 2 && dimensionality != 3)
  {
    PyErr_SetString(PyExc_ValueError, "ArrayTovtkImageData: dimensionality must be 2 or 3");
    return nullptr;
  }
  int vtkType = VTKTypeOfNumPy(PyArray_TYPE(source));
  if (vtkType < 0)
  {
    UnknownNumPyType("ArrayTovtkImageData", source);
    return nullptr;
  }

  // x, y, z and components from the shape, C order (z slowest).
  const npy_intp* shape = PyArray_DIMS(source);
  npy_intp x, y, z = 1, components = 1;
  int nd = PyArray_NDIM(source);
  if (dimensionality == 2 && (nd == 2 || nd == 3))
  {
    y = shape[0];
    x = shape[1];
    components = nd == 3 ? shape[2] : 1;
  }
  else if (dimensionality == 3 && (nd == 3 || nd == 4))
  {
    z = shape[0];
    y = shape[1];
    x = shape[2];
    components = nd == 4 ? shape[3] : 1;
  }
  else
  {
    PyErr_SetString(PyExc_ValueError,
      "ArrayTovtkImageData: Numpy array with inconsistent number of dimensions");
    return nullptr;
  }
  // Every size must fit an int extent; the byte count must fit size_t.
  if (x > INT_MAX || y > INT_MAX || z > INT_MAX || components > INT_MAX || components < 1)
  {
    PyErr_Format(PyExc_ValueError,
      "ArrayTovtkImageData: array of %zd x %zd x %zd samples with %zd components does not fit "
      "an image",
      static_cast<Py_ssize_t>(x), static_cast<Py_ssize_t>(y), static_cast<Py_ssize_t>(z),
      static_cast<Py_ssize_t>(components));
    return nullptr;
  }
  size_t values, bytes;
  if (!Multiply(static_cast<size_t>(x), static_cast<size_t>(y), values) ||
    !Multiply(values, static_cast<size_t>(z), values) ||
    !Multiply(values, static_cast<size_t>(components), values) ||
    !Multiply(values, static_cast<size_t>(vtkDataArray::GetDataTypeSize(vtkType)), bytes) ||
    values > static_cast<size_t>(VTK_ID_MAX))
  {
    PyErr_SetString(PyExc_ValueError, "ArrayTovtkImageData: array too large for an image");
    return nullptr;
  }

  PyArrayObject* block = NativeBlock(source);
  if (!block)
  {
    return nullptr;
  }
  // The scalars receive the one copy of the payload; the image is rebuilt
  // around them only once they are complete.
  vtkSmartPointer<vtkDataArray> scalars = ReusableScalars(image, vtkType, components, values, block);
  const bool fresh = !scalars;
  if (!scalars)
  {
    // A fresh array, so a source that views the old scalars stays valid
    // while it is read.
    scalars = vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(vtkType));
    scalars->SetNumberOfComponents(static_cast<int>(components));
    scalars->SetNumberOfTuples(static_cast<vtkIdType>(values / components));
    if (bytes > 0 &&
      (scalars->GetNumberOfValues() != static_cast<vtkIdType>(values) ||
        !scalars->GetVoidPointer(0)))
    {
      Py_DECREF(block);
      return PyErr_NoMemory();
    }
  }
  const bool copied = CopyBlock(scalars, block, vtkType, components, values, fresh);
  Py_DECREF(block);
  if (!copied)
  {
    return nullptr;
  }

  vtkNew<vtkImageData> copy;
  copy->SetExtent(0, static_cast<int>(x) - 1, 0, static_cast<int>(y) - 1, 0,
    static_cast<int>(z) - 1);
  copy->SetOrigin(image->GetOrigin());
  copy->SetSpacing(image->GetSpacing());
  copy->GetPointData()->SetScalars(scalars);
  image->ShallowCopy(copy);
  Py_RETURN_NONE;
}

PyObject* ArrayTovtkDataArray(PyObject*, PyObject* args)
{
  long address;
  PyObject* object;
  const char* name;
  if (!PyArg_ParseTuple(args, "lOs:_ostrel_ArrayTovtkDataArray", &address, &object, &name))
  {
    return nullptr;
  }
  PyArrayObject* source =
    AsNdarray(object, "ArrayTovtkDataArray: array provided is not a ndarray");
  if (!source)
  {
    return nullptr;
  }
  auto* target = static_cast<vtkDataArray*>(LookUp(address, name, "vtkDataArray",
    "ArrayTovtkDataArray", "ArrayTovtkDataArray: Could not find vtkDataArray"));
  if (!target)
  {
    return nullptr;
  }
  int nd = PyArray_NDIM(source);
  if (nd != 1 && nd != 2)
  {
    PyErr_SetString(PyExc_ValueError,
      "ArrayTovtkDataArray: Numpy array must have number of dimensions equal to 1 or 2.");
    return nullptr;
  }
  int vtkType = VTKTypeOfNumPy(PyArray_TYPE(source));
  if (vtkType < 0)
  {
    UnknownNumPyType("ArrayTovtkDataArray", source);
    return nullptr;
  }
  npy_intp tuples = PyArray_DIM(source, 0);
  npy_intp components = nd == 2 ? PyArray_DIM(source, 1) : 1;
  size_t values, bytes;
  if (components < 1 || components > INT_MAX ||
    !Multiply(static_cast<size_t>(tuples), static_cast<size_t>(components), values) ||
    !Multiply(values, static_cast<size_t>(vtkDataArray::GetDataTypeSize(vtkType)), bytes) ||
    values > static_cast<size_t>(VTK_ID_MAX))
  {
    PyErr_Format(PyExc_ValueError,
      "ArrayTovtkDataArray: array of %zd tuples with %zd components does not fit a data array",
      static_cast<Py_ssize_t>(tuples), static_cast<Py_ssize_t>(components));
    return nullptr;
  }

  // Strided, misaligned or byte-swapped sources are made native and
  // contiguous first; the target then copies the block once.
  PyArrayObject* block = NativeBlock(source);
  if (!block)
  {
    return nullptr;
  }
  // A source inside the target's own buffer would be overwritten or freed
  // while the target resizes: copy it out first.
  if (target->HasStandardMemoryLayout() &&
    Overlaps(block, target->GetVoidPointer(0),
      static_cast<size_t>(target->GetSize()) * target->GetDataTypeSize()))
  {
    PyArrayObject* apart = reinterpret_cast<PyArrayObject*>(PyArray_NewCopy(block, NPY_CORDER));
    Py_DECREF(block);
    if (!apart)
    {
      return nullptr;
    }
    block = apart;
  }
  const bool copied = CopyBlock(target, block, vtkType, components, values, false);
  Py_DECREF(block);
  if (!copied)
  {
    return nullptr;
  }
  Py_RETURN_NONE;
}

/**
 * Shared tail of the two observer functions. The named form passes
 * @a eventName, which must be an event VTK knows (as Tcl's AddObserver
 * requires), else ValueError: an observer of no event would never run.
 */
PyObject* AddObserver(long address, const char* name, const char* function,
  const char* eventName, unsigned long event, PyObject* callable)
{
  auto* object = static_cast<vtkObject*>(
    LookUp(address, name, "vtkObject", function, "Could not find vtkObject"));
  if (!object)
  {
    return nullptr;
  }
  if (eventName)
  {
    event = vtkCommand::GetEventIdFromString(eventName);
    if (event == vtkCommand::NoEvent && std::strcmp(eventName, "NoEvent") != 0)
    {
      PyErr_Format(PyExc_ValueError, "%s: unknown VTK event \"%s\"", function, eventName);
      return nullptr;
    }
  }
  // Not checked for being callable: a wrong object fails when the event fires.
  vtkOstrelPythonCommand* command = new vtkOstrelPythonCommand(callable);
  unsigned long tag = object->AddObserver(event, command, 0.0f);
  command->Delete();
  return PyLong_FromUnsignedLong(tag);
}

PyObject* vtkObjectAddObserver(PyObject*, PyObject* args)
{
  long address;
  const char* name;
  const char* event;
  PyObject* callable;
  if (!PyArg_ParseTuple(
        args, "lssO:_ostrel_vtkObjectAddObserver", &address, &name, &event, &callable))
  {
    return nullptr;
  }
  return AddObserver(address, name, "vtkObjectAddObserver", event, 0, callable);
}

PyObject* vtkObjectAddObserverWithId(PyObject*, PyObject* args)
{
  long address;
  const char* name;
  unsigned long event;
  PyObject* callable;
  if (!PyArg_ParseTuple(
        args, "lskO:_ostrel_vtkObjectAddObserverWithId", &address, &name, &event, &callable))
  {
    return nullptr;
  }
  return AddObserver(address, name, "vtkObjectAddObserverWithId", nullptr, event, callable);
}

PyMethodDef OstrelMethods[] = {
  { "vtkImageDataToArray", vtkImageDataToArray, METH_VARARGS,
    "vtkImageDataToArray(interp, image) -> numpy.ndarray\n\n"
    "A NumPy array that views the scalars of the vtkImageData whose Tcl name\n"
    "is `image` (no copy). `interp` is the Tcl interpreter's address, as\n"
    "tkinter's tk.interpaddr() gives it." },
  { "vtkDataArrayToArray", vtkDataArrayToArray, METH_VARARGS,
    "vtkDataArrayToArray(interp, array) -> numpy.ndarray\n\n"
    "A two-dimensional NumPy array (tuples x components) that views the\n"
    "vtkDataArray whose Tcl name is `array` (no copy). `interp` is the Tcl\n"
    "interpreter's address (tk.interpaddr())." },
  { "ArrayTovtkImageData", ArrayTovtkImageData, METH_VARARGS,
    "ArrayTovtkImageData(interp, ndarray, dimensionality, image) -> None\n\n"
    "Copies `ndarray` into the vtkImageData whose Tcl name is `image`;\n"
    "`dimensionality` (2 or 3) says how the array's axes map to the image.\n"
    "`interp` is the Tcl interpreter's address (tk.interpaddr())." },
  { "ArrayTovtkDataArray", ArrayTovtkDataArray, METH_VARARGS,
    "ArrayTovtkDataArray(interp, ndarray, array) -> None\n\n"
    "Copies `ndarray` (one row per tuple) into the vtkDataArray whose Tcl\n"
    "name is `array`. `interp` is the Tcl interpreter's address\n"
    "(tk.interpaddr())." },
  { "vtkObjectAddObserver", vtkObjectAddObserver, METH_VARARGS,
    "vtkObjectAddObserver(interp, object, event, callback) -> int\n\n"
    "Calls `callback()` (no arguments) whenever the vtkObject whose Tcl name is\n"
    "`object` fires the event named `event` (\"ModifiedEvent\", ...). Answers\n"
    "the observer's tag, for the object's RemoveObserver. `interp` is the\n"
    "Tcl interpreter's address (tk.interpaddr())." },
  { "vtkObjectAddObserverWithId", vtkObjectAddObserverWithId, METH_VARARGS,
    "vtkObjectAddObserverWithId(interp, object, event_id, callback) -> int\n\n"
    "As vtkObjectAddObserver, with the event given by its number (for\n"
    "events of the system's own, such as the scene's). Answers the\n"
    "observer's tag." },
  { "vtkXDOCScalarVolumeNodeToArrays", vtkOstrelVolumeToArrays, METH_VARARGS, vtkOstrelVolumeToArraysDoc },
  { "ArrayTovtkXDOCScalarVolumeNode", vtkOstrelArrayToVolume, METH_VARARGS, vtkOstrelArrayToVolumeDoc },
  { nullptr, nullptr, 0, nullptr },
};

PyModuleDef OstrelModule = {
  PyModuleDef_HEAD_INIT, "_ostrel", nullptr, -1, OstrelMethods, nullptr, nullptr, nullptr, nullptr,
};

/** Binds NumPy's interface table; false with a Python exception set. */
bool BindNumPy()
{
  PyObject* multiarray = PyImport_ImportModule("numpy.core.multiarray");
  if (!multiarray)
  {
    return false;
  }
  PyObject* api = PyObject_GetAttrString(multiarray, "_ARRAY_API");
  Py_DECREF(multiarray);
  if (!api)
  {
    return false;
  }
  if (PyCapsule_CheckExact(api))
  {
    PyArray_API = static_cast<void**>(PyCapsule_GetPointer(api, nullptr));
  }
  Py_DECREF(api);
  if (!PyArray_API)
  {
    if (!PyErr_Occurred())
    {
      PyErr_SetString(PyExc_RuntimeError, "_ARRAY_API is not a PyCapsule object");
    }
    return false;
  }
  if (PyArray_GetNDArrayCVersion() != 0x01000009)
  {
    PyErr_Format(PyExc_RuntimeError,
      "module compiled against version %x of C-API but this version of numpy is %x", 0x01000009,
      static_cast<int>(PyArray_GetNDArrayCVersion()));
    return false;
  }
  int endianness = PyArray_GetEndianness();
  if (endianness == NPY_CPU_UNKNOWN_ENDIAN)
  {
    PyErr_SetString(PyExc_RuntimeError, "FATAL: module compiled as unknown endian");
    return false;
  }
  if (endianness != NPY_CPU_LITTLE)
  {
    PyErr_SetString(PyExc_RuntimeError,
      "FATAL: module compiled aslittle endian, but detected different endianness at runtime");
    return false;
  }
  return true;
}

} // namespace

extern "C" void init_ostrel(void)
{
  if (!BindNumPy())
  {
    PyErr_Print();
    PyErr_SetString(PyExc_ImportError, "numpy.core.multiarray failed to import");
    return;
  }
  PyObject* module = PyModule_Create(&OstrelModule);
  if (!module)
  {
    return;
  }
  // Entered by name so that `import _ostrel` finds it.
  if (PyDict_SetItemString(PyImport_GetModuleDict(), "_ostrel", module) < 0)
  {
    Py_DECREF(module);
    return;
  }
  Py_DECREF(module);
}
