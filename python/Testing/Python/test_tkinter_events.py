"""Python inside Tcl's event loop: Tcl commands and timers made of Python
callables, mainloop, dooneevent, quit, the busy-wait interval, the console
input hook and commands created from another thread."""

import ctypes
import gc
import io
import os
import subprocess
import sys
import threading
import time
import unittest
import weakref

import _tkinter

DONT_WAIT = _tkinter.DONT_WAIT


def host_app():
    return _tkinter.create(None, 'test', 'Tk', 0, 1, 1)


def drain(tk):
    while tk.dooneevent(DONT_WAIT):
        pass


def pump_until(tk, condition, seconds=5.0):
    deadline = time.monotonic() + seconds
    while not condition() and time.monotonic() < deadline:
        if not tk.dooneevent(DONT_WAIT):
            time.sleep(0.001)  # lets other Python threads run
    return condition()


class CommandTest(unittest.TestCase):
    def setUp(self):
        self.tk = host_app()

    def test_results_and_arguments(self):
        tk = self.tk
        received = []

        def echo(*args):
            received.append(args)
            return args

        cases = {'retNone': lambda: None, 'retFive': lambda: 5, 'retText': lambda: 'a b',
                 'echo': echo}
        for name, function in cases.items():
            tk.createcommand(name, function)
        self.assertEqual(tk.eval('retNone'), 'None')
        self.assertEqual(tk.eval('retFive'), '5')
        self.assertEqual(tk.call('retFive'), 5)
        self.assertEqual(tk.eval('retText'), 'a b')
        # Arguments arrive as str; a tuple result goes back as a Tcl list.
        self.assertEqual(tk.eval('llength [echo 1 {x y} \u00e9]'), '3')
        self.assertEqual(received[-1], ('1', 'x y', '\u00e9'))
        self.assertEqual(tk.call('echo', 2, (3, 4)), ('2', '3 4'))
        for name in cases:
            tk.deletecommand(name)

    def test_error_texts(self):
        tk = self.tk
        with self.assertRaises(TypeError) as caught:
            tk.createcommand('notCallable', 5)
        self.assertEqual(str(caught.exception), 'command not callable')
        with self.assertRaises(TypeError) as caught:
            tk.createtimerhandler(10, 5)
        self.assertEqual(str(caught.exception), 'bad argument list')
        with self.assertRaises(_tkinter.TclError) as caught:
            tk.deletecommand('noSuchCommandAnywhere')
        self.assertEqual(str(caught.exception), "can't delete Tcl command")

    def test_command_owns_its_callable_until_deleted(self):
        tk = self.tk

        class Callback:
            def __call__(self):
                return 'called'

        callback = Callback()
        alive = weakref.ref(callback)
        tk.createcommand('owned', callback)
        del callback
        gc.collect()
        self.assertEqual(tk.call('owned'), 'called')
        # Replacing a command, as Tcl does, releases the old callable too.
        tk.createcommand('owned', lambda: 'second')
        self.assertIsNone(alive())
        self.assertEqual(tk.call('owned'), 'second')
        tk.eval('rename owned {}')  # deleted from Tcl's side
        with self.assertRaises(_tkinter.TclError):
            tk.deletecommand('owned')

    def test_raising_command_ends_mainloop_with_its_exception(self):
        tk = self.tk

        def boom():
            raise ValueError('from the callback')

        tk.createcommand('boom', boom)
        with self.assertRaises(_tkinter.TclError):
            tk.call('boom')  # Tcl sees the failure ...
        with self.assertRaises(ValueError) as caught:
            tk.mainloop()  # ... and the parked Python error surfaces here
        self.assertEqual(str(caught.exception), 'from the callback')
        tk.eval('after 5 {catch boom}')
        with self.assertRaises(ValueError):
            tk.mainloop()
        tk.deletecommand('boom')

    def test_newer_callback_error_replaces_an_older_one(self):
        tk = self.tk

        raised = []

        def fail(error):
            def raiser():
                raised.append(error)
                raise error
            return raiser

        # Pump until each handler has really run: under load a fixed wait
        # could leave the second one pending for a later test.
        _tkinter.createtimerhandler(0, fail(KeyError('first')))
        pump_until(tk, lambda: len(raised) == 1, 10.0)
        _tkinter.createtimerhandler(0, fail(IndexError('second')))
        pump_until(tk, lambda: len(raised) == 2, 10.0)
        with self.assertRaises(IndexError):
            _tkinter.mainloop()
        # Consumed: the next mainloop runs normally.
        _tkinter.createtimerhandler(5, _tkinter.quit)
        self.assertIsNone(_tkinter.mainloop())


