"""Property test of _ostrel's copies and views: any shape (empty and
single-element axes included), every supported dtype, any strides,
alignment and byte order go into VTK and come back through the views
element for element; unsupported dtypes are always a TypeError.
"""
import os
import tempfile
import unittest

import numpy as np
import tkinter
from hypothesis import HealthCheck, given, settings, strategies as st
from hypothesis.configuration import set_hypothesis_home_dir
from hypothesis.extra import numpy as hnp

import _ostrel

# Supported NumPy types and the Tcl class of the data array that receives
# each without conversion (NPY_BYTE goes into a char array, which views).
SUPPORTED = {
    "b": "vtkCharArray", "B": "vtkUnsignedCharArray",
    "h": "vtkShortArray", "H": "vtkUnsignedShortArray",
    "i": "vtkIntArray", "I": "vtkUnsignedIntArray",
    "l": "vtkLongLongArray", "q": "vtkLongLongArray",
    "L": "vtkUnsignedLongLongArray", "Q": "vtkUnsignedLongLongArray",
    "f": "vtkFloatArray", "d": "vtkDoubleArray",
}
UNSUPPORTED = ["?", "e", "g", "F", "D", "G", "O", "U2", "S2", "V4", "M8[ms]", "m8[ms]"]


def host_tcl():
    tcl = tkinter.Tcl()
    try:
        tcl.eval("package require vtk")
    except tkinter.TclError:
        tcl.eval("lappend auto_path {%s}" % os.environ["OSTREL_BUILD_LIB"])
        tcl.eval("package require vtk")
    return tcl


# Hypothesis keeps caches in its home folder: not in the source tree.
set_hypothesis_home_dir(os.path.join(
    os.environ.get("OSTREL_BUILD_DIR", tempfile.gettempdir()), "hypothesis-ostrel"))

TCL = host_tcl()
ADDR = TCL.tk.interpaddr()
TCL.eval("vtkImageData ostrelPropImage")
for cls in set(SUPPORTED.values()):
    TCL.eval("%s ostrelProp%s" % (cls, cls))


@st.composite
def laid_out(draw, dtype, shape):
    """An array of dtype and shape with drawn strides, byte order and alignment."""
    dtype = np.dtype(dtype).newbyteorder(draw(st.sampled_from("<>=")))
    values = draw(hnp.arrays(dtype, shape))
    steps = draw(st.tuples(*[st.sampled_from([1, 1, 2, -1, -3]) for _ in shape]))
    order = draw(st.sampled_from("CF"))
    offset = draw(st.sampled_from([0, 1]))  # 1: unaligned for multi-byte types
    spread = tuple(max(n * abs(s), 1) for n, s in zip(shape, steps))
    raw = np.zeros(int(np.prod(spread)) * dtype.itemsize + offset, np.uint8)
    base = np.frombuffer(raw.data, dtype, int(np.prod(spread)), offset).reshape(spread, order=order)
    a = base[tuple(slice(0, 0) if n == 0 else slice(None, None, s) for n, s in zip(shape, steps))]
    a = a[tuple(slice(0, n) for n in shape)]
    a.flags.writeable = True
    a[...] = values
    assert a.shape == shape
    return a


axis = st.integers(0, 5)
components = st.integers(1, 4)
image_shapes = st.one_of(
    st.tuples(st.just(2), st.tuples(axis, axis)),
    st.tuples(st.just(2), st.tuples(axis, axis, components)),
    st.tuples(st.just(3), st.tuples(axis, axis, axis)),
    st.tuples(st.just(3), st.tuples(axis, axis, axis, components)))
array_shapes = st.one_of(st.tuples(axis), st.tuples(axis, components))

SETTINGS = settings(max_examples=150, derandomize=True, database=None, deadline=None,
                    suppress_health_check=[HealthCheck.too_slow, HealthCheck.data_too_large])


class PropertyTest(unittest.TestCase):
    @SETTINGS
    @given(st.data(), st.sampled_from(sorted(SUPPORTED)), image_shapes)
    def test_image_round_trip(self, data, code, case):
        dimensionality, shape = case
        a = data.draw(laid_out(code, shape))
        _ostrel.ArrayTovtkImageData(ADDR, a, dimensionality, "ostrelPropImage")
        dims = [int(w) for w in TCL.eval("ostrelPropImage GetDimensions").split()]
        xyz = [shape[1], shape[0], 1] if dimensionality == 2 else [shape[2], shape[1], shape[0]]
        self.assertEqual(dims, xyz)
        if code == "b":
            # Lands as VTK_SIGNED_CHAR, which is not exposed.
            self.assertEqual(TCL.eval("ostrelPropImage GetScalarType"), "15")
            with self.assertRaises(TypeError):
                _ostrel.vtkImageDataToArray(ADDR, "ostrelPropImage")
            return
        view = _ostrel.vtkImageDataToArray(ADDR, "ostrelPropImage")
        c = 1 if len(shape) == dimensionality else shape[-1]
        self.assertEqual(view.shape, tuple(reversed(xyz)) + ((c,) if c > 1 else ()))
        self.assertEqual(view.dtype, a.dtype.newbyteorder("="))
        np.testing.assert_array_equal(view.ravel(), a.ravel())

    @SETTINGS
    @given(st.data(), st.sampled_from(sorted(SUPPORTED)), array_shapes)
    def test_data_array_round_trip(self, data, code, shape):
        a = data.draw(laid_out(code, shape))
        target = "ostrelProp" + SUPPORTED[code]
        _ostrel.ArrayTovtkDataArray(ADDR, a, target)
        view = _ostrel.vtkDataArrayToArray(ADDR, target)
        self.assertEqual(view.shape, (shape[0], shape[1] if len(shape) == 2 else 1))
        self.assertEqual(view.dtype.itemsize, a.dtype.itemsize)
        self.assertEqual(view.dtype.kind, a.dtype.kind)
        np.testing.assert_array_equal(view.ravel(), a.ravel())

    @SETTINGS
    @given(st.sampled_from(UNSUPPORTED), st.sampled_from("<>"), image_shapes)
    def test_unsupported_dtypes_are_type_errors(self, code, order, case):
        dimensionality, shape = case
        dtype = np.dtype(code)
        if dtype.byteorder in "<>=":
            dtype = dtype.newbyteorder(order)
        a = np.zeros(shape, dtype)
        with self.assertRaises(TypeError):
            _ostrel.ArrayTovtkImageData(ADDR, a, dimensionality, "ostrelPropImage")
        if a.ndim <= 2:
            with self.assertRaises(TypeError):
                _ostrel.ArrayTovtkDataArray(ADDR, a, "ostrelPropvtkDoubleArray")


if __name__ == "__main__":
    unittest.main()
