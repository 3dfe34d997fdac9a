"""The host ends while other Python threads still call into Tcl: their calls
are refused with RuntimeError, and neither Python nor Tcl ends under them.
Each case runs many fresh hosts, since the fault showed only in some runs."""

import concurrent.futures
import os
import subprocess
import tempfile
import textwrap
import unittest

HOST = os.readlink('/proc/self/exe')
RUNS = 20

# Threads that keep calling into Tcl (call, after, a variable) and note the
# first refusal they get in the file named by argv.
WORKERS = '''
import sys, threading, tkinter
root = tkinter.Tk()
def work(report):
    while True:
        try:
            root.tk.call('set', 'x', 1)
            root.after(1, lambda: None)
            root.tk.globalsetvar('y', 2)
        except RuntimeError as error:
            if report:
                with open(REPORT, 'a') as f:
                    f.write(str(error) + '\\n')
                report = False
        except Exception:
            pass
for i in range(4):
    threading.Thread(target=work, args=(i == 0,), daemon=True).start()
'''

CASES = {
    # tkinter's `exit` from a callback while mainloop serves the threads.
    'python-mainloop': ('py', WORKERS + '''
root.after(100, lambda: root.tk.call('exit', 3))
root.mainloop()
''', 3, None),
    # No main loop: the threads wait a second for one, are refused, try again
    # and are waiting when the program ends.
    'python-no-mainloop': ('py', WORKERS + '''
import time
time.sleep(1.3)
sys.exit(4)
''', 4, 'main thread is not in main loop'),
    # A Tcl script's `exit` from a host timer while Python's mainloop runs.
    'tcl-exit': ('tcl', '''
package require OstrelBaseGUIPython
after 100 {exit 5}
::ostrel::python::exec {REPORT = @report@
@workers@
root.mainloop()
}
''', 5, None),
}


def run_case(kind, text, folder, index):
    report = os.path.join(folder, 'report-%d' % index)
    if kind == 'py':
        script = os.path.join(folder, 'run-%d.py' % index)
        body = 'REPORT = %r\n' % report + text
        words = [HOST, '--no-default-modules', '--python', script]
    else:
        script = os.path.join(folder, 'run-%d.tcl' % index)
        body = text.replace('@report@', repr(report)).replace('@workers@', WORKERS)
        words = [HOST, '--no-default-modules', script]
    with open(script, 'w') as f:
        f.write(body)
    env = dict(os.environ)
    if env.get('OSTREL_SANITIZED'):
        # These hosts end with Python's daemon threads still parked on its
        # lock; LeakSanitizer's tracer cannot always stop such a process
        # ("Tracer caught signal 11") and then fails it. Memory errors are
        # still caught; leaks are the other tests' to find.
        env['ASAN_OPTIONS'] = env.get('ASAN_OPTIONS', '') + ':detect_leaks=0'
    result = subprocess.run(words, capture_output=True, text=True, timeout=120, env=env)
    refusals = ''
    if os.path.exists(report):
        with open(report) as f:
            refusals = f.read()
    return result.returncode, result.stderr, refusals


class ExitWithThreadsTest(unittest.TestCase):
    def test_every_run_ends_with_its_status(self):
        for name, (kind, text, status, refusal) in CASES.items():
            with self.subTest(case=name), tempfile.TemporaryDirectory() as folder:
                with concurrent.futures.ThreadPoolExecutor(4) as pool:
                    runs = list(pool.map(lambda i: run_case(kind, text, folder, i), range(RUNS)))
                for index, (code, stderr, refusals) in enumerate(runs):
                    self.assertEqual(code, status, 'run %d: %s' % (index, stderr[-2000:]))
                    self.assertNotIn('Sanitizer', stderr)
                    if refusal:
                        self.assertEqual(refusals, refusal + '\n', 'run %d' % index)

if __name__ == '__main__':
    unittest.main()
