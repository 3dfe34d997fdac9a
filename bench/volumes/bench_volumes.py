"""Opening a CT volume in the host against Python's own readers.

Writes a 512 x 512 x SLICES int16 CT (an ellipsoid head with noise, so that
the compressed files are not trivially small) as a DICOM series (pydicom,
one uncompressed file per slice), as .nii.gz (nibabel) and as .nrrd with
gzip encoding (the NRRD header by hand). Each round then runs, each in a
fresh process and in an order that alternates between rounds:

- the host: `ostrel -c` with a script that times ::ostrel::loadVolume of
  each file (microseconds, inside the process) and exits;
- pydicom + NumPy: read every file of the series, sort by position along
  the slice normal, stack the pixel arrays (with rescale) into one array;
- nibabel: load the .nii.gz and take its voxels as one array.

Peak memory: each process's peak resident size (ru_maxrss) less that of
the same process doing nothing (`ostrel -c exit`, a bare Python), against
the size of the voxels. Prints the medians and the ratios host / Python.

usage: bench_volumes.py OSTREL   (or --make FOLDER: only write the files)
"""
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

ROUNDS = int(os.environ.get("BENCH_VOLUME_ROUNDS", "3"))
SLICES = int(os.environ.get("BENCH_VOLUME_SLICES", "300"))
SIZE = 512
SPACING = (0.7, 0.7, 1.0)


def make_ct(rng):
    z, y, x = np.meshgrid(np.arange(SLICES), np.arange(SIZE), np.arange(SIZE), indexing="ij", sparse=True)
    q = ((x - 256) / 200.0) ** 2 + ((y - 256) / 230.0) ** 2 + ((z - SLICES / 2) / (SLICES / 2.2)) ** 2
    hu = np.where(q <= 1.0, np.int16(40), np.int16(-1000)).astype(np.int16)
    hu[(q <= 1.0) & (q > 0.9)] = 1200
    hu += rng.integers(-20, 20, size=hu.shape, dtype=np.int16)
    return hu


def write_data(folder, hu):
    import nibabel
    import pydicom
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian

    m = np.diag([-SPACING[0], -SPACING[1], SPACING[2], 1.0])
    m[:3, 3] = [180.0, 180.0, -150.0]
    nibabel.save(nibabel.Nifti1Image(hu.transpose(2, 1, 0), m), os.path.join(folder, "ct.nii.gz"))
    header = ("NRRD0004\ntype: int16\ndimension: 3\nspace: left-posterior-superior\nsizes: %d %d %d\n"
              "space directions: (%r,0,0) (0,%r,0) (0,0,%r)\nkinds: domain domain domain\nendian: little\n"
              "encoding: gzip\nspace origin: (-180,-180,-150)\n\n" % ((SIZE, SIZE, SLICES) + SPACING))
    with open(os.path.join(folder, "ct.nrrd"), "wb") as f:
        f.write(header.encode() + gzip.compress(hu.tobytes(), compresslevel=1))
    series = os.path.join(folder, "dicom")
    os.makedirs(series)
    for k in range(SLICES):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
        meta.MediaStorageSOPInstanceUID = "1.2.3.4.5.%d" % (k + 1)
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = Dataset()
        ds.file_meta = meta
        ds.is_little_endian, ds.is_implicit_VR = True, False
        ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
        ds.SeriesInstanceUID = "1.2.3.4.6"
        ds.Modality = "CT"
        ds.ImagePositionPatient = ["-180", "-180", "%g" % (-150 + k * SPACING[2])]
        ds.ImageOrientationPatient = ["1", "0", "0", "0", "1", "0"]
        ds.PixelSpacing = ["%g" % SPACING[1], "%g" % SPACING[0]]
        ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
        ds.Rows = ds.Columns = SIZE
        ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 1
        ds.RescaleSlope, ds.RescaleIntercept = "1", "0"
        ds.PixelData = hu[k].tobytes()
        # Files in an order of their own: the readers must sort.
        ds.save_as(os.path.join(series, "f%05d" % ((k * 7919) % SLICES)), write_like_original=False)
    return series


