"""_ostrel inside the host: views of VTK images and data arrays, copies of
NumPy arrays into them, Python observers of VTK events.

VTK objects are made and inspected through Tcl on the host's interpreter,
as scripts in the host do.
"""
import gc
import itertools
import os
import sys
import unittest
import weakref

import numpy as np
import tkinter

import _ostrel

# VTK scalar type codes.
VTK_CHAR, VTK_UNSIGNED_CHAR, VTK_SHORT, VTK_UNSIGNED_SHORT = 2, 3, 4, 5
VTK_INT, VTK_UNSIGNED_INT, VTK_LONG, VTK_FLOAT, VTK_DOUBLE = 6, 7, 8, 10, 11
VTK_ID_TYPE, VTK_SIGNED_CHAR, VTK_LONG_LONG, VTK_UNSIGNED_LONG_LONG = 12, 15, 16, 17


def host_tcl():
    tcl = tkinter.Tcl()
    try:
        tcl.eval("package require vtk")
    except tkinter.TclError:
        tcl.eval("lappend auto_path {%s}" % os.environ["OSTREL_BUILD_LIB"])
        tcl.eval("package require vtk")
    return tcl


TCL = host_tcl()
ADDR = TCL.tk.interpaddr()
_names = itertools.count()


class OstrelCase(unittest.TestCase):
    def new(self, cls):
        """A fresh VTK object made from Tcl, deleted after the test."""
        name = "ostrel%d" % next(_names)
        TCL.eval("%s %s" % (cls, name))
        self.addCleanup(self.delete, name)
        return name

    @staticmethod
    def delete(name):
        if TCL.eval("info commands %s" % name):
            TCL.eval("%s Delete" % name)

    @staticmethod
    def ints(script):
        return [int(w) for w in TCL.eval(script).split()]

    def image(self, dims, vtk_type=VTK_UNSIGNED_CHAR, components=1):
        img = self.new("vtkImageData")
        TCL.eval("%s SetDimensions %d %d %d" % ((img,) + tuple(dims)))
        TCL.eval("%s AllocateScalars %d %d" % (img, vtk_type, components))
        return img

    def data_array(self, cls, tuples, components=1):
        arr = self.new(cls)
        TCL.eval("%s SetNumberOfComponents %d" % (arr, components))
        TCL.eval("%s SetNumberOfTuples %d" % (arr, tuples))
        return arr

    def voxel(self, img, x, y, z, c=0):
        return float(TCL.eval("%s GetScalarComponentAsDouble %d %d %d %d" % (img, x, y, z, c)))

    def catch_unraisable(self):
        caught = []
        old = sys.unraisablehook
        sys.unraisablehook = lambda u: caught.append(u.exc_value)
        self.addCleanup(setattr, sys, "unraisablehook", old)
        return caught


