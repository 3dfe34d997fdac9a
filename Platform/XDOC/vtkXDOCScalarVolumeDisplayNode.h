/**
 * @class vtkXDOCScalarVolumeDisplayNode
 * @brief How a scalar volume is shown: window, level and interpolation.
 *
 * Window and Level map voxel values to grey: Level - Window/2 is black,
 * Level + Window/2 white. Window is positive (a smaller value is refused).
 * Interpolate is 1 (default) for linear interpolation between voxels, 0
 * for the nearest voxel. AutoWindowLevel is 1 (default) until Window or
 * Level is set by hand; while it is 1, SetAutoWindowLevel sets both from a
 * volume: from the DICOM window tags when the volume has them (the node
 * attributes "DICOM.WindowWidth" and "DICOM.WindowCenter"), else from the
 * range of its voxels (Window = max - min, Level = the middle; a constant
 * image gets Window 1).
 *
 * Window, Level, Interpolate and AutoWindowLevel are saved in scene files
 * as a `VolumeDisplay` element.
 */
#ifndef vtkXDOCScalarVolumeDisplayNode_h
#define vtkXDOCScalarVolumeDisplayNode_h

#include "vtkXDOCDisplayNode.h"

class vtkXDOCScalarVolumeNode;

class vtkXDOCScalarVolumeDisplayNode : public vtkXDOCDisplayNode
{
public:
  static vtkXDOCScalarVolumeDisplayNode* New();
  vtkTypeMacro(vtkXDOCScalarVolumeDisplayNode, vtkXDOCDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies window, level, interpolation and the automatic flag too. */
  void Copy(vtkXDOCNode* node) override;

  /** The width of the grey ramp (> 0); setting it clears AutoWindowLevel. */
  void SetWindow(double window);
  vtkGetMacro(Window, double);
  /** The value shown mid-grey; setting it clears AutoWindowLevel. */
  void SetLevel(double level);
  vtkGetMacro(Level, double);

  vtkSetClampMacro(Interpolate, int, 0, 1);
  vtkGetMacro(Interpolate, int);
  vtkBooleanMacro(Interpolate, int);

  vtkSetClampMacro(AutoWindowLevel, int, 0, 1);
  vtkGetMacro(AutoWindowLevel, int);
  vtkBooleanMacro(AutoWindowLevel, int);

  /**
   * While AutoWindowLevel is 1: window and level from @a volume's DICOM
   * window tags, else from its voxel range. 1 when they were set, 0 when
   * AutoWindowLevel is 0 or @a volume has no voxels.
   */
  int SetAutoWindowLevel(vtkXDOCScalarVolumeNode* volume);

  void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out) override;
  int ReadSceneFileElement(const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in) override;

protected:
  vtkXDOCScalarVolumeDisplayNode();
  ~vtkXDOCScalarVolumeDisplayNode() override;

  void SetWindowAndLevel(double window, double level);

  double Window = 256;
  double Level = 128;
  int Interpolate = 1;
  int AutoWindowLevel = 1;

private:
  vtkXDOCScalarVolumeDisplayNode(const vtkXDOCScalarVolumeDisplayNode&) = delete;
  void operator=(const vtkXDOCScalarVolumeDisplayNode&) = delete;
};

#endif