PYDICOM = r"""
import os, sys, time, numpy as np, pydicom
t = time.perf_counter()
folder = sys.argv[1]
slices = [pydicom.dcmread(os.path.join(folder, n)) for n in os.listdir(folder)]
o = np.array([float(v) for v in slices[0].ImageOrientationPatient])
normal = np.cross(o[:3], o[3:])
slices.sort(key=lambda d: float(np.dot(normal, [float(v) for v in d.ImagePositionPatient])))
volume = np.stack([d.pixel_array * float(d.RescaleSlope) + float(d.RescaleIntercept) if
                   (float(d.RescaleSlope), float(d.RescaleIntercept)) != (1.0, 0.0) else d.pixel_array
                   for d in slices])
print(int((time.perf_counter() - t) * 1e6), volume.shape)
"""

NIBABEL = r"""
import sys, time, numpy as np, nibabel
t = time.perf_counter()
image = nibabel.load(sys.argv[1])
volume = np.asanyarray(image.dataobj)
print(int((time.perf_counter() - t) * 1e6), volume.shape)
"""


def run(args):
    proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    out = proc.stdout.read().decode()
    err = proc.stderr.read().decode(errors="replace")
    proc.stdout.close()
    proc.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s failed: %s" % (" ".join(args[:2]), err))
    return int(out.split()[0]) / 1e6 if out.strip() else 0.0, usage.ru_maxrss * 1024


def main():
    if sys.argv[1] == "--make":
        write_data(sys.argv[2], make_ct(np.random.default_rng(1)))
        return
    ostrel = sys.argv[1]
    tmp = tempfile.mkdtemp(prefix="bench-volumes-")
    try:
        # Made by a child: a forked child's peak starts at its parent's size,
        # so the parent stays small.
        subprocess.run([sys.executable, __file__, "--make", tmp], check=True)
        voxel_bytes = SIZE * SIZE * SLICES * 2
        series = os.path.join(tmp, "dicom")
        host = lambda path: [ostrel, "-c", "set t [clock microseconds]; ::ostrel::loadVolume {%s}; "
                             "puts [expr {[clock microseconds] - $t}]; exit" % path]
        commands = {
            "host DICOM": host(series),
            "host .nii.gz": host(os.path.join(tmp, "ct.nii.gz")),
            "host .nrrd": host(os.path.join(tmp, "ct.nrrd")),
            "pydicom+NumPy DICOM": ["/usr/bin/python3.11", "-c", PYDICOM, series],
            "nibabel .nii.gz": ["/usr/bin/python3.11", "-c", NIBABEL, os.path.join(tmp, "ct.nii.gz")],
            "host empty": [ostrel, "-c", "exit"],
            "python empty": ["/usr/bin/python3.11", "-c", "import numpy, pydicom, nibabel"],
        }
        times = {name: [] for name in commands}
        peaks = {name: [] for name in commands}
        names = list(commands)
        for r in range(ROUNDS):
            for name in (names if r % 2 == 0 else names[::-1]):
                t, peak = run(commands[name])
                times[name].append(t)
                peaks[name].append(peak)
        med = {n: statistics.median(times[n]) for n in names}
        peak = {n: statistics.median(peaks[n]) for n in names}
        print("volume: %d x %d x %d int16, %.1f MB of voxels; %d rounds, medians" %
              (SIZE, SIZE, SLICES, voxel_bytes / 1e6, ROUNDS))
        print("%-22s %10s %14s %12s" % ("reader", "open s", "peak above", "x voxels"))
        for n in names[:5]:
            base = peak["host empty"] if n.startswith("host") else peak["python empty"]
            above = peak[n] - base
            print("%-22s %10.3f %11.1f MB %12.2f" % (n, med[n], above / 1e6, above / voxel_bytes))
        print("ratios, host / Python (goal <= 1.0):")
        print("  DICOM series: host %.3f s / pydicom+NumPy %.3f s = %.2f" %
              (med["host DICOM"], med["pydicom+NumPy DICOM"], med["host DICOM"] / med["pydicom+NumPy DICOM"]))
        print("  .nii.gz:      host %.3f s / nibabel %.3f s = %.2f" %
              (med["host .nii.gz"], med["nibabel .nii.gz"], med["host .nii.gz"] / med["nibabel .nii.gz"]))
        print("  .nrrd (gzip): host %.3f s / nibabel on .nii.gz %.3f s = %.2f" %
              (med["host .nrrd"], med["nibabel .nii.gz"], med["host .nrrd"] / med["nibabel .nii.gz"]))
        print("peak memory above the host's own, DICOM series: %.2f x the voxels (goal <= 1.3)" %
              ((peak["host DICOM"] - peak["host empty"]) / voxel_bytes))
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
