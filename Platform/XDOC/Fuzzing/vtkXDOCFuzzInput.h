// The readers open files by name: each input is written to one file in a
// private folder made for the fuzzing run, and read from there.
#ifndef vtkXDOCFuzzInput_h
#define vtkXDOCFuzzInput_h

#include <vtkObject.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline std::string FuzzFolder()
{
  static std::string folder = [] {
    char name[] = "/tmp/xdoc-fuzz-XXXXXX";
    if (!mkdtemp(name))
    {
      std::abort();
    }
    // Error reports of rejected inputs would only slow the run down.
    vtkObject::GlobalWarningDisplayOff();
    return std::string(name);
  }();
  return folder;
}

/** Writes @a data as the file @a name of the fuzzing folder; its path. */
inline std::string FuzzFile(const char* name, const uint8_t* data, size_t size)
{
  const std::string path = FuzzFolder() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
  {
    std::abort();
  }
  return path;
}

#endif
