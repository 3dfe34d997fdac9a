/**
 * @class vtkTRKMatrixState
 * @brief One tracked pose: a 4x4 matrix and the time stamp it was taken at.
 *
 * A plain container. The unit of the time stamp belongs to whoever fills it.
 */
#ifndef vtkTRKMatrixState_h
#define vtkTRKMatrixState_h

#include <vtkObject.h>

class vtkMatrix4x4;

class vtkTRKMatrixState : public vtkObject
{
public:
  static vtkTRKMatrixState* New();
  vtkTypeMacro(vtkTRKMatrixState, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Revision text of this class. */
  static constexpr const char* RevisionText = "$Revision: 1.0 $";

  /** The pose; the state holds a counted reference. */
  virtual void SetMatrix(vtkMatrix4x4* matrix);
  vtkGetObjectMacro(Matrix, vtkMatrix4x4);

  /** Does nothing; kept for callers that initialise states explicitly. */
  void Init() {}

protected:
  vtkTRKMatrixState();
  ~vtkTRKMatrixState() override;

  void setTimestamp(int t) { this->Timestamp = t; }
  int getTimestamp() { return this->Timestamp; }

  vtkMatrix4x4* Matrix;
  int Timestamp;

private:
  vtkTRKMatrixState(const vtkTRKMatrixState&) = delete;
  void operator=(const vtkTRKMatrixState&) = delete;
};

#endif
