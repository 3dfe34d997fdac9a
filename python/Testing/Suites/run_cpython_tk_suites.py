"""CPython's own tkinter test suites (Debian's libpython3.11-testsuite) run
with the host's _tkinter, checked against the same suites run by the stock
module in the same run.

usage: run_cpython_tk_suites.py <ostrel> (host | private)

`private` runs them with `ostrel --python --private-tcl`: one interpreter
per Tcl()/Tk(), as with the stock module. `host` runs them on the host's
own interpreter, where every Tcl()/Tk() shares one interpreter that
already has Tk; the few tests that need a fresh interpreter of their own
are left out there (IGNORED_ON_HOST, with the reason).

Passes when our run has no failure or error, runs the same tests as stock,
and skips none that stock does not skip too. Exit status 77 when the suites
are not installed.
"""

import os
import re
import subprocess
import sys

PYTHON = '/usr/bin/python3.11'
SUITES = ['test_tcl', 'test_tk', 'test_ttk_guionly', 'test_ttk_textonly']
TEST_DIR = '/usr/lib/python3.11/test'

# Tests whose premise is an interpreter of their own, which the host's
# shared interpreter cannot be by design.
IGNORED_ON_HOST = {
    # Tcl() without Tk, then loadtk(): the host's interpreter has Tk already.
    'tkinter.test.test_tkinter.test_loadtk.TkLoadTest.testLoadTk': 'the host has Tk loaded',
    'tkinter.test.test_tkinter.test_loadtk.TkLoadTest.testLoadTkFailure': 'the host has Tk loaded',
    # Reads the style defaults of a fresh Tk: the host's own ttk widgets
    # have turned them into typed values already.
    'tkinter.test.test_ttk.test_style.StyleTest.test_configure_custom_copy':
        'needs untouched ttk style defaults',
}
# Every test of test_tcl makes a new Tcl() and expects it empty (no
# variable "a" left by the test before): on the host it runs with private
# interpreters only.
PRIVATE_ONLY_SUITES = ['test_tcl']

# "name (id) ... outcome"; a Tcl background error printed meanwhile may
# push the outcome to a line of its own.
START = re.compile(r'^(\w+) \(([\w.]+)\)(?: \(.*\))? \.\.\. ?(.*)$')
OUTCOME = re.compile(r'^(ok|FAIL|ERROR|skipped|expected failure)\b')


def run(command, suites, ignored=()):
    """Runs the suites with `command`; its status and each test's outcome."""
    options = []
    for name in ignored:
        options += ['-i', name]
    env = dict(os.environ, LC_ALL='C.UTF-8')
    proc = subprocess.run(command + ['-m', 'test', '-v', '-u', 'gui'] + options + suites,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, errors='replace', env=env, timeout=600)
    outcomes = {}
    pending = None
    for line in proc.stdout.splitlines():
        start = START.match(line)
        if start:
            pending, line = start.group(2), start.group(3)
        found = OUTCOME.match(line) if pending else None
        if found:
            # Subtests print their own lines; a failing one marks its test.
            if outcomes.get(pending) not in ('FAIL', 'ERROR'):
                outcomes[pending] = found.group(1)
            pending = None
    return proc.returncode, outcomes, proc.stdout


def main():
    ostrel, mode = sys.argv[1], sys.argv[2]
    if not all(os.path.exists(os.path.join(TEST_DIR, s + '.py')) for s in SUITES):
        print('CPython test suites not installed (libpython3.11-testsuite)')
        return 77
    ours_command = [ostrel, '--python'] + (['--private-tcl'] if mode == 'private' else [])
    ignored = IGNORED_ON_HOST if mode == 'host' else {}
    suites = SUITES if mode == 'private' else [s for s in SUITES if s not in PRIVATE_ONLY_SUITES]
    # Stock is only the yardstick: a crash of its run on a loaded display
    # says nothing of ours, so it gets two more tries. Ours gets one.
    for _ in range(3):
        stock_rc, stock, _ = run([PYTHON], suites)
        if stock_rc == 0:
            break
    ours_rc, ours, text = run(ours_command, suites, ignored)
    problems = []
    if stock_rc != 0:
        problems.append('the stock module fails its own suites (status %d)' % stock_rc)
    if not stock:
        problems.append('no results parsed from the stock run')
    if ours_rc != 0:
        problems.append('our run ended with status %d' % ours_rc)
    for test, outcome in sorted(stock.items()):
        if test in ignored:
            continue
        mine = ours.get(test)
        if mine is None:
            problems.append('%s: not run (stock: %s)' % (test, outcome))
        elif mine in ('FAIL', 'ERROR'):
            problems.append('%s: %s' % (test, mine))
        elif mine == 'skipped' and outcome != 'skipped':
            problems.append('%s: skipped, stock runs it' % test)
    for test in sorted(set(ours) - set(stock)):
        problems.append('%s: run by us only (%s)' % (test, ours[test]))
    ok = sum(1 for v in ours.values() if v == 'ok')
    skipped = sum(1 for v in ours.values() if v == 'skipped')
    print('stock: %d tests; ours (%s): %d ok, %d skipped as stock does, %d left out'
          % (len(stock), mode, ok, skipped, len(ignored)))
    for name, reason in sorted(ignored.items()):
        print('  left out on the host: %s (%s)' % (name, reason))
    if mode == 'host':
        print('  run with private interpreters only: %s' % ', '.join(PRIVATE_ONLY_SUITES))
    if problems:
        print(text[-20000:])
        print('\n'.join(problems))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
