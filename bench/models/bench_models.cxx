// Our side of bench/models: times each call of the model storage node's
// ReadData and WriteData, or of TransformModel, on one file, and prints one
// line of seconds per call (bench_models.py compares them with VTK's own
// readers, writers and filter from Python, run alternately).
//
//   bench_models read FILE CALLS
//   bench_models write FILE OUT CALLS      (FILE is read once, OUT written CALLS times)
//   bench_models transform FILE CALLS
#include "vtkOstrelModelsLogic.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
double Now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Read(const char* file, vtkXDOCModelNode* model)
{
  vtkNew<vtkXDOCModelStorageNode> storage;
  storage->SetFileName(file);
  if (!storage->ReadData(model))
  {
    std::fprintf(stderr, "bench_models: %s\n", storage->GetErrorText());
    return false;
  }
  return true;
}
}

int main(int argc, char** argv)
{
  if (argc < 4)
  {
    std::fprintf(stderr, "usage: bench_models read|write|transform FILE [OUT] CALLS\n");
    return 2;
  }
  const std::string mode = argv[1];
  const char* file = argv[2];
  const int calls = std::atoi(argv[argc - 1]);
  if (mode == "read")
  {
    {
      vtkNew<vtkXDOCModelNode> warm; // opens the reader's library
      if (!Read(file, warm))
      {
        return 1;
      }
    }
    for (int i = 0; i < calls; ++i)
    {
      vtkNew<vtkXDOCModelNode> model;
      const double start = Now();
      if (!Read(file, model))
      {
        return 1;
      }
      std::printf("%.6f\n", Now() - start);
    }
    return 0;
  }
  vtkNew<vtkXDOCModelNode> model;
  if (!Read(file, model))
  {
    return 1;
  }
  if (mode == "write" && argc == 5)
  {
    vtkNew<vtkXDOCModelStorageNode> storage;
    storage->SetFileName(argv[3]);
    for (int i = 0; i <= calls; ++i)
    {
      const double start = Now();
      if (!storage->WriteData(model))
      {
        std::fprintf(stderr, "bench_models: %s\n", storage->GetErrorText());
        return 1;
      }
      if (i > 0) // the first call opens the writer's library
      {
        std::printf("%.6f\n", Now() - start);
      }
    }
    return 0;
  }
  if (mode == "transform")
  {
    vtkNew<vtkXDOCLinearTransformNode> transform;
    vtkMatrix4x4* m = transform->GetMatrixTransformToParent();
    const double matrix[16] = { 0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1 };
    m->DeepCopy(matrix);
    for (int i = 0; i <= calls; ++i)
    {
      vtkNew<vtkXDOCModelNode> out;
      const double start = Now();
      vtkOstrelModelsLogic::TransformModel(transform, model, 0, out);
      if (!out->GetPolyData() || out->GetPolyData()->GetNumberOfPoints() != model->GetPolyData()->GetNumberOfPoints())
      {
        std::fprintf(stderr, "bench_models: TransformModel gave no result\n");
        return 1;
      }
      if (i > 0) // the first call opens the filters' library
      {
        std::printf("%.6f\n", Now() - start);
      }
    }
    return 0;
  }
  std::fprintf(stderr, "bench_models: unknown mode %s\n", mode.c_str());
  return 2;
}
