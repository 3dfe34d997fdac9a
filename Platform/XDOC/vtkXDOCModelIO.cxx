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

// C linkage keeps the exported names unmangled, so that they can be looked up by the strings in
// vtkXDOCModelIO.h.
extern "C"
{
  // Null means only that the extension is unknown. A reader of a mismatched file is still
  // returned, and the caller must release it. notThisFormat is written only on a mismatch, so the
  // caller sets it to null beforehand.
  __attribute__((visibility("default"))) vtkAlgorithm* vtkXDOCNewModelReader(
    const char* extension, const char* fileName, const char** notThisFormat)
  {
    if (std::strcmp(extension, ".vtp") == 0)
    {
      vtkXMLPolyDataReader* xml = vtkXMLPolyDataReader::New();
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
      legacy->SetFileName(fileName);
      // IsFilePolyData opens the file named by SetFileName, so the name must be set first;
      // CanReadFile above takes it as an argument.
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
    if (!fileName)
    {
      return nullptr;
    }
    if (std::strcmp(extension, ".vtp") == 0)
    {
      vtkXMLPolyDataWriter* xml = vtkXMLPolyDataWriter::New();
      xml->SetFileName(fileName);
      return xml;
    }
    if (std::strcmp(extension, ".vtk") == 0)
    {
      vtkPolyDataWriter* legacy = vtkPolyDataWriter::New();
      // The legacy writer's default is ASCII, so binary has to be asked for.
      legacy->SetFileTypeToBinary();
      legacy->SetFileName(fileName);
      return legacy;
    }
    if (std::strcmp(extension, ".ply") == 0)
    {
      vtkPLYWriter* ply = vtkPLYWriter::New();
      ply->SetFileTypeToBinary();
      ply->SetFileName(fileName);
      return ply;
    }
    return nullptr;
  }

  __attribute__((visibility("default"))) int vtkXDOCModelWrite(vtkAlgorithm* writer)
  {
    // vtkXMLWriter does not derive from vtkWriter, and vtkAlgorithm has no Write, so both casts
    // are needed. A null or other algorithm gives 0, which RunWriter treats as failure.
    auto* any = vtkWriter::SafeDownCast(writer);
    if (auto* xml = vtkXMLWriter::SafeDownCast(writer))
    {
      return xml->Write();
    }
    return any ? any->Write() : 0;
  }
}
