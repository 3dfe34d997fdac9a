"""The host's VTK objects as VTK's own Python objects, and back.

The host and Debian's vtkmodules share the same VTK libraries, so an object
the host's Tcl interpreter knows by name is an object vtkmodules can wrap:

    import ostrel
    from vtkmodules.util import numpy_support

    pd = ostrel.vtk('vtkTemp3')                  # any Tcl-named VTK object
    pd = ostrel.vtk(model_node_id)               # a model node's vtkPolyData
    pts = numpy_support.vtk_to_numpy(pd.GetPoints().GetData())
    pts[:, 2] += 1.0                             # the host's points move
    pd.GetPoints().Modified()

    from vtkmodules.vtkFiltersCore import vtkTriangleFilter
    tri = vtkTriangleFilter()
    name = ostrel.tcl_name(tri)                  # usable from Tcl as $name

Reference rule: each side holds its own reference. The vtkmodules object
holds one for as long as Python keeps it; a name made by tcl_name() holds
one until the Tcl side deletes it (`$name Delete`). Deleting on one side
drops only that side's handle; the object lives while either side holds
it, and when it goes, its Tcl name goes with it, so neither side is left
with a dangling object.
"""

import importlib
import os
import tkinter

import _ostrelvtk

__all__ = ['vtk', 'tcl_name']

_tcl = None


def _interp():
    """The host's Tcl interpreter (tkinter's, which is the host's), with package vtk."""
    global _tcl
    if _tcl is None:
        tcl = tkinter.Tcl()
        try:
            tcl.eval('package require vtk')
        except tkinter.TclError:
            lib = os.environ.get('OSTREL_BUILD_LIB')
            if not lib:
                raise
            tcl.eval('lappend auto_path {%s}' % lib)
            tcl.eval('package require vtk')
        _tcl = tcl
    return _tcl


def _is_object(tcl, name):
    return tcl.eval('expr {[llength [info commands {%s}]] == 1 && ![catch {{%s} IsA vtkObject}]}'
                    % (name, name)) == '1'


def _node_data(tcl, name):
    """A scene node's data object (model: its vtkPolyData; volume: its vtkImageData)."""
    for getter in ('GetPolyData', 'GetImageData'):
        if tcl.eval('catch {{%s} DescribeMethods %s}' % (name, getter)) == '0':
            data = tcl.eval('{%s} %s' % (name, getter))
            if data:
                return data
    return None


def _resolve(tcl, name_or_node):
    name = str(name_or_node)
    if not _is_object(tcl, name):
        # A node ID of the host's scene.
        found = ''
        if tcl.eval('info exists ::ostrel::scene') == '1':
            found = tcl.eval('$::ostrel::scene GetNodeByID {%s}' % name)
        if not found:
            raise LookupError('%r names no VTK object and no scene node' % name)
        name = found
    if tcl.eval('{%s} IsA vtkXDOCNode' % name) == '1':
        data = _node_data(tcl, name)
        if data is None:
            raise LookupError('node %r has no data' % name)
        name = data
    return name


def vtk(name_or_node):
    """The vtkmodules object of a Tcl-named VTK object, or of a scene node's data.

    name_or_node is a Tcl object name, a scene node's Tcl name or its ID;
    for a node the result is its data (a model's vtkPolyData). The result
    holds its own reference (see the module's reference rule)."""
    tcl = _interp()
    name = _resolve(tcl, name_or_node)
    address = tcl.tk.interpaddr()
    for module in _ostrelvtk.modules(address, name):
        importlib.import_module('vtkmodules.vtk' + module)
    importlib.import_module('vtkmodules.vtkCommonCore')
    return _ostrelvtk.wrap(address, name)


def tcl_name(obj):
    """A Tcl name for a VTK object made in Python, holding a reference of its own.

    The object's existing name is given when it has one; `$name Delete` in
    Tcl drops the name's reference only."""
    tcl = _interp()
    importlib.import_module('vtkmodules.vtkCommonCore')
    return _ostrelvtk.name(tcl.tk.interpaddr(), obj)
