// Model files of one format (OSTREL_FUZZ_MODEL_EXTENSION) through the model
// storage node: the file checks first, VTK's reader behind them, then the
// check of what the reader made. Whatever the bytes, a read either fails
// with a reason or gives a surface whose cells name only its points.
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkLogger.h>
#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
std::string File;

void Setup()
{
  vtkObject::GlobalWarningDisplayOff();
  vtkLogger::SetStderrVerbosity(vtkLogger::VERBOSITY_OFF);
  const char* tmp = std::getenv("TMPDIR");
  File = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrel-fuzz-model-" + std::to_string(getpid()) +
    OSTREL_FUZZ_MODEL_EXTENSION;
  std::atexit([] { std::remove(File.c_str()); });
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = (Setup(), true);
  (void)ready;
  FILE* f = std::fopen(File.c_str(), "wb");
  if (!f)
  {
    return 0;
  }
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  vtkNew<vtkXDOCModelStorageNode> storage;
  vtkNew<vtkCallbackCommand> quiet;
  storage->AddObserver(vtkCommand::ErrorEvent, quiet);
  storage->SetFileName(File.c_str());
  vtkNew<vtkXDOCModelNode> model;
  if (storage->ReadData(model))
  {
    // What was taken is used as a drawing would use it: every cell's points.
    vtkPolyData* surface = model->GetPolyData();
    for (vtkCellArray* cells : { surface->GetVerts(), surface->GetLines(), surface->GetPolys(), surface->GetStrips() })
    {
      vtkIdType n = 0;
      const vtkIdType* ids = nullptr;
      for (cells->InitTraversal(); cells->GetNextCell(n, ids);)
      {
        for (vtkIdType i = 0; i < n; ++i)
        {
          const double* p = surface->GetPoint(ids[i]);
          if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
          {
            std::abort(); // points that are not finite were taken
          }
        }
      }
    }
  }
  return 0;
}
