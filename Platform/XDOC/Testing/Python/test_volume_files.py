"""Volumes read in the host, each against an independent computation of
where its voxels lie: nibabel for NIfTI, the DICOM standard's own formula on
pydicom's reading of each slice, and the NRRD and MetaImage definitions on
the header fields. Also the writers' round trips and the bad-input table:
each bad file is refused with its own words and leaves the scene as it was.
"""
import gzip
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

import numpy as np
import nibabel as nib
import _tkinter

import _ostrel
import volume_files as vf

TK = _tkinter.create(None, "test", "Tk", 0, 1, 0)
ADDR = TK.interpaddr()
SCENE = str(TK.globalgetvar("::ostrel::scene"))
LPS = np.diag([-1.0, -1.0, 1.0])


def call(*args):
    return str(TK.call(*args))


def node_matrix(node):
    m = call(node, "GetIJKToRASMatrix")
    return np.array([[float(call(m, "GetElement", r, c)) for c in range(4)] for r in range(4)])


def node_voxels(node):
    return _ostrel.vtkImageDataToArray(ADDR, call(node, "GetImageData"))


def load(path, series=None):
    vid = call("::ostrel::loadVolume", path, *([series] if series else []))
    node = call(SCENE, "GetNodeByID", vid)
    return node, node_matrix(node), node_voxels(node).copy(), call("set", "::ostrel::volumeWarning")


def ras_of(matrix, shape_kji):
    """RAS of every voxel, indexed [k, j, i]."""
    k, j, i = np.meshgrid(*(np.arange(n) for n in shape_kji), indexing="ij")
    ijk = np.stack([i, j, k, np.ones_like(i)], axis=-1).astype(float)
    return (ijk @ matrix.T)[..., :3]


def oblique(angles, spacing, origin, flip=False):
    """Rotation by three angles times spacing; flip mirrors the k axis (determinant -1)."""
    a, b, c = angles
    rx = np.array([[1, 0, 0], [0, np.cos(a), -np.sin(a)], [0, np.sin(a), np.cos(a)]])
    ry = np.array([[np.cos(b), 0, np.sin(b)], [0, 1, 0], [-np.sin(b), 0, np.cos(b)]])
    rz = np.array([[np.cos(c), -np.sin(c), 0], [np.sin(c), np.cos(c), 0], [0, 0, 1]])
    r = rz @ ry @ rx @ np.diag(spacing)
    if flip:
        r[:, 2] *= -1
    m = np.eye(4)
    m[:3, :3], m[:3, 3] = r, origin
    return m


class VolumeCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="volumes-")
        self.rng = np.random.default_rng(7)

    def tearDown(self):
        call(SCENE, "Clear")
        shutil.rmtree(self.tmp)

    def path(self, name):
        return os.path.join(self.tmp, name)

    def assertPlaced(self, matrix, expected_ras, shape_kji):
        got = ras_of(matrix, shape_kji)
        self.assertEqual(got.shape, expected_ras.shape)
        self.assertLess(np.abs(got - expected_ras).max(), 1e-4)


