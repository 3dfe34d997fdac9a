// Matrix files into the transform reader: any bytes, read into a transform.
#include "vtkXDOCFuzzInput.h"

#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCLinearTransformStorageNode.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string file = FuzzFile("matrix.txt", data, size);
  vtkNew<vtkXDOCLinearTransformNode> transform;
  vtkNew<vtkXDOCLinearTransformStorageNode> storage;
  storage->SetFileName(file.c_str());
  if (storage->ReadData(transform))
  {
    // A matrix taken is finite and linear.
    const double* m = transform->GetMatrixTransformToParent()->GetData();
    for (int i = 0; i < 16; ++i)
    {
      if (!std::isfinite(m[i]))
      {
        std::abort();
      }
    }
    if (m[12] != 0 || m[13] != 0 || m[14] != 0 || m[15] != 1)
    {
      std::abort();
    }
  }
  return 0;
}
