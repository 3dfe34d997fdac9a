"""vtkTRKRegistrationQuality and vtkTRKPivotCalibration against figures
computed here with NumPy: a Kabsch fit of our own, a Monte Carlo simulation
of the target registration error, and the least-squares pivot system."""

import itertools
import math
import os
import tkinter
import unittest

import numpy as np

TCL = tkinter.Tcl()
if os.environ.get("OSTREL_BUILD_LIB"):
    TCL.eval("lappend auto_path {%s}" % os.environ["OSTREL_BUILD_LIB"])
TCL.eval("package require TRKAnalysis 1.0")
_names = itertools.count()

# Eight fiducials on a head-sized phantom (mm) and a target inside it.
FIDUCIALS = np.array([
    [0.0, 100.0, 0.0], [-79.7, 0.0, -6.1], [79.7, 0.0, -6.1], [13.7, 29.6, 65.8],
    [-53.1, 55.7, 35.0], [53.1, 55.7, 35.0], [0.0, -98.5, -12.2], [0.0, 50.0, -60.6]])
TARGET = np.array([12.0, -18.0, 9.0])


def rotation(axis, degrees):
    axis = np.asarray(axis, float) / np.linalg.norm(axis)
    a = math.radians(degrees)
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    return np.eye(3) + math.sin(a) * k + (1 - math.cos(a)) * k @ k


# Patient pose: patient = R_TRUE @ image + T_TRUE.
R_TRUE = rotation([0.3, -0.5, 0.8], 27.0)
T_TRUE = np.array([15.0, -40.0, 220.0])


def as_float32(points):
    """The registration stores its points in single precision."""
    return np.asarray(points, np.float32).astype(np.float64)


def kabsch(source, target):
    """Rigid (R, t) minimising |R source + t - target|, by SVD."""
    cs, ct = source.mean(axis=0), target.mean(axis=0)
    u, _, vt = np.linalg.svd((source - cs).T @ (target - ct))
    d = np.sign(np.linalg.det(vt.T @ u.T))
    r = vt.T @ np.diag([1.0, 1.0, d]) @ u.T
    return r, ct - r @ cs


class TclCase(unittest.TestCase):
    def new(self, cls):
        name = "analysis%d" % next(_names)
        TCL.eval("%s %s" % (cls, name))
        self.addCleanup(TCL.eval, "%s Delete" % name)
        return name

    def call(self, obj, *words):
        return TCL.eval(" ".join([obj] + [str(w) for w in words]))

    def number(self, obj, *words):
        return float(self.call(obj, *words))

    def registration(self, image, patient):
        """A fitted registration (image = target, patient = source) and its quality."""
        reg = self.new("vtkTRKPat2ImgRegistration")
        self.call(reg, "SetNumberOfPoints", len(image))
        for i, (t, s) in enumerate(zip(image, patient)):
            self.call(reg, "AddPoint", i, *("%.17g" % v for v in list(t) + list(s)))
        self.assertEqual(self.call(reg, "DoRegistration"), "0")
        quality = self.new("vtkTRKRegistrationQuality")
        self.call(quality, "SetRegistration", reg)
        return reg, quality


