#include "vtkXDOCModelStorageNode.h"

#include "vtkXDOCAtomicFile.h"
#include "vtkXDOCGeometryIO.h"
#include "vtkXDOCLazyLibrary.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCSurfaceFileChecks.h"

#include <vtkAbstractPolyDataReader.h>
#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkCommand.h>
#include <vtkErrorCode.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkPLYReader.h>
#include <vtkPLYWriter.h>
#include <vtkPolyData.h>
#include <vtkPolyDataReader.h>
#include <vtkPolyDataWriter.h>
#include <vtkSmartPointer.h>
#include <vtkWriter.h>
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

/** The message of a VTK report, without the "ERROR: In file, line ..." preamble. */
std::string MessageOf(const char* report)
{
  std::string text = report ? report : "";
  size_t colon = text.find("): ");
  if (colon != std::string::npos)
  {
    text = text.substr(colon + 3);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
  {
    text.pop_back();
  }
  return text;
}

/**
 * While it lives, takes the place of the VTK output window and keeps the
 * errors and warnings that the readers, writers and their helpers report
 * (some report through objects of their own, or only warn about a file
 * they could not fully parse). They become part of the storage node's own
 * message instead of reports of their own.
 */
class ReportCapture : public vtkOutputWindow
{
public:
  static ReportCapture* New();
  vtkTypeMacro(ReportCapture, vtkOutputWindow);

  void DisplayText(const char* text) override
  {
    MessageTypes type = this->GetCurrentMessageType();
    if (type == MESSAGE_TYPE_ERROR || type == MESSAGE_TYPE_WARNING || type == MESSAGE_TYPE_GENERIC_WARNING)
    {
      this->Note(MessageOf(text));
    }
  }
  void Note(const std::string& text)
  {
    if (this->Text.empty())
    {
      this->Text = text.empty() ? std::string("an unnamed error") : text;
    }
  }
  std::string Text;
};
vtkStandardNewMacro(ReportCapture);

/** Installs a ReportCapture for a scope, and observes one object's own reports too. */
class ScopedCapture
{
public:
  explicit ScopedCapture(vtkObject* o)
  {
    this->Previous = vtkOutputWindow::GetInstance();
    vtkOutputWindow::SetInstance(this->Window);
    this->Command->SetClientData(this->Window.GetPointer());
    this->Command->SetCallback([](vtkObject*, unsigned long, void* cd, void* callData) {
      static_cast<ReportCapture*>(cd)->Note(MessageOf(static_cast<const char*>(callData)));
    });
    o->AddObserver(vtkCommand::ErrorEvent, this->Command);
    o->AddObserver(vtkCommand::WarningEvent, this->Command);
  }
  ~ScopedCapture() { vtkOutputWindow::SetInstance(this->Previous); }
  const std::string& Text() const { return this->Window->Text; }

private:
  vtkSmartPointer<vtkOutputWindow> Previous;
  vtkNew<ReportCapture> Window;
  vtkNew<vtkCallbackCommand> Command;
};

// VTK's STL and OBJ classes, opened with their library on first use.
vtkXDOCLazyLibrary& GeometryIO()
{
  static vtkXDOCLazyLibrary library(&GeometryIO, "libXDOCGeometryIO.so");
  return library;
}

// The reader of ".stl", ".ply" or ".obj"; null, with the reason in @a why,
// when the geometry library cannot be opened.
vtkSmartPointer<vtkAbstractPolyDataReader> NewSimpleReader(const std::string& ext, std::string& why)
{
  if (ext == ".ply")
  {
    return vtkSmartPointer<vtkPLYReader>::New();
  }
  auto make = reinterpret_cast<vtkXDOCGeometryReaderFactory>(GeometryIO().Symbol("vtkXDOCNewGeometryReader"));
  if (!make)
  {
    why = GeometryIO().GetError();
    return nullptr;
  }
  return vtkSmartPointer<vtkAbstractPolyDataReader>::Take(make(ext.c_str()));
}

// A binary STL writer of @a file; null, with the reason in @a why, when the
// geometry library cannot be opened.
vtkSmartPointer<vtkWriter> NewSTLWriter(const std::string& file, std::string& why)
{
  auto make = reinterpret_cast<vtkXDOCSTLWriterFactory>(GeometryIO().Symbol("vtkXDOCNewSTLWriter"));
  if (!make)
  {
    why = GeometryIO().GetError();
    return nullptr;
  }
  return vtkSmartPointer<vtkWriter>::Take(make(file.c_str()));
}

/** True when every cell of @a data names points that @a data holds. */
bool CellsNameOnlyTheirPoints(vtkPolyData* data)
{
  const vtkIdType points = data->GetNumberOfPoints();
  for (vtkCellArray* cells : { data->GetVerts(), data->GetLines(), data->GetPolys(), data->GetStrips() })
  {
    vtkDataArray* ids = cells ? cells->GetConnectivityArray() : nullptr;
    if (!ids || ids->GetNumberOfTuples() == 0)
    {
      continue;
    }
    double range[2];
    ids->GetRange(range, 0);
    if (range[0] < 0 || range[1] >= static_cast<double>(points))
    {
      return false;
    }
  }
  return true;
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
  vtkXDOCModelNode* model = vtkXDOCModelNode::SafeDownCast(node);
  if (!this->BeginData("ReadData", node, model != nullptr, "model"))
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
  std::string notThisFormat;
  {
    // Nothing of ours is reported while the capture is in place.
    vtkSmartPointer<vtkAlgorithm> reader;
    if (ext == ".vtp")
    {
      vtkNew<vtkXMLPolyDataReader> xml;
      if (!xml->CanReadFile(file.c_str()))
      {
        notThisFormat = "not a VTK XML poly data file";
      }
      xml->SetFileName(file.c_str());
      reader = xml;
    }
    else if (ext == ".vtk")
    {
      vtkNew<vtkPolyDataReader> legacy;
      legacy->SetFileName(file.c_str());
      if (!legacy->IsFilePolyData())
      {
        notThisFormat = "not a VTK legacy poly data file";
      }
      reader = legacy;
    }
    else
    {
      vtkSmartPointer<vtkAbstractPolyDataReader> simple = NewSimpleReader(ext, why);
      if (!simple)
      {
        return this->Fail("ReadData: cannot read " + file + ": " + why);
      }
      simple->SetFileName(file.c_str());
      reader = simple;
    }
    if ((ext == ".ply" && !vtkXDOCPLYFileIsComplete(file, why)) ||
      (ext == ".stl" && !vtkXDOCSTLFileIsComplete(file, why)))
    {
      notThisFormat = why;
    }
    if (notThisFormat.empty())
    {
      ScopedCapture errors(reader);
      reader->Update();
      vtkPolyData* output = vtkPolyData::SafeDownCast(reader->GetOutputDataObject(0));
      // The STL, PLY and OBJ readers take much of anything without a word:
      // a file that gave them no points did not parse.
      bool empty = !output || (ext != ".vtp" && ext != ".vtk" && output->GetNumberOfPoints() == 0);
      if (reader->GetErrorCode() == vtkErrorCode::NoError && errors.Text().empty() && !empty)
      {
        result = output;
      }
      why = errors.Text().empty() ? std::string("no surface in the file") : errors.Text();
    }
  }
  if (!notThisFormat.empty())
  {
    return this->Fail("ReadData: " + file + ": " + notThisFormat);
  }
  if (result && !CellsNameOnlyTheirPoints(result))
  {
    // Such cells would crash whatever draws or filters the model.
    why = "a cell names a point the file does not hold";
    result = nullptr;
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
    ScopedCapture errors(writer);
    writer->SetInputData(data);
    writer->WriteToOutputStringOn();
    if (writer->Write() == 1 && errors.Text().empty())
    {
      written = vtkXDOCAtomicFile::WriteText(file, writer->GetOutputString(), error);
    }
    else
    {
      error = "cannot write " + file + ": " + errors.Text();
    }
  }
  else if (ext == ".vtk")
  {
    vtkNew<vtkPolyDataWriter> writer;
    ScopedCapture errors(writer);
    writer->SetInputData(data);
    writer->SetFileTypeToBinary();
    writer->WriteToOutputStringOn();
    if (writer->Write() == 1 && errors.Text().empty())
    {
      written = vtkXDOCAtomicFile::WriteBytes(
        file, writer->GetOutputString(), static_cast<size_t>(writer->GetOutputStringLength()), error);
    }
    else
    {
      error = "cannot write " + file + ": " + errors.Text();
    }
  }
  else
  {
    // The STL and PLY writers only write to a named file: let them write
    // the temporary one, and trust their result only when they reported no
    // error.
    written = vtkXDOCAtomicFile::WriteWith(
      file,
      [data, &file, &ext](const std::string& temporary, std::string& why) {
        vtkSmartPointer<vtkWriter> writer;
        if (ext == ".stl")
        {
          writer = NewSTLWriter(temporary, why);
          if (!writer)
          {
            why = "cannot write " + file + ": " + why;
            return false;
          }
        }
        else
        {
          vtkNew<vtkPLYWriter> ply;
          ply->SetFileTypeToBinary();
          ply->SetFileName(temporary.c_str());
          writer = ply;
        }
        {
          ScopedCapture errors(writer);
          writer->SetInputData(data);
          if (writer->Write() != 1 || writer->GetErrorCode() != vtkErrorCode::NoError || !errors.Text().empty())
          {
            why = "cannot write " + file + ": " +
              (errors.Text().empty() ? "the writer failed" : errors.Text());
            return false;
          }
        }
        // The PLY writer does not notice failed writes (a full disk, a size
        // limit): check the file before it may replace anything.
        std::string incomplete;
        if (ext == ".ply" && !vtkXDOCPLYFileIsComplete(temporary, incomplete))
        {
          why = "cannot write " + file + ": the file written is incomplete (" + incomplete + ")";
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
