#include "vtkOstrelTestModuleTrace.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// The record lives as long as the plug-in: it is what the tests read.
std::vector<std::string>& Trace()
{
  static std::vector<std::string> trace;
  return trace;
}
}

void vtkOstrelTestModuleTrace(const std::string& entry)
{
  Trace().push_back(entry);
  if (const char* file = std::getenv("OSTREL_TEST_MODULE_TRACE"))
  {
    if (FILE* f = std::fopen(file, "a"))
    {
      std::fprintf(f, "%s\n", entry.c_str());
      std::fclose(f);
    }
  }
}

const std::vector<std::string>& vtkOstrelTestModuleGetTrace()
{
  return Trace();
}
