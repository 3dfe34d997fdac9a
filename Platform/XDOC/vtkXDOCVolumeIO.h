/**
 * @file vtkXDOCVolumeIO.h
 * @brief The readers and writers of volume files, in two libraries that
 * vtkXDOCVolumeStorageNode opens on first use (vtkTclLazyLibrary).
 *
 * libXDOCVolumeIO.so reads NIfTI-1 (.nii, .nii.gz), NRRD (.nrrd, .nhdr)
 * and MetaImage (.mha, .mhd), and writes NRRD and NIfTI-1; it needs only
 * zlib. libXDOCDicomIO.so reads DICOM series through GDCM. A host that
 * starts, or opens no DICOM folder, maps neither GDCM nor any image IO.
 *
 * Geometry: the image comes with origin 0 and spacing 1; all of its
 * geometry is the IJK-to-RAS matrix (row-major, 16 numbers): the RAS
 * position of voxel (i, j, k) is M * (i, j, k, 1). Voxels are in the file's
 * own order, never flipped or resampled.
 */
#ifndef vtkXDOCVolumeIO_h
#define vtkXDOCVolumeIO_h

#include <string>

class vtkImageData;

/** What a reader gives back. */
struct vtkXDOCVolumeReadResult
{
  vtkImageData* Image = nullptr; ///< one reference, owned by the caller; null on failure
  double IJKToRAS[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
  std::string Error;   ///< why it failed (the image is then null)
  std::string Warning; ///< what the user should know about a volume read all the same
  bool HasWindow = false; ///< a window the file recommends (DICOM's window tags)
  double Window = 0;
  double Level = 0;
  std::string SeriesUID; ///< the DICOM series read
};

extern "C"
{
  /**
   * Reads @a path (a file, or a folder of DICOM files) into @a result;
   * @a series (may be null or empty) picks a DICOM series by its UID.
   * Returns 1 on success, 0 with result->Error set.
   */
  typedef int (*vtkXDOCVolumeReader)(const char* path, const char* series, vtkXDOCVolumeReadResult* result);

  /**
   * Writes @a image with its row-major @a ijkToRAS matrix as @a path in the
   * format of @a extension (".nrrd", ".nii", ".nii.gz"); 1 on success, 0
   * with the reason in @a error.
   */
  typedef int (*vtkXDOCVolumeWriter)(
    const char* path, const char* extension, vtkImageData* image, const double* ijkToRAS, std::string* error);
}

/** The names under which the libraries export the functions above. */
#define VTK_XDOC_VOLUME_READER "vtkXDOCReadVolume"
#define VTK_XDOC_VOLUME_WRITER "vtkXDOCWriteVolume"

#endif