class TimerTest(unittest.TestCase):
    def setUp(self):
        self.tk = host_app()

    def test_dropped_token_still_fires(self):
        fired = []
        self.tk.createtimerhandler(1, lambda: fired.append('dropped'))
        gc.collect()
        self.assertTrue(pump_until(self.tk, lambda: fired))
        self.assertEqual(fired, ['dropped'])

    def test_token_after_firing_and_after_deletion(self):
        fired = []
        token = _tkinter.createtimerhandler(1, lambda: fired.append(1))
        self.assertRegex(repr(token), r'^<tktimertoken at 0x[0-9a-f]+>$')
        self.assertTrue(pump_until(self.tk, lambda: fired))
        self.assertRegex(repr(token), r'^<tktimertoken at 0x[0-9a-f]+, handler deleted>$')
        self.assertIsNone(token.deletetimerhandler())

        cancelled = _tkinter.createtimerhandler(1, lambda: fired.append(2))
        self.assertIsNone(cancelled.deletetimerhandler())
        self.assertIsNone(cancelled.deletetimerhandler())
        self.assertTrue(repr(cancelled).endswith(', handler deleted>'))
        pump_until(self.tk, lambda: False, 0.05)
        self.assertEqual(fired, [1])
        with self.assertRaises(AttributeError):
            token.no_such_method

    def test_timer_releases_its_callable(self):
        class Callback:
            def __call__(self):
                pass

        callback = Callback()
        alive = weakref.ref(callback)
        _tkinter.createtimerhandler(1, callback)
        del callback
        self.assertIsNotNone(alive())
        pump_until(self.tk, lambda: alive() is None)
        self.assertIsNone(alive())


class EventLoopTest(unittest.TestCase):
    def setUp(self):
        self.tk = host_app()

    def test_quit_before_mainloop_has_no_effect(self):
        tk = self.tk
        ran = []
        tk.quit()
        tk.createtimerhandler(20, lambda: (ran.append(1), tk.quit()))
        start = time.monotonic()
        tk.mainloop()
        self.assertEqual(ran, [1])
        self.assertGreaterEqual(time.monotonic() - start, 0.015)

    def test_mainloop_serves_the_hosts_events_and_stops_at_quit(self):
        tk = self.tk
        tk.eval('set hostTicks 0; proc hostTick {} {incr ::hostTicks; after 2 hostTick}; hostTick')
        _tkinter.createtimerhandler(50, _tkinter.quit)
        _tkinter.mainloop()
        tk.eval('after cancel hostTick')
        self.assertGreater(int(tk.getvar('hostTicks')), 3)

    def test_mainloop_threshold(self):
        # The host's window counts: above the threshold nothing runs at all.
        ran = []
        _tkinter.createtimerhandler(0, lambda: ran.append(1))
        self.tk.mainloop(1)
        self.assertEqual(ran, [])
        drain(self.tk)
        self.assertEqual(ran, [1])

    def test_dooneevent_without_work(self):
        tk = self.tk
        # The X server's answers to setUp's window may still be on their way.
        for _ in range(3):
            drain(tk)
            time.sleep(0.05)
        drain(tk)
        start = time.monotonic()
        self.assertEqual(tk.dooneevent(DONT_WAIT), 0)
        self.assertEqual(_tkinter.dooneevent(DONT_WAIT), 0)
        self.assertLess(time.monotonic() - start, 0.5)
        tk.eval('after idle {set idleRan 1}')
        self.assertEqual(tk.dooneevent(DONT_WAIT), 1)
        self.assertEqual(tk.getvar('idleRan'), 1)

    def test_busy_wait_interval(self):
        self.assertEqual(_tkinter.getbusywaitinterval(), 20)
        with self.assertRaises(ValueError) as caught:
            _tkinter.setbusywaitinterval(-1)
        self.assertEqual(str(caught.exception), 'busywaitinterval must be >= 0')
        self.assertIsNone(_tkinter.setbusywaitinterval(0))
        self.assertEqual(_tkinter.getbusywaitinterval(), 0)
        _tkinter.setbusywaitinterval(20)
        self.assertTrue(_tkinter.setbusywaitinterval.__doc__.startswith(
            'setbusywaitinterval(n) -> None\n\nSet the busy-wait interval'))
        self.assertTrue(_tkinter.getbusywaitinterval.__doc__.startswith(
            'getbusywaitinterval() -> int\n\n'))


