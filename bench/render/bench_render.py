"""The host's 3D view against VTK drawing the same view from Python, and the
guided session's processor time, measured side by side in this run.

Frame: one frame after a locator move with a model of about 1 million
triangles (frame_view.tcl in the host, frame_peer.py with Debian's VTK from
Python and persistent actors, once as the view draws, FXAA without
multisampling, and once with VTK's default of 8 samples per pixel). Each
round runs every contender once, in an order that alternates between
rounds; each run prints the median of its frames. Prints the medians of the
rounds and the ratios.

Session: examples/guided-session.tcl run whole in the host; its processor
time is the user and system time of the host and of every process it waited
for (the tracker replay server), from the kernel's accounting. With a
"before" build the two take turns, and their printed figures (everything
but the server's port and the files' folder) must be the same.

usage: bench_render.py BUILD [BEFORE_BUILD]
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ROUNDS = int(os.environ.get("BENCH_RENDER_ROUNDS", "3"))
FRAMES = int(os.environ.get("BENCH_RENDER_FRAMES", "30"))
SESSIONS = int(os.environ.get("BENCH_RENDER_SESSIONS", "3"))
PEER_PYTHON = os.environ.get("BENCH_RENDER_PEER_PYTHON", "/usr/bin/python3")


def printed(args, key):
    out = subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True, timeout=600)
    found = re.search(r"^%s (.*)$" % key, out.stdout, re.M)
    if not found:
        sys.exit("%s printed no %s:\n%s\n%s" % (args[0], key, out.stdout, out.stderr))
    return found.group(1)


def frame_ms(args):
    return float(printed(args, "frame_ms"))


def session(build):
    """(processor seconds, printed figures) of one guided session."""
    with tempfile.TemporaryDirectory() as out:
        before = os.times()
        start = time.perf_counter()
        run = subprocess.run([os.path.join(build, "bin", "ostrel"),
                              os.path.join(ROOT, "examples", "guided-session.tcl"), out],
                             cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True, timeout=900)
        wall = time.perf_counter() - start
        after = os.times()
        if run.returncode != 0:
            sys.exit("the guided session failed with %s:\n%s" % (build, run.stderr[-2000:]))
        cpu = (after.children_user - before.children_user +
               after.children_system - before.children_system)
        figures = [line for line in run.stdout.splitlines()
                   if "connecting to the tracker server" not in line and out not in line]
        return cpu, wall, figures


def main():
    build = os.path.abspath(sys.argv[1])
    before = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else None
    host = lambda b: [os.path.join(b, "bin", "ostrel"), "--no-default-modules",
                      os.path.join(HERE, "frame_view.tcl"), str(FRAMES)]
    contenders = [("view", host(build))]
    if before:
        contenders.append(("view before", host(before)))
    # The peer draws with the camera the view framed the model with.
    camera = printed(host(build)[:-1] + ["1"], "camera")
    peer = os.path.join(HERE, "frame_peer.py")
    peers = [("VTK from Python, FXAA", [PEER_PYTHON, peer, str(FRAMES), "fxaa", camera]),
             ("VTK from Python, 8 samples", [PEER_PYTHON, peer, str(FRAMES), "msaa8", camera])]
    if subprocess.run([PEER_PYTHON, "-c", "import vtkmodules.vtkRenderingOpenGL2"],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        print("(no peer: %s cannot import VTK's Python modules (python3-vtk9))" % PEER_PYTHON)
        peers = []
    contenders += peers
    times = {name: [] for name, _ in contenders}
    for r in range(ROUNDS):
        order = contenders if r % 2 == 0 else contenders[::-1]
        for name, args in order:
            times[name].append(frame_ms(args))
    med = {name: statistics.median(t) for name, t in times.items()}
    print("-- a frame after a locator move, 1 million triangles, 640 x 480 "
          "(median of %d rounds of %d frames)" % (ROUNDS, FRAMES))
    for name, _ in contenders:
        ratios = "  ".join("%5.2fx %s" % (med[name] / med[peer_name], peer_name)
                           for peer_name, _ in peers)
        print("%-28s %8.2f ms  %s" % (name, med[name], ratios))
    if before:
        print("%-28s %8.2fx" % ("view / view before", med["view"] / med["view before"]))

    if SESSIONS < 1:
        return
    print("-- the guided session (examples/guided-session.tcl), processor time "
          "(median of %d)" % SESSIONS)
    builds = [("after", build)] + ([("before", before)] if before else [])
    runs = {name: [] for name, _ in builds}
    figures = {}
    for r in range(SESSIONS):
        for name, b in (builds if r % 2 == 0 else builds[::-1]):
            cpu, wall, shown = session(b)
            runs[name].append((cpu, wall))
            figures.setdefault(name, shown)
    for name, _ in builds:
        cpu = statistics.median(c for c, _ in runs[name])
        wall = statistics.median(w for _, w in runs[name])
        print("%-28s %8.2f s CPU  %6.2f s wall" % (name, cpu, wall))
    if before:
        ratio = (statistics.median(c for c, _ in runs["after"]) /
                 statistics.median(c for c, _ in runs["before"]))
        same = figures["after"] == figures["before"]
        print("%-28s %8.2fx  printed figures %s" % ("after / before", ratio,
                                                     "the same" if same else "DIFFER"))
        if not same:
            sys.exit(1)


main()
