// libXDOCModelIO.so: VTK's XML and legacy poly data formats and PLY, for
// vtkXDOCModelStorageNode (see vtkXDOCModelIO.h).
#include "vtkXDOCModelIO.h"

#include <vtkPLYReader.h>
#include <vtkPLYWriter.h>
#include <vtkPolyDataReader.h>
#include <vtkPolyDataWriter.h>
#include <vtkXMLPolyDataReader.h>
#include <vtkXMLPolyDataWriter.h>

#include <cstring>

extern "C"
{
  __attribute__((visibility("default"))) vtkAlgorithm* vtkXDOCNewModelReader(
    const char* extension, const char* fileName, const char** notThisFormat)
  {
    if (std::strcmp(extension, ".vtp") == 0)
    {
      vtkXMLPolyDataReader* xml = vtkXMLPolyDataReader::New();
      // A mismatch does not stop the call: the reader is still returned, so the caller has to look
      // at notThisFormat before running it. The text is a literal and is not to be freed.
      if (!xml->CanReadFile(fileName))
      {
        *notThisFormat = "not a VTK XML poly data file";
      }
      xml->SetFileName(fileName);
      return xml;
    }
    if (std::strcmp(extension, ".vtk") == 0)
    {
      vtkPolyDataReader* legacy = vtkPolyDataReader::New();
      // The name must be set first, because IsFilePolyData opens the file the reader is set to,
      // whereas CanReadFile above is given the name.
      legacy->SetFileName(fileName);
      if (!legacy->IsFilePolyData())
      {
        *notThisFormat = "not a VTK legacy poly data file";
      }
      return legacy;
    }
    if (std::strcmp(extension, ".ply") == 0)
    {
      vtkPLYReader* ply = vtkPLYReader::New();
      ply->SetFileName(fileName);
      return ply;
    }
    return nullptr;
  }

  __attribute__((visibility("default"))) vtkAlgorithm* vtkXDOCNewModelWriter(
    const char* extension, const char* fileName)
  {
    // The file name decides along with the extension: ".vtp" with a name, or ".ply" without one,
    // falls through to null.
    if (std::strcmp(extension, ".vtp") == 0 && !fileName)
    {
      vtkXMLPolyDataWriter* xml = vtkXMLPolyDataWriter::New();
      xml->WriteToOutputStringOn();
      return xml;
    }
    if (std::strcmp(extension, ".vtk") == 0 && !fileName)
    {
      vtkPolyDataWriter* legacy = vtkPolyDataWriter::New();
      legacy->SetFileTypeToBinary();
      legacy->WriteToOutputStringOn();
      return legacy;
    }
    if (std::strcmp(extension, ".ply") == 0 && fileName)
    {
      vtkPLYWriter* ply = vtkPLYWriter::New();
      ply->SetFileTypeToBinary();
      ply->SetFileName(fileName);
      return ply;
    }
    return nullptr;
  }

  __attribute__((visibility("default"))) int vtkXDOCModelWrite(vtkAlgorithm* writer, std::string* bytes)
  {
    // vtkXMLPolyDataWriter does not derive from vtkWriter, so it needs a branch of its own; the
    // cast below would give null and the result 0.
    if (auto* xml = vtkXMLPolyDataWriter::SafeDownCast(writer))
    {
      const int written = xml->Write();
      *bytes = xml->GetOutputString();
      return written;
    }
    auto* other = vtkWriter::SafeDownCast(writer);
    const int written = other ? other->Write() : 0;
    auto* legacy = vtkPolyDataWriter::SafeDownCast(writer);
    if (legacy && legacy->GetWriteToOutputString() && legacy->GetOutputString())
    {
      // Binary output can hold zero bytes, so the length is passed; assigning the bare pointer
      // would stop at the first one.
      bytes->assign(legacy->GetOutputString(), static_cast<size_t>(legacy->GetOutputStringLength()));
    }
    return written;
  }
}