class ForeignThreadTest(unittest.TestCase):
    """Calls from other threads run on the interpreter's thread while it is
    in mainloop, and fail at once when it is not; an idle mainloop lets
    other threads run."""

    @staticmethod
    def mainloop_with_thread(tk, worker, done, safety_ms):
        """Runs worker on a thread started from tk's mainloop, until done()
        or for safety_ms at most."""
        def check():
            if done():
                tk.quit()
            else:
                tk.createtimerhandler(5, check)

        thread = threading.Thread(target=worker)
        tk.createtimerhandler(0, thread.start)
        tk.createtimerhandler(5, check)
        safety = tk.createtimerhandler(safety_ms, tk.quit)
        tk.mainloop()
        safety.deletetimerhandler()
        thread.join(5)

    def run_in_thread(self, tk, work):
        """Runs work() on a thread while this thread is in mainloop."""
        outcome = []

        def worker():
            try:
                outcome.append(work())
            except Exception as error:  # reported on the main thread
                outcome.append(error)

        self.mainloop_with_thread(tk, worker, lambda: outcome, 10000)
        self.assertTrue(outcome, 'the thread got no answer within 10 s')
        return outcome[0]

    def test_create_and_delete_through_the_interpreter_thread(self):
        tk = host_app()
        result = self.run_in_thread(
            tk, lambda: tk.createcommand('fromThread', lambda *a: 'thread ' + ' '.join(a)))
        self.assertIsNone(result)
        self.assertEqual(tk.call('fromThread', 'a', 'b'), 'thread a b')
        self.assertIsNone(self.run_in_thread(tk, lambda: tk.deletecommand('fromThread')))
        self.assertEqual(tk.call('info', 'commands', 'fromThread'), '')
        error = self.run_in_thread(tk, lambda: tk.deletecommand('fromThread'))
        self.assertIsInstance(error, _tkinter.TclError)
        self.assertEqual(str(error), "can't delete Tcl command")

    def test_calls_and_variables_run_on_the_interpreter_thread(self):
        tk = host_app()
        main = threading.get_ident()
        tk.createcommand('whereAmI', lambda: threading.get_ident() == main)
        cases = [
            ('call', lambda: tk.call('whereAmI'), 1),
            ('setvar', lambda: tk.setvar('fromThread', 5), None),
            ('getvar', lambda: tk.getvar('fromThread'), 5),
            ('globalsetvar', lambda: tk.globalsetvar('fromThread', 'x y'), None),
            ('globalgetvar', lambda: tk.globalgetvar('fromThread'), 'x y'),
            ('unsetvar', lambda: tk.unsetvar('fromThread'), None),
        ]
        for name, work, expected in cases:
            with self.subTest(method=name):
                self.assertEqual(self.run_in_thread(tk, work), expected)
        # Errors come back to the calling thread as they are.
        error = self.run_in_thread(tk, lambda: tk.call('error', 'from Tcl'))
        self.assertIsInstance(error, _tkinter.TclError)
        self.assertEqual(str(error), 'from Tcl')
        tk.deletecommand('whereAmI')

    def test_no_wait_for_a_thread_that_is_not_in_mainloop(self):
        # root.after(0, f) from a thread while the main thread joins it.
        import tkinter
        root = tkinter.Tk()
        outcome = []

        def worker():
            try:
                root.after(0, lambda: None)
                outcome.append(None)
            except RuntimeError as error:
                outcome.append(error)

        thread = threading.Thread(target=worker)
        thread.start()
        thread.join(10)
        alive = thread.is_alive()
        root.destroy()
        self.assertFalse(alive, 'the thread waits for the main thread')
        self.assertIsInstance(outcome[0], RuntimeError)
        self.assertIn('main loop', str(outcome[0]))

    def test_commands_from_a_thread_while_events_are_serviced_without_mainloop(self):
        # dooneevent (blocking, or a polling loop), or a main thread that is
        # busy for a while before it services events: within the bounded
        # wait the command is made and deleted on the interpreter's thread.
        def blocking(tk, done):
            deadline = time.monotonic() + 10
            while not done() and time.monotonic() < deadline:
                bound = tk.createtimerhandler(50, lambda: None)  # bounds each wait
                tk.dooneevent()
                bound.deletetimerhandler()

        def polling(tk, done):
            pump_until(tk, done, 10.0)

        def late(tk, done):
            time.sleep(0.3)
            pump_until(tk, done, 10.0)

        tk = host_app()
        main = threading.get_ident()
        for name, serve in (('blocking', blocking), ('polling', polling), ('late', late)):
            with self.subTest(servicing=name):
                outcome = []

                def worker():
                    try:
                        tk.createcommand('fromThread', lambda: threading.get_ident() == main)
                        outcome.append(tk.call('fromThread'))
                        tk.deletecommand('fromThread')
                        outcome.append(tk.call('info', 'commands', 'fromThread'))
                    except Exception as error:
                        outcome.append(error)

                thread = threading.Thread(target=worker)
                thread.start()
                serve(tk, lambda: len(outcome) == 2 or any(
                    isinstance(o, Exception) for o in outcome))
                thread.join(10)
                self.assertEqual(outcome, [1, ''])

    def test_mainloop_without_a_program_window(self):
        # In a fresh host, where no other test holds a Tk() window: the
        # host's window counts, so mainloop runs until quit() or a callback
        # error; with a window of the program's own it ends with that window.
        cases = [
            ('create-wantTk-0', "tk = _tkinter.create(None, 't', 'Tk', 0, 1, 0)\n"
             "tk.createtimerhandler(100, tk.quit)\nstart = time.monotonic(); tk.mainloop()\n"
             "print(time.monotonic() - start >= 0.09)", 'True'),
            ('tkinter-Tcl', "tk = tkinter.Tcl().tk\n"
             "tk.createtimerhandler(100, _tkinter.quit)\nstart = time.monotonic()\n"
             "_tkinter.mainloop()\nprint(time.monotonic() - start >= 0.09)", 'True'),
            ('callback-error', "tk = tkinter.Tcl().tk\n"
             "tk.createtimerhandler(50, lambda: 1 / 0)\n"
             "try:\n    tk.mainloop()\nexcept ZeroDivisionError:\n    print('ended by the error')",
             'ended by the error'),
            ('own-window', "root = tkinter.Tk()\nroot.after(50, root.destroy)\n"
             "safety = root.tk.createtimerhandler(5000, _tkinter.quit)\n"
             "start = time.monotonic(); root.mainloop()\nprint(time.monotonic() - start < 4)",
             'True'),
        ]
        host = os.readlink('/proc/self/exe')
        for name, code, expected in cases:
            with self.subTest(case=name):
                program = 'import _tkinter, time, tkinter\n' + code
                result = subprocess.run(
                    [host, '--no-default-modules', '--python', '-c', program],
                    capture_output=True, text=True, timeout=60)
                self.assertEqual((result.returncode, result.stdout.strip()), (0, expected),
                                 result.stderr[-2000:])

    def test_idle_mainloop_lets_other_threads_run(self):
        # The worker needs the Python lock between its sleeps; if the loop
        # kept it while waiting for events, only the safety timer would end it.
        tk = host_app()
        rounds = []

        def worker():
            for _ in range(20):
                time.sleep(0.01)
                rounds.append(1)
            tk.call('set', 'workerDone', 1)  # runs on the main thread
            tk.globalsetvar('workerDone', 2)

        tk.globalsetvar('workerDone', 0)
        self.mainloop_with_thread(
            tk, worker, lambda: len(rounds) == 20 and tk.globalgetvar('workerDone') == 2, 5000)
        self.assertEqual(len(rounds), 20)
        self.assertEqual(tk.globalgetvar('workerDone'), 2)


