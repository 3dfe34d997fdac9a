// The Wavefront OBJ check of vtkXDOCSurfaceFileChecks.h. VTK's OBJ reader
// indexes its texture coordinates and normals with whatever a face names,
// and leaves coordinates it cannot parse (nan, inf) uninitialised: every
// coordinate and every index is checked here first, in one pass.
#include "vtkXDOCSurfaceFileChecks.h"

#include "vtkXDOCFileCursor.h"
#include "vtkXDOCInputFile.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
/** A number in C notation, whatever the locale; false for anything else. */
bool ParseCoordinate(const char* text, size_t length, double& value)
{
  static locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  char buffer[64];
  if (length == 0 || length >= sizeof(buffer))
  {
    return false;
  }
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  char* end = nullptr;
  value = strtod_l(buffer, &end, c);
  return end == buffer + length;
}

/** A whole number that fits a long long; false for anything else. */
bool ParseIndex(const char* text, size_t length, long long& value)
{
  char buffer[32];
  if (length == 0 || length >= sizeof(buffer))
  {
    return false;
  }
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  errno = 0;
  char* end = nullptr;
  value = std::strtoll(buffer, &end, 10);
  return errno == 0 && end == buffer + length;
}

struct Kind
{
  const char* Name;     ///< in messages
  long long Count = 0;  ///< defined so far
  long long Largest = 0; ///< largest positive index named
  long long LargestLine = 0;
};
}

bool vtkXDOCOBJFileIsSound(vtkXDOCInputFile& file, std::string& why)
{
  vtkXDOCFileCursor in(file.GetDescriptor(), file.GetSize());
  Kind kinds[3] = { { "vertex" }, { "texture coordinate" }, { "normal" } };
  std::string line;
  long long number = 0;
  auto at = [&number]() { return " at line " + std::to_string(number); };
  while (in.ReadLine(line, 1 << 16))
  {
    ++number;
    const char* p = line.c_str();
    const char* end = p + line.size();
    auto word = [&](const char*& start) -> size_t {
      while (p < end && (*p == ' ' || *p == '\t'))
      {
        ++p;
      }
      start = p;
      while (p < end && *p != ' ' && *p != '\t')
      {
        ++p;
      }
      return static_cast<size_t>(p - start);
    };
    const char* key = nullptr;
    const size_t keyLength = word(key);
    const std::string keyword(key, keyLength);
    int kind = -1;
    size_t needed = 0;
    if (keyword == "v")
    {
      kind = 0;
      needed = 3;
    }
    else if (keyword == "vt")
    {
      kind = 1;
      needed = 2;
    }
    else if (keyword == "vn")
    {
      kind = 2;
      needed = 3;
    }
    if (kind >= 0)
    {
      size_t values = 0;
      const char* start = nullptr;
      for (size_t n = word(start); n > 0; n = word(start))
      {
        double value = 0;
        if (!ParseCoordinate(start, n, value))
        {
          why = "a " + std::string(kinds[kind].Name) + " coordinate that is not a number (\"" +
            std::string(start, n < 40 ? n : 40) + "\")" + at();
          return false;
        }
        if (!std::isfinite(value))
        {
          why = "a " + std::string(kinds[kind].Name) + " coordinate that is not finite" + at();
          return false;
        }
        ++values;
      }
      if (values < needed)
      {
        why = "a " + std::string(kinds[kind].Name) + " with " + std::to_string(values) +
          " coordinates" + at();
        return false;
      }
      ++kinds[kind].Count;
      continue;
    }
    if (keyword != "f" && keyword != "l" && keyword != "p")
    {
      continue;
    }
    const char* start = nullptr;
    size_t refs = 0;
    for (size_t n = word(start); n > 0; n = word(start))
    {
      ++refs;
      // "v", "v/t", "v//n" or "v/t/n"
      const char* part = start;
      const char* stop = start + n;
      for (int k = 0; k < 3 && part <= stop; ++k)
      {
        const char* slash = static_cast<const char*>(std::memchr(part, '/', static_cast<size_t>(stop - part)));
        const char* partEnd = slash ? slash : stop;
        if (partEnd > part || k == 0)
        {
          long long index = 0;
          if (!ParseIndex(part, static_cast<size_t>(partEnd - part), index))
          {
            why = "a " + keyword + " line names a " + kinds[k].Name + " that is not a whole number (\"" +
              std::string(start, n < 40 ? n : 40) + "\")" + at();
            return false;
          }
          Kind& kd = kinds[k];
          if (index == 0)
          {
            why = "a " + keyword + " line names " + kd.Name + " 0 (they count from 1)" + at();
            return false;
          }
          if (index < 0 && -index > kd.Count)
          {
            why = "a " + keyword + " line names " + kd.Name + " " + std::to_string(index) + " of " +
              std::to_string(kd.Count) + at();
            return false;
          }
          if (index > kd.Largest)
          {
            kd.Largest = index;
            kd.LargestLine = number;
          }
        }
        if (!slash)
        {
          break;
        }
        if (k == 2)
        {
          why = "a " + keyword + " line with more than three indices in \"" + std::string(start, n < 40 ? n : 40) +
            "\"" + at();
          return false;
        }
        part = slash + 1;
      }
    }
    if (refs == 0)
    {
      why = "a " + keyword + " line names no vertex" + at();
      return false;
    }
  }
  if (in.Failed())
  {
    why = "cannot read the file";
    return false;
  }
  for (const Kind& k : kinds)
  {
    if (k.Largest > k.Count)
    {
      why = "a face names " + std::string(k.Name) + " " + std::to_string(k.Largest) + " but the file holds " +
        std::to_string(k.Count) + " (line " + std::to_string(k.LargestLine) + ")";
      return false;
    }
  }
  return true;
}
