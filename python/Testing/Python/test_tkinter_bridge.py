"""_tkinter inside the host: interpreter objects bound to the host's Tcl
interpreter, evaluation, variables and the conversion queries."""

import gc
import threading
import unittest

import _tkinter


def host_app(**options):
    """A new interpreter object on the host's interpreter."""
    args = dict(screenName=None, baseName='test', className='Tk', interactive=0,
                wantobjects=1, wantTk=1, sync=0, use=None)
    args.update(options)
    return _tkinter.create(*args.values())


class ModuleTest(unittest.TestCase):
    def test_module_is_the_hosts(self):
        # The host's module is built in, not the one from lib-dynload.
        self.assertFalse(hasattr(_tkinter, '__file__'))
        import tkinter
        self.assertIs(tkinter._tkinter, _tkinter)

    def test_constants(self):
        expected = dict(READABLE=2, WRITABLE=4, EXCEPTION=8, WINDOW_EVENTS=4, FILE_EVENTS=8,
                        TIMER_EVENTS=16, IDLE_EVENTS=32, ALL_EVENTS=-3, DONT_WAIT=2,
                        TK_VERSION='8.6', TCL_VERSION='8.6')
        for name, value in expected.items():
            with self.subTest(name=name):
                self.assertEqual(getattr(_tkinter, name), value)
        self.assertTrue(issubclass(_tkinter.TclError, Exception))
        self.assertEqual(_tkinter.TclError.__module__, '_tkinter')

    def test_types_cannot_be_instantiated(self):
        for cls, name in [(_tkinter.TkappType, 'tkapp'), (_tkinter.TkttType, 'tktimertoken'),
                          (_tkinter.Tcl_Obj, 'Tcl_Obj')]:
            with self.subTest(name=name):
                self.assertEqual(cls.__name__, name)
                self.assertEqual(cls.__module__, '_tkinter')
                with self.assertRaises(TypeError):
                    cls()

    def test_unknown_attribute(self):
        with self.assertRaises(AttributeError):
            host_app().no_such_method


class HostInterpreterTest(unittest.TestCase):
    def test_create_binds_the_host_interpreter(self):
        a = host_app()
        b = host_app()
        self.assertIsNot(a, b)
        self.assertIsInstance(a.interpaddr(), int)
        self.assertEqual(a.interpaddr(), b.interpaddr())
        # The host's Tk is there already: its main window and its version.
        self.assertEqual(a.call('winfo', 'exists', '.'), 1)
        self.assertEqual(a.getvar('tk_version'), _tkinter.TK_VERSION)

    def test_skip_tk_init_flag_initialises_nothing(self):
        tk = host_app()
        tk.call('set', 'probe', 'kept')
        other = host_app(wantTk=0)
        self.assertEqual(tk.globalgetvar('_tkinter_skip_tk_init'), '1')
        # Same interpreter, nothing re-initialised: state and Tk survive.
        self.assertEqual(other.getvar('probe'), 'kept')
        self.assertEqual(other.call('winfo', 'exists', '.'), 1)

    def test_global_variables_written_by_create(self):
        cases = [('Viewer', 'viewer'), ('9x', '9x'), ('Tk', 'tk'), ('already', 'already')]
        for class_name, argv0 in cases:
            with self.subTest(class_name=class_name):
                tk = host_app(className=class_name)
                self.assertEqual(tk.globalgetvar('argv0'), argv0)
        tk = host_app(interactive=1)
        self.assertEqual(tk.globalgetvar('tcl_interactive'), '1')
        tk = host_app(interactive=0)
        self.assertEqual(tk.globalgetvar('tcl_interactive'), '0')

    def test_exit_is_deleted(self):
        tk = host_app()
        tk.call('proc', 'exit', 'args', 'return')
        tk = host_app()
        with self.assertRaises(_tkinter.TclError) as caught:
            tk.eval('exit')
        self.assertEqual(str(caught.exception), 'invalid command name "exit"')

    def test_dropping_the_object_leaves_the_host_intact(self):
        tk = host_app()
        address = tk.interpaddr()
        tk.eval('proc hostProbe {} {return alive}')
        del tk
        gc.collect()
        tk = host_app()
        self.assertEqual(tk.interpaddr(), address)
        self.assertEqual(tk.call('hostProbe'), 'alive')
        self.assertEqual(tk.call('winfo', 'exists', '.'), 1)

    def test_loadtk_on_the_host_is_a_no_op(self):
        tk = host_app(wantTk=0)
        before = tk.call('winfo', 'children', '.')
        self.assertIsNone(tk.loadtk())
        self.assertEqual(tk.call('winfo', 'children', '.'), before)

    def test_wantobjects(self):
        tk = host_app(wantobjects=0)
        self.assertIs(tk.wantobjects(), False)
        self.assertEqual(tk.call('expr', '1+1'), '2')
        self.assertEqual(tk.call('llength', (1, 2, 3)), '3')
        self.assertIsNone(tk.wantobjects(1))
        self.assertIs(tk.wantobjects(), True)
        self.assertEqual(tk.call('expr', '1+1'), 2)
        self.assertIs(_tkinter.create().wantobjects(), False)


