"""A real tkinter program inside the host: its widgets live in the host's
main window beside the host's own, and the program runs on the host's
event loop until it quits. Leaves a screenshot in the build folder."""

import os
import shutil
import subprocess
import time
import unittest

import _tkinter
import tkinter
from tkinter import ttk


class HostWindow(tkinter.Misc):
    """tkinter's view of a window the host made, so that widgets can be
    created inside it."""

    def __init__(self, root, path):
        self.master = root
        self.tk = root.tk
        self._w = path
        self._name = path.rsplit('.', 1)[-1]
        self.children = {}
        root.children[self._name] = self


def host_window(root):
    """The host's main window: the one ostrel names, else Tk's main window."""
    if root.tk.call('info', 'exists', '::ostrel::mainwindow'):
        path = str(root.tk.call(root.tk.globalgetvar('::ostrel::mainwindow'), 'GetWidgetName'))
        if path != '.':
            return HostWindow(root, path)
    return root


class TkinterProgramTest(unittest.TestCase):
    def test_program(self):
        root = tkinter.Tk()
        self.assertEqual(root.tk.interpaddr(), _tkinter.create().interpaddr())
        window = host_window(root)
        if window is not root:
            # The program lives in the host's window: its own "." would only
            # cover a corner of it, menu bar included.
            root.withdraw()
        host_children = list(root.tk.splitlist(root.tk.call('winfo', 'children', window._w)))
        self.assertTrue(host_children, 'the host has widgets of its own')

        # Beside the host's widgets, with whichever manager the host uses there.
        panel = ttk.Frame(window, padding=6, name='pythonPanel')
        if root.tk.call('grid', 'slaves', window._w):
            panel.grid(row=0, column=window.grid_size()[0], sticky='nsew')
        else:
            panel.pack(side='top', fill='both', expand=True)

        status = tkinter.StringVar(root, 'start', name='pyStatus')
        ttk.Label(panel, textvariable=status, name='status').pack(anchor='w')
        tree = ttk.Treeview(panel, columns=('size',), height=4, name='tree')
        tree.heading('#0', text='Item')
        tree.heading('size', text='Size')
        tree.column('#0', width=120)
        tree.column('size', width=60, anchor='e')
        for name, size in [('liver', 1520), ('kidney', 160), ('\u00e9l\u00e9ment', 7)]:
            tree.insert('', 'end', text=name, values=(size,))
        tree.pack(fill='both', expand=True)
        clicks = []
        button = ttk.Button(panel, text='Press me', name='press',
                            command=lambda: (clicks.append(1), status.set('pressed')))
        button.pack(anchor='e')

        # The variable traced from Tcl, and Tcl writing it back to Python.
        root.tk.eval('set ::seenByTcl {}; trace add variable ::pyStatus write '
                     '{apply {{name index op} {lappend ::seenByTcl [set ::$name]}}}')
        written = []
        status.trace_add('write', lambda *args: written.append(status.get()))

        steps = []
        # OSTREL_PICTURE names the file when scripts/make-pictures.sh makes
        # the README's picture (on a display of its own: the main window alone).
        picture = os.environ.get('OSTREL_PICTURE')
        screenshot = picture or os.path.join(
            os.environ.get('OSTREL_BUILD_DIR', '.'), 'screenshots', 'tkinter-in-host.png')

        def press():
            steps.append('press')
            # Under load the panel may not be on screen yet; a click on an
            # unmapped button goes nowhere.
            for _ in range(500):
                root.update()
                if button.winfo_viewable():
                    break
                time.sleep(0.01)
            button.event_generate('<Enter>')
            button.event_generate('<ButtonPress-1>', x=5, y=5)
            button.event_generate('<ButtonRelease-1>', x=5, y=5)
            root.after(20, from_tcl)

        def from_tcl():
            steps.append('from_tcl')
            root.tk.eval('set ::pyStatus {set by Tcl}')
            root.after(20, shoot)

        def shoot():
            steps.append('shoot')
            root.update()
            os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
            if picture and root.tk.call('info', 'commands', '::ostrel::screenshot'):
                root.tk.call('::ostrel::screenshot', screenshot)
            else:
                subprocess.run(['import', '-window', 'root', screenshot], check=True, timeout=60)
            root.after(10, root.quit)

        root.title('Host with tkinter')
        root.after(30, press)
        root.after(20000, root.quit)  # a stuck program must not hang the suite
        root.mainloop()

        self.assertEqual(steps, ['press', 'from_tcl', 'shoot'])
        self.assertEqual(clicks, [1])
        self.assertEqual(status.get(), 'set by Tcl')
        self.assertEqual(root.tk.splitlist(root.tk.getvar('seenByTcl')),
                         ('pressed', 'set by Tcl'))
        self.assertEqual(written, ['pressed', 'set by Tcl'])
        self.assertEqual([tree.item(i, 'text') for i in tree.get_children()],
                         ['liver', 'kidney', '\u00e9l\u00e9ment'])
        self.assertEqual(tree.set(tree.get_children()[1], 'size'), '160')
        # The host's own widgets are still there, beside the new panel.
        children = root.tk.splitlist(root.tk.call('winfo', 'children', window._w))
        self.assertEqual(list(children), host_children + [panel._w])
        self.assertTrue(panel.winfo_ismapped())

        self.assertTrue(os.path.getsize(screenshot) > 0)
        if shutil.which('identify'):
            colours = subprocess.run(['identify', '-format', '%k', screenshot],
                                     capture_output=True, text=True, check=True).stdout
            self.assertGreater(int(colours), 4)
        panel.destroy()


if __name__ == '__main__':
    unittest.main()
