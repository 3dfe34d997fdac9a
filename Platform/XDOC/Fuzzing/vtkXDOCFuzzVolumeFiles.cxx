// libFuzzer target: random bytes as a volume file. The first byte picks the
// format (NIfTI, gzip NIfTI, NRRD, MetaImage); the rest is the file, read
// by the volume library's own reader. Whatever the header declares, the
// reader must refuse in words or read within the bytes it was given.
#include "vtkXDOCVolumeIO.h"

#include <vtkImageData.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int vtkXDOCReadVolume(const char* path, const char* series, vtkXDOCVolumeReadResult* result);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 1)
  {
    return 0;
  }
  static const char* const extensions[] = { ".nii", ".nii.gz", ".nrrd", ".mha" };
  static const std::string folder = [] {
    char pattern[] = "/tmp/fuzz-volume-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  const std::string path = folder + "/input" + extensions[data[0] % 4];
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f)
  {
    return 0;
  }
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  vtkXDOCVolumeReadResult result;
  if (vtkXDOCReadVolume(path.c_str(), nullptr, &result) && result.Image)
  {
    // Touch every voxel: a read past what was allocated shows here.
    const unsigned char* p = static_cast<const unsigned char*>(result.Image->GetScalarPointer());
    const std::size_t bytes =
      static_cast<std::size_t>(result.Image->GetNumberOfPoints()) * result.Image->GetScalarSize();
    volatile unsigned sum = 0;
    for (std::size_t n = 0; n < bytes; ++n)
    {
      sum = sum + p[n];
    }
    result.Image->Delete();
  }
  std::remove(path.c_str());
  return 0;
}
