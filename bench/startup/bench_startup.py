"""Startup of the host against wish, measured side by side.

Each round starts `ostrel -c exit`, `wish <file with exit>` and, for scale,
wish showing one small window with a menu bar, once each, in turns (the order alternates between rounds, so that a drift of the
machine's speed hits both alike), and takes each process's wall time (start
to reaped) and its peak resident memory (the kernel's accounting of the
finished child). Prints the medians and the ratios ostrel/wish.

usage: bench_startup.py OSTREL
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROUNDS = int(os.environ.get("BENCH_STARTUP_ROUNDS", "15"))


def measure(args):
    start = time.perf_counter()
    proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("%s failed (%d): %s" % (args[0], proc.returncode, err))
    return wall, usage.ru_maxrss


def main():
    ostrel = sys.argv[1]
    with tempfile.NamedTemporaryFile("w", suffix=".tcl", delete=False) as f:
        f.write("exit\n")
        script = f.name
    # For scale, not a goal: what Tk alone costs to show a first window with
    # a menu bar, a text and a label (the first font and the menu bar are
    # Tk's dearest steps), drawn once.
    with tempfile.NamedTemporaryFile("w", suffix=".tcl", delete=False) as f:
        f.write("wm withdraw .; toplevel .w; menu .w.m -tearoff 0; .w.m add cascade -label File\n"
                ".w configure -menu .w.m; label .w.l -text Ready; text .w.t -height 4\n"
                "pack .w.l .w.t; update idletasks; exit\n")
        window = f.name
    try:
        commands = {"ostrel": [ostrel, "-c", "exit"], "wish": ["wish", script],
                    "window": ["wish", window]}
        # One warm-up run each: the first start reads the files from disk.
        for args in commands.values():
            measure(args)
        figures = {name: [] for name in commands}
        for r in range(ROUNDS):
            order = list(commands) if r % 2 == 0 else list(reversed(list(commands)))
            for name in order:
                figures[name].append(measure(commands[name]))
    finally:
        os.unlink(script)
        os.unlink(window)

    wall = {n: statistics.median(w for w, _ in v) for n, v in figures.items()}
    peak = {n: statistics.median(m for _, m in v) for n, v in figures.items()}
    print("startup, medians of %d alternating rounds:" % ROUNDS)
    labels = {"ostrel": "ostrel -c exit", "wish": "wish exit", "window": "wish, one window"}
    for name in commands:
        print("  %-16s wall %6.1f ms  peak memory %6.1f MB"
              % (labels[name], wall[name] * 1e3, peak[name] / 1024))
    print("  ostrel -c exit / wish exit: wall %.2fx (goal <= 1.3x), peak memory %.2fx (goal <= 2x)"
          % (wall["ostrel"] / wall["wish"], peak["ostrel"] / peak["wish"]))
    print("  for scale: wish showing one window / wish exit: wall %.2fx, peak memory %.2fx"
          % (wall["window"] / wall["wish"], peak["window"] / peak["wish"]))


if __name__ == "__main__":
    main()
