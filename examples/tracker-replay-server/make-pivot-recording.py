"""Writes a tracker recording of a tool pivoting about its tip, for the replay server.

  make-pivot-recording.py OUT [--seconds S] [--rate HZ] [--tip X Y Z]
                          [--pivot X Y Z] [--noise MM] [--cone DEG]
                          [--valid-until S] [--device NAME] [--seed N]

The tool's tip lies at --tip in the tool frame (default 0 0 -150 mm, the
tip down the tool's z axis) and stays at --pivot in tracker space (default
10 20 -1200 mm) while the tool sweeps a cone of half-angle --cone degrees
(default 25) about it, one turn every 3 s, spinning slowly about its own
axis. Each pose's translation gets Gaussian noise of --noise mm per axis
(default 0.2). From --valid-until seconds on (default: never) the poses are
recorded as not valid, so that the server reports the tool out of view.
"""
import argparse
import math
import random


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def rotation(axis, angle):
    x, y, z = axis
    n = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / n, y / n, z / n
    c, s, t = math.cos(angle), math.sin(angle), 1 - math.cos(angle)
    return [[t * x * x + c, t * x * y - s * z, t * x * z + s * y],
            [t * x * y + s * z, t * y * y + c, t * y * z - s * x],
            [t * x * z - s * y, t * y * z + s * x, t * z * z + c]]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("out")
    p.add_argument("--seconds", type=float, default=20.0)
    p.add_argument("--rate", type=float, default=50.0)
    p.add_argument("--tip", type=float, nargs=3, default=[0.0, 0.0, -150.0])
    p.add_argument("--pivot", type=float, nargs=3, default=[10.0, 20.0, -1200.0])
    p.add_argument("--noise", type=float, default=0.2)
    p.add_argument("--cone", type=float, default=25.0)
    p.add_argument("--valid-until", type=float, default=None)
    p.add_argument("--device", default="Probe")
    p.add_argument("--seed", type=int, default=29)
    a = p.parse_args()
    rng = random.Random(a.seed)
    cone = math.radians(a.cone)
    with open(a.out, "w") as f:
        f.write("# ostrel tracker recording 1\n")
        f.write("# a tool pivoting about its tip at %g %g %g (tool frame)\n" % tuple(a.tip))
        for i in range(int(a.seconds * a.rate)):
            t = i / a.rate
            sweep = 2 * math.pi * t / 3.0
            tilt = rotation((math.cos(sweep), math.sin(sweep), 0.0), cone)
            r = matmul(tilt, rotation((0.0, 0.0, 1.0), 0.3 * t))
            # R p + t = q: the tip stays on the pivot point.
            rp = [sum(r[j][k] * a.tip[k] for k in range(3)) for j in range(3)]
            trans = [a.pivot[j] - rp[j] + rng.gauss(0.0, a.noise) for j in range(3)]
            valid = 0 if a.valid_until is not None and t >= a.valid_until else 1
            m = [r[0] + [trans[0]], r[1] + [trans[1]], r[2] + [trans[2]], [0.0, 0.0, 0.0, 1.0]]
            f.write("%.4f %s %d %s\n" % (t, a.device, valid,
                                         " ".join("%.9g" % v for row in m for v in row)))


main()
