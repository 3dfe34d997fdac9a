// libTRKLocatorGeometry.so, opened by vtkTRKDataManager (see vtkTRKLocatorGeometry.h).
#include "vtkTRKLocatorGeometry.h"

#include <vtkAppendPolyData.h>
#include <vtkCylinderSource.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

extern "C"
{
  __attribute__((visibility("default"))) vtkPolyData* vtkTRKNewLocatorGeometry()
  {
    // Needle: the sphere marks the tip at the lower end of the shaft.
    vtkCylinderSource* cylinder = vtkCylinderSource::New();
    cylinder->SetHeight(100.0);
    cylinder->SetRadius(1.5);
    cylinder->Update();

    vtkSphereSource* sphere = vtkSphereSource::New();
    sphere->SetRadius(3.0);
    sphere->SetCenter(0.0, -50.0, 0.0);
    sphere->Update();

    vtkAppendPolyData* append = vtkAppendPolyData::New();
    append->AddInputData(sphere->GetOutput());
    append->AddInputData(cylinder->GetOutput());
    append->Update();

    // The filter's own output becomes the model's data, as it always has.
    vtkPolyData* needle = append->GetOutput();
    needle->Register(nullptr);
    cylinder->Delete();
    sphere->Delete();
    append->Delete();
    return needle;
  }
}
