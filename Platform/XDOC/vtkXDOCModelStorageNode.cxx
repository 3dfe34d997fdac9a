#include "vtkXDOCModelStorageNode.h"

#include "vtkXDOCAtomicFile.h"
#include "vtkXDOCModelNode.h"

#include <vtkAbstractPolyDataReader.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkErrorCode.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkObjectFactory.h>
#include <vtkPLYReader.h>
#include <vtkPLYWriter.h>
#include <vtkPolyData.h>
#include <vtkPolyDataReader.h>
#include <vtkPolyDataWriter.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkXMLPolyDataReader.h>
#include <vtkXMLPolyDataWriter.h>
#include <vtksys/SystemTools.hxx>

#include <cctype>
#include <string>

vtkObjectFactoryNewMacro(vtkXDOCModelStorageNode);

namespace
{
std::string LowerExtension(const char* fileName)
{
  std::string ext = fileName ? vtksys::SystemTools::GetFilenameLastExtension(fileName) : "";
  for (char& ch : ext)
  {
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return ext;
}

/**
 * Collects the error reports of a VTK reader or writer, so that their text
 * becomes part of the node's own message instead of a second report.
 */
class ErrorCollector
{
public:
  explicit ErrorCollector(vtkObject* o)
  {
    this->Command->SetClientData(this);
    this->Command->SetCallback([](vtkObject*, unsigned long, void* cd, void* callData) {
      auto* self = static_cast<ErrorCollector*>(cd);
      std::string text = callData ? static_cast<const char*>(callData) : "";
      // Keep the message, not the "ERROR: In file, line ..." preamble.
      size_t colon = text.find("): ");
      if (colon != std::string::npos)
      {
        text = text.substr(colon + 3);
      }
      while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
      {
        text.pop_back();
      }
      if (self->Text.empty())
      {
        self->Text = text;
      }
    });
    o->AddObserver(vtkCommand::ErrorEvent, this->Command);
    o->AddObserver(vtkCommand::WarningEvent, this->Command);
  }
  std::string Text;
  vtkNew<vtkCallbackCommand> Command;
};

vtkSmartPointer<vtkAbstractPolyDataReader> NewSimpleReader(const std::string& ext)
{
  if (ext == ".stl")
  {
    return vtkSmartPointer<vtkSTLReader>::New();
  }
  if (ext == ".ply")
  {
    return vtkSmartPointer<vtkPLYReader>::New();
  }
  if (ext == ".obj")
  {
    return vtkSmartPointer<vtkOBJReader>::New();
  }
  return nullptr;
}

const char* const ReadableExtensions = ".vtp, .vtk, .stl, .ply, .obj";
const char* const WritableExtensions = ".vtp, .vtk, .stl, .ply";
}

vtkXDOCModelStorageNode::vtkXDOCModelStorageNode() = default;

vtkXDOCModelStorageNode::~vtkXDOCModelStorageNode() = default;

int vtkXDOCModelStorageNode::CanReadExtension(const char* fileName)
{
  const std::string ext = LowerExtension(fileName);
  return ext == ".vtp" || ext == ".vtk" || ext == ".stl" || ext == ".ply" || ext == ".obj";
}

int vtkXDOCModelStorageNode::CanWriteExtension(const char* fileName)
{
  const std::string ext = LowerExtension(fileName);
  return ext == ".vtp" || ext == ".vtk" || ext == ".stl" || ext == ".ply";
}

int vtkXDOCModelStorageNode::ReadData(vtkXDOCNode* node)
{
  this->ClearErrorText();
  vtkXDOCModelNode* model = vtkXDOCModelNode::SafeDownCast(node);
  if (!model)
  {
    return this->Fail(std::string("ReadData: not a model node: ") + (node ? node->GetClassName() : "(null)"));
  }
  if (!this->CheckFileName("ReadData"))
  {
    return 0;
  }
  const std::string file = this->FileName;
  const std::string ext = LowerExtension(this->FileName);
  if (!CanReadExtension(this->FileName))
  {
    return this->Fail("ReadData: " + file + ": unknown model format \"" + ext + "\" (known: " +
      ReadableExtensions + ")");
  }
  if (!vtksys::SystemTools::FileExists(file, true))
  {
    return this->Fail("ReadData: no such file: " + file);
  }

  vtkSmartPointer<vtkPolyData> result;
  std::string why;
  if (ext == ".vtp")
  {
    vtkNew<vtkXMLPolyDataReader> reader;
    ErrorCollector errors(reader);
    if (!reader->CanReadFile(file.c_str()))
    {
      return this->Fail("ReadData: " + file + ": not a VTK XML poly data file");
    }
    reader->SetFileName(file.c_str());
    reader->Update();
    if (reader->GetErrorCode() == vtkErrorCode::NoError && errors.Text.empty())
    {
      result = reader->GetOutput();
    }
    why = errors.Text;
  }
  else if (ext == ".vtk")
  {
    vtkNew<vtkPolyDataReader> reader;
    ErrorCollector errors(reader);
    reader->SetFileName(file.c_str());
    if (!reader->IsFilePolyData())
    {
      return this->Fail("ReadData: " + file + ": not a VTK legacy poly data file");
    }
    reader->Update();
    if (reader->GetErrorCode() == vtkErrorCode::NoError && errors.Text.empty())
    {
      result = reader->GetOutput();
    }
    why = errors.Text;
  }
  else
  {
    vtkSmartPointer<vtkAbstractPolyDataReader> reader = NewSimpleReader(ext);
    ErrorCollector errors(reader);
    reader->SetFileName(file.c_str());
    reader->Update();
    // These readers take much of anything without a word: a file that gave
    // no points did not parse.
    vtkPolyData* output = reader->GetOutput();
    if (reader->GetErrorCode() == vtkErrorCode::NoError && errors.Text.empty() && output &&
      output->GetNumberOfPoints() > 0)
    {
      result = output;
    }
    why = errors.Text.empty() ? "no surface in the file" : errors.Text;
  }
  if (!result)
  {
    return this->Fail("ReadData: cannot read " + file + (why.empty() ? "" : ": " + why));
  }

  // Copy into the model's own data object when it has one, so that display
  // nodes sharing that object show what was read.
  vtkPolyData* target = model->GetPolyData();
  if (target)
  {
    target->DeepCopy(result);
    target->Modified();
  }
  else
  {
    vtkNew<vtkPolyData> data;
    data->DeepCopy(result);
    model->SetAndObservePolyData(data);
  }
  return 1;
}

int vtkXDOCModelStorageNode::WriteData(vtkXDOCNode* node)
{
  this->ClearErrorText();
  vtkXDOCModelNode* model = vtkXDOCModelNode::SafeDownCast(node);
  if (!model)
  {
    return this->Fail(std::string("WriteData: not a model node: ") + (node ? node->GetClassName() : "(null)"));
  }
  if (!model->GetPolyData())
  {
    return this->Fail(std::string("WriteData: model ") + (model->GetID() ? model->GetID() : "(no ID)") +
      " has no polygon data");
  }
  if (!this->CheckFileName("WriteData"))
  {
    return 0;
  }
  const std::string file = this->FileName;
  const std::string ext = LowerExtension(this->FileName);
  if (!CanWriteExtension(this->FileName))
  {
    return this->Fail("WriteData: " + file + ": cannot write the model format \"" + ext +
      "\" (known: " + WritableExtensions + ")");
  }

  vtkPolyData* data = model->GetPolyData();
  std::string error;
  bool written = false;
  if (ext == ".vtp")
  {
    vtkNew<vtkXMLPolyDataWriter> writer;
    ErrorCollector errors(writer);
    writer->SetInputData(data);
    writer->WriteToOutputStringOn();
    if (writer->Write() == 1 && errors.Text.empty())
    {
      written = vtkXDOCAtomicFile::WriteText(file, writer->GetOutputString(), error);
    }
    else
    {
      error = "cannot write " + file + ": " + errors.Text;
    }
  }
  else if (ext == ".vtk")
  {
    vtkNew<vtkPolyDataWriter> writer;
    ErrorCollector errors(writer);
    writer->SetInputData(data);
    writer->SetFileTypeToBinary();
    writer->WriteToOutputStringOn();
    if (writer->Write() == 1 && errors.Text.empty())
    {
      written = vtkXDOCAtomicFile::WriteBytes(
        file, writer->GetOutputString(), static_cast<size_t>(writer->GetOutputStringLength()), error);
    }
    else
    {
      error = "cannot write " + file + ": " + errors.Text;
    }
  }
  else if (ext == ".ply")
  {
    vtkNew<vtkPLYWriter> writer;
    ErrorCollector errors(writer);
    writer->SetInputData(data);
    writer->SetFileTypeToBinary();
    writer->WriteToOutputStringOn();
    if (writer->Write() == 1 && errors.Text.empty())
    {
      written = vtkXDOCAtomicFile::WriteText(file, writer->GetOutputString(), error);
    }
    else
    {
      error = "cannot write " + file + ": " + errors.Text;
    }
  }
  else
  {
    // The STL writer only writes to a named file: let it write the
    // temporary one, and trust its result only when it reported no error.
    written = vtkXDOCAtomicFile::WriteWith(
      file,
      [data, &file](const std::string& temporary, std::string& why) {
        vtkNew<vtkSTLWriter> writer;
        ErrorCollector errors(writer);
        writer->SetInputData(data);
        writer->SetFileTypeToBinary();
        writer->SetFileName(temporary.c_str());
        if (writer->Write() != 1 || writer->GetErrorCode() != vtkErrorCode::NoError || !errors.Text.empty())
        {
          why = "cannot write " + file + ": " +
            (errors.Text.empty() ? "the STL writer failed" : errors.Text);
          return false;
        }
        return true;
      },
      error);
  }
  if (!written)
  {
    return this->Fail("WriteData: " + (error.empty() ? "cannot write " + file : error));
  }
  return 1;
}

void vtkXDOCModelStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
