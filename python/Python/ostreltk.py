"""tkinter widgets inside the host's own windows.

Python run in the host (`ostrel --python ...`) shares the host's Tcl
interpreter, so tkinter widgets can live in the host's main window beside
the host's own. This module gives them a parent there:

    import tkinter
    from tkinter import ttk
    import ostreltk

    root = tkinter.Tk()
    root.withdraw()                      # only the host's window is wanted
    area = ostreltk.module_area(root)    # the host's module area
    panel = ttk.Frame(area, padding=6)
    panel.pack(fill='both', expand=True)
    ttk.Label(panel, text='Hello from Python').pack()

Outside the host (plain python3, or `ostrel --python --private-tcl`) there
is no host window: module_area() and main_window() then answer `master`
itself, so the same program runs in a window of its own.

Destroying the program's root (or the widget these functions return)
destroys the program's widgets in the host's window and leaves the host's
own widgets alone.
"""

import tkinter

__all__ = ['HostWidget', 'host_widget', 'in_host', 'main_window', 'module_area']

_MAIN_WINDOW = '::ostrel::mainwindow'


class HostWidget(tkinter.Misc):
    """tkinter's view of a window the host made: a parent for new widgets.

    Made through host_widget(), so that every window on its path has one
    and tkinter finds widgets by name (nametowidget, winfo_toplevel). It
    never destroys the host's window: destroy() removes only the widgets
    that Python created inside it."""

    def __init__(self, master, name):
        self.master = master
        self.tk = master.tk
        self._name = name
        self._w = ('' if master._w == '.' else master._w) + '.' + name
        self.children = {}
        self.widgetName = str(self.tk.call('winfo', 'class', self._w))
        master.children[name] = self

    def destroy(self):
        for child in list(self.children.values()):
            child.destroy()
        if self.master.children.get(self._name) is self:
            del self.master.children[self._name]
        # Only the Tcl commands Python made for this object go.
        tkinter.Misc.destroy(self)


def host_widget(path, master=None):
    """The host's window `path` (and each window above it) as HostWidget."""
    widget = _root(master)
    for name in path.lstrip('.').split('.'):
        child = widget.children.get(name)
        if child is None:
            child = HostWidget(widget, name)
        widget = child
    return widget


def _root(master):
    if master is None:
        master = tkinter._get_default_root('use the host window')
    return master


def in_host(master=None):
    """True when `master` works on the host's interpreter."""
    return bool(_root(master).tk.call('info', 'exists', _MAIN_WINDOW))


def _host_path(master, method):
    window = master.tk.globalgetvar(_MAIN_WINDOW)
    if method == 'GetWidgetName':
        return str(master.tk.call(window, 'GetWidgetName'))
    frame = master.tk.call(window, method)
    return str(master.tk.call(frame, 'GetWidgetName'))


def main_window(master=None):
    """The host's main window as a parent for tkinter widgets; `master`
    itself outside the host."""
    master = _root(master)
    if not in_host(master):
        return master
    return host_widget(_host_path(master, 'GetWidgetName'), master)


def module_area(master=None):
    """The host's module area (the frame beside the view that holds the
    modules' panels) as a parent for tkinter widgets; `master` itself
    outside the host."""
    master = _root(master)
    if not in_host(master):
        return master
    return host_widget(_host_path(master, 'GetMainPanelFrame'), master)
