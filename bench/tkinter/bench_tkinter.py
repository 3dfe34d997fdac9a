"""Per-call cost of _tkinter inside the host against Python's stock
_tkinter, loaded in the same process under another name and run on a
private interpreter of its own. Ratios below 1 mean the host's module is
faster.

Also: how much another Python thread runs while mainloop idles (rounds of
a 10 ms sleep loop in one second of an idle main loop), against the same
with the stock module's mainloop."""

import importlib.machinery
import importlib.util
import os
import sys
import threading
import time

import _tkinter

STOCK_PATH = '/usr/lib/python3.11/lib-dynload/_tkinter.cpython-311-x86_64-linux-gnu.so'
CALLS = int(os.environ.get('BENCH_TKINTER_CALLS', '200000'))
ROUNDS = int(os.environ.get('BENCH_TKINTER_ROUNDS', '5'))


def load_stock():
    # The last part of the name picks the init function; the module stays
    # out of sys.modules["_tkinter"], which remains the host's.
    name = 'stock._tkinter'
    loader = importlib.machinery.ExtensionFileLoader(name, STOCK_PATH)
    location = importlib.util.spec_from_file_location(name, STOCK_PATH, loader=loader)
    module = importlib.util.module_from_spec(location)
    loader.exec_module(module)
    assert sys.modules['_tkinter'] is _tkinter and module is not _tkinter
    return module


def timed_ns(operation):
    start = time.perf_counter_ns()
    for _ in range(CALLS):
        operation()
    return (time.perf_counter_ns() - start) / CALLS


def best_per_call_ns(ours, stock):
    # Rounds alternate between the two, so that a busy machine slows both alike.
    best_ours = best_stock = float('inf')
    for _ in range(ROUNDS):
        best_stock = min(best_stock, timed_ns(stock))
        best_ours = min(best_ours, timed_ns(ours))
    return best_ours, best_stock


def thread_rounds_in_idle_mainloop(tk, seconds=1.0):
    """Rounds of a 10 ms sleep loop another thread makes while tk's mainloop
    idles for `seconds`."""
    rounds = [0]
    stop = threading.Event()

    def worker():
        while not stop.is_set():
            time.sleep(0.01)
            rounds[0] += 1

    tk.createtimerhandler(int(seconds * 1000), tk.quit)
    thread = threading.Thread(target=worker)
    thread.start()
    tk.mainloop()
    stop.set()
    thread.join()
    return rounds[0]


def main():
    stock = load_stock()
    ours = _tkinter.create(None, 'bench', 'Tk', 0, 1, 1)
    theirs = stock.create(None, 'bench', 'Tk', 0, 1, 1)
    for tk in (ours, theirs):
        tk.call('set', 'x', '1')
        tk.createcommand('pyEcho', lambda *words: words[0])
        # A Tcl value of 1,000 elements (500 keys and their int values) that
        # comes to Python as a Tcl_Obj; splitlist converts each element.
        tk.eval('set ::big [dict create]; '
                'for {set i 0} {$i < 500} {incr i} {dict set ::big key$i $i}')
    # Taken once: splitlist turns the value into a list, which a later
    # getvar would hand over as a tuple already.
    big = {id(tk): tk.globalgetvar('big') for tk in (ours, theirs)}
    cases = [
        ("call('set', 'x', '1')", lambda tk: lambda: tk.call('set', 'x', '1')),
        ("getvar('x')", lambda tk: lambda: tk.getvar('x')),
        ("call('llength', (1, 2, 3))", lambda tk: lambda: tk.call('llength', (1, 2, 3))),
        ("splitlist(1,000-element obj)",
         lambda tk: lambda: tk.splitlist(big[id(tk)])),
        ("Tcl calls a Python command",
         lambda tk: lambda: tk.call('pyEcho', 'a', 'b')),
    ]
    print('%d calls, best of %d rounds; baseline: stock _tkinter in this process' %
          (CALLS, ROUNDS))
    worst = 0.0
    for label, make in cases:
        assert make(ours)() == make(theirs)()
        measured, baseline = best_per_call_ns(make(ours), make(theirs))
        ratio = measured / baseline
        worst = max(worst, ratio)
        print('%-28s host %7.1f ns  stock %7.1f ns  ratio %.2f' %
              (label, measured, baseline, ratio))
    print('goal: no slower than stock (every ratio <= 1.00): %s' %
          ('met' if worst <= 1.0 else 'NOT met'))
    # The host draws its own windows on the first turns of the loop, with
    # the Python lock held: measured after that, for both modules alike.
    for tk in (ours, theirs):
        thread_rounds_in_idle_mainloop(tk, 0.3)
    mine = thread_rounds_in_idle_mainloop(ours)
    baseline = thread_rounds_in_idle_mainloop(theirs)
    print('other thread in 1 s of idle mainloop: host %d rounds of 10 ms, stock %d, ratio %.2f' %
          (mine, baseline, mine / baseline if baseline else float('inf')))


if __name__ == '__main__':
    main()
