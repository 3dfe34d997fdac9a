#!/usr/bin/python3
"""Writes the data of the guided session into examples/data/.

- phantom.vtp: an image-space head phantom (an ellipsoid surface, triangles),
  built and written by VTK (Debian's python3-vtk9).
- landmarks.txt: the phantom's landmarks in image space (name x y z).
- true-pose.txt: the rigid image-to-patient pose the tracker sees (4x4, rows).
  The session never uses it to register; it only scores the result.
- probe-poses.txt: what the simulated tracker reports: rows of a time stamp
  (ms) and a 4x4 locator matrix (column 0 tip, column 1 shaft direction,
  column 2 transverse direction) in patient space, with seeded noise. The
  probe dwells on each landmark in turn; one dwell is deliberately 3 mm off.
- head-ct.nii.gz and head-ct-dicom/: a small CT of the phantom, int16 in
  Hounsfield units (air -1000, soft tissue 40, a 5 mm skull shell 1200 and a
  3 mm metal bead of 3000 on each landmark), 160 x 160 x 140 voxels of
  1.25 mm in the phantom's image space: as NIfTI-1 (Debian's python3-nibabel)
  and as a DICOM series of one file per slice, RLE-compressed, with real
  patient position and orientation tags (Debian's python3-pydicom). Both
  place every voxel at the same RAS position.

Run it again to regenerate the same files (the noise is seeded):

    examples/make-session-data.py        (or /usr/bin/python3 examples/make-session-data.py)
"""
import math
import os

import numpy as np
# Debian's python3-vtk9, for /usr/bin/python3.
from vtkmodules.vtkCommonDataModel import vtkPolyData
from vtkmodules.vtkCommonExecutionModel import vtkAlgorithm
from vtkmodules.vtkCommonTransforms import vtkTransform
from vtkmodules.vtkFiltersGeneral import vtkTransformPolyDataFilter
from vtkmodules.vtkFiltersSources import vtkSphereSource
from vtkmodules.vtkIOXML import vtkXMLPolyDataWriter

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
RADII = np.array([80.0, 100.0, 70.0])  # mm
NOISE_MM = 0.25
MISPLACED = 5            # index of the dwell that is 3 mm off
MISPLACED_OFFSET = np.array([0.0, 3.0, 0.0])
DWELL_ROWS = 40          # 0.8 s at 20 ms a row
MOVE_ROWS = 20
PERIOD_MS = 20

# (name, polar angle, azimuth) on the ellipsoid: spread over the surface so
# the landmarks are far from coplanar.
LANDMARKS = [
    ("nasion", 90, 90), ("left-tragus", 95, 180), ("right-tragus", 95, 0),
    ("vertex", 20, 60), ("left-temple", 60, 140), ("right-temple", 60, 40),
    ("occiput", 100, 270), ("chin", 150, 90),
]
TARGET = np.array([12.0, -18.0, 9.0])  # inside the phantom, not a landmark


def surface_point(polar_deg, azimuth_deg):
    t, p = math.radians(polar_deg), math.radians(azimuth_deg)
    return RADII * np.array([math.sin(t) * math.cos(p), math.sin(t) * math.sin(p), math.cos(t)])


def true_pose():
    """Image to patient: a rotation of 25 degrees about a tilted axis, then a shift."""
    axis = np.array([0.3, -0.5, 0.8])
    axis /= np.linalg.norm(axis)
    a = math.radians(25.0)
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    r = np.eye(3) + math.sin(a) * k + (1 - math.cos(a)) * (k @ k)
    m = np.eye(4)
    m[:3, :3] = r
    m[:3, 3] = [35.0, -20.0, 120.0]
    return m


