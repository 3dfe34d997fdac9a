"""`ostrel --python ...`: command lines, sys.argv, sys.path and exit status,
checked on fresh host processes started from inside the host."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HOST = os.readlink('/proc/self/exe')


def run_host(*words, env=None):
    return subprocess.run([HOST, '--python', *words], capture_output=True, text=True,
                          timeout=120, env=env)


class CommandLineTest(unittest.TestCase):
    def test_exit_status(self):
        cases = [
            ('pass', 0),
            ('import sys; sys.exit(7)', 7),
            ('import sys; sys.exit()', 0),
            ('import sys; sys.exit(None)', 0),
            ('import sys; sys.exit(True)', 1),
            ('import sys; sys.exit("bye")', 1),
            ('raise ValueError("bad")', 1),
            # SystemExit from a Tcl callback leaves mainloop and the program.
            ('import sys, tkinter; t = tkinter.Tk(); t.after(5, sys.exit, 5); t.mainloop()', 5),
        ]
        for code, status in cases:
            with self.subTest(code=code):
                result = run_host('-c', code)
                self.assertEqual(result.returncode, status, result.stderr)
        self.assertIn('bye', run_host('-c', 'import sys; sys.exit("bye")').stderr)
        self.assertIn('ValueError: bad', run_host('-c', 'raise ValueError("bad")').stderr)

    def test_bad_command_lines(self):
        for words in [('-x',), ('-m',), ('-c',), ('--private-tcl', '-q')]:
            with self.subTest(words=words):
                result = run_host(*words)
                self.assertEqual(result.returncode, 2)
                self.assertIn('usage: ostrel --python', result.stderr)
        with tempfile.TemporaryDirectory() as folder:
            for script, reason in [('/no/such/script.py', 'No such file or directory'),
                                   (folder, 'IsADirectoryError: [Errno 21] Is a directory')]:
                with self.subTest(script=script):
                    result = run_host(script)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(reason, result.stderr)
                    self.assertIn(script, result.stderr)

    def test_script_module_and_code(self):
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, 'probe_script.py')
            with open(script, 'w') as f:
                f.write(textwrap.dedent('''\
                    import json, sys
                    print(json.dumps({"argv": sys.argv, "path0": sys.path[0],
                                      "name": __name__, "file": __file__}))
                    '''))
            result = run_host(script, 'a', 'b c')
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(eval(result.stdout.replace('null', 'None')), {
                'argv': [script, 'a', 'b c'], 'path0': os.path.realpath(folder),
                'name': '__main__', 'file': script})

            result = subprocess.run([HOST, '--python', '-m', 'probe_script', 'x'], cwd=folder,
                                    capture_output=True, text=True, timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn('"argv": ["%s", "x"]' % script, result.stdout)

        result = run_host('-c', 'import sys; print(sys.argv)', 'one')
        self.assertEqual(result.stdout.strip(), "['-c', 'one']")

    def test_isolated_system_python_with_its_packages(self):
        env = dict(os.environ, PYTHONPATH='/nonexistent/python/path', PYTHONHOME='/nonexistent')
        code = ('import sys, numpy, hypothesis, tkinter, _tkinter, _ostrel; '
                'print(sys.prefix, sys.version_info[:2], "/nonexistent/python/path" in sys.path)')
        result = run_host('-c', code, env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.split(), ['/usr', '(3,', '11)', 'False'])

    def test_private_tcl_and_host_interpreter(self):
        code = ('import _tkinter; a = _tkinter.create(); b = _tkinter.create(); '
                'print(a.interpaddr() == b.interpaddr())')
        self.assertEqual(run_host('-c', code).stdout.strip(), 'True')
        self.assertEqual(run_host('--private-tcl', '-c', code).stdout.strip(), 'False')

    def test_python_objects_left_in_tcl_at_exit(self):
        # Commands, timers and wrappers still in the host's Tcl when Python ends.
        code = textwrap.dedent('''\
            import _tkinter, tkinter
            root = tkinter.Tk()
            var = tkinter.StringVar(root, "kept")
            tkinter.Button(root, text="x", command=lambda: None).pack()
            root.tk.createcommand("leftOver", lambda: "py")
            _tkinter.createtimerhandler(60000, print)
            root.after(60000, print)
            root.tk.call("set", "held", root.tk.call("dict", "create", "a", 1))
            root.update()
            print("done")
            ''')
        result = run_host('-c', code)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.strip(), 'done')
        self.assertNotIn('Exception ignored', result.stderr)


if __name__ == '__main__':
    unittest.main()
