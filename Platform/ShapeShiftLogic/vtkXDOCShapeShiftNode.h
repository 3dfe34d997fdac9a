/**
 * @class vtkXDOCShapeShiftNode
 * @brief The ShapeShift module's parameter node.
 *
 * Holds the scene IDs of the input model (ModelID), the transform
 * (TransformID) and the output model (ModelOutID), all copied texts, null at
 * first, and TransformFlag (int, 0 at first), the flag handed to
 * vtkOstrelModelsLogic::TransformModel. Each setter fires ModifiedEvent only
 * when the value changes.
 */
#ifndef vtkXDOCShapeShiftNode_h
#define vtkXDOCShapeShiftNode_h

#include "vtkXDOCNode.h"

class vtkXDOCShapeShiftNode : public vtkXDOCNode
{
public:
  static vtkXDOCShapeShiftNode* New();
  vtkTypeMacro(vtkXDOCShapeShiftNode, vtkXDOCNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies the three IDs and the flag too. */
  void Copy(vtkXDOCNode* node) override;

  vtkSetStringMacro(ModelID);
  vtkGetStringMacro(ModelID);
  vtkSetStringMacro(TransformID);
  vtkGetStringMacro(TransformID);
  vtkSetStringMacro(ModelOutID);
  vtkGetStringMacro(ModelOutID);

  vtkSetMacro(TransformFlag, int);
  vtkGetMacro(TransformFlag, int);

  /** Scene files: ModelID, TransformID, ModelOutID (when set) and TransformFlag. */
  void GetSceneFileProperties(std::vector<std::pair<std::string, std::string>>& properties) override;
  /** The IDs take any text; TransformFlag takes an integer. */
  int SetSceneFileProperty(const char* name, const char* value) override;

protected:
  vtkXDOCShapeShiftNode();
  ~vtkXDOCShapeShiftNode() override;

  char* ModelID = nullptr;
  char* TransformID = nullptr;
  char* ModelOutID = nullptr;
  int TransformFlag = 0;

private:
  vtkXDOCShapeShiftNode(const vtkXDOCShapeShiftNode&) = delete;
  void operator=(const vtkXDOCShapeShiftNode&) = delete;
};

#endif
