"""Small volume files for the tests, written with the formats' own
definitions: NRRD and MetaImage headers by hand, DICOM slices with pydicom.
"""
import os

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

CT_IMAGE_STORAGE = "1.2.840.10008.5.1.4.1.1.2"


def ds_text(v):
    """A DICOM decimal string: at most 16 characters."""
    return ("%.10g" % v)[:16]


def write_nrrd(path, voxels_kji, fields, detached=None, gzip_data=False, byte_order="<"):
    """Voxels as a k, j, i array; fields in header order. With `detached`,
    the voxels go into that file beside the header."""
    import gzip
    data = np.ascontiguousarray(voxels_kji).astype(voxels_kji.dtype.newbyteorder(byte_order)).tobytes()
    if gzip_data:
        data = gzip.compress(data)
    header = "NRRD0004\n" + "".join("%s: %s\n" % kv for kv in fields)
    if detached:
        header += "data file: %s\n" % os.path.basename(detached)
        with open(detached, "wb") as f:
            f.write(data)
        with open(path, "w") as f:
            f.write(header)
    else:
        with open(path, "wb") as f:
            f.write((header + "\n").encode() + data)


def write_mha(path, voxels_kji, fields, detached=None, compressed=False):
    """MetaImage: the voxels after the header (LOCAL) or in `detached`,
    zlib-compressed when `compressed`."""
    import zlib
    data = np.ascontiguousarray(voxels_kji).tobytes()
    fields = list(fields) + [("CompressedData", "True" if compressed else "False")]
    if compressed:
        data = zlib.compress(data)
        fields.append(("CompressedDataSize", str(len(data))))
    header = "".join("%s = %s\n" % kv for kv in fields)
    header += "ElementDataFile = %s\n" % (os.path.basename(detached) if detached else "LOCAL")
    with open(path, "wb") as f:
        f.write(header.encode() + (b"" if detached else data))
    if detached:
        with open(detached, "wb") as f:
            f.write(data)


def dicom_slice(path, pixels, position, orientation, spacing, series, number, extra=None,
                syntax=ExplicitVRLittleEndian, pixel_bytes=None):
    """One CT slice; pixels as rows x columns."""
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = CT_IMAGE_STORAGE
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = syntax
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = CT_IMAGE_STORAGE
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Modality = "CT"
    ds.PatientName = "Phantom^Head"
    ds.PatientID = "0"
    ds.StudyInstanceUID = "1.2.826.0.1.3680043.8.498.1"
    ds.SeriesInstanceUID = series
    ds.InstanceNumber = number
    ds.ImagePositionPatient = [ds_text(v) for v in position]
    ds.ImageOrientationPatient = [ds_text(v) for v in orientation]
    ds.PixelSpacing = [ds_text(spacing[0]), ds_text(spacing[1])]  # row spacing, column spacing
    ds.SliceThickness = "9"  # deliberately not the spacing
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows, ds.Columns = pixels.shape
    ds.BitsAllocated = 16
    ds.BitsStored = 16
    ds.HighBit = 15
    ds.PixelRepresentation = 1 if pixels.dtype == np.int16 else 0
    for k, v in (extra or {}).items():
        setattr(ds, k, v)
    if pixel_bytes is not None:
        ds.PixelData = pixel_bytes
        ds["PixelData"].is_undefined_length = syntax != ExplicitVRLittleEndian
    elif pixels is not None:
        ds.PixelData = np.ascontiguousarray(pixels).tobytes()
    ds.save_as(path, write_like_original=False)


def dicom_series(folder, volume_kji, origin, row_dir, col_dir, spacing, step, series=None,
                 extra=None, order=None):
    """A series of volume_kji.shape[0] slices: slice k at origin + k * step
    (LPS), files named in `order` (default: reversed, so that the reader
    must sort). Returns the series UID."""
    series = series or generate_uid()
    os.makedirs(folder, exist_ok=True)
    n = volume_kji.shape[0]
    order = order if order is not None else list(reversed(range(n)))
    for name_index, k in enumerate(order):
        position = np.asarray(origin, float) + k * np.asarray(step, float)
        dicom_slice(os.path.join(folder, "im%04d" % name_index), volume_kji[k], position,
                    list(row_dir) + list(col_dir), spacing, series, k + 1, extra)
    return series


def dicom_positions(folder):
    """Every pixel's RAS position, from each file's own tags as the DICOM
    standard defines it, keyed by the file's Instance Number."""
    out = {}
    for name in os.listdir(folder):
        ds = pydicom.dcmread(os.path.join(folder, name))
        ipp = np.array([float(v) for v in ds.ImagePositionPatient])
        iop = np.array([float(v) for v in ds.ImageOrientationPatient])
        dr, dc = (float(v) for v in ds.PixelSpacing)
        rows, cols = int(ds.Rows), int(ds.Columns)
        r, c = np.meshgrid(np.arange(rows), np.arange(cols), indexing="ij")
        lps = ipp + c[..., None] * dc * iop[:3] + r[..., None] * dr * iop[3:]
        out[int(ds.InstanceNumber)] = (lps * [-1, -1, 1], ds)
    return out
