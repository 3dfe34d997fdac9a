// Fiducial list files into the CSV reader: any bytes, read into a list.
#include "vtkXDOCFuzzInput.h"

#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCFiducialListStorageNode.h"

#include <vtkNew.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string file = FuzzFile("points.csv", data, size);
  vtkNew<vtkXDOCFiducialListNode> list;
  vtkNew<vtkXDOCFiducialListStorageNode> storage;
  storage->SetFileName(file.c_str());
  storage->ReadData(list);
  return 0;
}
