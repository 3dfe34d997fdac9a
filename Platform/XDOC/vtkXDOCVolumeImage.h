/**
 * @file vtkXDOCVolumeImage.h
 * @brief The image a volume reader fills: allocated once, at its final size
 * and type, so that the voxels are read straight into it.
 */
#ifndef vtkXDOCVolumeImage_h
#define vtkXDOCVolumeImage_h

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <limits>
#include <string>

/**
 * A one-component image of @a dims voxels of the VTK scalar type @a type,
 * origin 0 and spacing 1; null with the reason in @a error when a dimension
 * is not 1 to INT_MAX or the memory cannot be had.
 */
inline vtkSmartPointer<vtkImageData> vtkXDOCNewVolumeImage(const long long dims[3], int type, std::string& error)
{
  for (int a = 0; a < 3; ++a)
  {
    if (dims[a] < 1 || dims[a] > std::numeric_limits<int>::max())
    {
      error = "dimension " + std::to_string(a + 1) + " is " + std::to_string(dims[a]) + "; it must be 1 to " +
        std::to_string(std::numeric_limits<int>::max());
      return nullptr;
    }
  }
  vtkSmartPointer<vtkDataArray> scalars = vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(type));
  const vtkIdType n = static_cast<vtkIdType>(dims[0] * dims[1] * dims[2]);
  scalars->SetNumberOfComponents(1);
  if (!scalars->Allocate(n))
  {
    error = "not enough memory for " + std::to_string(n) + " voxels";
    return nullptr;
  }
  scalars->SetNumberOfTuples(n);
  scalars->SetName("ImageScalars");
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(static_cast<int>(dims[0]), static_cast<int>(dims[1]), static_cast<int>(dims[2]));
  image->GetPointData()->SetScalars(scalars);
  return image;
}

#endif
