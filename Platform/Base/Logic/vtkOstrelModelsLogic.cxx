/*
 * Transforms, loads and saves surface models. TransformModel works on the nodes alone and takes
 * its filter from a library opened on demand, while AddModel and SaveModel each put a new storage
 * node to work on the file. In both, the storage node's own error is held back and its text
 * repeated in one report from the logic. AddModel needs the scene to be set first; the other two
 * do not use it.
 */
#include "vtkOstrelModelsLogic.h"

#include "vtkOstrelModelsFilters.h"
#include "vtkTclLazyLibrary.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelDisplayNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtksys/SystemTools.hxx>

#include <string>

namespace
{
const char* const Revision = "$Revision: 1.0 $";

// VTK's polygon filters, opened with their library at the first transform.
vtkTclLazyLibrary& FiltersLibrary()
{
  // One static object serves every call, so GetError in TransformModel speaks of the same library
  // as the Symbol call before it.
  static vtkTclLazyLibrary library(&FiltersLibrary, "libOstrelModelsFilters.so");
  return library;
}
}

vtkObjectFactoryNewMacro(vtkOstrelModelsLogic);

vtkOstrelModelsLogic::vtkOstrelModelsLogic()
{
  this->SetModuleName("Models");
}

vtkOstrelModelsLogic::~vtkOstrelModelsLogic() = default;

void vtkOstrelModelsLogic::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkOstrelModelsLogic " << Revision << "\n";
}

void vtkOstrelModelsLogic::TransformModel(vtkXDOCTransformNode* transform, vtkXDOCModelNode* model,
  int flag, vtkXDOCModelNode* outputModel)
{
  vtkXDOCLinearTransformNode* linear = vtkXDOCLinearTransformNode::SafeDownCast(transform);
  if (!linear || !model || !outputModel || !model->GetPolyData())
  {
    return;
  }
  vtkPolyData* input = model->GetPolyData();
  // The determinant's sign decides whether cells are reversed. With flag 1, a scale of (-1, 1, 1)
  // has determinant -1 and reverses them; (-1, -1, 1) has determinant 1, is only a half turn, and
  // leaves them alone. With flag 0 they are never reversed.
  vtkMatrix4x4* matrix = linear->GetMatrixTransformToParent();

  auto transformed = reinterpret_cast<vtkOstrelTransformPolyDataFunction>(
    FiltersLibrary().Symbol(VTK_OSTREL_TRANSFORM_POLY_DATA));
  if (!transformed)
  {
    vtkErrorWithObjectMacro(outputModel, "TransformModel: cannot transform: " << FiltersLibrary().GetError());
    return;
  }
  // A mirror reverses the cells' winding: put it back when asked to.
  auto result = vtkSmartPointer<vtkPolyData>::Take(transformed(input, matrix, flag && matrix->Determinant() < 0.0));

  // The output takes the filter's arrays as they are (the filter is gone;
  // its cells are the input's own, as the filter passes them on).
  vtkPolyData* target = outputModel->GetPolyData();
  // When output and input share one data object, writing into it would change the input too, so
  // the output is given the new object instead. An output without data takes the same path.
  if (target && target != input)
  {
    // Fill the output's own data object: display nodes sharing it follow.
    target->ShallowCopy(result);
    target->Modified();
  }
  else
  {
    outputModel->SetAndObservePolyData(result);
  }
}

vtkXDOCModelNode* vtkOstrelModelsLogic::AddModel(const char* fileName)
{
  if (!this->XDOCScene)
  {
    vtkErrorMacro("AddModel: no scene");
    return nullptr;
  }
  if (!fileName || !*fileName)
  {
    vtkErrorMacro("AddModel: no file name");
    return nullptr;
  }
  vtkNew<vtkXDOCModelStorageNode> storage;
  storage->SetFileName(fileName);
  vtkNew<vtkXDOCModelNode> model;
  // The logic reports the failure, once, with the storage node's reason.
  vtkNew<vtkCallbackCommand> quiet;
  // With an ErrorEvent observer, vtkErrorMacro invokes it in place of printing, and this command
  // has no callback, so the message is dropped. The observer comes off after the read because the
  // storage node lives on in the scene and would otherwise stay mute.
  unsigned long tag = storage->AddObserver(vtkCommand::ErrorEvent, quiet);
  int read = storage->ReadData(model);
  storage->RemoveObserver(tag);
  if (!read)
  {
    vtkErrorMacro("AddModel: " << storage->GetErrorText());
    return nullptr;
  }
  const std::string name = vtksys::SystemTools::GetFilenameWithoutLastExtension(fileName);
  model->SetName(name.c_str());

  vtkNew<vtkXDOCModelDisplayNode> display;
  display->SetAndObservePolyData(model->GetPolyData());
  // Display and storage nodes go in first, because the model refers to them by the IDs read after
  // AddNode. The model goes in last, already carrying both references when its arrival is
  // announced.
  this->XDOCScene->AddNode(display);
  this->XDOCScene->AddNode(storage);
  model->SetAndObserveDisplayNodeID(display->GetID());
  model->SetAndObserveStorageNodeID(storage->GetID());
  this->XDOCScene->AddNode(model);
  return model;
}

int vtkOstrelModelsLogic::SaveModel(const char* fileName, vtkXDOCModelNode* model)
{
  if (!fileName || !*fileName || !model)
  {
    vtkErrorMacro("SaveModel: needs a file name and a model");
    return 0;
  }
  vtkNew<vtkXDOCModelStorageNode> storage;
  storage->SetFileName(fileName);
  vtkNew<vtkCallbackCommand> quiet;
  // The tag is not kept, unlike in AddModel: this storage node is local and is released when the
  // method returns.
  storage->AddObserver(vtkCommand::ErrorEvent, quiet);
  if (!storage->WriteData(model))
  {
    vtkErrorMacro("SaveModel: " << storage->GetErrorText());
    return 0;
  }
  return 1;
}

void vtkOstrelModelsLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
