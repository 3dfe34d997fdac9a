"""_tkinter with private interpreters (`ostrel --python --private-tcl`):
every create() makes, initialises and finally deletes its own interpreter."""
# ostrel-python: --private-tcl

import gc
import io
import os
import sys
import unittest

import _tkinter
import tkinter


class PrivateInterpreterTest(unittest.TestCase):
    def test_each_create_has_its_own_interpreter(self):
        a = _tkinter.create(None, 'test', 'Tk', 0, 1, 1)
        b = _tkinter.create(None, 'test', 'Tk', 0, 1, 1)
        self.assertNotEqual(a.interpaddr(), b.interpaddr())
        a.call('set', 'mine', 'a')
        with self.assertRaises(_tkinter.TclError):
            b.call('set', 'mine')
        # Tcl and Tk are initialised in each.
        for tk in (a, b):
            self.assertEqual(tk.call('winfo', 'exists', '.'), 1)
            self.assertEqual(tk.call('info', 'exists', 'tcl_library'), 1)
        with self.assertRaises(_tkinter.TclError):
            a.eval('exit')

    def test_tcl_only_interpreter_and_loadtk(self):
        tk = _tkinter.create(None, 'test', 'Tk', 0, 1, 0)
        self.assertEqual(tk.call('info', 'exists', 'tk_version'), 0)
        self.assertEqual(tk.getvar('_tkinter_skip_tk_init'), '1')
        self.assertIsNone(tk.loadtk())
        self.assertEqual(tk.getvar('tk_version'), _tkinter.TK_VERSION)
        self.assertIsNone(tk.loadtk())

    def test_many_tk_roots_come_and_go(self):
        for i in range(5):
            root = tkinter.Tk()
            label = tkinter.Label(root, text='root %d' % i)
            label.pack()
            root.update()
            # A fresh interpreter each time: only this root's own label.
            self.assertEqual(root.tk.call('winfo', 'children', '.'), (label._w,))
            root.destroy()
            del root, label
            gc.collect()
        tcl = tkinter.Tcl()
        self.assertEqual(tcl.eval('expr 6*7'), '42')


class TkInitFailureTest(unittest.TestCase):
    """Runs after the class above (alphabetical order): a failed Tk_Init
    blocks every later loadtk of the process."""

    def setUp(self):
        self.display = os.environ.get('DISPLAY')

    def tearDown(self):
        # Tcl's env array is the process environment.
        if self.display is not None:
            os.environ['DISPLAY'] = self.display

    def test_failures(self):
        captured = io.StringIO()
        saved, sys.stderr = sys.stderr, captured
        try:
            with self.assertRaises(_tkinter.TclError) as caught:
                _tkinter.create(':987', 'test', 'Tk', 0, 1, 1)
        finally:
            sys.stderr = saved
        self.assertIn('couldn\'t connect to display ":987"', str(caught.exception))
        self.assertEqual(captured.getvalue(), 'Tk_Init error: %s\n' % caught.exception)

        tk = _tkinter.create(None, 'test', 'Tk', 0, 1, 0)
        tk.setvar('env', 'DISPLAY', ':987')
        with self.assertRaises(_tkinter.TclError):
            tk.loadtk()
        os.environ['DISPLAY'] = self.display
        other = _tkinter.create(None, 'test', 'Tk', 0, 1, 0)
        for app in (tk, other):
            with self.assertRaises(_tkinter.TclError) as caught:
                app.loadtk()
            self.assertEqual(str(caught.exception),
                             'Calling Tk_Init again after a previous call failed might deadlock')


class OutsideTheHostTest(unittest.TestCase):
    def test_module_area_is_the_root_itself(self):
        import ostreltk
        root = tkinter.Tk()
        try:
            self.assertFalse(ostreltk.in_host(root))
            self.assertIs(ostreltk.module_area(root), root)
            self.assertIs(ostreltk.main_window(root), root)
        finally:
            root.destroy()


if __name__ == '__main__':
    unittest.main()
