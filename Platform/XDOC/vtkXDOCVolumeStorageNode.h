/**
 * @class vtkXDOCVolumeStorageNode
 * @brief Reads and writes a scalar volume node's voxels and matrix.
 *
 * The format follows the file name (any letter case), or a folder:
 * - .nii, .nii.gz: NIfTI-1, read and write. Reading takes the sform when
 *   its code is set, else the qform, else the voxel sizes alone, as the
 *   format defines them; scl_slope/scl_inter are applied (a slope of 0 or
 *   1 with no intercept keeps the stored type, anything else gives float).
 *   Written with the sform (code "aligned") and, when the matrix is a
 *   rotation times voxel sizes, the same as qform; the matrix is stored in
 *   single precision, so it reads back exactly when its values are
 *   single-precision numbers.
 * - .nrrd, .nhdr: NRRD, read and write (.nhdr with a detached raw or gzip
 *   data file); space directions and space origin in the
 *   left-posterior-superior or right-anterior-superior space; raw and gzip
 *   encodings. Written as .nrrd with gzip, in left-posterior-superior, with
 *   every number exact.
 * - .mha, .mhd: MetaImage, read only; Offset, ElementSpacing and
 *   TransformMatrix (the axes' directions, one after the other) in LPS.
 * - a folder: a DICOM series (libXDOCDicomIO.so, through GDCM). Files are
 *   grouped by Series Instance UID; with several series the one with the
 *   most slices is read unless Series names one, and the warning lists
 *   the others. Slices are sorted along the slice normal; the slice step
 *   comes from the positions (not Slice Thickness); rescale slope and
 *   intercept are applied; orientation from Image Orientation (Patient).
 *   Gantry tilt (positions not along the normal) is read with a warning:
 *   the matrix's k column is the real step, no resampling. Missing slices,
 *   uneven spacing above 1% of the step and two slices at one position are
 *   refused.
 *
 * Voxels are never flipped or resampled: voxel (i, j, k) is the file's i-th
 * sample along its first axis, and so on. The reader's image becomes the
 * node's image (no copy). Every declared size is checked against the bytes
 * that would hold it before anything is allocated. A failed read leaves the
 * node as it was.
 *
 * WriteData writes through vtkXDOCAtomicFile: the target is replaced only
 * by a complete file.
 */
#ifndef vtkXDOCVolumeStorageNode_h
#define vtkXDOCVolumeStorageNode_h

#include "vtkXDOCStorageNode.h"

class vtkXDOCVolumeStorageNode : public vtkXDOCStorageNode
{
public:
  static vtkXDOCVolumeStorageNode* New();
  vtkTypeMacro(vtkXDOCVolumeStorageNode, vtkXDOCStorageNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies Series too. */
  void Copy(vtkXDOCNode* node) override;

  /** The Series Instance UID to read from a DICOM folder; null: the largest. */
  vtkSetStringMacro(Series);
  vtkGetStringMacro(Series);

  /**
   * Reads FileName into the vtkXDOCScalarVolumeNode @a node: its image and
   * IJK-to-RAS matrix; a DICOM series also sets the node's attributes
   * "DICOM.SeriesInstanceUID" and, when the files hold them,
   * "DICOM.WindowCenter" and "DICOM.WindowWidth". 0 with an error report
   * (GetErrorText) when it cannot; GetWarningText then tells what the user
   * should know about a volume that was read.
   */
  int ReadData(vtkXDOCNode* node) override;
  /** Writes the node's voxels and matrix as .nrrd, .nii or .nii.gz. */
  int WriteData(vtkXDOCNode* node) override;

  /** Scene files: Series as the attribute `series` when set. */
  void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out) override;
  int ReadSceneFileAttribute(const std::string& name, const std::string& value,
    vtkXDOCSceneFileReadContext& in) override;

  /** What the last successful read warned about; empty when nothing. */
  const char* GetWarningText() { return this->WarningText.c_str(); }

  /** 1 when ReadData knows the name (a folder counts as DICOM). */
  static int CanReadFile(const char* fileName);
  /** 1 when WriteData knows the extension of @a fileName. */
  static int CanWriteFile(const char* fileName);

protected:
  vtkXDOCVolumeStorageNode();
  ~vtkXDOCVolumeStorageNode() override;

  char* Series = nullptr;
  std::string WarningText;

private:
  vtkXDOCVolumeStorageNode(const vtkXDOCVolumeStorageNode&) = delete;
  void operator=(const vtkXDOCVolumeStorageNode&) = delete;
};

#endif