class NiftiTest(VolumeCase):
    def nifti(self, name, data_ijk, affine, sform=True, qform=True, slope=None):
        img = nib.Nifti1Image(data_ijk, affine)
        img.header.set_qform(affine if qform else None, code=1 if qform else 0)
        img.header.set_sform(affine if sform else None, code=2 if sform else 0)
        if slope:
            img.header.set_slope_inter(*slope)
        path = self.path(name)
        nib.save(img, path)
        return path

    def test_placed_as_nibabel_places_them(self):
        data = self.rng.integers(-1000, 3000, size=(7, 6, 5)).astype(np.int16)
        cases = [
            ("sform, oblique", "a.nii", dict(sform=True, qform=True), oblique((0.3, -0.2, 0.7), (1.1, 0.9, 2.5), (12, -40, 7))),
            ("qform only, left-handed", "b.nii.gz", dict(sform=False, qform=True),
             oblique((0.1, 0.4, -1.2), (0.7, 0.7, 3.0), (-5, 20, 33), flip=True)),
            ("sform only, sheared", "c.nii.gz", dict(sform=True, qform=False),
             np.array([[1.0, 0.25, 0, 3], [0, -1.5, 0.5, 4], [0.1, 0, 2, 5], [0, 0, 0, 1]])),
            ("neither: voxel sizes", "d.nii", dict(sform=False, qform=False), np.diag([1.5, 2.0, 2.5, 1.0])),
        ]
        for label, name, forms, affine in cases:
            with self.subTest(label):
                path = self.nifti(name, data, affine, **forms)
                ref = nib.load(path)
                node, m, voxels, _ = load(path)
                # Independent: nibabel's affine and nibabel's voxels, axes i, j, k.
                oracle = ras_of(ref.affine, data.shape[::-1])
                self.assertPlaced(m, oracle, data.shape[::-1])
                np.testing.assert_array_equal(voxels, np.asarray(ref.dataobj).transpose(2, 1, 0))
                self.assertEqual(voxels.dtype, np.int16)
        self.assertLess(np.linalg.det(node_matrix(call(SCENE, "GetNthNodeByClass", 1, "vtkXDOCScalarVolumeNode"))[:3, :3]), 0)

    def test_slope_and_intercept_applied(self):
        data = np.arange(60, dtype=np.int16).reshape(5, 4, 3)
        path = self.nifti("s.nii.gz", data, np.eye(4), slope=(0.5, -10))
        _, _, voxels, _ = load(path)
        self.assertEqual(voxels.dtype, np.float32)
        np.testing.assert_allclose(voxels, nib.load(path).get_fdata().transpose(2, 1, 0), atol=1e-6)

    def test_big_endian_file(self):
        data = np.arange(24, dtype=">i2").reshape(2, 3, 4)
        header = nib.Nifti1Header().as_byteswapped(">")
        img = nib.Nifti1Image(data, oblique((0.2, 0.1, 0.3), (1, 2, 3), (1, 2, 3)), header)
        path = self.path("big.nii")
        nib.save(img, path)
        ref = nib.load(path)
        self.assertEqual(ref.header.endianness, ">")
        _, m, voxels, _ = load(path)
        self.assertPlaced(m, ras_of(ref.affine, data.shape[::-1]), data.shape[::-1])
        np.testing.assert_array_equal(voxels, np.asarray(ref.dataobj).transpose(2, 1, 0))