class InputHookTest(unittest.TestCase):
    """The hook Python's console calls while it waits for a line."""

    def setUp(self):
        self.tk = host_app()
        address = ctypes.c_void_p.in_dll(ctypes.pythonapi, 'PyOS_InputHook').value
        self.assertIsNotNone(address, 'create() installs the input hook')
        # PYFUNCTYPE keeps the Python lock, as a hook run from Python would.
        self.hook = ctypes.PYFUNCTYPE(ctypes.c_int)(address)
        self.saved_stdin = os.dup(0)
        self.read_end, self.write_end = os.pipe()
        os.dup2(self.read_end, 0)

    def tearDown(self):
        os.dup2(self.saved_stdin, 0)
        for fd in (self.saved_stdin, self.read_end, self.write_end):
            os.close(fd)
        drain(self.tk)

    def write_later(self, seconds):
        # Another process types: the hook keeps the Python lock while it waits.
        return subprocess.Popen(['sh', '-c', 'sleep %s; echo x' % seconds], stdout=self.write_end)

    def test_serves_tcl_until_console_input_arrives(self):
        tk = self.tk
        tk.eval('set hookTicks 0; proc hookTick {} {incr ::hookTicks; after 5 hookTick}; hookTick')
        writer = self.write_later(0.2)
        start = time.monotonic()
        self.assertEqual(self.hook(), 0)
        writer.wait()
        tk.eval('after cancel hookTick')
        self.assertGreaterEqual(time.monotonic() - start, 0.15)
        self.assertGreater(int(tk.getvar('hookTicks')), 3)

    def test_input_without_tcl_events_wakes_the_hook(self):
        drain(self.tk)
        writer = self.write_later(0.1)
        self.assertEqual(self.hook(), 0)
        writer.wait()

    def test_callback_error_is_printed_and_an_earlier_one_dropped(self):
        raised = []

        def fail(text):
            def raiser():
                raised.append(text)
                raise RuntimeError(text)
            return raiser

        _tkinter.createtimerhandler(0, fail('before the hook'))
        pump_until(self.tk, lambda: raised, 10.0)
        _tkinter.createtimerhandler(20, fail('inside the hook'))
        captured = io.StringIO()
        saved, sys.stderr = sys.stderr, captured
        try:
            self.assertEqual(self.hook(), 0)
        finally:
            sys.stderr = saved
        self.assertIn('RuntimeError: inside the hook', captured.getvalue())
        self.assertNotIn('before the hook', captured.getvalue())
        _tkinter.createtimerhandler(5, _tkinter.quit)
        self.assertIsNone(_tkinter.mainloop())


if __name__ == '__main__':
    unittest.main()
