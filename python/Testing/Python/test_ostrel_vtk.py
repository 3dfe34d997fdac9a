"""The ostrel package inside the host: host objects as vtkmodules objects,
Python-made VTK objects under Tcl names, and the reference rule between
them (each side holds its own reference).
"""
import gc
import unittest

import numpy as np
import tkinter

import ostrel

try:
    from vtkmodules.util import numpy_support
    from vtkmodules.vtkCommonDataModel import vtkPolyData
    from vtkmodules.vtkFiltersCore import vtkTriangleFilter
    from vtkmodules.vtkFiltersSources import vtkPlaneSource
except ImportError:  # pragma: no cover - python3-vtk9 is a dependency
    numpy_support = None

TCL = ostrel._interp()


def tcl(script):
    return TCL.eval(script)


@unittest.skipIf(numpy_support is None, "python3-vtk9 is not installed")
class OstrelVTKCase(unittest.TestCase):
    def model(self):
        """A triangle model node in the host's scene, shown; its Tcl name."""
        tcl("""
          vtkPoints pyPts
          pyPts InsertNextPoint -10 -10 0
          pyPts InsertNextPoint 10 -10 0
          pyPts InsertNextPoint 0 10 0
          vtkCellArray pyCells
          pyCells InsertNextCell {0 1 2}
          vtkPolyData pyPd
          pyPd SetPoints pyPts
          pyPd SetPolys pyCells
          vtkXDOCModelNode pyModel
          $::ostrel::scene AddNode pyModel
          pyModel SetAndObservePolyData pyPd
          vtkXDOCModelDisplayNode pyDisplay
          $::ostrel::scene AddNode pyDisplay
          pyModel SetAndObserveDisplayNodeID [pyDisplay GetID]
          pyDisplay SetVisibility 1
        """)
        self.addCleanup(tcl, "foreach o {pyPts pyCells pyPd pyModel pyDisplay} { catch {$o Delete} }")
        return "pyModel"

    def test_model_points_moved_from_python(self):
        node = self.model()
        node_id = tcl("pyModel GetID")
        for key in (node, node_id):
            pd = ostrel.vtk(key)
            self.assertIsInstance(pd, vtkPolyData)
            self.assertEqual(pd.GetNumberOfPoints(), 3)
        view = "$::ostrel::view"
        image = tcl("%s GetImageName" % view)
        centre = "%s get [expr {[image width %s] / 2}] [expr {[image height %s] / 2}]" % (image, image, image)
        tcl("update; %s Render" % view)
        drawn = tcl(centre)
        pts = numpy_support.vtk_to_numpy(pd.GetPoints().GetData())
        pts[:, 0] += 25.0  # written into the host's points, not a copy
        pd.GetPoints().Modified()
        pd.Modified()
        self.assertEqual(tcl("lmap v [pyPd GetBounds] {format %.1f $v}"),
                         "15.0 35.0 -10.0 10.0 0.0 0.0")
        self.assertEqual(tcl("lmap v [pyPts GetPoint 2] {format %.1f $v}"), "25.0 10.0 0.0")
        # The view draws the moved triangle: the middle of the view, which
        # the triangle covered, shows the background now.
        tcl("update; %s Render" % view)
        self.assertNotEqual(tcl(centre), drawn)

    def test_python_filter_named_in_tcl(self):
        plane = vtkPlaneSource()
        plane.SetResolution(3, 2)
        tri = vtkTriangleFilter()
        tri.SetInputConnection(plane.GetOutputPort())
        name = ostrel.tcl_name(tri)
        self.addCleanup(tcl, "catch {%s Delete}" % name)
        self.assertEqual(ostrel.tcl_name(tri), name)  # one name per object
        self.assertEqual(tcl("%s GetClassName" % name), "vtkTriangleFilter")
        tcl("%s Update" % name)
        self.assertEqual(tcl("[%s GetOutput] GetNumberOfPolys" % name), "12")
        self.assertIs(ostrel.vtk(name), tri)

    def test_delete_on_either_side(self):
        # Python lets go first: the Tcl name keeps the object.
        tri = vtkTriangleFilter()
        name = ostrel.tcl_name(tri)
        del tri
        gc.collect()
        self.assertEqual(tcl("%s GetClassName" % name), "vtkTriangleFilter")
        self.assertEqual(tcl("%s GetReferenceCount" % name), "1")
        tcl("%s Delete" % name)
        self.assertEqual(tcl("info commands %s" % name), "")

        # Tcl lets go first: the Python object keeps it; no name is left.
        tcl("vtkPolyData pyOwned")
        pd = ostrel.vtk("pyOwned")
        tcl("pyOwned Delete")
        self.assertEqual(tcl("info commands pyOwned"), "")
        self.assertEqual(pd.GetNumberOfPoints(), 0)
        self.assertEqual(pd.GetReferenceCount(), 1)
        # Named again from Python: a new name with its own reference.
        again = ostrel.tcl_name(pd)
        del pd
        gc.collect()
        self.assertEqual(tcl("%s GetNumberOfPoints" % again), "0")
        tcl("%s Delete" % again)

        # The scene deletes the node's data while Python holds it.
        self.model()
        held = ostrel.vtk("pyModel")
        tcl("vtkPolyData pyOther; pyModel SetAndObservePolyData pyOther; pyPd Delete")
        self.addCleanup(tcl, "pyOther Delete")
        self.assertEqual(tcl("info commands pyPd"), "")
        self.assertEqual(held.GetNumberOfPoints(), 3)
        self.assertEqual(held.GetReferenceCount(), 1)
        del held
        gc.collect()

    def test_errors(self):
        with self.assertRaises(LookupError):
            ostrel.vtk("noSuchObjectOrNode")
        with self.assertRaises(TypeError):
            ostrel.tcl_name(object())
        tcl("vtkXDOCModelNode pyEmpty")
        self.addCleanup(tcl, "pyEmpty Delete")
        with self.assertRaises(LookupError):
            ostrel.vtk("pyEmpty")


if __name__ == "__main__":
    unittest.main()