class NrrdMetaTest(VolumeCase):
    def test_nrrd_as_its_fields_define(self):
        data = self.rng.integers(0, 4000, size=(6, 5, 4)).astype(np.uint16)  # k, j, i
        dirs = oblique((0.5, 0.2, -0.4), (0.8, 1.2, 2.0), (0, 0, 0), flip=True)[:3, :3].T  # rows: axes
        origin = np.array([-31.5, 12.25, 80.0])
        text = lambda v: "(%s)" % ",".join(repr(float(x)) for x in v)
        base = [("type", "uint16"), ("dimension", "3"), ("sizes", "4 5 6"),
                ("space directions", " ".join(text(d) for d in dirs)), ("space origin", text(origin))]
        cases = [
            ("LPS raw attached", "a.nrrd", "left-posterior-superior", "raw", None, "<"),
            ("RAS gzip attached", "b.nrrd", "right-anterior-superior", "gzip", None, "<"),
            ("LPS detached raw, big endian", "c.nhdr", "LPS", "raw", "c.raw", ">"),
            ("RAS detached gzip", "d.nhdr", "RAS", "gzip", "d.raw.gz", "<"),
        ]
        for label, name, space, encoding, detached, order in cases:
            with self.subTest(label):
                fields = base + [("space", space), ("encoding", encoding),
                                 ("endian", "big" if order == ">" else "little")]
                vf.write_nrrd(self.path(name), data, fields, detached and self.path(detached),
                              encoding == "gzip", order)
                _, m, voxels, _ = load(self.path(name))
                k, j, i = np.meshgrid(*(np.arange(n) for n in data.shape), indexing="ij")
                pos = origin + i[..., None] * dirs[0] + j[..., None] * dirs[1] + k[..., None] * dirs[2]
                if space in ("left-posterior-superior", "LPS"):
                    pos = pos @ LPS
                self.assertPlaced(m, pos, data.shape)
                np.testing.assert_array_equal(voxels, data)

    def test_metaimage_as_its_fields_define(self):
        data = self.rng.normal(size=(3, 4, 5)).astype(np.float32)
        directions = oblique((-0.3, 0.6, 0.2), (1, 1, 1), (0, 0, 0), flip=True)[:3, :3].T  # rows: axes
        spacing = np.array([0.6, 0.75, 1.5])
        offset = np.array([10.0, -20.0, 30.5])
        fields = [("ObjectType", "Image"), ("NDims", "3"), ("BinaryData", "True"),
                  ("BinaryDataByteOrderMSB", "False"),
                  ("TransformMatrix", " ".join(repr(float(v)) for v in directions.ravel())),
                  ("Offset", " ".join(map(repr, offset))), ("ElementSpacing", " ".join(map(repr, spacing))),
                  ("DimSize", "5 4 3"), ("ElementType", "MET_FLOAT")]
        k, j, i = np.meshgrid(*(np.arange(n) for n in data.shape), indexing="ij")
        pos = offset + sum(idx[..., None] * spacing[a] * directions[a] for a, idx in enumerate((i, j, k)))
        for label, name, detached, compressed in [("attached", "a.mha", None, False),
                                                  ("attached, zlib", "b.mha", None, True),
                                                  ("detached", "c.mhd", "c.raw", False),
                                                  ("detached, zlib", "d.mhd", "d.zraw", True)]:
            with self.subTest(label):
                vf.write_mha(self.path(name), data, fields, detached and self.path(detached), compressed)
                _, m, voxels, _ = load(self.path(name))
                self.assertPlaced(m, pos @ LPS, data.shape)
                np.testing.assert_array_equal(voxels, data)
                self.assertLess(np.linalg.det(m[:3, :3]), 0)


