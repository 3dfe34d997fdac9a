/*
 * Moves a scalar volume's voxels and IJK-to-RAS matrix between a node and a file, leaving the
 * decoding and encoding to functions looked up in libraries at run time. Reading and writing both
 * derive a lower-case format from FileName and refuse an unknown one before any lookup. A read
 * changes the node only once the result has passed its checks, while a write hands its work to the
 * atomic file helper. Series is passed to the reader and kept in scene files.
 */
#include "vtkXDOCVolumeStorageNode.h"

#include "vtkTclLazyLibrary.h"
#include "vtkXDOCAtomicFile.h"
#include "vtkXDOCScalarVolumeNode.h"
#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCStorageNode.h"
#include "vtkXDOCVolumeIO.h"

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtksys/SystemTools.hxx>

#include <cctype>
#include <cstdio>

vtkObjectFactoryNewMacro(vtkXDOCVolumeStorageNode);

namespace
{
/** ".nii.gz" for a compressed NIfTI, else the last extension; lower case. */
std::string FormatOf(const char* fileName)
{
  std::string name = fileName ? fileName : "";
  for (char& ch : name)
  {
    // std::tolower is undefined for negative values, which a plain char can give for bytes above
    // 127, hence the inner cast.
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  const std::string base = vtksys::SystemTools::GetFilenameName(name);
  // Tested before the last extension, which for "Head.NII.GZ" would be just ".gz". The name must
  // be longer than seven characters, so a file called only ".nii.gz" yields ".gz" and counts as
  // unknown.
  if (base.size() > 7 && base.compare(base.size() - 7, 7, ".nii.gz") == 0)
  {
    return ".nii.gz";
  }
  return vtksys::SystemTools::GetFilenameLastExtension(base);
}

bool IsFileFormat(const std::string& f)
{
  return f == ".nii" || f == ".nii.gz" || f == ".nrrd" || f == ".nhdr" || f == ".mha" || f == ".mhd";
}

vtkTclLazyLibrary& LibraryOf(bool dicom)
{
  // Both objects are built on the first call, whichever is asked for, and then shared by all
  // storage nodes.
  static vtkTclLazyLibrary volumeIO(&LibraryOf, "libXDOCVolumeIO.so");
  static vtkTclLazyLibrary dicomIO(&LibraryOf, "libXDOCDicomIO.so");
  return dicom ? dicomIO : volumeIO;
}

const char* const ReadableFormats = ".nii, .nii.gz, .nrrd, .nhdr, .mha, .mhd or a DICOM folder";
const char* const WritableFormats = ".nrrd, .nii, .nii.gz";
}

vtkXDOCVolumeStorageNode::vtkXDOCVolumeStorageNode() = default;

vtkXDOCVolumeStorageNode::~vtkXDOCVolumeStorageNode()
{
  this->SetSeries(nullptr);
}

int vtkXDOCVolumeStorageNode::CanReadFile(const char* fileName)
{
  // The folder test comes first, as in ReadData, so a folder called "scan.nrrd" counts as DICOM. A
  // null name falls through to an empty format and gives 0.
  if (fileName && *fileName && vtksys::SystemTools::FileIsDirectory(fileName))
  {
    return 1;
  }
  return IsFileFormat(FormatOf(fileName));
}

int vtkXDOCVolumeStorageNode::CanWriteFile(const char* fileName)
{
  const std::string f = FormatOf(fileName);
  return f == ".nrrd" || f == ".nii" || f == ".nii.gz";
}

void vtkXDOCVolumeStorageNode::Copy(vtkXDOCNode* node)
{
  this->Superclass::Copy(node);
  auto* other = vtkXDOCVolumeStorageNode::SafeDownCast(node);
  // Series is taken only from a node of this object's class or one derived from it. WarningText
  // stays behind, since it describes the other node's last read.
  if (other && other != this && other->IsA(this->GetClassName()))
  {
    this->SetSeries(other->GetSeries());
  }
}

int vtkXDOCVolumeStorageNode::ReadData(vtkXDOCNode* node)
{
  // Cleared before anything can fail, so a failed read never shows the warning of an earlier one.
  this->WarningText.clear();
  auto* volume = vtkXDOCScalarVolumeNode::SafeDownCast(node);
  if (!this->BeginData("ReadData", node, volume != nullptr, "scalar volume"))
  {
    return 0;
  }
  const std::string file = this->FileName;
  const bool dicom = vtksys::SystemTools::FileIsDirectory(file);
  const std::string format = FormatOf(this->FileName);
  if (!dicom && !IsFileFormat(format))
  {
    return this->Fail("ReadData: " + file + ": unknown volume format \"" + format + "\" (known: " +
      ReadableFormats + ")");
  }
  vtkTclLazyLibrary& library = LibraryOf(dicom);
  // Both libraries are asked for the same symbol name, so each must export a reader of exactly
  // this signature; the cast checks nothing.
  auto read = reinterpret_cast<vtkXDOCVolumeReader>(library.Symbol(VTK_XDOC_VOLUME_READER));
  if (!read)
  {
    return this->Fail("ReadData: cannot read " + file + ": " + library.GetError());
  }
  vtkXDOCVolumeReadResult result;
  const int ok = read(file.c_str(), this->Series, &result);
  // Takes over the reader's reference before the result is tested, so the early returns below
  // release the image too.
  vtkSmartPointer<vtkImageData> image = vtkSmartPointer<vtkImageData>::Take(result.Image);
  if (!ok || !image)
  {
    return this->Fail("ReadData: " + (result.Error.empty() ? "cannot read " + file : result.Error));
  }
  // Must stay ahead of both setters: a matrix refused after one of them had run would leave the
  // node half changed.
  const std::string bad = vtkXDOCScalarVolumeNode::CheckMatrix(result.IJKToRAS);
  if (!bad.empty())
  {
    return this->Fail("ReadData: " + file + ": " + bad);
  }
  volume->SetIJKToRASMatrix(result.IJKToRAS);
  volume->SetAndObserveImageData(image);
  if (dicom)
  {
    volume->SetAttribute("DICOM.SeriesInstanceUID", result.SeriesUID.c_str());
    const std::string w = result.HasWindow ? vtkXDOCStorageNode::FormatNumber(result.Window) : "";
    const std::string c = result.HasWindow ? vtkXDOCStorageNode::FormatNumber(result.Level) : "";
    volume->SetAttribute("DICOM.WindowWidth", result.HasWindow ? w.c_str() : nullptr);
    volume->SetAttribute("DICOM.WindowCenter", result.HasWindow ? c.c_str() : nullptr);
  }
  this->WarningText = result.Warning;
  return 1;
}

int vtkXDOCVolumeStorageNode::WriteData(vtkXDOCNode* node)
{
  auto* volume = vtkXDOCScalarVolumeNode::SafeDownCast(node);
  if (!this->BeginData("WriteData", node, volume != nullptr, "scalar volume"))
  {
    return 0;
  }
  const std::string file = this->FileName;
  if (!volume->GetImageData())
  {
    return this->Fail(std::string("WriteData: volume ") + (volume->GetID() ? volume->GetID() : "(no ID)") +
      " has no voxels");
  }
  const std::string format = FormatOf(this->FileName);
  if (!CanWriteFile(this->FileName))
  {
    return this->Fail("WriteData: " + file + ": cannot write the volume format \"" + format + "\" (known: " +
      WritableFormats + ")");
  }
  vtkTclLazyLibrary& library = LibraryOf(false);
  auto write = reinterpret_cast<vtkXDOCVolumeWriter>(library.Symbol(VTK_XDOC_VOLUME_WRITER));
  if (!write)
  {
    return this->Fail("WriteData: cannot write " + file + ": " + library.GetError());
  }
  vtkImageData* image = volume->GetImageData();
  // Points at the node's own sixteen doubles, row by row, so the matrix must not change until the
  // write is done.
  const double* m = &volume->GetIJKToRASMatrix()->Element[0][0];
  std::string error;
  const bool written = vtkXDOCAtomicFile::WriteWith(
    file,
    [&](const std::string& temporary, std::string& why) {
      // The writer gets the format separately, taken from FileName, so it need not judge by the
      // temporary file's name.
      if (!write(temporary.c_str(), format.c_str(), image, m, &why))
      {
        why = "cannot write " + file + ": " + why;
        return false;
      }
      return true;
    },
    error);
  if (!written)
  {
    return this->Fail("WriteData: " + error);
  }
  return 1;
}

void vtkXDOCVolumeStorageNode::WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out)
{
  this->Superclass::WriteSceneFileFields(out);
  if (this->Series && *this->Series)
  {
    out.Attribute("series", this->Series);
  }
}

int vtkXDOCVolumeStorageNode::ReadSceneFileAttribute(
  const std::string& name, const std::string& value, vtkXDOCSceneFileReadContext& in)
{
  if (name != "series")
  {
    return this->Superclass::ReadSceneFileAttribute(name, value, in);
  }
  // An empty value becomes null, matching the writer, which leaves out an empty Series.
  this->SetSeries(value.empty() ? nullptr : value.c_str());
  return 1;
}

void vtkXDOCVolumeStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Series: " << (this->Series ? this->Series : "(largest)") << "\n";
}