def write_phantom(path, n_polar=36, n_azimuth=48):
    """The ellipsoid as VTK builds it: a unit sphere (rings every 180/n_polar
    degrees, n_azimuth points a ring, triangles) scaled to the radii."""
    sphere = vtkSphereSource()
    sphere.SetRadius(1.0)
    sphere.SetThetaResolution(n_azimuth)
    sphere.SetPhiResolution(n_polar + 1)
    scale = vtkTransform()
    scale.Scale(*RADII)
    ellipsoid = vtkTransformPolyDataFilter()
    ellipsoid.SetInputConnection(sphere.GetOutputPort())
    ellipsoid.SetTransform(scale)
    # Points and cells only: the session draws and moves the surface, nothing more.
    ellipsoid.SetOutputPointsPrecision(vtkAlgorithm.SINGLE_PRECISION)
    ellipsoid.Update()
    surface = vtkPolyData()
    surface.SetPoints(ellipsoid.GetOutput().GetPoints())
    surface.SetPolys(ellipsoid.GetOutput().GetPolys())
    writer = vtkXMLPolyDataWriter()
    writer.SetFileName(path)
    writer.SetInputData(surface)
    writer.SetDataModeToAscii()
    writer.SetCompressorTypeToNone()
    if not writer.Write():
        raise SystemExit("cannot write %s" % path)


def locator_matrix(tip, direction, transverse):
    m = np.eye(4)
    m[:3, 0], m[:3, 1], m[:3, 2] = tip, direction, transverse
    return m


CT_SIZE = (160, 160, 140)  # i, j, k
CT_SPACING = 1.25            # mm
SKULL_MM = 5.0
BEAD_RADIUS_MM = 1.5


def ct_geometry():
    """IJK to RAS of the CT: axial slices, rows along patient left (LPS +x),
    columns towards posterior (LPS +y), the grid centred on the phantom."""
    m = np.diag([-CT_SPACING, -CT_SPACING, CT_SPACING, 1.0])
    m[:3, 3] = -(m[:3, :3] @ ((np.array(CT_SIZE) - 1) / 2.0))
    return m


def ct_voxels(landmarks):
    """Hounsfield units, indexed [k, j, i], at each voxel's RAS position."""
    m = ct_geometry()
    k, j, i = np.meshgrid(*(np.arange(n) for n in CT_SIZE[::-1]), indexing="ij")
    ras = np.stack([i, j, k], axis=-1) @ m[:3, :3].T + m[:3, 3]
    outer = np.sum((ras / RADII) ** 2, axis=-1) <= 1.0
    inner = np.sum((ras / (RADII - SKULL_MM)) ** 2, axis=-1) <= 1.0
    hu = np.full(ras.shape[:3], -1000, np.int16)
    hu[outer] = 1200
    hu[inner] = 40
    for p in landmarks:
        hu[np.sum((ras - p) ** 2, axis=-1) <= BEAD_RADIUS_MM ** 2] = 3000
    return hu


