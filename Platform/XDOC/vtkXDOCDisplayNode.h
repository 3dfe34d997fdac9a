/**
 * @class vtkXDOCDisplayNode
 * @brief How a displayable node is shown: its data, visibility and looks.
 *
 * Settings:
 * - PolyData: the data to show (counted, observed reference; a change of the
 *   data fires the node's ModifiedEvent), null at first;
 * - Visibility: 1 (default) shows the data, 0 hides it;
 * - BackfaceCulling: 1 (default) skips faces turned away from the viewer,
 *   0 draws both sides. This is the display setting that the ShapeShift
 *   module clears (sets to 0) on a new output display node when the
 *   parameter node's TransformFlag is nonzero: such a transform may mirror
 *   the model, and the mirrored faces must stay visible;
 * - Color: RGB in [0, 1], default (1, 1, 1).
 * Setters fire ModifiedEvent only on change.
 */
#ifndef vtkXDOCDisplayNode_h
#define vtkXDOCDisplayNode_h

#include "vtkXDOCNode.h"

class vtkPolyData;

class vtkXDOCDisplayNode : public vtkXDOCNode
{
public:
  static vtkXDOCDisplayNode* New();
  vtkTypeMacro(vtkXDOCDisplayNode, vtkXDOCNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies Visibility, BackfaceCulling, Color and shares the polygon data. */
  void Copy(vtkXDOCNode* node) override;

  /** The data shown (may be null); referenced and observed. */
  virtual void SetAndObservePolyData(vtkPolyData* polyData);
  vtkPolyData* GetPolyData() { return this->PolyData; }

  /** 1 shows the data, 0 hides it. */
  vtkSetClampMacro(Visibility, int, 0, 1);
  vtkGetMacro(Visibility, int);
  vtkBooleanMacro(Visibility, int);

  /** 1 culls back faces, 0 draws both sides (cleared by ShapeShift's flag). */
  vtkSetClampMacro(BackfaceCulling, int, 0, 1);
  vtkGetMacro(BackfaceCulling, int);
  vtkBooleanMacro(BackfaceCulling, int);

  vtkSetVector3Macro(Color, double);
  vtkGetVector3Macro(Color, double);

  /**
   * Scene files: `Display visibility= backfaceCulling= color=`; read back,
   * a value that does not parse is a problem of the file and the setting
   * keeps its value.
   */
  void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out) override;
  int ReadSceneFileElement(const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in) override;

protected:
  vtkXDOCDisplayNode();
  ~vtkXDOCDisplayNode() override;

  vtkPolyData* PolyData = nullptr;
  int Visibility = 1;
  int BackfaceCulling = 1;
  double Color[3] = { 1.0, 1.0, 1.0 };

private:
  vtkXDOCDisplayNode(const vtkXDOCDisplayNode&) = delete;
  void operator=(const vtkXDOCDisplayNode&) = delete;
};

#endif