class ViewTest(OstrelCase):
    def test_image_view_orders_axes_z_y_x_components(self):
        for components, shape in ((1, (30, 20, 10)), (3, (30, 20, 10, 3))):
            with self.subTest(components=components):
                img = self.image((10, 20, 30), VTK_UNSIGNED_CHAR, components)
                view = _ostrel.vtkImageDataToArray(ADDR, img)
                view[...] = 0
                TCL.eval("%s SetScalarComponentFromDouble 7 13 21 %d 200" % (img, components - 1))
                self.assertEqual(view.shape, shape)
                self.assertEqual(view.dtype.num, np.dtype(np.ubyte).num)
                self.assertEqual(view[21, 13, 7, ...].ravel()[components - 1], 200)
                self.assertEqual(int(view.sum()), 200)

    def test_data_array_view_is_tuples_by_components(self):
        arr = self.data_array("vtkDoubleArray", 5)
        self.assertEqual(_ostrel.vtkDataArrayToArray(ADDR, arr).shape, (5, 1))
        arr = self.data_array("vtkFloatArray", 4, 3)
        TCL.eval("%s SetComponent 2 1 6.5" % arr)
        view = _ostrel.vtkDataArrayToArray(ADDR, arr)
        self.assertEqual(view.shape, (4, 3))
        self.assertEqual(view[2, 1], 6.5)

    def test_writes_through_views_reach_vtk(self):
        img = self.image((4, 3, 2), VTK_SHORT)
        view = _ostrel.vtkImageDataToArray(ADDR, img)
        view[1, 2, 3] = -1234
        self.assertEqual(self.voxel(img, 3, 2, 1), -1234)
        arr = self.data_array("vtkUnsignedIntArray", 3, 2)
        _ostrel.vtkDataArrayToArray(ADDR, arr)[2, 1] = 4000000000
        self.assertEqual(float(TCL.eval("%s GetComponent 2 1" % arr)), 4000000000)

    def test_unsupported_vtk_types_are_refused(self):
        for vtk_type in (VTK_SIGNED_CHAR, VTK_LONG):
            with self.subTest(vtk_type=vtk_type):
                img = self.image((2, 2, 2), vtk_type)
                with self.assertRaisesRegex(
                        TypeError, "^vtkImageDataToArray: Could not find unknown datatatype$"):
                    _ostrel.vtkImageDataToArray(ADDR, img)
        arr = self.data_array("vtkSignedCharArray", 3)
        with self.assertRaises(TypeError) as cm:
            _ostrel.vtkDataArrayToArray(ADDR, arr)
        self.assertEqual(str(cm.exception),
                         "vtkDataArrayToArray: Could not find unknown datatatype ( signed char : 15 )")

    def test_views_of_empty_objects(self):
        img = self.new("vtkImageData")
        self.assertEqual(_ostrel.vtkImageDataToArray(ADDR, img).shape, (0, 0, 0))
        arr = self.data_array("vtkIntArray", 0, 2)
        self.assertEqual(_ostrel.vtkDataArrayToArray(ADDR, arr).shape, (0, 2))

    def test_view_never_reaches_past_the_scalars(self):
        # Dimensions grown after allocation, and dimensions without scalars.
        grown = self.image((4, 4, 4))
        TCL.eval("%s SetDimensions 8 8 8" % grown)
        bare = self.new("vtkImageData")
        TCL.eval("%s SetDimensions 8 8 8" % bare)
        for img in (grown, bare):
            with self.assertRaisesRegex(ValueError, "^vtkImageDataToArray: image scalars hold"):
                _ostrel.vtkImageDataToArray(ADDR, img)

    def test_view_outlives_tcl_delete(self):
        img = self.image((16, 8, 4), VTK_FLOAT)
        arr = self.data_array("vtkIntArray", 100, 1)
        image_view = _ostrel.vtkImageDataToArray(ADDR, img)
        array_view = _ostrel.vtkDataArrayToArray(ADDR, arr)
        image_view[...] = 2.5
        array_view[:, 0] = np.arange(100)
        TCL.eval("%s Delete; %s Delete" % (img, arr))
        self.assertEqual(TCL.eval("info commands %s" % img), "")
        gc.collect()
        # The memory is still the VTK objects': reading and writing stay valid.
        np.add(image_view, 1, out=image_view)
        self.assertTrue((image_view == 3.5).all())
        self.assertEqual(int(array_view.sum()), 4950)
        del image_view, array_view
        gc.collect()

    def test_views_keep_their_memory_whatever_the_array_does(self):
        # What may happen to a viewed array after the view was taken. The
        # view keeps the values it had and stays writable; the sanitizer
        # build turns a read of freed memory into a failure.
        arr_cases = [
            ("grown from Tcl", "{a} SetNumberOfTuples 100000"),
            ("shrunk", "{a} SetNumberOfTuples 1"),
            ("emptied", "{a} SetNumberOfTuples 0"),
            ("emptied and filled again", "{a} SetNumberOfTuples 0; {a} SetNumberOfTuples 50"),
            ("deleted", "{a} Delete"),
            ("refilled by ArrayTovtkDataArray", lambda a: _ostrel.ArrayTovtkDataArray(
                ADDR, np.zeros((5000, 2)), a)),
        ]
        for what, change in arr_cases:
            with self.subTest(what):
                arr = self.data_array("vtkDoubleArray", 64, 2)
                view = _ostrel.vtkDataArrayToArray(ADDR, arr)
                view[...] = np.arange(128.0).reshape(64, 2)
                twin = _ostrel.vtkDataArrayToArray(ADDR, arr)
                if callable(change):
                    change(arr)
                else:
                    TCL.eval(change.format(a=arr))
                gc.collect()
                self.assertEqual(float(view.sum()), 127 * 64)
                view[0, 0] = -1.0
                # Views taken together still share one block of memory.
                self.assertEqual(twin[0, 0], -1.0)
                # Copying from the view into another array reads it whole.
                other = self.data_array("vtkDoubleArray", 1)
                _ostrel.ArrayTovtkDataArray(ADDR, view, other)
                self.assertEqual(self.ints("%s GetNumberOfTuples" % other), [64])
                self.assertEqual(float(TCL.eval("%s GetComponent 63 1" % other)), 127.0)
        # An image's scalars resized behind the view, or replaced.
        for what, change in (("scalars resized", "[[{i} GetPointData] GetScalars] SetNumberOfTuples 9999"),
                             ("scalars reallocated", "{i} AllocateScalars 11 1")):
            with self.subTest(what):
                img = self.image((8, 4, 2), VTK_DOUBLE)
                view = _ostrel.vtkImageDataToArray(ADDR, img)
                view[...] = 2.0
                TCL.eval(change.format(i=img))
                np.add(view, 1, out=view)
                self.assertTrue((view == 3.0).all())

    def test_vtk_reallocating_a_viewed_buffer(self):
        # The first view's memory is the array's own buffer, until VTK moves
        # the array to new memory: the view then keeps the old memory alive
        # and valid, apart from the array (the sanitizer build turns a read
        # or a free of freed memory into a failure). Each change is made to
        # the buffer VTK allocated after the one before, which is viewed anew.
        arr = self.data_array("vtkIntArray", 0)
        for step, change in enumerate(["{a} SetNumberOfTuples 100000",
                                       "{a} SetNumberOfTuples 200000", "{a} Delete"]):
            with self.subTest(change):
                TCL.eval("%s SetNumberOfTuples 40" % arr)
                for i in range(40):
                    TCL.eval("%s SetValue %d %d" % (arr, i, 100 * step + i))
                view = _ostrel.vtkDataArrayToArray(ADDR, arr)
                self.assertEqual(view[:, 0].tolist(), [100 * step + i for i in range(40)])
                view[0, 0] = -5
                self.assertEqual(self.ints("%s GetValue 0" % arr), [-5])
                TCL.eval(change.format(a=arr))
                gc.collect()
                if TCL.eval("info commands %s" % arr):
                    TCL.eval("%s SetValue 0 77" % arr)
                    view[1, 0] = -6
                    self.assertEqual(self.ints("%s GetValue 0" % arr), [77])
                    self.assertNotEqual(self.ints("%s GetValue 1" % arr), [-6])
                view[2:, 0] += 1
                self.assertEqual(view[[0, 39], 0].tolist(), [-5, 100 * step + 40])
                del view
                gc.collect()
        # An image's scalars moved by VTK behind the view.
        img = self.image((8, 4, 2), VTK_DOUBLE, 2)
        view = _ostrel.vtkImageDataToArray(ADDR, img)
        view[...] = 4.0
        TCL.eval("[[%s GetPointData] GetScalars] SetNumberOfTuples 5000" % img)
        gc.collect()
        view += 1.0
        self.assertEqual(float(view.sum()), 5.0 * 128)

    def test_views_still_write_into_the_array_until_it_changes(self):
        arr = self.data_array("vtkIntArray", 10)
        first = _ostrel.vtkDataArrayToArray(ADDR, arr)
        first[:, 0] = np.arange(10)
        second = _ostrel.vtkDataArrayToArray(ADDR, arr)
        second[9, 0] = 99
        self.assertEqual(self.ints("%s GetValue 9" % arr), [99])
        self.assertEqual(self.ints("%s GetValue 3" % arr), [3])

    def test_copies_leave_scalars_that_others_hold_alone(self):
        # Scalars of the copy's size and type, also held by a view or by a
        # second image, keep their values: the image gets new ones.
        for holder in ("view", "image"):
            with self.subTest(holder):
                img = self.image((8, 8, 8), VTK_DOUBLE)
                _ostrel.vtkImageDataToArray(ADDR, img)[...] = 1.0
                if holder == "view":
                    old = _ostrel.vtkImageDataToArray(ADDR, img)
                else:
                    other = self.new("vtkImageData")
                    TCL.eval("%s SetDimensions 8 8 8" % other)
                    TCL.eval("[%s GetPointData] SetScalars [[%s GetPointData] GetScalars]"
                             % (other, img))
                _ostrel.ArrayTovtkImageData(ADDR, np.zeros((8, 8, 8)), 3, img)
                self.assertEqual(self.voxel(img, 7, 7, 7), 0.0)
                if holder == "image":
                    old = _ostrel.vtkImageDataToArray(ADDR, other)
                self.assertEqual(float(old.sum()), 512.0)