def write_ct(landmarks):
    import nibabel
    import pydicom
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian, RLELossless

    hu = ct_voxels(landmarks)
    m = ct_geometry()
    image = nibabel.Nifti1Image(hu.transpose(2, 1, 0), m)
    image.header.set_xyzt_units("mm")
    nibabel.save(image, os.path.join(DATA, "head-ct.nii.gz"))

    folder = os.path.join(DATA, "head-ct-dicom")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    # Fixed UIDs, so that running the script again writes the same files.
    root = "1.2.826.0.1.3680043.10.1084."
    lps = np.diag([-1.0, -1.0, 1.0])
    for k in range(CT_SIZE[2]):
        position = lps @ (m[:3, :3] @ [0, 0, k] + m[:3, 3])
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
        meta.MediaStorageSOPInstanceUID = root + "3.%d" % (k + 1)
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = Dataset()
        ds.file_meta = meta
        ds.is_little_endian, ds.is_implicit_VR = True, False
        ds.SOPClassUID = meta.MediaStorageSOPClassUID
        ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
        ds.StudyInstanceUID = root + "1"
        ds.SeriesInstanceUID = root + "2"
        ds.FrameOfReferenceUID = root + "4"
        ds.Modality = "CT"
        ds.PatientName = "Phantom^Head"
        ds.PatientID = "PHANTOM"
        ds.SeriesDescription = "Head phantom"
        ds.InstanceNumber = k + 1
        ds.ImagePositionPatient = ["%.4f" % v for v in position]
        ds.ImageOrientationPatient = ["1", "0", "0", "0", "1", "0"]
        ds.PixelSpacing = ["%.4f" % CT_SPACING] * 2
        ds.SliceThickness = "%.4f" % CT_SPACING
        ds.SliceLocation = "%.4f" % position[2]
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = "MONOCHROME2"
        ds.Rows, ds.Columns = CT_SIZE[1], CT_SIZE[0]
        ds.BitsAllocated, ds.BitsStored, ds.HighBit = 16, 16, 15
        ds.PixelRepresentation = 1
        ds.RescaleIntercept, ds.RescaleSlope = "0", "1"
        ds.WindowCenter, ds.WindowWidth = "40", "400"
        ds.PixelData = np.ascontiguousarray(hu[k]).tobytes()
        ds.compress(RLELossless)
        ds.save_as(os.path.join(folder, "slice%03d.dcm" % (k + 1)), write_like_original=False)


def main():
    os.makedirs(DATA, exist_ok=True)
    rng = np.random.default_rng(20261218)
    pose = true_pose()
    write_phantom(os.path.join(DATA, "phantom.vtp"))
    image_points = [surface_point(t, p) for _, t, p in LANDMARKS]
    with open(os.path.join(DATA, "landmarks.txt"), "w") as f:
        f.write("# name x y z (image space, mm)\n")
        for (name, _, _), p in zip(LANDMARKS, image_points):
            f.write("%s %.4f %.4f %.4f\n" % ((name,) + tuple(p)))
        f.write("target %.4f %.4f %.4f\n" % tuple(TARGET))
    write_ct(image_points)
    with open(os.path.join(DATA, "true-pose.txt"), "w") as f:
        f.write("# image to patient, 4x4 by rows; used only to score the registration\n")
        for row in pose:
            f.write(" ".join("%.9f" % v for v in row) + "\n")

    def to_patient(p):
        return (pose @ np.append(p, 1.0))[:3]

    # The probe approaches each landmark along the outward surface normal.
    rows = []
    t = 0
    previous = to_patient(image_points[0] * 1.3)
    for k, p in enumerate(image_points):
        outward = p / RADII ** 2
        outward /= np.linalg.norm(outward)
        tip = to_patient(p + (MISPLACED_OFFSET if k == MISPLACED else 0.0))
        direction = pose[:3, :3] @ (-outward)  # shaft towards the tip, into the head
        transverse = pose[:3, :3] @ np.cross(outward, [0.0, 0.0, 1.0] if abs(outward[2]) < 0.9 else [1.0, 0.0, 0.0])
        for i in range(MOVE_ROWS):
            s = (i + 1) / MOVE_ROWS
            rows.append((t, locator_matrix((1 - s) * previous + s * tip, direction, transverse)))
            t += PERIOD_MS
        for _ in range(DWELL_ROWS):
            noisy = tip + rng.normal(0.0, NOISE_MM, 3)
            rows.append((t, locator_matrix(noisy, direction, transverse)))
            t += PERIOD_MS
        previous = tip
    with open(os.path.join(DATA, "probe-poses.txt"), "w") as f:
        f.write("# time_ms then a 4x4 locator matrix by rows (patient space, mm)\n")
        f.write("# dwell %d rows, move %d rows, one row every %d ms, noise %.2f mm\n"
                % (DWELL_ROWS, MOVE_ROWS, PERIOD_MS, NOISE_MM))
        for stamp, m in rows:
            f.write("%d %s\n" % (stamp, " ".join("%.5f" % v for v in m.flatten())))


if __name__ == "__main__":
    main()
