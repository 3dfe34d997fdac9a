#include "vtkXDOCGeometryIO.h"

#include <vtkOBJReader.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>

#include <cstring>

extern "C"
{
  __attribute__((visibility("default"))) vtkAbstractPolyDataReader* vtkXDOCNewGeometryReader(
    const char* extension)
  {
    if (std::strcmp(extension, ".stl") == 0)
    {
      return vtkSTLReader::New();
    }
    if (std::strcmp(extension, ".obj") == 0)
    {
      return vtkOBJReader::New();
    }
    return nullptr;
  }

  __attribute__((visibility("default"))) vtkWriter* vtkXDOCNewSTLWriter(const char* fileName)
  {
    vtkSTLWriter* writer = vtkSTLWriter::New();
    writer->SetFileTypeToBinary();
    writer->SetFileName(fileName);
    return writer;
  }
}