class RegistrationQualityTest(TclCase):
    def figures(self, quality, n):
        return (np.array([self.number(quality, "GetResidual", i) for i in range(n)]),
                self.number(quality, "GetFRE"),
                np.array([self.number(quality, "GetLeaveOneOutError", i) for i in range(n)]))

    def test_exact_fit_gives_zero(self):
        patient = FIDUCIALS @ R_TRUE.T + T_TRUE
        _, quality = self.registration(FIDUCIALS, patient)
        self.assertEqual(self.call(quality, "CheckConfiguration"), "0")
        residuals, fre, loo = self.figures(quality, len(FIDUCIALS))
        # Zero up to the single-precision storage of points 200 mm away.
        np.testing.assert_allclose(residuals, 0.0, atol=1e-3)
        self.assertLess(fre, 1e-3)
        np.testing.assert_allclose(loo, 0.0, atol=1e-3)

    def test_known_noise_gives_the_numpy_figures(self):
        rng = np.random.default_rng(7)
        noise = rng.normal(0.0, 0.5, FIDUCIALS.shape)
        image = as_float32(FIDUCIALS)
        patient = as_float32(FIDUCIALS @ R_TRUE.T + T_TRUE + noise)
        _, quality = self.registration(image, patient)
        residuals, fre, loo = self.figures(quality, len(FIDUCIALS))

        r, t = kabsch(patient, image)
        expected = np.linalg.norm(patient @ r.T + t - image, axis=1)
        np.testing.assert_allclose(residuals, expected, atol=1e-4)
        self.assertAlmostEqual(fre, math.sqrt(np.mean(expected ** 2)), places=4)
        self.assertGreater(fre, 0.1)
        for i in range(len(image)):
            keep = np.arange(len(image)) != i
            r, t = kabsch(patient[keep], image[keep])
            self.assertAlmostEqual(loo[i], np.linalg.norm(r @ patient[i] + t - image[i]), places=4)

    def test_displaced_fiducial_has_by_far_the_largest_leave_one_out_error(self):
        rng = np.random.default_rng(11)
        patient = FIDUCIALS @ R_TRUE.T + T_TRUE + rng.normal(0.0, 0.2, FIDUCIALS.shape)
        patient[5] += [0.0, 2.4, -1.8]  # a 3 mm misplaced dwell
        _, quality = self.registration(FIDUCIALS, patient)
        residuals, _, loo = self.figures(quality, len(FIDUCIALS))
        order = np.argsort(loo)
        self.assertEqual(order[-1], 5)
        self.assertGreater(loo[5], 2.0 * loo[order[-2]])
        # The full fit hides part of the displacement in the others' residuals.
        self.assertGreater(loo[5], residuals[5])

    def test_predicted_tre_matches_monte_carlo(self):
        fle, trials = 1.0, 10000
        rng = np.random.default_rng(3)
        patient = FIDUCIALS @ R_TRUE.T + T_TRUE
        _, quality = self.registration(FIDUCIALS, patient)

        # Isotropic localisation error of RMS fle on every patient fiducial.
        noisy = patient + rng.normal(0.0, fle / math.sqrt(3.0), (trials,) + patient.shape)
        cs, ct = noisy.mean(axis=1), FIDUCIALS.mean(axis=0)
        h = np.einsum("tni,nj->tij", noisy - cs[:, None, :], FIDUCIALS - ct)
        u, _, vt = np.linalg.svd(h)
        d = np.sign(np.linalg.det(np.einsum("tji,tkj->tik", vt, u)))
        fix = np.broadcast_to(np.eye(3), (trials, 3, 3)).copy()
        fix[:, 2, 2] = d
        r = np.einsum("tji,tjk,tlk->til", vt, fix, u)
        # The target near the centre, and a point well outside the fiducials.
        for point in [TARGET, np.array([60.0, -140.0, 90.0])]:
            truth = R_TRUE @ point + T_TRUE
            mapped = np.einsum("tij,j->ti", r, truth) + ct - np.einsum("tij,tj->ti", r, cs)
            simulated = math.sqrt(np.mean(np.sum((mapped - point) ** 2, axis=1)))
            predicted = self.number(quality, "GetPredictedTRE", *point, fle)
            self.assertLess(abs(predicted - simulated) / simulated, 0.05,
                            "at %s: predicted %.4f mm, simulated %.4f mm"
                            % (point, predicted, simulated))
        # At the centroid the closed form is FLE / sqrt(N).
        centre = FIDUCIALS.mean(axis=0)
        self.assertAlmostEqual(self.number(quality, "GetPredictedTRE", *centre, fle),
                               fle / math.sqrt(len(FIDUCIALS)), places=4)

    def test_refit_of_the_same_registration_is_followed(self):
        rng = np.random.default_rng(5)
        patient = FIDUCIALS @ R_TRUE.T + T_TRUE + rng.normal(0.0, 0.5, FIDUCIALS.shape)
        reg, quality = self.registration(FIDUCIALS, patient)
        before = self.number(quality, "GetFRE")
        self.call(reg, "SetNumberOfPoints", 4)
        for i in range(4):
            self.call(reg, "AddPoint", i, *FIDUCIALS[i], *FIDUCIALS[i])
        self.call(reg, "DoRegistration")
        self.assertEqual(self.call(quality, "GetNumberOfPairs"), "4")
        self.assertGreater(before, 0.1)
        self.assertLess(self.number(quality, "GetFRE"), 1e-4)

    def test_unusable_configurations_are_errors_in_words(self):
        line = [[10.0 * i, 0.0, 0.0] for i in range(5)]
        cases = [
            ("two pairs", FIDUCIALS[:2], "too few pairs: 2 given, at least 3"),
            ("collinear", line, "the target points lie on one line"),
        ]
        for name, image, message in cases:
            with self.subTest(name):
                reg = self.new("vtkTRKPat2ImgRegistration")
                self.call(reg, "SetNumberOfPoints", len(image))
                for i, p in enumerate(image):
                    self.call(reg, "AddPoint", i, *p, *p)
                quality = self.new("vtkTRKRegistrationQuality")
                self.call(quality, "SetRegistration", reg)
                self.assertEqual(self.call(quality, "CheckConfiguration"), "1")
                self.assertIn(message, self.call(quality, "GetConfigurationError"))
                self.assertEqual(self.number(quality, "GetFRE"), -1.0)
                self.assertEqual(self.number(quality, "GetPredictedTRE", 0, 0, 0, 1), -1.0)
        quality = self.new("vtkTRKRegistrationQuality")
        self.assertEqual(self.call(quality, "CheckConfiguration"), "1")
        self.assertEqual(self.call(quality, "GetConfigurationError"), "no registration is set")
        # A coordinate that is not finite never reaches the figures: the
        # registration refuses it, and the pair keeps what it held.
        reg = self.new("vtkTRKPat2ImgRegistration")
        self.call(reg, "SetNumberOfPoints", 4)
        for i, p in enumerate(FIDUCIALS[:4]):
            self.call(reg, "AddPoint", i, *p, *p)
        self.call(reg, "AddPoint", 3, "Inf", 0, 0, "Inf", 0, 0)
        self.assertEqual(self.call(reg, "DoRegistration"), "0")
        quality = self.new("vtkTRKRegistrationQuality")
        self.call(quality, "SetRegistration", reg)
        self.assertEqual(self.call(quality, "CheckConfiguration"), "0")
        self.assertLess(self.number(quality, "GetResidual", 3), 1e-4)

    def refits(self, quality):
        """How many leave-one-out fits were made again from the other pairs."""
        for line in self.call(quality, "Print").splitlines():
            if line.strip().startswith("LeaveOneOutRefits:"):
                return int(line.split(":")[1])
        self.fail("Print shows no LeaveOneOutRefits")

    def test_every_figure_agrees_with_numpy_refits_to_a_nanometre(self):
        rng = np.random.default_rng(21)
        n = 60
        spread = rng.normal(0.0, 40.0, (n, 3))
        # The rest is close to a line without pair 0: spread 0.3 mm about
        # an axis 200 mm long.
        line = np.column_stack([np.linspace(-100, 100, n), rng.normal(0, 0.3, (n, 2))])
        line[0] = [10.0, 35.0, -20.0]
        # Pair 0 holds most of the spread: a tight cluster and one far point.
        cluster = rng.normal(0.0, 1.0, (12, 3))
        cluster[0] = [4000.0, -3000.0, 2500.0]
        cases = [
            ("spread", spread, 0.5, False),
            ("near a line without one", line, 0.3, False),
            ("one far pair", cluster, 0.1, True),
        ]
        for name, image, sigma, ill_conditioned in cases:
            with self.subTest(name):
                image = as_float32(image)
                patient = as_float32(image @ R_TRUE.T + T_TRUE + rng.normal(0, sigma, image.shape))
                count = len(image)
                _, quality = self.registration(image, patient)
                residuals, fre, loo = self.figures(quality, count)

                r, t = kabsch(patient, image)
                expected = np.linalg.norm(patient @ r.T + t - image, axis=1)
                np.testing.assert_allclose(residuals, expected, rtol=0, atol=1e-9)
                self.assertAlmostEqual(fre, math.sqrt(np.mean(expected ** 2)), delta=1e-9)
                refit = np.empty(count)
                for i in range(count):
                    keep = np.arange(count) != i
                    r, t = kabsch(patient[keep], image[keep])
                    refit[i] = np.linalg.norm(r @ patient[i] + t - image[i])
                np.testing.assert_allclose(loo, refit, rtol=0, atol=1e-9)

                # Taking pair 0 out of the full sums by subtraction, as a
                # plain downdate would, misses the refit by more than the
                # figures may: the class must notice and fit it again.
                a = patient - patient.mean(axis=0)
                b = image - image.mean(axis=0)
                f = count / (count - 1)
                u, _, vt = np.linalg.svd(a.T @ b - f * np.outer(a[0], b[0]))
                d = np.sign(np.linalg.det(vt.T @ u.T))
                r = vt.T @ np.diag([1.0, 1.0, d]) @ u.T
                naive = f * np.linalg.norm(r @ a[0] - b[0])
                if ill_conditioned:
                    self.assertGreater(abs(naive - refit[0]), 1e-9)
                    self.assertGreaterEqual(self.refits(quality), 1)
                else:
                    self.assertEqual(self.refits(quality), 0)

    def test_figures_follow_a_changed_pair_and_a_refit(self):
        rng = np.random.default_rng(9)
        image = as_float32(FIDUCIALS)
        patient = as_float32(FIDUCIALS @ R_TRUE.T + T_TRUE + rng.normal(0.0, 0.3, FIDUCIALS.shape))
        reg, quality = self.registration(image, patient)
        n = len(image)
        _, before_fre, before_loo = self.figures(quality, n)
        # Pair 2 moves by 5 mm without a refit: the leave-one-out fits (points
        # only) follow at once, the residuals are those of the old result.
        old_r, old_t = kabsch(patient, image)
        moved = patient.copy()
        moved[2] += [3.0, 4.0, 0.0]
        self.call(reg, "AddPoint", 2, *("%.17g" % v for v in list(image[2]) + list(moved[2])))
        residuals, _, loo = self.figures(quality, n)
        self.assertGreater(loo[2], before_loo[2] + 3.0)
        np.testing.assert_allclose(
            residuals, np.linalg.norm(moved @ old_r.T + old_t - image, axis=1), rtol=0, atol=1e-9)
        self.assertEqual(self.call(reg, "DoRegistration"), "0")
        residuals, fre, _ = self.figures(quality, n)
        r, t = kabsch(moved, image)
        np.testing.assert_allclose(
            residuals, np.linalg.norm(moved @ r.T + t - image, axis=1), rtol=0, atol=1e-9)
        self.assertGreater(fre, before_fre)

    def test_predicted_tre_far_away_is_a_number_or_an_error(self):
        _, quality = self.registration(FIDUCIALS, FIDUCIALS @ R_TRUE.T + T_TRUE)
        fle = 1.0
        stored = as_float32(FIDUCIALS)
        centred = stored - stored.mean(axis=0)
        w, v = np.linalg.eigh(centred.T @ centred / len(stored))
        # Far but representable: the closed form, computed here.
        point = np.array([1e6, -2e6, 5e5])
        r = point - stored.mean(axis=0)
        d2 = [r @ r - (r @ v[:, k]) ** 2 for k in range(3)]
        f2 = [w.sum() - w[k] for k in range(3)]
        expected = fle * math.sqrt((1 + sum(a / b for a, b in zip(d2, f2)) / 3) / len(FIDUCIALS))
        self.assertAlmostEqual(self.number(quality, "GetPredictedTRE", *point, fle) / expected,
                               1.0, places=9)
        # Squares that overflow must not be clamped into a small answer.
        for far in ["1e308", "1e200", "-1e300"]:
            with self.subTest(far):
                self.assertEqual(self.number(quality, "GetPredictedTRE", far, far, far, fle), -1.0)

    def test_pairs_beyond_single_precision_are_named(self):
        # 1e300 becomes infinite as a float: the pair is refused and holds no
        # point, which is what the figures must say (not "on one line").
        reg = self.new("vtkTRKPat2ImgRegistration")
        self.call(reg, "SetNumberOfPoints", 4)
        for i, p in enumerate([[0, 0, 0], [1e300, 0, 0], [0, 1e300, 0], [0, 0, 1e300]]):
            self.call(reg, "AddPoint", i, *p, *p)
        self.assertEqual(self.call(reg, "DoRegistration"), "1")
        quality = self.new("vtkTRKRegistrationQuality")
        self.call(quality, "SetRegistration", reg)
        self.assertEqual(self.call(quality, "CheckConfiguration"), "1")
        self.assertEqual(
            self.call(quality, "GetConfigurationError"),
            "pair 1 holds no point: the registration refused its coordinates, which are not "
            "finite in single precision")
        self.assertEqual(self.number(quality, "GetLeaveOneOutError", 0), -1.0)
        # Given points, the pairs are usable again.
        for i, p in enumerate(FIDUCIALS[1:4], start=1):
            self.call(reg, "AddPoint", i, *p, *p)
        self.assertEqual(self.call(quality, "CheckConfiguration"), "0")

    def test_leave_one_out_needs_a_usable_rest(self):
        # Three pairs: without any one of them only two remain.
        _, quality = self.registration(FIDUCIALS[:3], FIDUCIALS[:3])
        self.assertEqual(self.call(quality, "CheckConfiguration"), "0")
        self.assertEqual(self.number(quality, "GetLeaveOneOutError", 0), -1.0)
        self.assertEqual(self.number(quality, "GetResidual", 3), -1.0)


