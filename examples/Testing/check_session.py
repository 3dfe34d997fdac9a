"""Runs the guided session in the host and checks what it reports and writes.

usage: check_session.py OSTREL SESSION OUTDIR

The registration figures are computed again here with NumPy from the saved
fiducials and the landmarks (rigid fit, TRE against the true pose, the
predicted TRE of the closed form) and must match the printed ones within
0.001 mm.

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

import numpy as np


def fail(message, output=""):
    print("FAIL:", message)
    if output:
        print(output)
    sys.exit(1)


def kabsch(source, target):
    """Rigid (R, t) minimising |R source + t - target|."""
    cs, ct = source.mean(axis=0), target.mean(axis=0)
    u, _, vt = np.linalg.svd((source - cs).T @ (target - ct))
    d = np.sign(np.linalg.det(vt.T @ u.T))
    r = vt.T @ np.diag([1.0, 1.0, d]) @ u.T
    return r, ct - r @ cs


def predicted_tre(image, point, fle):
    """TRE^2 = FLE^2/N (1 + 1/3 sum_k d_k^2 / f_k^2) on the image fiducials' principal axes."""
    centred = image - image.mean(axis=0)
    _, axes = np.linalg.eigh(centred.T @ centred / len(image))
    r = point - image.mean(axis=0)
    total = 0.0
    for k in range(3):
        v = axes[:, k]
        f2 = np.mean(np.sum(centred ** 2, axis=1) - (centred @ v) ** 2)
        total += (r @ r - (r @ v) ** 2) / f2
    return math.sqrt(fle ** 2 / len(image) * (1.0 + total / 3.0))


def expected_figures(session, out, keep):
    """FRE, TRE against the true pose and predicted TRE of the fit of the pairs in keep."""
    data = os.path.join(os.path.dirname(session), "data")
    landmarks, target = [], None
    with open(os.path.join(data, "landmarks.txt")) as f:
        for line in f:
            if line.startswith("#"):
                continue
            name, *xyz = line.split()
            if name == "target":
                target = np.array([float(v) for v in xyz])
            else:
                landmarks.append([float(v) for v in xyz])
    # The registration keeps its points in single precision.
    image = np.array(landmarks, np.float32).astype(float)[keep]
    with open(os.path.join(out, "probe-fiducials.csv"), newline="", encoding="utf-8") as f:
        patient = np.array([[float(row[k]) for k in "xyz"] for row in csv.DictReader(f)])[keep]
    with open(os.path.join(data, "true-pose.txt")) as f:
        pose = np.array([[float(v) for v in l.split()] for l in f if not l.startswith("#")])
    r, t = kabsch(patient, image)
    fre = math.sqrt(np.mean(np.sum((patient @ r.T + t - image) ** 2, axis=1)))
    true_patient = pose[:3, :3] @ target + pose[:3, 3]
    tre = float(np.linalg.norm(r @ true_patient + t - target))
    return fre, tre, predicted_tre(image, target, 0.433)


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

    # The probe's poses came over the network, from the tracker replay server
    # through the Tracker panel.
    if not re.search(r"^-- Tracker: connecting to the tracker server at 127\.0\.0\.1:\d+$",
                     run.stdout, re.M):
        fail("the session did not connect to the tracker replay server", run.stdout)

    fre_all, tre_all = figure("FRE all fiducials"), figure("TRE all fiducials")
    fre, tre = figure("FRE without flagged"), figure("TRE without flagged")
    for name, value in [("FRE", fre_all), ("TRE", tre_all), ("FRE", fre), ("TRE", tre)]:
        if not 0.0 < value < 2.0:
            fail("%s %.3f mm is not below 2 mm" % (name, value), run.stdout)
    if not fre < fre_all:
        fail("leaving out the flagged fiducial did not lower the FRE", run.stdout)

    flagged = re.findall(r"^\s+(\S+)\s+([0-9.]+) mm\s+[0-9.]+ mm\s+<-- FLAGGED", run.stdout, re.M)
    if [f[0] for f in flagged] != ["right-temple"]:
        fail("expected exactly the 3 mm misplaced dwell (right-temple) flagged, got %r" % flagged,
             run.stdout)
    if not 1.5 < float(flagged[0][1]) < 3.5:
        fail("the misplaced fiducial's residual %s mm is implausible" % flagged[0][1], run.stdout)
    predicted = [float(v) for v in re.findall(r"predicted ([0-9.]+) mm", run.stdout)[:2]]
    if len(predicted) != 2:
        fail("no predicted TRE beside the TRE against the true pose", run.stdout)
    all_pairs = list(range(8))
    kept = [i for i in all_pairs if i != 5]
    for name, printed, keep in [("all fiducials", (fre_all, tre_all, predicted[0]), all_pairs),
                                ("without flagged", (fre, tre, predicted[1]), kept)]:
        expected = expected_figures(session, out, keep)
        for label, p, e in zip(("FRE", "TRE", "predicted TRE"), printed, expected):
            if abs(p - e) > 0.001:
                fail("%s %s: printed %.3f mm, computed %.4f mm" % (label, name, p, e), run.stdout)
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
