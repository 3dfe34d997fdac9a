"""A tkinter program's window in the host: Tk() shows ".", destroying the
root closes only the program's window (the host runs on, a later Tk()
works), and ostreltk gives widgets a parent in the host's module area."""

import unittest

import _tkinter
import tkinter
from tkinter import ttk

import ostreltk


def host_tk():
    """An interpreter object that is no program window of its own."""
    return _tkinter.create(None, 'test', 'Tk', 0, 1, 0)


def host_main_window(tk):
    return str(tk.call(tk.globalgetvar('::ostrel::mainwindow'), 'GetWidgetName'))


class ProgramWindowTest(unittest.TestCase):
    def setUp(self):
        self.tk = host_tk()
        self.host_children = self.tk.call('winfo', 'children', '.')
        self.assertEqual(self.tk.call('wm', 'state', '.'), 'withdrawn')

    def assertHostIntact(self):
        tk = self.tk
        self.assertEqual(tk.call('winfo', 'exists', host_main_window(tk)), 1)
        self.assertEqual(tk.call('winfo', 'children', '.'), self.host_children)
        self.assertEqual(tk.call('wm', 'state', '.'), 'withdrawn')

    def test_tk_shows_a_window_and_destroy_leaves_the_host(self):
        for round in range(2):  # a later Tk() in the same host works again
            with self.subTest(round=round):
                root = tkinter.Tk()
                root.title('program %d' % round)
                label = tkinter.Label(root, text='Hello')
                label.pack()
                root.update()
                self.assertEqual(root.wm_state(), 'normal')
                self.assertTrue(label.winfo_ismapped())
                self.assertEqual(root.winfo_toplevel(), root)
                path = label._w
                root.destroy()
                self.assertEqual(self.tk.call('winfo', 'exists', path), 0)
                self.assertHostIntact()
                self.assertNotEqual(self.tk.call('wm', 'title', '.'), 'program %d' % round)

    def test_closing_the_window_ends_mainloop(self):
        root = tkinter.Tk()
        tkinter.Button(root, text='x').pack()
        ended_by = []
        # The window manager's close button: the protocol tkinter set.
        root.after(50, lambda: root.tk.eval(root.wm_protocol('WM_DELETE_WINDOW')))
        safety = root.tk.createtimerhandler(
            10000, lambda: (ended_by.append('safety'), root.quit()))
        root.mainloop()
        safety.deletetimerhandler()
        self.assertEqual(ended_by, [])
        self.assertHostIntact()
        self.assertIsNone(tkinter._default_root)

    def test_two_roots_share_the_window_until_both_are_gone(self):
        first = tkinter.Tk()
        second = tkinter.Tk()
        first.destroy()
        self.assertEqual(self.tk.call('wm', 'state', '.'), 'normal')
        # The second root's own commands were not taken by the first.
        self.assertEqual(second.tk.splitlist(second.tk.call('info', 'commands', 'exit')), ('exit',))
        second.destroy()
        self.assertHostIntact()


class ModuleAreaTest(unittest.TestCase):
    def test_widgets_in_the_module_area(self):
        root = tkinter.Tk()
        root.withdraw()
        self.assertTrue(ostreltk.in_host(root))
        area = ostreltk.module_area(root)
        frame = root.tk.call(root.tk.globalgetvar('::ostrel::mainwindow'), 'GetMainPanelFrame')
        self.assertEqual(area._w, str(root.tk.call(frame, 'GetWidgetName')))
        before = root.tk.call('winfo', 'children', area._w)
        panel = ttk.Frame(area, padding=4)
        panel.pack(fill='both')
        label = ttk.Label(panel, text='from Python')
        label.pack()
        self.assertTrue(panel._w.startswith(area._w + '.'))
        self.assertEqual(str(label.winfo_toplevel()), host_main_window(root.tk))
        main = ostreltk.main_window(root)
        self.assertEqual(main._w, host_main_window(root.tk))
        root.destroy()
        tk = host_tk()
        self.assertEqual(tk.call('winfo', 'exists', panel._w), 0)
        self.assertEqual(tk.call('winfo', 'exists', area._w), 1)
        self.assertEqual(tk.call('winfo', 'children', area._w), before)
        self.assertEqual(tk.call('winfo', 'exists', main._w), 1)


if __name__ == '__main__':
    unittest.main()