class LookupTest(OstrelCase):
    def test_wrong_class_or_unknown_name_is_not_found(self):
        poly = self.new("vtkPolyData")
        img = self.image((2, 2, 1))
        a = np.zeros((2, 2), np.uint8)
        calls = [
            (lambda n: _ostrel.vtkImageDataToArray(ADDR, n), poly,
             "vtkImageDataToArray: Could not find vtkImageData"),
            (lambda n: _ostrel.vtkDataArrayToArray(ADDR, n), img,
             "vtkDataArrayToArray: Could not find vtkDataArray"),
            (lambda n: _ostrel.ArrayTovtkImageData(ADDR, a, 2, n), poly,
             "ArrayTovtkImageData: Could not find vtkImageData"),
            (lambda n: _ostrel.ArrayTovtkDataArray(ADDR, a, n), img,
             "ArrayTovtkDataArray: Could not find vtkDataArray"),
            (lambda n: _ostrel.vtkObjectAddObserver(ADDR, n, "ModifiedEvent", print), "nosuch",
             "Could not find vtkObject"),
            (lambda n: _ostrel.vtkObjectAddObserverWithId(ADDR, n, 33, print), "nosuch",
             "Could not find vtkObject"),
        ]
        for call, wrong, message in calls:
            for name in (wrong, "nosuch"):
                with self.subTest(message=message, name=name):
                    with self.assertRaises(TypeError) as cm:
                        call(name)
                    self.assertEqual(str(cm.exception), message)

    def test_only_known_interpreter_addresses_are_used(self):
        img = self.image((2, 2, 1))
        a = np.zeros((2, 2), np.uint8)
        calls = [
            lambda addr: _ostrel.vtkImageDataToArray(addr, img),
            lambda addr: _ostrel.vtkDataArrayToArray(addr, img),
            lambda addr: _ostrel.ArrayTovtkImageData(addr, a, 2, img),
            lambda addr: _ostrel.ArrayTovtkDataArray(addr, a, img),
            lambda addr: _ostrel.vtkObjectAddObserver(addr, img, "ModifiedEvent", print),
            lambda addr: _ostrel.vtkObjectAddObserverWithId(addr, img, 33, print),
        ]
        bogus = (0, -1, 1, ADDR + 8, ADDR - 4096, id(a), 0x7FFFFFFFFFFFFFFF)
        for call, addr in itertools.product(calls, bogus):
            with self.subTest(addr=addr):
                with self.assertRaisesRegex(TypeError, "not the address of a known Tcl interpreter"):
                    call(addr)
        self.assertEqual(self.ints("%s GetDimensions" % img), [2, 2, 1])

    def test_argument_errors_name_the_function(self):
        with self.assertRaisesRegex(TypeError, "_ostrel_vtkImageDataToArray"):
            _ostrel.vtkImageDataToArray(ADDR)
        with self.assertRaisesRegex(TypeError, "_ostrel_vtkObjectAddObserverWithId"):
            _ostrel.vtkObjectAddObserverWithId(ADDR, "img", 33)


