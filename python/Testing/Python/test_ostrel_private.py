"""_ostrel with interpreters made by _tkinter.create (`ostrel --python
--private-tcl`): their addresses are accepted while they live and refused
once they are deleted; views made there outlive them."""
# ostrel-python: --private-tcl

import gc
import os
import unittest

import _tkinter

import _ostrel


def new_interp():
    tk = _tkinter.create(None, "test", "Tk", 0, 1, 0)
    tk.call("lappend", "auto_path", os.environ["OSTREL_BUILD_LIB"])
    tk.call("package", "require", "vtk")
    return tk


class PrivateInterpreterTest(unittest.TestCase):
    def test_addresses_of_deleted_interpreters_are_refused(self):
        first, second = new_interp(), new_interp()
        for tk, fill in ((first, 3), (second, 5)):
            tk.eval("vtkImageData img; img SetDimensions 4 3 2; img AllocateScalars 3 1")
            _ostrel.vtkImageDataToArray(tk.interpaddr(), "img")[...] = fill
        # Same name, other interpreter, other image.
        view = _ostrel.vtkImageDataToArray(first.interpaddr(), "img")
        self.assertEqual(int(_ostrel.vtkImageDataToArray(second.interpaddr(), "img").sum()), 120)
        address = first.interpaddr()
        del first
        gc.collect()
        with self.assertRaisesRegex(TypeError, "not the address of a known Tcl interpreter"):
            _ostrel.vtkImageDataToArray(address, "img")
        # The interpreter deleted its image; the view still holds it.
        self.assertEqual(int(view.sum()), 72)
        self.assertEqual(_ostrel.vtkImageDataToArray(second.interpaddr(), "img").shape, (2, 3, 4))


if __name__ == "__main__":
    unittest.main()
