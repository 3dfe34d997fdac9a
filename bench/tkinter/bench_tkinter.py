"""Per-call cost of _tkinter inside the host against Python's stock
_tkinter, loaded in the same process under another name and run on a
private interpreter of its own. Ratios below 1 mean the host's module is
faster."""

import importlib.machinery
import importlib.util
import os
import sys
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
    spec = importlib.util.spec_from_file_location(name, STOCK_PATH, loader=loader)
    module = importlib.util.module_from_spec(spec)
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


def main():
    stock = load_stock()
    ours = _tkinter.create(None, 'bench', 'Tk', 0, 1, 1)
    theirs = stock.create(None, 'bench', 'Tk', 0, 1, 0)
    for tk in (ours, theirs):
        tk.call('set', 'x', '1')
    cases = [
        ("call('set', 'x', '1')", lambda tk: lambda: tk.call('set', 'x', '1')),
        ("getvar('x')", lambda tk: lambda: tk.getvar('x')),
        ("call('llength', (1, 2, 3))", lambda tk: lambda: tk.call('llength', (1, 2, 3))),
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


if __name__ == '__main__':
    main()