class DicomTest(VolumeCase):
    def series(self, name, kji, **geometry):
        g = dict(origin=(-60.0, -70.0, 15.0), row_dir=(1, 0, 0), col_dir=(0, 1, 0), spacing=(0.8, 0.6),
                 step=(0, 0, 1.25))
        g.update(geometry)
        folder = self.path(name)
        uid = vf.dicom_series(folder, kji, **g)
        return folder, uid

    def assertEachSlicePlaced(self, folder, m, voxels):
        """Every pixel of every file where its own tags put it; voxels as stored."""
        for number, (ras, ds) in vf.dicom_positions(folder).items():
            k = number - 1
            got = ras_of(m, voxels.shape)[k]
            self.assertLess(np.abs(got - ras).max(), 1e-4)
            slope = float(getattr(ds, "RescaleSlope", 1))
            inter = float(getattr(ds, "RescaleIntercept", 0))
            np.testing.assert_allclose(voxels[k], ds.pixel_array * slope + inter, atol=1e-3)

    def test_placed_as_each_slice_says(self):
        c, s = np.cos(0.4), np.sin(0.4)
        cases = [
            ("axial", {}),
            ("oblique", dict(row_dir=(c, s, 0), col_dir=(-0.6 * s, 0.6 * c, 0.8), step=None)),
            ("gantry tilt", dict(step=(0, 0.3, 1.25))),
        ]
        kji = self.rng.integers(-1000, 2000, size=(5, 6, 7)).astype(np.int16)
        for label, geometry in cases:
            with self.subTest(label):
                if geometry.get("step", 0) is None:
                    n = np.cross(geometry["row_dir"], geometry["col_dir"])
                    geometry["step"] = tuple(-1.6 * n)  # slices numbered against the normal
                folder, uid = self.series(label.replace(" ", "_"), kji, **geometry)
                node, m, voxels, warning = load(folder)
                self.assertEqual(voxels.shape, kji.shape)
                self.assertEqual(call(node, "GetAttribute", "DICOM.SeriesInstanceUID"), uid)
                # The slices were numbered along step; the reader sorts along the normal.
                ordered = kji
                n = np.cross(geometry.get("row_dir", (1, 0, 0)), geometry.get("col_dir", (0, 1, 0)))
                if np.dot(geometry.get("step", (0, 0, 1.25)), n) < 0:
                    ordered = kji[::-1]
                np.testing.assert_array_equal(voxels, ordered)
                for number, (ras, _) in vf.dicom_positions(folder).items():
                    k = number - 1 if ordered is kji else kji.shape[0] - number
                    self.assertLess(np.abs(ras_of(m, voxels.shape)[k] - ras).max(), 1e-4)
                self.assertEqual("gantry tilt" in warning, label == "gantry tilt", warning)

    def test_rescale_and_window(self):
        stored = self.rng.integers(0, 3000, size=(3, 4, 4)).astype(np.uint16)
        folder = self.path("ct")
        vf.dicom_series(folder, stored, (0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1), (0, 0, 2),
                        extra={"RescaleSlope": "1", "RescaleIntercept": "-1024",
                               "WindowCenter": "40", "WindowWidth": "400"})
        node, m, voxels, _ = load(folder)
        self.assertEqual(voxels.dtype, np.int16)
        self.assertEachSlicePlaced(folder, m, voxels)
        display = call(node, "GetNthDisplayNode", 0)
        self.assertEqual((float(call(display, "GetWindow")), float(call(display, "GetLevel"))), (400.0, 40.0))

        folder2 = self.path("mr")
        vf.dicom_series(folder2, stored, (0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1), (0, 0, 2),
                        extra={"RescaleSlope": "0.25", "RescaleIntercept": "3.5"})
        _, m2, voxels2, _ = load(folder2)
        self.assertEqual(voxels2.dtype, np.float32)
        self.assertEachSlicePlaced(folder2, m2, voxels2)

        # Unsigned values that the intercept does not bring into 16 signed bits.
        folder3 = self.path("wide")
        vf.dicom_series(folder3, stored + 40000, (0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1), (0, 0, 2),
                        extra={"RescaleSlope": "1", "RescaleIntercept": "-1024"})
        _, m3, voxels3, _ = load(folder3)
        self.assertEqual(voxels3.dtype, np.float32)
        self.assertEachSlicePlaced(folder3, m3, voxels3)

    def test_several_series(self):
        folder = self.path("mixed")
        vf.dicom_series(folder, np.zeros((4, 3, 3), np.int16), (0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1),
                              (0, 0, 1))
        for k in range(2):
            vf.dicom_slice(os.path.join(folder, "other%d" % k), np.full((3, 3), 7, np.int16), (0, 0, k),
                           (1, 0, 0, 0, 1, 0), (1, 1), "1.2.3.4.5", k + 1)
        node, _, voxels, warning = load(folder)
        self.assertEqual(voxels.shape, (4, 3, 3))
        self.assertIn("holds 2 series", warning)
        self.assertIn("1.2.3.4.5 (2 files)", warning)
        node, _, voxels, _ = load(folder, "1.2.3.4.5")
        self.assertEqual(voxels.shape, (2, 3, 3))
        self.assertTrue((voxels == 7).all())
        with self.assertRaisesRegex(_tkinter.TclError, "holds no series \"9.9\"; it holds: "):
            load(folder, "9.9")