class EvaluationTest(unittest.TestCase):
    def setUp(self):
        self.tk = host_app()

    def test_eval_family(self):
        tk = self.tk
        self.assertEqual(tk.eval('set a 1; incr a'), '2')
        self.assertEqual(tk.globaleval('set ::g 7'), '7')
        self.assertEqual(tk.globalcall('set', 'g2', 'a b'), 'a b')
        self.assertEqual(tk.getvar('g2'), 'a b')
        self.assertEqual(tk.exprstring('3*4'), '12')
        self.assertEqual(tk.exprdouble('1/4.'), 0.25)
        self.assertEqual(tk.exprboolean('2 > 1'), 1)
        self.assertEqual(tk.exprlong('7/2'), 3)

    def test_tcl_errors_carry_the_interpreter_result(self):
        tk = self.tk
        cases = [
            (tk.eval, 'error boom', 'boom'),
            (tk.call, ('nosuchcommand',), 'invalid command name "nosuchcommand"'),
            (tk.getvar, 'no_such_var', 'can\'t read "no_such_var": no such variable'),
            (tk.exprlong, '2**63', 'integer value too large to represent'),
            (tk.exprlong, '-2**70', 'integer value too large to represent'),
            (tk.exprlong, '1e19', 'integer value too large to represent'),
            (tk.exprlong, '"abc"', 'expected number but got "abc"'),
            (tk.getint, 'abc', 'expected integer but got "abc"'),
            (tk.getboolean, 'maybe', 'expected boolean value but got "maybe"'),
        ]
        for method, arg, message in cases:
            with self.subTest(method=method.__name__, arg=arg):
                with self.assertRaises(_tkinter.TclError) as caught:
                    method(arg)
                self.assertEqual(str(caught.exception), message)
        # The range edges themselves are fine.
        self.assertEqual(tk.exprlong('2**63-1'), 2**63 - 1)
        self.assertEqual(tk.exprlong('-2**63'), -2**63)

    def test_evalfile(self):
        import os
        import tempfile
        with tempfile.NamedTemporaryFile('w', suffix='.tcl', delete=False) as f:
            f.write('set fromfile "caf\u00e9"\n')
        try:
            self.assertEqual(self.tk.evalfile(f.name), 'caf\u00e9')
        finally:
            os.unlink(f.name)

    def test_record_adds_to_history_without_evaluating(self):
        tk = self.tk
        tk.call('unset', '-nocomplain', 'recorded')
        self.assertEqual(tk.record('set recorded 5'), tk.call('set', 'nothing', ''))
        self.assertEqual(tk.call('info', 'exists', 'recorded'), 0)
        self.assertIn('set recorded 5', tk.eval('history event 0'))

    def test_adderrorinfo(self):
        tk = self.tk
        tk.eval('catch {error first}')
        tk.adderrorinfo('\n    (added from Python)')
        self.assertIn('(added from Python)', tk.getvar('errorInfo'))