class ImageCopyTest(OstrelCase):
    def test_shapes_become_extent_and_components(self):
        # (array shape, dimensionality, x y z, components)
        cases = [
            ((4, 5), 2, [5, 4, 1], 1),
            ((4, 5, 3), 2, [5, 4, 1], 3),
            ((2, 3, 4), 3, [4, 3, 2], 1),
            ((2, 3, 4, 2), 3, [4, 3, 2], 2),
            ((1, 1, 1), 3, [1, 1, 1], 1),
        ]
        for shape, dimensionality, xyz, components in cases:
            with self.subTest(shape=shape, dimensionality=dimensionality):
                img = self.image((9, 9, 9), VTK_DOUBLE)
                TCL.eval("%s SetOrigin 1 2 3; %s SetSpacing 0.5 0.25 2" % (img, img))
                a = np.arange(np.prod(shape), dtype=np.uint16).reshape(shape) * 7
                _ostrel.ArrayTovtkImageData(ADDR, a, dimensionality, img)
                self.assertEqual(self.ints("%s GetDimensions" % img), xyz)
                self.assertEqual(self.ints("%s GetExtent" % img),
                                 [0, xyz[0] - 1, 0, xyz[1] - 1, 0, xyz[2] - 1])
                self.assertEqual(self.ints("%s GetNumberOfScalarComponents" % img), [components])
                self.assertEqual(self.ints("%s GetScalarType" % img), [VTK_UNSIGNED_SHORT])
                self.assertEqual(TCL.eval("%s GetOrigin" % img).split(), ["1.0", "2.0", "3.0"])
                self.assertEqual(TCL.eval("%s GetSpacing" % img).split(), ["0.5", "0.25", "2.0"])
                # Sample (x, y, z) of the image is a[z, y, x] (or a[y, x] in 2-D).
                last = a.reshape(xyz[2], xyz[1], xyz[0], components)[-1, -1, 0, -1]
                self.assertEqual(self.voxel(img, 0, xyz[1] - 1, xyz[2] - 1, components - 1), last)
                view = _ostrel.vtkImageDataToArray(ADDR, img)
                np.testing.assert_array_equal(view.ravel(), a.ravel())

    def test_refused_arrays_leave_the_image_unchanged(self):
        img = self.image((3, 2, 1), VTK_FLOAT)
        _ostrel.vtkImageDataToArray(ADDR, img)[...] = 9.0
        u8 = np.zeros((2, 3), np.uint8)
        cases = [
            (TypeError, "ArrayTovtkImageData: array provided is not a ndarray", [[1, 2]], 2),
            (ValueError, "ArrayTovtkImageData: dimensionality must be 2 or 3",
             np.zeros((1, 2, 3, 4), np.uint8), 4),
            (ValueError, "ArrayTovtkImageData: dimensionality must be 2 or 3", u8, 1),
            (ValueError, "ArrayTovtkImageData: Numpy array with inconsistent number of dimensions",
             u8, 3),
            (ValueError, "ArrayTovtkImageData: Numpy array with inconsistent number of dimensions",
             np.zeros((1, 2, 3, 4), np.uint8), 2),
            (ValueError, "ArrayTovtkImageData: Numpy array with inconsistent number of dimensions",
             np.zeros(6, np.uint8), 2),
            (TypeError, "ArrayTovtkImageData: Could not find unknown datatatype ( bool : 0 )",
             np.zeros((2, 3), bool), 2),
        ]
        for error, message, array, dimensionality in cases:
            with self.subTest(message=message, dimensionality=dimensionality):
                with self.assertRaises(error) as cm:
                    _ostrel.ArrayTovtkImageData(ADDR, array, dimensionality, img)
                self.assertEqual(str(cm.exception), message)
                self.assertEqual(self.ints("%s GetDimensions" % img), [3, 2, 1])
                self.assertEqual(self.ints("%s GetScalarType" % img), [VTK_FLOAT])
                self.assertEqual(self.voxel(img, 2, 1, 0), 9.0)

    def test_sizes_beyond_vtk_extents_are_refused_without_allocating(self):
        img = self.image((2, 2, 2))
        # Zero strides: huge shapes over one byte of memory.
        huge = lambda shape: np.broadcast_to(np.zeros(1, np.uint8), shape)
        cases = [
            (huge((2 ** 31, 1)), 2),
            (huge((1, 2 ** 31)), 2),
            (huge((2 ** 31, 2 ** 31)), 2),
            (huge((2 ** 31, 1, 1)), 3),
            (huge((1, 1, 2 ** 31)), 2),
            (huge((1, 1, 1, 2 ** 31)), 3),
            (np.zeros((2, 3, 0), np.uint8), 2),
        ]
        for array, dimensionality in cases:
            with self.subTest(shape=array.shape):
                with self.assertRaisesRegex(ValueError, "^ArrayTovtkImageData: "):
                    _ostrel.ArrayTovtkImageData(ADDR, array, dimensionality, img)
                self.assertEqual(self.ints("%s GetDimensions" % img), [2, 2, 2])

    def test_any_layout_is_copied_as_its_elements(self):
        base = np.arange(4 * 6 * 10, dtype=np.float64).reshape(4, 6, 10)
        raw = np.zeros(base.nbytes + 1, np.uint8)
        unaligned = np.frombuffer(raw.data, np.float64, base.size, offset=1).reshape(base.shape)
        unaligned[...] = base
        self.assertFalse(unaligned.flags.aligned)
        sources = {
            "every other sample": base[:, :, ::2],
            "transposed": base.T,
            "reversed": base[::-1, :, ::-1],
            "big-endian": base.astype(">f8"),
            "big-endian int": base.astype(">i4")[:, ::3],
            "unaligned": unaligned,
            "fortran order": np.asfortranarray(base),
        }
        for what, source in sources.items():
            with self.subTest(what):
                img = self.image((1, 1, 1))
                _ostrel.ArrayTovtkImageData(ADDR, source, 3, img)
                view = _ostrel.vtkImageDataToArray(ADDR, img)
                self.assertEqual(view.shape, source.shape)
                self.assertEqual(view.dtype, source.dtype.newbyteorder("="))
                np.testing.assert_array_equal(view, source)

    def test_copying_a_view_of_the_same_image(self):
        img = self.image((5, 4, 3), VTK_INT)
        view = _ostrel.vtkImageDataToArray(ADDR, img)
        view[...] = np.arange(60).reshape(3, 4, 5)
        _ostrel.ArrayTovtkImageData(ADDR, view[::-1, 1:3], 3, img)
        self.assertEqual(self.ints("%s GetDimensions" % img), [5, 2, 3])
        np.testing.assert_array_equal(_ostrel.vtkImageDataToArray(ADDR, img),
                                      np.arange(60).reshape(3, 4, 5)[::-1, 1:3])


