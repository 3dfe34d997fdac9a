// libXDOCGeometryIO.so: the STL and OBJ readers and the STL writer, for
// vtkXDOCModelStorageNode (see vtkXDOCModelIO.h).
#include "vtkXDOCModelIO.h"

#include <vtkOBJReader.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>

#include <cstring>

// C linkage keeps these names unmangled, so a host that opens the library at run time can look
// them up by their plain names.
extern "C"
{
  // The match is exact, so the extension needs its dot and lower case. The caller owns the one
  // reference that New gives.
  __attribute__((visibility("default"))) vtkAlgorithm* vtkXDOCNewModelReader(
    const char* extension, const char* fileName, const char** /*notThisFormat*/)
  {
    if (std::strcmp(extension, ".stl") == 0)
    {
      vtkSTLReader* stl = vtkSTLReader::New();
      stl->SetFileName(fileName);
      return stl;
    }
    if (std::strcmp(extension, ".obj") == 0)
    {
      vtkOBJReader* obj = vtkOBJReader::New();
      obj->SetFileName(fileName);
      return obj;
    }
    return nullptr;
  }

  __attribute__((visibility("default"))) vtkAlgorithm* vtkXDOCNewModelWriter(
    const char* extension, const char* fileName)
  {
    if (std::strcmp(extension, ".stl") != 0 || !fileName)
    {
      return nullptr;
    }
    vtkSTLWriter* writer = vtkSTLWriter::New();
    writer->SetFileTypeToBinary();
    writer->SetFileName(fileName);
    return writer;
  }

  __attribute__((visibility("default"))) int vtkXDOCModelWrite(vtkAlgorithm* writer)
  {
    // SafeDownCast gives null for a null pointer or another class, so both cases report 0.
    auto* stl = vtkSTLWriter::SafeDownCast(writer);
    return stl ? stl->Write() : 0;
  }
}
