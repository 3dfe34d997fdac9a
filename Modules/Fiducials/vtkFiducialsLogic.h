/**
 * @class vtkFiducialsLogic
 * @brief The Fiducials module's logic: the operator's edits of fiducial
 * lists, each one step of the scene's history.
 *
 * Lists are named by their node IDs. Every operation changes the scene of
 * the application logic and records itself as one undoable step in the
 * application logic's scene history ("Add fiducial", "Move fiducial to
 * list", ...), so that Edit > Undo takes it back whole. An operation that
 * cannot be done (an unknown list, an index out of range, an empty or
 * repeated label, a coordinate that is not a finite number) changes nothing
 * and answers 0 (or null, or -1) with the reason in GetErrorText(); those
 * are the operator's mistakes, shown by the panel, not VTK error reports.
 *
 * Labels are unique within a list: pairing image and patient fiducials is by
 * label, so a repeated label would make a list unpairable.
 */
#ifndef vtkFiducialsLogic_h
#define vtkFiducialsLogic_h

#include "vtkOstrelModuleLogic.h"

#include <string>

class vtkXDOCFiducialListNode;
class vtkXDOCSceneHistory;

class vtkFiducialsLogic : public vtkOstrelModuleLogic
{
public:
  static vtkFiducialsLogic* New();
  vtkTypeMacro(vtkFiducialsLogic, vtkOstrelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  void CollectRevisions(ostream& os) override;

  /** A new empty list named @a name, added to the scene; its ID, or null. */
  const char* CreateList(const char* name);
  /** Removes the list from the scene; 1, or 0. */
  int DeleteList(const char* listID);
  /** 1, or 0 (an empty name is refused). */
  int RenameList(const char* listID, const char* name);

  /** Appends a fiducial (selected 0, visible 1); its index, or -1. */
  int AddFiducial(const char* listID, const char* label, double x, double y, double z);
  /** Changes fiducial @a n in one step; 1, or 0. */
  int SetFiducial(const char* listID, int n, const char* label, double x, double y, double z,
    int selected, int visible);
  /** Removes fiducial @a n; 1, or 0. */
  int RemoveFiducial(const char* listID, int n);
  /** Moves fiducial @a n to index @a to within its list; 1, or 0. */
  int ReorderFiducial(const char* listID, int n, int to);
  /** Moves fiducial @a n to the end of another list (one step); 1, or 0. */
  int MoveFiducialToList(const char* listID, int n, const char* otherListID);

  /** The reason the last operation failed ("" after a success). */
  const char* GetErrorText() { return this->ErrorText.c_str(); }

protected:
  vtkFiducialsLogic();
  ~vtkFiducialsLogic() override;

  vtkXDOCFiducialListNode* List(const char* listID);
  /** The list, when it holds a fiducial @a n. */
  vtkXDOCFiducialListNode* ListWith(const char* listID, int n);
  vtkXDOCSceneHistory* History();
  bool Fail(const std::string& why);
  bool CheckLabel(vtkXDOCFiducialListNode* list, const char* label, int except);
  bool CheckPoint(double x, double y, double z);
  /** Rebuilds @a list's points in @a order (indices) with one change event. */
  void Reorder(vtkXDOCFiducialListNode* list, const int* order, int count);

  std::string ErrorText;
  std::string LastID;

private:
  vtkFiducialsLogic(const vtkFiducialsLogic&) = delete;
  void operator=(const vtkFiducialsLogic&) = delete;
};

#endif