class VariableTest(unittest.TestCase):
    def setUp(self):
        self.tk = host_app()

    def test_globalsetvar_of_an_array_element(self):
        tk = self.tk
        tk.call('unset', '-nocomplain', 'pyarr')
        tk.eval('proc setInProc {} {global pyarr; set pyarr(c) 2; set local 1}')
        # Called from inside a procedure, it still lands in the global namespace.
        tk.eval('proc setFromPython {} {py_globalsetvar; set ::pyarr(b)}')
        tk.createcommand('py_globalsetvar', lambda: tk.globalsetvar('pyarr', 'b', 1))
        self.assertEqual(tk.call('setFromPython'), 1)
        tk.call('setInProc')
        self.assertEqual(tk.eval('array get pyarr b'), 'b 1')
        self.assertEqual(tk.globalgetvar('pyarr', 'b'), 1)
        self.assertEqual(tk.globalgetvar('pyarr(c)'), 2)
        tk.globalunsetvar('pyarr', 'b')
        self.assertEqual(tk.call('array', 'names', 'pyarr'), ('c',))
        tk.deletecommand('py_globalsetvar')

    def test_setvar_forms_and_failures(self):
        tk = self.tk
        tk.setvar('plain', 'x y')
        self.assertEqual(tk.getvar('plain'), 'x y')
        tk.setvar('arr', 'k', (1, 2))
        self.assertEqual(tk.getvar('arr', 'k'), (1, 2))
        self.assertEqual(tk.getvar('arr(k)'), (1, 2))
        with self.assertRaises(TypeError):
            tk.setvar(5, 'value')
        with self.assertRaises(TypeError):
            tk.getvar(5)

        class Unprintable:
            def __str__(self):
                raise ZeroDivisionError('no text')

        tk.setvar('untouched', 'before')
        for args in [('untouched', Unprintable()), ('untouched', 'x', Unprintable())]:
            with self.subTest(args=len(args)):
                with self.assertRaises(ZeroDivisionError):
                    tk.setvar(*args)
        self.assertEqual(tk.getvar('untouched'), 'before')
        tk.unsetvar('untouched')
        with self.assertRaises(_tkinter.TclError):
            tk.unsetvar('untouched')

    def test_tcl_obj_as_variable_name(self):
        tk = self.tk
        tk.call('set', 'k v', 42)
        name = tk.call('dict', 'create', 'k', 'v')
        self.assertIsInstance(name, _tkinter.Tcl_Obj)
        self.assertEqual(tk.getvar(name), 42)
        tk.setvar(name, 'changed')
        self.assertEqual(tk.call('set', 'k v'), 'changed')


class QueryTest(unittest.TestCase):
    def setUp(self):
        self.tk = host_app()

    def test_getint(self):
        tk = self.tk
        self.assertEqual(tk.getint(5), 5)
        self.assertEqual(tk.getint('0x10'), 16)
        self.assertEqual(tk.getint(' 12 '), 12)
        self.assertEqual(tk.getint(str(2**100)), 2**100)
        self.assertEqual(tk.getint(tk.call('expr', '-(2**80)')), -2**80)
        with self.assertRaises(TypeError):
            tk.getint(1.5)

    def test_getboolean_and_getdouble(self):
        tk = self.tk
        self.assertIs(tk.getboolean(True), True)
        self.assertEqual(tk.getboolean(0), 0)
        for text, value in [('yes', True), ('off', False), ('1', True), ('false', False)]:
            with self.subTest(text=text):
                self.assertIs(tk.getboolean(text), value)
        self.assertEqual(tk.getdouble(2.5), 2.5)
        self.assertEqual(tk.getdouble('1e3'), 1000.0)
        self.assertEqual(tk.getdouble(3), 3.0)


class ForeignThreadTest(unittest.TestCase):
    """Only createcommand and deletecommand may be called from another thread."""

    def test_other_methods_raise_runtime_error(self):
        tk = host_app()
        calls = {
            'call': lambda: tk.call('set', 'x', 1),
            'eval': lambda: tk.eval('set x 1'),
            'getvar': lambda: tk.getvar('tcl_version'),
            'setvar': lambda: tk.setvar('x', 1),
            'splitlist': lambda: tk.splitlist('a b'),
            'exprlong': lambda: tk.exprlong('1'),
            'dooneevent': lambda: tk.dooneevent(_tkinter.DONT_WAIT),
            'createtimerhandler': lambda: tk.createtimerhandler(1, print),
            'mainloop': lambda: tk.mainloop(),
            'loadtk': lambda: tk.loadtk(),
        }
        outcome = {}

        def worker():
            for name, call in calls.items():
                try:
                    call()
                    outcome[name] = None
                except Exception as error:  # collected and checked on the main thread
                    outcome[name] = error

        thread = threading.Thread(target=worker)
        thread.start()
        thread.join()
        for name in calls:
            with self.subTest(method=name):
                self.assertIsInstance(outcome[name], RuntimeError)
                self.assertIn('thread', str(outcome[name]))
        # The interpreter is still fine on its own thread.
        self.assertEqual(tk.call('set', 'x', 2), 2)


if __name__ == '__main__':
    unittest.main()
