/**
 * @class vtkXDOCFiducialListNode
 * @brief An ordered list of labelled points (fiducials).
 *
 * Each fiducial has a label (copied text), a position (three floats), a
 * selected flag and a visibility flag. Indices run from 0. Every change fires
 * ModifiedEvent. Index arguments out of range give a defined answer (null or
 * 0, a setter does nothing) and no error report.
 */
#ifndef vtkXDOCFiducialListNode_h
#define vtkXDOCFiducialListNode_h

#include "vtkXDOCStorableNode.h"

#include <string>
#include <vector>

class vtkXDOCFiducialListNode : public vtkXDOCStorableNode
{
public:
  static vtkXDOCFiducialListNode* New();
  vtkTypeMacro(vtkXDOCFiducialListNode, vtkXDOCStorableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies the fiducials too. */
  void Copy(vtkXDOCNode* node) override;

  /** Empties the list (ModifiedEvent only when it was not empty). */
  void RemoveAllFiducials();
  /** Removes fiducial @a n; out of range: nothing. */
  void RemoveFiducial(int n);

  /**
   * Appends a fiducial and returns its index. A null label is stored as an
   * empty text; @a selected and @a visibility are stored as 0 or 1.
   */
  int AddFiducialWithLabelXYZSelectedVisibility(
    const char* label, float x, float y, float z, int selected, int visibility);

  int GetNumberOfFiducials();

  /**
   * The position of fiducial @a n as three floats owned by the node, valid
   * until the list changes; null when @a n is out of range.
   */
  float* GetNthFiducialXYZ(int n);
  /** Moves fiducial @a n; returns 1, or 0 when out of range. */
  int SetNthFiducialXYZ(int n, float x, float y, float z);

  /** The label of fiducial @a n (owned by the node), or null when out of range. */
  const char* GetNthFiducialLabelText(int n);
  /** Returns 1, or 0 when out of range. A null label is stored as empty. */
  int SetNthFiducialLabelText(int n, const char* label);

  /** 0 or 1; 0 when out of range. */
  int GetNthFiducialSelected(int n);
  int SetNthFiducialSelected(int n, int selected);

  /** 0 or 1; 0 when out of range. */
  int GetNthFiducialVisibility(int n);
  int SetNthFiducialVisibility(int n, int visibility);

  /**
   * Scene saves: the fiducials are saved as CSV (vtkXDOCFiducialListStorageNode)
   * when the list has no storage node of its own, else as the superclass does.
   */
  vtkXDOCStorageNode* NewSceneDataStorageNode(std::string& extension) override;

protected:
  vtkXDOCFiducialListNode();
  ~vtkXDOCFiducialListNode() override;

  struct Fiducial
  {
    std::string Label;
    float XYZ[3];
    int Selected;
    int Visibility;
  };
  std::vector<Fiducial> Fiducials;

private:
  vtkXDOCFiducialListNode(const vtkXDOCFiducialListNode&) = delete;
  void operator=(const vtkXDOCFiducialListNode&) = delete;
};

#endif