class WriteTest(VolumeCase):
    def test_round_trips_exact(self):
        data = self.rng.integers(-32768, 32767, size=(4, 5, 6)).astype(np.int16)
        # Single-precision numbers, so that NIfTI's float fields hold them exactly.
        m = oblique((0.3, 0.2, 0.1), (0.5, 0.75, 1.25), (-10.5, 20.25, 3.0), flip=True).astype(np.float32).astype(float)
        vf.write_nrrd(self.path("in.nrrd"), data,
                      [("type", "int16"), ("dimension", "3"), ("sizes", "6 5 4"), ("space", "RAS"),
                       ("space directions", " ".join("(%r,%r,%r)" % tuple(m[:3, a]) for a in range(3))),
                       ("space origin", "(%r,%r,%r)" % tuple(m[:3, 3])), ("encoding", "raw")])
        node, m0, v0, _ = load(self.path("in.nrrd"))
        np.testing.assert_array_equal(m0, m)
        for name in ("out.nrrd", "out.nii", "out.nii.gz"):
            with self.subTest(name):
                storage = call("vtkXDOCVolumeStorageNode", "writer_" + name.replace(".", "_"))
                call(storage, "SetFileName", self.path(name))
                self.assertEqual(call(storage, "WriteData", node), "1", call(storage, "GetErrorText"))
                call(storage, "Delete")
                _, m1, v1, _ = load(self.path(name))
                np.testing.assert_array_equal(m1, m0)
                np.testing.assert_array_equal(v1, v0)
        # Other programs read them the same way.
        ref = nib.load(self.path("out.nii.gz"))
        np.testing.assert_array_equal(ref.affine, m)
        np.testing.assert_array_equal(np.asarray(ref.dataobj).transpose(2, 1, 0), data)
        self.assertEqual(int(ref.header["qform_code"]), 2)
        np.testing.assert_allclose(ref.get_qform(), m, atol=1e-5)
        with open(self.path("out.nrrd"), "rb") as f:
            self.assertIn(b"space: left-posterior-superior\n", f.read(400))


