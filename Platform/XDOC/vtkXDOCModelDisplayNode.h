/**
 * @class vtkXDOCModelDisplayNode
 * @brief The display node of a surface model (vtkXDOCModelNode).
 *
 * Adds nothing to vtkXDOCDisplayNode; the class tells node selectors and
 * scripts what kind of display node it is.
 */
#ifndef vtkXDOCModelDisplayNode_h
#define vtkXDOCModelDisplayNode_h

#include "vtkXDOCDisplayNode.h"

class vtkXDOCModelDisplayNode : public vtkXDOCDisplayNode
{
public:
  static vtkXDOCModelDisplayNode* New();
  vtkTypeMacro(vtkXDOCModelDisplayNode, vtkXDOCDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

protected:
  vtkXDOCModelDisplayNode();
  ~vtkXDOCModelDisplayNode() override;

private:
  vtkXDOCModelDisplayNode(const vtkXDOCModelDisplayNode&) = delete;
  void operator=(const vtkXDOCModelDisplayNode&) = delete;
};

#endif