def pivot_poses(tip, pivot, count, cone, rng, noise=0.0):
    """Poses of a tool pivoting about its tip: tilted by up to `cone` degrees
    in all directions and turned about its own axis."""
    poses = []
    for k in range(count):
        azimuth = 360.0 * k / count
        tilt = cone * (0.4 + 0.6 * ((k * 7) % count) / count)
        r = (rotation([math.cos(math.radians(azimuth)), math.sin(math.radians(azimuth)), 0], tilt)
             @ rotation([0, 0, 1], 40.0 * k))
        t = pivot - r @ tip + rng.normal(0.0, noise, 3)
        poses.append((r, t))
    return poses


class PivotCalibrationTest(TclCase):
    def calibration(self, poses):
        cal = self.new("vtkTRKPivotCalibration")
        m = self.new("vtkMatrix4x4")
        for r, t in poses:
            for i in range(3):
                for j in range(3):
                    self.call(m, "SetElement", i, j, "%.17g" % r[i, j])
                self.call(m, "SetElement", i, 3, "%.17g" % t[i])
            self.call(cal, "AddPose", m)
        return cal

    def vector(self, cal, method):
        return np.array([float(v) for v in self.call(cal, method).split()])

    TIP = np.array([1.5, -2.0, 152.0])
    PIVOT = np.array([30.0, 12.0, -80.0])

    def test_exact_poses_recover_the_tip(self):
        cal = self.calibration(pivot_poses(self.TIP, self.PIVOT, 20, 25.0, np.random.default_rng(1)))
        self.assertEqual(self.call(cal, "Calibrate"), "0")
        self.assertLess(np.linalg.norm(self.vector(cal, "GetTipOffset") - self.TIP), 0.01)
        self.assertLess(np.linalg.norm(self.vector(cal, "GetPivotPoint") - self.PIVOT), 0.01)
        self.assertLess(self.number(cal, "GetRMSError"), 0.01)

    def test_noisy_poses_stay_within_the_expected_error(self):
        sigma = 0.25
        poses = pivot_poses(self.TIP, self.PIVOT, 40, 25.0, np.random.default_rng(2), sigma)
        cal = self.calibration(poses)
        self.assertEqual(self.call(cal, "Calibrate"), "0")
        tip = self.vector(cal, "GetTipOffset")
        # The same system solved by NumPy, and its covariance sigma^2 (A^T A)^-1.
        a = np.vstack([np.hstack([r, -np.eye(3)]) for r, _ in poses])
        b = np.concatenate([-t for _, t in poses])
        solution = np.linalg.lstsq(a, b, rcond=None)[0]
        np.testing.assert_allclose(tip, solution[:3], atol=1e-6)
        expected = sigma * math.sqrt(np.trace(np.linalg.inv(a.T @ a)[:3, :3]))
        self.assertLess(np.linalg.norm(tip - self.TIP), 3.0 * expected)
        rms = math.sqrt(np.mean(np.sum((a @ solution - b).reshape(-1, 3) ** 2, axis=1)))
        self.assertAlmostEqual(self.number(cal, "GetRMSError"), rms, places=6)

    def test_too_few_poses_or_too_little_rotation_fail(self):
        rng = np.random.default_rng(4)
        spun = [(rotation([0, 0, 1], 36.0 * k), self.PIVOT - rotation([0, 0, 1], 36.0 * k) @ self.TIP)
                for k in range(12)]
        small = pivot_poses(self.TIP, self.PIVOT, 12, 3.0, rng)
        cases = [
            ("nine poses", pivot_poses(self.TIP, self.PIVOT, 9, 25.0, rng),
             "too few poses: 9 given, at least 10"),
            ("spun about one axis", spun, "turn the tool too little"),
            ("a 3 degree cone", small, "turn the tool too little"),
        ]
        for name, poses, message in cases:
            with self.subTest(name):
                cal = self.calibration(poses)
                self.assertEqual(self.call(cal, "Calibrate"), "1")
                self.assertIn(message, self.call(cal, "GetCalibrationError"))
                self.assertEqual(list(self.vector(cal, "GetTipOffset")), [0.0, 0.0, 0.0])

    def test_remove_all_poses_starts_again(self):
        cal = self.calibration(pivot_poses(self.TIP, self.PIVOT, 12, 25.0, np.random.default_rng(6)))
        self.assertEqual(self.call(cal, "Calibrate"), "0")
        self.call(cal, "RemoveAllPoses")
        self.assertEqual(self.call(cal, "GetNumberOfPoses"), "0")
        self.assertEqual(self.call(cal, "Calibrate"), "1")
        # The failed calibration keeps the previous result.
        self.assertLess(np.linalg.norm(self.vector(cal, "GetTipOffset") - self.TIP), 0.01)


if __name__ == "__main__":
    unittest.main()
