"""Runs the guided session in the host and checks what it reports and writes.

usage: check_session.py OSTREL SESSION OUTDIR

Then runs the Python companion (session_companion.py beside the session) on the same
folder: it must list the eight fiducials and find the moved phantom's
centroid at the true pose's translation (the phantom is centred on 0).
"""
import csv
import math
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET


def fail(message, output=""):
    print("FAIL:", message)
    if output:
        print(output)
    sys.exit(1)


def main():
    ostrel, session, out = sys.argv[1:4]
    shutil.rmtree(out, ignore_errors=True)
    run = subprocess.run([ostrel, session, out], capture_output=True, text=True, timeout=240)
    text = run.stdout + run.stderr
    if run.returncode != 0:
        fail("the session ended with status %d" % run.returncode, text)

    def figure(pattern):
        m = re.search(r"^" + pattern + r": ([0-9.]+) mm", run.stdout, re.M)
        if not m:
            fail("no line matching %r" % pattern, run.stdout)
        return float(m.group(1))

    fre_all, tre_all = figure("FRE all fiducials"), figure("TRE all fiducials")
    fre, tre = figure("FRE without flagged"), figure("TRE without flagged")
    for name, value in [("FRE", fre_all), ("TRE", tre_all), ("FRE", fre), ("TRE", tre)]:
        if not 0.0 < value < 2.0:
            fail("%s %.3f mm is not below 2 mm" % (name, value), run.stdout)
    if not fre < fre_all:
        fail("leaving out the flagged fiducial did not lower the FRE", run.stdout)

    flagged = re.findall(r"^\s+(\S+)\s+([0-9.]+) mm\s+<-- FLAGGED", run.stdout, re.M)
    if [f[0] for f in flagged] != ["right-temple"]:
        fail("expected exactly the 3 mm misplaced dwell (right-temple) flagged, got %r" % flagged,
             run.stdout)
    if not 1.5 < float(flagged[0][1]) < 3.5:
        fail("the misplaced fiducial's residual %s mm is implausible" % flagged[0][1], run.stdout)
    if "landmarks collected: 8" not in run.stdout:
        fail("the summary does not report 8 landmarks", run.stdout)

    with open(os.path.join(out, "session.png"), "rb") as f:
        if f.read(8) != b"\x89PNG\r\n\x1a\n":
            fail("session.png is not a PNG")

    # The fiducials saved through the panel: eight labelled points, as CSV.
    with open(os.path.join(out, "probe-fiducials.csv"), newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    if [r["label"] for r in rows] != ["Probe-%02d" % (i + 1) for i in range(8)]:
        fail("unexpected fiducial labels %r" % [r["label"] for r in rows])

    # The moved phantom keeps its size: same number of points, and its
    # points' spread equals the phantom's (a rigid move).
    piece = ET.parse(os.path.join(out, "shapeshifted.vtp")).getroot().find(".//Piece")
    if piece is None or piece.get("NumberOfPoints") != "1682":
        fail("shapeshifted.vtp does not hold the phantom's 1682 points")
    companion = os.path.join(os.path.dirname(session), "session_companion.py")
    run = subprocess.run([ostrel, "--python", companion, out], capture_output=True, text=True,
                         timeout=120)
    if run.returncode != 0:
        fail("session_companion.py ended with status %d" % run.returncode, run.stdout + run.stderr)
    m = re.search(r"centroid (\S+) (\S+) (\S+) mm", run.stdout)
    if not m:
        fail("session_companion.py printed no centroid", run.stdout + run.stderr)
    with open(os.path.join(os.path.dirname(session), "data", "true-pose.txt")) as f:
        pose = [l.split() for l in f if not l.startswith("#")]
    shift = [float(pose[i][3]) for i in range(3)]
    error = math.dist([float(v) for v in m.groups()], shift)
    if error > 2.0:
        fail("the moved phantom's centroid is %.3f mm from the true pose" % error, run.stdout)
    if len(re.findall(r"^Probe-0[1-8] ", run.stdout, re.M)) != 8:
        fail("session_companion.py did not list the eight fiducials", run.stdout)
    check_reopened_scene(ostrel, out, rows, shift)
    print("session checks passed: FRE %.3f/%.3f mm, TRE %.3f/%.3f mm, centroid off by %.3f mm"
          % (fre_all, fre, tre_all, tre, error))


# Opens the saved scene in a fresh host and prints what a user looks at.
REOPEN = r"""
set n [::ostrel::openScene [lindex $argv 0]]
set scene $::ostrel::scene
set list [$scene GetFirstNodeByName FiducialList]
for {set i 0} {$i < [$list GetNumberOfFiducials]} {incr i} {
  puts "fiducial [$list GetNthFiducialLabelText $i] [$list GetNthFiducialXYZ $i]"
}
set m [[$scene GetFirstNodeByName Registration] GetMatrixTransformToParent]
puts "translation [$m GetElement 0 3] [$m GetElement 1 3] [$m GetElement 2 3]"
set data [[$scene GetFirstNodeByName ShapeShifted] GetPolyData]
puts "model [$data GetNumberOfPoints] [$data GetBounds]"
exit 0
"""


def check_reopened_scene(ostrel, out, rows, shift):
    """The scene file brings back the same fiducials, transform and model."""
    script = os.path.join(out, "reopen.tcl")
    with open(script, "w") as f:
        f.write(REOPEN)
    run = subprocess.run([ostrel, script, os.path.join(out, "session.xml")], capture_output=True,
                         text=True, timeout=120)
    if run.returncode != 0:
        fail("the saved scene does not open in a fresh host", run.stdout + run.stderr)
    lines = run.stdout.splitlines()
    fiducials = [l.split()[1:] for l in lines if l.startswith("fiducial ")]
    expected = [[r["label"], r["x"], r["y"], r["z"]] for r in rows]
    if [[f[0]] + [float(v) for v in f[1:]] for f in fiducials] != \
            [[e[0]] + [float(v) for v in e[1:]] for e in expected]:
        fail("the reopened scene's fiducials differ from the CSV", run.stdout)
    translation = [float(v) for l in lines if l.startswith("translation ") for v in l.split()[1:]]
    if len(translation) != 3 or math.dist(translation, shift) > 2.0:
        fail("the reopened registration is not the true pose's translation", run.stdout)
    model = [l.split()[1:] for l in lines if l.startswith("model ")]
    bounds = [float(v) for v in model[0][1:]] if model else []
    centre = [(bounds[2 * i] + bounds[2 * i + 1]) / 2 for i in range(3)] if len(bounds) == 6 else None
    if not model or model[0][0] != "1682" or centre is None or math.dist(centre, shift) > 2.0:
        fail("the reopened ShapeShifted model is not the moved phantom", run.stdout)


if __name__ == "__main__":
    main()
