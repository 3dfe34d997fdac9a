#include "vtkXDOCModelStorageNode.h"

#include "vtkXDOCModelNode.h"

#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkXMLPolyDataReader.h>
#include <vtkXMLPolyDataWriter.h>
#include <vtksys/SystemTools.hxx>

vtkObjectFactoryNewMacro(vtkXDOCModelStorageNode);

vtkXDOCModelStorageNode::vtkXDOCModelStorageNode() = default;

vtkXDOCModelStorageNode::~vtkXDOCModelStorageNode() = default;

int vtkXDOCModelStorageNode::ReadData(vtkXDOCNode* node)
{
  vtkXDOCModelNode* model = vtkXDOCModelNode::SafeDownCast(node);
  if (!model)
  {
    vtkErrorMacro("ReadData: not a model node: " << (node ? node->GetClassName() : "(null)"));
    return 0;
  }
  if (!this->FileName || !*this->FileName)
  {
    vtkErrorMacro("ReadData: no file name");
    return 0;
  }
  if (!vtksys::SystemTools::FileExists(this->FileName, true))
  {
    vtkErrorMacro("ReadData: no such file: " << this->FileName);
    return 0;
  }
  vtkNew<vtkXMLPolyDataReader> reader;
  if (!reader->CanReadFile(this->FileName))
  {
    vtkErrorMacro("ReadData: not a VTK XML poly data file: " << this->FileName);
    return 0;
  }
  reader->SetFileName(this->FileName);
  reader->Update();
  if (reader->GetErrorCode() != 0 || !reader->GetOutput())
  {
    vtkErrorMacro("ReadData: cannot read " << this->FileName);
    return 0;
  }
  // Copy into the model's own data object when it has one, so that display
  // nodes sharing that object show what was read.
  vtkPolyData* target = model->GetPolyData();
  if (target)
  {
    target->DeepCopy(reader->GetOutput());
    target->Modified();
  }
  else
  {
    vtkNew<vtkPolyData> data;
    data->DeepCopy(reader->GetOutput());
    model->SetAndObservePolyData(data);
  }
  return 1;
}

int vtkXDOCModelStorageNode::WriteData(vtkXDOCNode* node)
{
  vtkXDOCModelNode* model = vtkXDOCModelNode::SafeDownCast(node);
  if (!model)
  {
    vtkErrorMacro("WriteData: not a model node: " << (node ? node->GetClassName() : "(null)"));
    return 0;
  }
  if (!model->GetPolyData())
  {
    vtkErrorMacro("WriteData: model " << (model->GetID() ? model->GetID() : "(no ID)")
                                      << " has no polygon data");
    return 0;
  }
  if (!this->FileName || !*this->FileName)
  {
    vtkErrorMacro("WriteData: no file name");
    return 0;
  }
  vtkNew<vtkXMLPolyDataWriter> writer;
  writer->SetFileName(this->FileName);
  writer->SetInputData(model->GetPolyData());
  if (writer->Write() != 1)
  {
    vtkErrorMacro("WriteData: cannot write " << this->FileName);
    return 0;
  }
  return 1;
}

void vtkXDOCModelStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