class DataArrayCopyTest(OstrelCase):
    def test_shapes_become_tuples_and_components(self):
        for source, shape in ((np.arange(6, dtype=np.float32), (6, 1)),
                              (np.arange(12, dtype=np.float32).reshape(4, 3), (4, 3)),
                              (np.zeros((0, 2), np.float32), (0, 2))):
            with self.subTest(shape=source.shape):
                arr = self.data_array("vtkFloatArray", 7, 5)
                TCL.eval("%s SetName mine" % arr)
                _ostrel.ArrayTovtkDataArray(ADDR, source, arr)
                self.assertEqual(self.ints("%s GetNumberOfTuples" % arr), [shape[0]])
                self.assertEqual(self.ints("%s GetNumberOfComponents" % arr), [shape[1]])
                np.testing.assert_array_equal(_ostrel.vtkDataArrayToArray(ADDR, arr),
                                              source.reshape(shape))

    def test_target_keeps_its_own_type(self):
        arr = self.data_array("vtkFloatArray", 1)
        _ostrel.ArrayTovtkDataArray(ADDR, np.array([[1, -2], [3, 2 ** 40]], np.int64), arr)
        self.assertEqual(self.ints("%s GetDataType" % arr), [VTK_FLOAT])
        np.testing.assert_array_equal(_ostrel.vtkDataArrayToArray(ADDR, arr),
                                      np.array([[1, -2], [3, 2 ** 40]], np.float32))

    def test_refused_arrays_leave_the_data_array_unchanged(self):
        arr = self.data_array("vtkIntArray", 3, 1)
        _ostrel.vtkDataArrayToArray(ADDR, arr)[:, 0] = [5, 6, 7]
        huge = np.broadcast_to(np.zeros(1, np.int32), (1, 2 ** 31))
        cases = [
            (TypeError, "ArrayTovtkDataArray: array provided is not a ndarray", (1, 2)),
            (ValueError,
             "ArrayTovtkDataArray: Numpy array must have number of dimensions equal to 1 or 2.",
             np.zeros((2, 2, 2), np.int32)),
            (ValueError,
             "ArrayTovtkDataArray: Numpy array must have number of dimensions equal to 1 or 2.",
             np.array(3, np.int32)),
            (TypeError, "ArrayTovtkDataArray: Could not find unknown datatatype ( complex128 : 15 )",
             np.zeros(3, np.complex128)),
            (ValueError, None, huge),
            (ValueError, None, np.zeros((4, 0), np.int32)),
        ]
        for error, message, array in cases:
            with self.subTest(message=message, shape=np.shape(array)):
                with self.assertRaises(error) as cm:
                    _ostrel.ArrayTovtkDataArray(ADDR, array, arr)
                if message:
                    self.assertEqual(str(cm.exception), message)
                else:
                    self.assertTrue(str(cm.exception).startswith("ArrayTovtkDataArray: "))
                np.testing.assert_array_equal(_ostrel.vtkDataArrayToArray(ADDR, arr),
                                              [[5], [6], [7]])

    def test_any_layout_and_views_of_the_target_itself(self):
        base = np.arange(40, dtype=np.int64).reshape(10, 4)
        sources = {
            "strided": base[::3, 1::2],
            "transposed": base.T,
            "big-endian": base.astype(">i8"),
            "reversed": base[::-1],
        }
        for what, source in sources.items():
            with self.subTest(what):
                arr = self.data_array("vtkLongLongArray", 2)
                _ostrel.ArrayTovtkDataArray(ADDR, source, arr)
                np.testing.assert_array_equal(_ostrel.vtkDataArrayToArray(ADDR, arr), source)
        # A source inside the target's own buffer: shrinking, reversing, reshaping.
        for cut in (lambda v: v[:2], lambda v: v[::-1], lambda v: v.reshape(5, 8)[1:],
                    lambda v: v[1:, ::2]):
            arr = self.data_array("vtkDoubleArray", 10, 4)
            view = _ostrel.vtkDataArrayToArray(ADDR, arr)
            view[...] = base
            expected = cut(base.astype(np.float64)).copy()
            _ostrel.ArrayTovtkDataArray(ADDR, cut(view), arr)
            np.testing.assert_array_equal(_ostrel.vtkDataArrayToArray(ADDR, arr), expected)


    def test_large_copies_into_new_buffers(self):
        # Large enough for a copy in two threads: every byte lands in place,
        # at the seam between their halves too.
        big = np.resize(np.arange(251, dtype=np.uint8), (129 << 20) + 3)
        arr = self.data_array("vtkUnsignedCharArray", 2, 1)
        _ostrel.ArrayTovtkDataArray(ADDR, big, arr)
        self.assertTrue(np.array_equal(_ostrel.vtkDataArrayToArray(ADDR, arr)[:, 0], big))
        del big
        TCL.eval("%s Delete" % arr)
        source = np.arange(5 << 18, dtype=np.float64).reshape(-1, 5)
        for cls in ("vtkDoubleArray", "vtkFloatArray"):
            with self.subTest(cls):
                arr = self.data_array(cls, 3, 1)
                _ostrel.ArrayTovtkDataArray(ADDR, source, arr)
                np.testing.assert_array_equal(_ostrel.vtkDataArrayToArray(ADDR, arr), source)
        img = self.image((1, 1, 1))
        _ostrel.ArrayTovtkImageData(ADDR, source.reshape(1 << 8, 1 << 10, 5), 2, img)
        np.testing.assert_array_equal(_ostrel.vtkImageDataToArray(ADDR, img)[0],
                                      source.reshape(1 << 8, 1 << 10, 5))


