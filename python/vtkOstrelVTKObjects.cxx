// _ostrelvtk: the host's VTK objects as VTK's own Python objects (vtkmodules)
// and back, for the `ostrel` Python package.
//
// The host and Debian's vtkmodules run on the same VTK libraries, so an
// object named in Tcl is the same C++ object vtkmodules wraps. vtkmodules'
// wrapping library is found in the process when vtkmodules has been
// imported; the host does not link it, so that Python without vtkmodules
// starts as before.
//
// Reference rule: each side holds its own reference. A vtkmodules wrapper
// holds one (as vtkmodules' wrappers always do); a Tcl name given by
// `name` holds one. Deleting on either side drops only that side's
// reference and handle; the object lives while either side holds it, and
// when it goes its Tcl name goes with it.
#include <Python.h>

#include "vtkTclGenerated.h"
#include "vtkTclUtil.h"

#include <vtkObject.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace
{
using FromPointer = PyObject* (*)(vtkObjectBase*);
using ToPointer = vtkObjectBase* (*)(PyObject*, const char*);

// vtkPythonUtil's functions, from vtkmodules' wrapping library when it is
// loaded; null (with ImportError set) when vtkmodules was not imported.
void* WrappingSymbol(const char* name)
{
  void* lib = dlopen("libvtkWrappingPythonCore3.11-9.1.so.1", RTLD_NOW | RTLD_NOLOAD);
  void* symbol = lib ? dlsym(lib, name) : nullptr;
  if (lib)
  {
    dlclose(lib); // the reference NOLOAD took; vtkmodules keeps its own
  }
  if (!symbol)
  {
    PyErr_SetString(PyExc_ImportError, "vtkmodules is not loaded (import vtkmodules.vtkCommonCore first)");
  }
  return symbol;
}

// The object a Tcl name denotes; null with TypeError set when none.
vtkObjectBase* Named(long address, const char* name)
{
  auto* interp = reinterpret_cast<Tcl_Interp*>(address);
  int error = 0;
  void* p = vtkTclGetPointerFromObject(name, "vtkObject", interp, error);
  if (error || !p)
  {
    PyErr_Format(PyExc_TypeError, "\"%s\" names no VTK object", name);
    return nullptr;
  }
  return static_cast<vtkObjectBase*>(static_cast<vtkObject*>(p));
}

// modules(interp address, name): the VTK modules of the object's classes.
PyObject* Modules(PyObject*, PyObject* args)
{
  long address = 0;
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "ls:modules", &address, &name))
  {
    return nullptr;
  }
  vtkObjectBase* o = Named(address, name);
  if (!o)
  {
    return nullptr;
  }
  const std::vector<std::string> modules = vtkTclVTKModulesOf(o);
  PyObject* list = PyList_New(0);
  for (const std::string& m : modules)
  {
    PyObject* item = PyUnicode_FromString(m.c_str());
    if (!item || PyList_Append(list, item) < 0)
    {
      Py_XDECREF(item);
      Py_DECREF(list);
      return nullptr;
    }
    Py_DECREF(item);
  }
  return list;
}

// wrap(interp address, name): vtkmodules' object for the Tcl-named one.
PyObject* Wrap(PyObject*, PyObject* args)
{
  long address = 0;
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "ls:wrap", &address, &name))
  {
    return nullptr;
  }
  vtkObjectBase* o = Named(address, name);
  if (!o)
  {
    return nullptr;
  }
  auto from = reinterpret_cast<FromPointer>(
    WrappingSymbol("_ZN13vtkPythonUtil20GetObjectFromPointerEP13vtkObjectBase"));
  return from ? from(o) : nullptr;
}

// name(interp address, object): a Tcl name for a vtkmodules object, holding
// a reference of its own.
PyObject* Name(PyObject*, PyObject* args)
{
  long address = 0;
  PyObject* object = nullptr;
  if (!PyArg_ParseTuple(args, "lO:name", &address, &object))
  {
    return nullptr;
  }
  auto to = reinterpret_cast<ToPointer>(
    WrappingSymbol("_ZN13vtkPythonUtil20GetPointerFromObjectEP7_objectPKc"));
  if (!to)
  {
    return nullptr;
  }
  vtkObjectBase* o = to(object, "vtkObject");
  if (!o)
  {
    if (!PyErr_Occurred())
    {
      PyErr_SetString(PyExc_TypeError, "not a VTK object");
    }
    return nullptr;
  }
  auto* interp = reinterpret_cast<Tcl_Interp*>(address);
  o->Register(nullptr); // the name's own reference
  vtkTclSetOwnedObjectResult(interp, o, o->GetClassName());
  return PyUnicode_FromString(Tcl_GetStringResult(interp));
}

PyMethodDef Methods[] = {
  { "modules", Modules, METH_VARARGS, nullptr },
  { "wrap", Wrap, METH_VARARGS, nullptr },
  { "name", Name, METH_VARARGS, nullptr },
  { nullptr, nullptr, 0, nullptr },
};

PyModuleDef Module = { PyModuleDef_HEAD_INIT, "_ostrelvtk", nullptr, -1, Methods, nullptr, nullptr,
  nullptr, nullptr };
}

extern "C" void init_ostrelvtk(void)
{
  PyObject* module = PyModule_Create(&Module);
  if (!module)
  {
    return;
  }
  // Entered by name so that `import _ostrelvtk` finds it.
  PyDict_SetItemString(PyImport_GetModuleDict(), "_ostrelvtk", module);
  Py_DECREF(module);
}
