#include "vtkXDOCModelStorageNode.h"

#include "vtkXDOCAtomicFile.h"
#include "vtkXDOCInputFile.h"
#include "vtkTclLazyLibrary.h"
#include "vtkXDOCModelIO.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCSurfaceFileChecks.h"

#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkCommand.h>
#include <vtkErrorCode.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtksys/SystemTools.hxx>

#include <cctype>
#include <new>
#include <unistd.h>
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

/** What a failed pipeline request says, without the dump of its information. */
const char* const GenericFailure = "VTK's reader failed";

/**
 * The message of a VTK report, without the "ERROR: In file, line ..." or
 * "Generic Warning: In file, line ..." preamble, and without the dump of
 * pipeline information that follows a failed request: what the user sees
 * names the file's fault, not VTK's source.
 */
std::string MessageOf(const char* report)
{
  std::string text = report ? report : "";
  if (text.compare(0, 20, "Generic Warning: In ") == 0 || text.compare(0, 10, "Warning: In") == 0 ||
    text.compare(0, 10, "ERROR: In ") == 0)
  {
    size_t line = text.find('\n');
    text = line == std::string::npos ? std::string() : text.substr(line + 1);
  }
  size_t colon = text.find("): ");
  if (colon != std::string::npos && colon < text.find('\n'))
  {
    text = text.substr(colon + 3);
  }
  if (text.find("returned failure for request") != std::string::npos)
  {
    return GenericFailure;
  }
  size_t end = text.find('\n');
  if (end != std::string::npos)
  {
    text.erase(end);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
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
    // The first report names the fault; a failed pipeline request only
    // says that there was one.
    if (this->Text.empty() || (this->Text == GenericFailure && !text.empty()))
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
  void Note(const std::string& text) { this->Window->Note(text); }

private:
  vtkSmartPointer<vtkOutputWindow> Previous;
  vtkNew<ReportCapture> Window;
  vtkNew<vtkCallbackCommand> Command;
};

// The library of a format's reader and writer, opened on first use.
vtkTclLazyLibrary& LibraryOf(const std::string& ext)
{
  static vtkTclLazyLibrary modelIO(&LibraryOf, "libXDOCModelIO.so");
  static vtkTclLazyLibrary geometryIO(&LibraryOf, "libXDOCGeometryIO.so");
  return ext == ".stl" || ext == ".obj" ? geometryIO : modelIO;
}

// The reader of @a file in the format of @a ext; null, with the reason in
// @a why, when its library cannot give one. @a notThisFormat receives the
// reason when the file is plainly not of that format.
vtkSmartPointer<vtkAlgorithm> NewReader(
  const std::string& ext, const std::string& file, std::string& notThisFormat, std::string& why)
{
  vtkTclLazyLibrary& library = LibraryOf(ext);
  auto make = reinterpret_cast<vtkXDOCModelReaderFactory>(library.Symbol(VTK_XDOC_MODEL_READER_FACTORY));
  if (!make)
  {
    why = library.GetError();
    return nullptr;
  }
  const char* wrongFormat = nullptr;
  auto reader = vtkSmartPointer<vtkAlgorithm>::Take(make(ext.c_str(), file.c_str(), &wrongFormat));
  if (!reader)
  {
    why = library.GetFileName() + " has no reader of \"" + ext + "\"";
  }
  if (wrongFormat)
  {
    notThisFormat = wrongFormat;
  }
  return reader;
}

// A writer in the format of @a ext, of @a file; null, with the reason in
// @a why, when its library cannot give one.
vtkSmartPointer<vtkAlgorithm> NewWriter(const std::string& ext, const char* file, std::string& why)
{
  vtkTclLazyLibrary& library = LibraryOf(ext);
  auto make = reinterpret_cast<vtkXDOCModelWriterFactory>(library.Symbol(VTK_XDOC_MODEL_WRITER_FACTORY));
  if (!make)
  {
    why = library.GetError();
    return nullptr;
  }
  auto writer = vtkSmartPointer<vtkAlgorithm>::Take(make(ext.c_str(), file));
  if (!writer)
  {
    why = library.GetFileName() + " has no writer of \"" + ext + "\"";
  }
  return writer;
}

// Runs @a writer, from NewWriter(@a ext, ...), on @a data, with its reports
// captured. False, with the reason in @a why, when it did not write or
// reported anything.
bool RunWriter(vtkAlgorithm* writer, const std::string& ext, vtkPolyData* data, std::string& why)
{
  vtkTclLazyLibrary& library = LibraryOf(ext);
  auto write = reinterpret_cast<vtkXDOCModelWriterWrite>(library.Symbol(VTK_XDOC_MODEL_WRITER_WRITE));
  if (!write)
  {
    why = library.GetError();
    return false;
  }
  ScopedCapture errors(writer);
  writer->SetInputDataObject(data);
  if (write(writer) != 1 || writer->GetErrorCode() != vtkErrorCode::NoError || !errors.Text().empty())
  {
    why = errors.Text().empty() ? std::string("the writer failed") : errors.Text();
    return false;
  }
  return true;
}

/** The pre-check of a format, on the file opened for it. */
bool FileIsSound(const std::string& ext, vtkXDOCInputFile& file, std::string& why)
{
  if (ext == ".ply")
  {
    return vtkXDOCPLYFileIsComplete(file, why);
  }
  if (ext == ".stl")
  {
    return vtkXDOCSTLFileIsComplete(file, why);
  }
  if (ext == ".obj")
  {
    return vtkXDOCOBJFileIsSound(file, why);
  }
  if (ext == ".vtk")
  {
    return vtkXDOCLegacyFileIsSound(file, why);
  }
  return vtkXDOCXMLPolyDataFileIsSound(file, why);
}

/**
 * The name under which VTK's reader opens the file already open as @a fd:
 * the open file itself, so that the reader reads what was checked even
 * when the name is replaced meanwhile. VTK's PLY code adds ".ply" to a name
 * without it, so it gets the name.
 */
std::string NameForReader(const std::string& ext, const std::string& file, int fd)
{
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (ext == ".ply" || access(self.c_str(), R_OK) != 0)
  {
    return file;
  }
  return self;
}

/** @a text with every @a from replaced by @a to. */
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
  for (size_t at = text.find(from); !from.empty() && at != std::string::npos; at = text.find(from, at + to.size()))
  {
    text.replace(at, from.size(), to);
  }
  return text;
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

  // One opening, through the helper that refuses FIFOs and devices
  // without blocking; the checks and the reader use that open file.
  vtkXDOCInputFile input;
  std::string why;
  if (!input.Open(file, why))
  {
    return this->Fail("ReadData: " + why);
  }
  if (!FileIsSound(ext, input, why))
  {
    return this->Fail("ReadData: cannot read " + file + ": " + why);
  }
  const std::string name = NameForReader(ext, file, input.GetDescriptor());

  vtkSmartPointer<vtkPolyData> result;
  std::string notThisFormat;
  {
    // Nothing of ours is reported while the capture is in place.
    vtkSmartPointer<vtkAlgorithm> reader = NewReader(ext, name, notThisFormat, why);
    if (!reader)
    {
      return this->Fail("ReadData: cannot read " + file + ": " + why);
    }
    if (notThisFormat.empty())
    {
      ScopedCapture errors(reader);
      try
      {
        reader->Update();
      }
      catch (const std::bad_alloc&)
      {
        errors.Note("not enough memory to read it");
      }
      vtkPolyData* output = vtkPolyData::SafeDownCast(reader->GetOutputDataObject(0));
      // The STL, PLY and OBJ readers take much of anything without a word:
      // a file that gave them no points did not parse.
      bool empty = !output || (ext != ".vtp" && ext != ".vtk" && output->GetNumberOfPoints() == 0);
      if (reader->GetErrorCode() == vtkErrorCode::NoError && errors.Text().empty() && !empty)
      {
        result = output;
      }
      why = errors.Text().empty() ? std::string("no surface in the file") : Replaced(errors.Text(), name, file);
    }
  }
  if (!notThisFormat.empty())
  {
    return this->Fail("ReadData: " + file + ": " + notThisFormat);
  }
  // Points that are not finite, or cells that name points the file does
  // not hold, would crash or mislead whatever draws or filters the model.
  if (result && !vtkXDOCPolyDataIsSound(result, why))
  {
    result = nullptr;
  }
  if (!result)
  {
    return this->Fail("ReadData: cannot read " + file + (why.empty() ? "" : ": " + why));
  }

  // The model adopts the reader's arrays (the reader is gone): into its own
  // data object when it has one, so that display nodes sharing that object
  // show what was read.
  vtkPolyData* target = model->GetPolyData();
  if (target)
  {
    target->ShallowCopy(result);
    target->Modified();
  }
  else
  {
    vtkNew<vtkPolyData> data;
    data->ShallowCopy(result);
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
  // VTK's writers write the atomic writer's temporary file themselves: no
  // copy of the file in memory. Their result is trusted only when they
  // reported no error.
  const bool written = vtkXDOCAtomicFile::WriteWith(
    file,
    [data, &file, &ext](const std::string& temporary, std::string& why) {
      vtkSmartPointer<vtkAlgorithm> writer = NewWriter(ext, temporary.c_str(), why);
      if (!writer || !RunWriter(writer, ext, data, why))
      {
        why = "cannot write " + file + ": " + why;
        return false;
      }
      // The PLY writer does not notice failed writes (a full disk, a size
      // limit): the file must have the size its header and the data fix.
      std::string incomplete;
      if (ext == ".ply" && !vtkXDOCPLYFileHoldsItsData(temporary, data, incomplete))
      {
        why = "cannot write " + file + ": the file written is incomplete (" + incomplete + ")";
        return false;
      }
      return true;
    },
    error);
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