class TypeTableTest(OstrelCase):
    # NumPy type -> (VTK type of a copied image, Tcl class of that VTK type)
    TO_VTK = [
        (np.byte, VTK_SIGNED_CHAR, "vtkSignedCharArray"),
        (np.ubyte, VTK_UNSIGNED_CHAR, "vtkUnsignedCharArray"),
        (np.short, VTK_SHORT, "vtkShortArray"),
        (np.ushort, VTK_UNSIGNED_SHORT, "vtkUnsignedShortArray"),
        (np.intc, VTK_INT, "vtkIntArray"),
        (np.uintc, VTK_UNSIGNED_INT, "vtkUnsignedIntArray"),
        (np.int_, VTK_LONG_LONG, "vtkLongLongArray"),
        (np.longlong, VTK_LONG_LONG, "vtkLongLongArray"),
        (np.uint, VTK_UNSIGNED_LONG_LONG, "vtkUnsignedLongLongArray"),
        (np.ulonglong, VTK_UNSIGNED_LONG_LONG, "vtkUnsignedLongLongArray"),
        (np.single, VTK_FLOAT, "vtkFloatArray"),
        (np.double, VTK_DOUBLE, "vtkDoubleArray"),
    ]
    # Tcl class (VTK type) -> NumPy type number of its view
    TO_NUMPY = [
        ("vtkCharArray", VTK_CHAR, np.dtype(np.byte).num),
        ("vtkUnsignedCharArray", VTK_UNSIGNED_CHAR, np.dtype(np.ubyte).num),
        ("vtkShortArray", VTK_SHORT, np.dtype(np.short).num),
        ("vtkUnsignedShortArray", VTK_UNSIGNED_SHORT, np.dtype(np.ushort).num),
        ("vtkIntArray", VTK_INT, np.dtype(np.intc).num),
        ("vtkUnsignedIntArray", VTK_UNSIGNED_INT, np.dtype(np.uintc).num),
        ("vtkIdTypeArray", VTK_ID_TYPE, np.dtype(np.int64).num),
        ("vtkLongLongArray", VTK_LONG_LONG, np.dtype(np.longlong).num),
        ("vtkUnsignedLongLongArray", VTK_UNSIGNED_LONG_LONG, np.dtype(np.ulonglong).num),
        ("vtkFloatArray", VTK_FLOAT, np.dtype(np.single).num),
        ("vtkDoubleArray", VTK_DOUBLE, np.dtype(np.double).num),
    ]

    @staticmethod
    def extremes(dtype):
        dtype = np.dtype(dtype)
        if dtype.kind == "f":
            info = np.finfo(dtype)
            return np.array([[info.min, -1.5], [info.tiny, info.max], [np.inf, np.nan]], dtype)
        info = np.iinfo(dtype)
        return np.array([[info.min, info.min + 1], [0, 1], [info.max - 1, info.max]], dtype)

    def test_numpy_to_vtk_rows(self):
        for dtype, vtk_type, cls in self.TO_VTK:
            with self.subTest(dtype=np.dtype(dtype).name, num=np.dtype(dtype).num):
                a = self.extremes(dtype)
                img = self.image((1, 1, 1))
                _ostrel.ArrayTovtkImageData(ADDR, a, 2, img)
                self.assertEqual(self.ints("%s GetScalarType" % img), [vtk_type])
                arr = self.data_array(cls, 1)
                _ostrel.ArrayTovtkDataArray(ADDR, a, arr)
                self.assertEqual(self.ints("%s GetDataType" % arr), [vtk_type])
                if vtk_type == VTK_SIGNED_CHAR:
                    # Not exposable: read the values back through Tcl.
                    got = [int(TCL.eval("%s GetValue %d" % (arr, i))) for i in range(a.size)]
                    self.assertEqual(got, a.ravel().tolist())
                    self.assertEqual([self.voxel(img, x, y, 0) for y in range(3) for x in range(2)],
                                     a.ravel().tolist())
                    continue
                for view in (_ostrel.vtkImageDataToArray(ADDR, img)[0],
                             _ostrel.vtkDataArrayToArray(ADDR, arr)):
                    self.assertEqual(view.dtype.itemsize, a.dtype.itemsize)
                    self.assertEqual(view.dtype.kind, a.dtype.kind)
                    np.testing.assert_array_equal(view, a)

    def test_vtk_to_numpy_rows(self):
        for cls, vtk_type, num in self.TO_NUMPY:
            with self.subTest(cls=cls):
                arr = self.data_array(cls, 3, 2)
                view = _ostrel.vtkDataArrayToArray(ADDR, arr)
                self.assertEqual(view.dtype.num, num)
                view[...] = self.extremes(view.dtype)
                for i, value in enumerate(self.extremes(view.dtype).ravel()[:4]):
                    self.assertEqual(float(TCL.eval("%s GetComponent %d %d" % (arr, i // 2, i % 2))),
                                     float(value))
                img = self.image((2, 3, 1), vtk_type)
                self.assertEqual(_ostrel.vtkImageDataToArray(ADDR, img).dtype.num, num)

    def test_unsupported_numpy_types_raise_type_error(self):
        img = self.image((2, 1, 1))
        arr = self.data_array("vtkDoubleArray", 2)
        for dtype in (bool, np.float16, np.complex64, np.complex128, np.longdouble, object,
                      "U3", "S3", "M8[s]", "m8[s]", [("a", np.int32), ("b", np.float32)]):
            a = np.zeros((2, 2), dtype)
            with self.subTest(dtype=a.dtype.str):
                # The fixed text, then the dtype that was refused.
                for function, call in (("ArrayTovtkImageData", lambda: _ostrel.ArrayTovtkImageData(ADDR, a, 2, img)),
                                       ("ArrayTovtkDataArray", lambda: _ostrel.ArrayTovtkDataArray(ADDR, a, arr))):
                    with self.assertRaises(TypeError) as cm:
                        call()
                    self.assertEqual(str(cm.exception),
                                     "%s: Could not find unknown datatatype ( %s : %d )"
                                     % (function, a.dtype, a.dtype.num))


class ObserverTest(OstrelCase):
    def test_named_and_numbered_events_until_removed_from_tcl(self):
        arr = self.data_array("vtkIntArray", 1)
        calls = []
        named = _ostrel.vtkObjectAddObserver(ADDR, arr, "ModifiedEvent", lambda: calls.append("n"))
        numbered = _ostrel.vtkObjectAddObserverWithId(ADDR, arr, 33, lambda: calls.append("i"))
        self.assertIsInstance(named, int)
        self.assertNotEqual(named, numbered)
        TCL.eval("%s Modified" % arr)
        self.assertEqual(sorted(calls), ["i", "n"])
        TCL.eval("%s RemoveObserver %d" % (arr, named))
        TCL.eval("%s Modified" % arr)
        self.assertEqual(sorted(calls), ["i", "i", "n"])
        TCL.eval("%s RemoveObserver %d" % (arr, numbered))
        TCL.eval("%s Modified" % arr)
        self.assertEqual(len(calls), 3)

    def test_unknown_event_names_are_refused(self):
        arr = self.data_array("vtkIntArray", 1)
        calls = []
        for event in ("NoSuchEvent", "modifiedevent", "", "33"):
            with self.subTest(event=event):
                with self.assertRaises(ValueError) as cm:
                    _ostrel.vtkObjectAddObserver(ADDR, arr, event, lambda: calls.append(event))
                self.assertEqual(str(cm.exception),
                                 'vtkObjectAddObserver: unknown VTK event "%s"' % event)
        # An unknown object is still reported first.
        with self.assertRaisesRegex(TypeError, "^Could not find vtkObject$"):
            _ostrel.vtkObjectAddObserver(ADDR, "nosuch", "NoSuchEvent", print)
        TCL.eval("%s Modified" % arr)
        self.assertEqual(calls, [])

    def test_callable_reference_is_released_with_the_observer(self):
        class Callback:
            def __call__(self):
                pass

        arr = self.data_array("vtkIntArray", 1)
        img = self.new("vtkImageData")
        by_remove, by_delete = Callback(), Callback()
        refs = [weakref.ref(by_remove), weakref.ref(by_delete)]
        tag = _ostrel.vtkObjectAddObserver(ADDR, arr, "ModifiedEvent", by_remove)
        _ostrel.vtkObjectAddObserver(ADDR, img, "ModifiedEvent", by_delete)
        del by_remove, by_delete
        self.assertTrue(all(r() is not None for r in refs))
        TCL.eval("%s RemoveObserver %d" % (arr, tag))
        TCL.eval("%s Delete" % img)
        self.assertTrue(all(r() is None for r in refs))

    def test_failing_callables_are_reported_and_cleared(self):
        caught = self.catch_unraisable()
        arr = self.data_array("vtkIntArray", 1)
        calls = []

        def failing():
            calls.append(1)
            raise KeyError("observer failed")

        _ostrel.vtkObjectAddObserver(ADDR, arr, "ModifiedEvent", failing)
        # Not callable: accepted, fails only when the event fires.
        _ostrel.vtkObjectAddObserver(ADDR, arr, "ModifiedEvent", 42)
        TCL.eval("%s Modified" % arr)
        TCL.eval("%s Modified" % arr)
        self.assertEqual(len(calls), 2)
        self.assertEqual(sorted(type(e).__name__ for e in caught),
                         ["KeyError", "KeyError", "TypeError", "TypeError"])
        # Nothing stays pending: a plain call after the events succeeds.
        self.assertEqual(len([1, 2]), 2)

    def test_events_while_an_exception_is_pending_keep_it(self):
        caught = self.catch_unraisable()
        arr = self.data_array("vtkIntArray", 1)
        seen = []
        _ostrel.vtkObjectAddObserver(ADDR, arr, "DeleteEvent", lambda: seen.append(1))
        holder = [_ostrel.vtkDataArrayToArray(ADDR, arr)]
        TCL.eval("%s Delete" % arr)
        # The view, last owner of the array, dies with the failed call's
        # arguments while its TypeError is pending: DeleteEvent fires then.
        with self.assertRaisesRegex(TypeError, "must be str"):
            _ostrel.vtkImageDataToArray(ADDR, holder.pop())
        self.assertEqual(seen, [1])
        self.assertEqual(caught, [])


if __name__ == "__main__":
    unittest.main()
