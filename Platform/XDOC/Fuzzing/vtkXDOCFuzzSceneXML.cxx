// Scene files into the scene reader: any bytes, read into a new scene.
// The data files they name may be the fiducial and matrix files beside them.
#include "vtkXDOCFuzzInput.h"

#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLReader.h"

#include <vtkNew.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool beside = [] {
    const char points[] = "label,x,y,z,selected,visible\r\nA,1,2,3,1,1\r\n";
    const char matrix[] = "1 0 0 5\n0 1 0 6\n0 0 1 7\n0 0 0 1\n";
    FuzzFile("points.csv", reinterpret_cast<const uint8_t*>(points), sizeof(points) - 1);
    FuzzFile("matrix.txt", reinterpret_cast<const uint8_t*>(matrix), sizeof(matrix) - 1);
    return true;
  }();
  (void)beside;
  const std::string file = FuzzFile("scene.xml", data, size);
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCSceneXMLReader> reader;
  reader->CanReadFile(file.c_str());
  reader->Read(scene, file.c_str());
  return 0;
}
