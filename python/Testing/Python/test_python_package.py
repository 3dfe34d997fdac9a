"""The bridge's Tcl package required while `ostrel --python` runs: Tcl
scripts get the running Python, not a second one, and their Python errors
come back to Python as TclError."""
import sys
import tkinter
import unittest


class PackageUnderPythonTest(unittest.TestCase):
    def setUp(self):
        self.tcl = tkinter.Tcl()

    def test_require_uses_the_running_python(self):
        self.assertEqual(self.tcl.eval('package require OstrelBaseGUIPython'), '1.0')
        self.assertEqual(self.tcl.eval('package require OstrelBaseGUIPython'), '1.0')
        sys.ostrel_probe = probe = object()
        try:
            self.assertEqual(
                self.tcl.eval("::ostrel::python::eval {id(__import__('sys').ostrel_probe)}"),
                str(id(probe)))
        finally:
            del sys.ostrel_probe
        with open('/proc/self/maps') as maps:
            pythons = {line.split()[-1] for line in maps if '/libpython3' in line}
        self.assertEqual(len(pythons), 1, pythons)

    def test_errors_cross_both_ways(self):
        self.tcl.eval('package require OstrelBaseGUIPython')
        with self.assertRaises(tkinter.TclError) as caught:
            self.tcl.eval('::ostrel::python::exec {1/0}')
        self.assertEqual(str(caught.exception), 'ZeroDivisionError: division by zero')
        self.assertIn('Traceback (most recent call last)', self.tcl.getvar('errorInfo'))
        # Under --python, Python's own exit rules stay: SystemExit from Tcl's
        # side is an error there too, and this program goes on.
        with self.assertRaises(tkinter.TclError) as caught:
            self.tcl.eval('::ostrel::python::exec {raise SystemExit(5)}')
        self.assertEqual(str(caught.exception), 'SystemExit: 5')


if __name__ == '__main__':
    unittest.main()