class SceneAndViewTest(VolumeCase):
    def volume(self):
        data = self.rng.integers(-1000, 2000, size=(4, 5, 6)).astype(np.int16)
        m = oblique((0.2, -0.5, 0.9), (0.7, 0.8, 2.5), (3.5, -7.25, 11.0), flip=True)
        vid = _ostrel.ArrayTovtkXDOCScalarVolumeNode(ADDR, data, m, "made")
        return call(SCENE, "GetNodeByID", vid), data, m

    def test_views_share_the_voxels(self):
        node, data, m = self.volume()
        self.assertEqual(call(node, "GetName"), "made")
        voxels, matrix = _ostrel.vtkXDOCScalarVolumeNodeToArrays(ADDR, call(node, "GetID"))
        np.testing.assert_array_equal(voxels, data)
        np.testing.assert_array_equal(matrix, m)
        self.assertEqual(voxels.shape, (4, 5, 6))  # k, j, i
        # No copy: a write through the view is a write into the image.
        voxels[3, 4, 5] = 1234
        image = call(node, "GetImageData")
        self.assertEqual(float(call(image, "GetScalarComponentAsDouble", 5, 4, 3, 0)), 1234.0)
        again, _ = _ostrel.vtkXDOCScalarVolumeNodeToArrays(ADDR, node)
        self.assertEqual(again.__array_interface__["data"][0], voxels.__array_interface__["data"][0])
        display = call(node, "GetNthDisplayNode", 0)
        self.assertEqual(float(call(display, "GetWindow")), float(data.max()) - float(data.min()))

    def test_views_refuse_what_they_cannot_hold(self):
        cases = [
            ("2-D voxels", lambda: _ostrel.ArrayTovtkXDOCScalarVolumeNode(ADDR, np.zeros((3, 3)), np.eye(4)), ValueError,
             "3-D ndarray"),
            ("singular matrix", lambda: _ostrel.ArrayTovtkXDOCScalarVolumeNode(
                ADDR, np.zeros((2, 2, 2)), np.diag([1.0, 0.0, 1.0, 1.0])), ValueError, "refused"),
            ("NaN in the matrix", lambda: _ostrel.ArrayTovtkXDOCScalarVolumeNode(
                ADDR, np.zeros((2, 2, 2)), np.full((4, 4), np.nan)), ValueError, "refused"),
            ("3 x 3 matrix", lambda: _ostrel.ArrayTovtkXDOCScalarVolumeNode(ADDR, np.zeros((2, 2, 2)), np.eye(3)),
             ValueError, "4 x 4"),
            ("complex voxels", lambda: _ostrel.ArrayTovtkXDOCScalarVolumeNode(
                ADDR, np.zeros((2, 2, 2), complex), np.eye(4)), TypeError, "not supported"),
            ("no such volume", lambda: _ostrel.vtkXDOCScalarVolumeNodeToArrays(ADDR, "vtkXDOCScalarVolumeNode99"),
             TypeError, "no scalar volume node"),
        ]
        before = call(SCENE, "GetNumberOfNodes")
        for label, run, error, words in cases:
            with self.subTest(label):
                with self.assertRaisesRegex(error, words):
                    run()
                self.assertEqual(call(SCENE, "GetNumberOfNodes"), before)

    def test_saved_scene_reopens_in_a_fresh_host(self):
        node, data, m = self.volume()
        move = call("vtkXDOCLinearTransformNode", "move")
        call(SCENE, "AddNode", move)
        matrix = call(move, "GetMatrixTransformToParent")
        call(matrix, "SetElement", 0, 3, 25.0)
        call(node, "SetAndObserveTransformNodeID", call(move, "GetID"))
        call(move, "Delete")
        display = call(node, "GetNthDisplayNode", 0)
        call(display, "SetWindow", 350.0)
        call(display, "SetLevel", 45.0)
        call("::ostrel::saveScene", self.path("scene.xml"))
        script = self.path("reopen.tcl")
        with open(script, "w") as f:
            f.write("""
                ::ostrel::openScene %(scene)s
                set v [$::ostrel::scene GetNthNodeByClass 0 vtkXDOCScalarVolumeNode]
                set s [vtkXDOCVolumeStorageNode writer]
                $s SetFileName %(out)s
                if {![$s WriteData $v]} { puts stderr [$s GetErrorText]; exit 1 }
                set d [$v GetNthDisplayNode 0]
                set w [vtkMatrix4x4 toWorld]
                $v GetIJKToWorldMatrix $w
                set f [open %(facts)s w]
                puts $f [list [$d GetWindow] [$d GetLevel] [$w GetElement 0 3] [[$v GetParentTransformNode] GetClassName]]
                close $f
                exit 0
            """ % dict(scene=self.path("scene.xml"), out=self.path("back.nrrd"), facts=self.path("facts.txt")))
        host = os.path.join(os.environ["OSTREL_BUILD_LIB"], "..", "bin", "ostrel")
        run = subprocess.run([host, script], capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        _, m2, v2, _ = load(self.path("back.nrrd"))
        np.testing.assert_array_equal(m2, m)
        np.testing.assert_array_equal(v2, data)
        with open(self.path("facts.txt")) as f:
            window, level, tx, parent = f.read().split()
        self.assertEqual((float(window), float(level), parent), (350.0, 45.0, "vtkXDOCLinearTransformNode"))
        self.assertAlmostEqual(float(tx), m[0, 3] + 25.0)


class ExampleDataTest(VolumeCase):
    def test_the_head_ct_as_nifti_and_as_dicom(self):
        data = os.path.join(os.environ["OSTREL_SOURCE_DIR"], "examples", "data")
        _, m1, v1, _ = load(os.path.join(data, "head-ct.nii.gz"))
        node, m2, v2, warning = load(os.path.join(data, "head-ct-dicom"))
        self.assertEqual(warning, "")
        self.assertEqual(v1.shape, (140, 160, 160))
        self.assertLess(np.abs(m1 - m2).max(), 1e-4)
        np.testing.assert_array_equal(v1, v2)
        display = call(node, "GetNthDisplayNode", 0)
        self.assertEqual((float(call(display, "GetWindow")), float(call(display, "GetLevel"))), (400.0, 40.0))
        # A metal bead on every landmark.
        with open(os.path.join(data, "landmarks.txt")) as f:
            rows = [line.split() for line in f if not line.startswith("#")]
        inverse = np.linalg.inv(m2)
        for name, *xyz in rows:
            if name == "target":
                continue
            i, j, k = np.rint(inverse @ [*map(float, xyz), 1.0])[:3].astype(int)
            self.assertEqual(v2[k, j, i], 3000, name)


class BadInputTest(VolumeCase):
    def nifti_bytes(self, dims=(4, 4, 4), datatype=4, bitpix=16, pixdim=(1, 1, 1, 1), srow=None, qcode=0,
                    data=True):
        h = bytearray(348)
        struct.pack_into("<i", h, 0, 348)
        struct.pack_into("<8h", h, 40, 3, *dims, 1, 1, 1, 1)
        struct.pack_into("<hh", h, 70, datatype, bitpix)
        struct.pack_into("<8f", h, 76, *pixdim, 0, 0, 0, 0)
        struct.pack_into("<f", h, 108, 352.0)
        struct.pack_into("<hh", h, 252, qcode, 2 if srow is not None else 0)
        if srow is not None:
            struct.pack_into("<12f", h, 280, *srow)
        h[344:348] = b"n+1\0"
        n = max(dims[0], 0) * max(dims[1], 0) * max(dims[2], 0) * bitpix // 8
        return bytes(h) + b"\0" * 4 + (b"\1" * n if data else b"")

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def nrrd(self, name, **over):
        fields = dict(type="int16", dimension="3", sizes="4 4 4", space="RAS",
                      **{"space directions": "(1,0,0) (0,1,0) (0,0,1)"}, encoding="raw")
        fields.update({k.replace("_", " "): v for k, v in over.items()})
        text = "NRRD0004\n" + "".join("%s: %s\n" % kv for kv in fields.items()) + "\n"
        return self.write(name, text.encode() + b"\0" * 128)

    def dicom_folder(self, name, sizes=((4, 4),) * 3, positions=(0, 1, 2)):
        folder = self.path(name)
        os.makedirs(folder)
        for k, (shape, z) in enumerate(zip(sizes, positions)):
            vf.dicom_slice(os.path.join(folder, "s%d" % k), np.zeros(shape, np.int16), (0, 0, z),
                           (1, 0, 0, 0, 1, 0), (1, 1), "1.2.3", k + 1)
        return folder

    def test_each_refused_in_its_own_words(self):
        good = self.nifti_bytes()
        nan = float("nan")
        gz_full = gzip.compress(self.nifti_bytes(dims=(32, 32, 32)))
        cases = [
            ("truncated header", lambda: self.write("a.nii", good[:200]), "ends inside the 348-byte NIfTI header"),
            ("truncated voxels", lambda: self.write("b.nii", good[:-10]), "is truncated: it holds 118 bytes of voxels where 128"),
            ("truncated gzip", lambda: self.write("c.nii.gz", gz_full[: len(gz_full) // 2]), "is truncated"),
            ("size beyond the file", lambda: self.write("d.nii", self.nifti_bytes(dims=(64, 64, 64), data=False)),
             "bytes of voxels where"),
            # Found by the fuzzer: the image was allocated (100 GB) before the file's size was checked.
            ("MetaImage size beyond the file", lambda: self.write("d1.mha", b"NDims = 3\nDimSize = 2 2888888 8888\n"
                                                                   b"ElementType = MET_SHORT\nElementDataFile = LOCAL\n\0\0"),
             "bytes of voxels where 102705746176 are declared"),
            ("size overflows", lambda: self.nrrd("e.nrrd", sizes="2000000000 2000000000 2000000000"), "overflows"),
            ("axis beyond an int", lambda: self.nrrd("e1.nrrd", sizes="4294967297 1 1"),
             "dimension 1 is 4294967297; at most 2147483647"),
            ("size beyond any file", lambda: self.nrrd("e2.nrrd", sizes="100000 100000 100000"), "is beyond what can be read"),
            ("zero dimension", lambda: self.nrrd("f.nrrd", sizes="0 4 4"), "dimension 1 is 0"),
            ("negative dimension", lambda: self.write("g.nii", self.nifti_bytes(dims=(4, -3, 4))), "dimension 2 is -3"),
            ("zero spacing", lambda: self.write("h.nii", self.nifti_bytes(pixdim=(1, 1, 0, 1), qcode=1)),
             "spacing of axis 2 is 0"),
            ("negative spacing", lambda: self.write("i.mha", b"NDims = 3\nDimSize = 1 1 1\nElementType = MET_UCHAR\n"
                                                    b"ElementSpacing = 1 -2 1\nElementDataFile = LOCAL\n\0"),
             "spacing of axis 2 is -2"),
            ("NaN in the matrix", lambda: self.write("j.nii", self.nifti_bytes(srow=(1, 0, 0, 0, 0, nan, 0, 0, 0, 0, 1, 0))),
             "sform holds a value that is not a finite number"),
            ("singular directions", lambda: self.nrrd("k.nrrd", space_directions="(1,0,0) (2,0,0) (0,0,1)"), "singular"),
            ("NRRD encoding", lambda: self.nrrd("l.nrrd", encoding="bzip2"), "unsupported NRRD encoding \"bzip2\""),
            ("NRRD type", lambda: self.nrrd("m.nrrd", type="block"), "unsupported NRRD type \"block\""),
            ("no pixel data", lambda: self.no_pixels("n"), "has no pixel data"),
            ("undecodable syntax", lambda: self.undecodable("o"), "cannot decode the pixel data"),
            ("slices of different sizes", lambda: self.dicom_folder("p", sizes=((4, 4), (4, 4), (3, 4))),
             "slices of different sizes in series 1.2.3"),
            ("missing slice", lambda: self.dicom_folder("q", sizes=((4, 4),) * 4, positions=(0, 1, 2, 4)),
             "missing slices in series 1.2.3: 2 mm between"),
            ("uneven spacing", lambda: self.dicom_folder("r", sizes=((4, 4),) * 4, positions=(0, 1, 2.2, 3.2)),
             "uneven slice spacing"),
            ("empty folder", lambda: os.makedirs(self.path("s")) or self.path("s"), "is an empty folder"),
            ("no DICOM", lambda: os.makedirs(self.path("t")) or self.write("t/notes.txt", b"hello") and self.path("t"),
             "no DICOM file in"),
            ("unknown format", lambda: self.write("u.png", b"\x89PNG"), "unknown volume format \".png\""),
            ("FIFO", lambda: os.mkfifo(self.path("v.nrrd")) or self.path("v.nrrd"), "not a regular file"),
        ]
        before = call(SCENE, "GetNumberOfNodes")
        for label, make, words in cases:
            with self.subTest(label):
                path = make()
                with self.assertRaises(_tkinter.TclError) as caught:
                    load(path)
                self.assertIn(words, str(caught.exception))
                self.assertEqual(call(SCENE, "GetNumberOfNodes"), before)

    def no_pixels(self, name):
        folder = self.path(name)
        os.makedirs(folder)
        vf.dicom_slice(os.path.join(folder, "s0"), np.zeros((4, 4), np.int16), (0, 0, 0), (1, 0, 0, 0, 1, 0),
                       (1, 1), "1.2.3", 1)
        import pydicom
        ds = pydicom.dcmread(os.path.join(folder, "s0"))
        del ds.PixelData
        ds.save_as(os.path.join(folder, "s0"))
        return folder

    def undecodable(self, name):
        from pydicom.encaps import encapsulate
        from pydicom.uid import JPEGBaseline8Bit
        folder = self.path(name)
        os.makedirs(folder)
        vf.dicom_slice(os.path.join(folder, "s0"), np.zeros((4, 4), np.int16), (0, 0, 0), (1, 0, 0, 0, 1, 0),
                       (1, 1), "1.2.3", 1, syntax=JPEGBaseline8Bit,
                       pixel_bytes=encapsulate([b"\xff\xd8 not a jpeg stream \xff\xd9"]))
        return folder


if __name__ == "__main__":
    unittest.main()
