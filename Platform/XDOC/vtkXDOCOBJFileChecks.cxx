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
    // Words are split at every blank VTK's reader skips, carriage returns
    // and form feeds too.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    auto word = [&](const char*& start) -> size_t {
      while (p < end && blank(*p))
      {
        ++p;
      }
      start = p;
      while (p < end && !blank(*p))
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
    int lineShape = 0;
    for (size_t n = word(start); n > 0; n = word(start))
    {
      ++refs;
      // "v", "v/t", "v//n" or "v/t/n": at most three parts, the vertex
      // always there, a texture coordinate or a normal after a slash only
      // when given. VTK's reader dereferences what an empty part implies.
      const char* parts[3] = { nullptr, nullptr, nullptr };
      size_t lengths[3] = { 0, 0, 0 };
      int count = 0;
      const char* stop = start + n;
      for (const char* part = start; count < 4;)
      {
        const char* slash = static_cast<const char*>(std::memchr(part, '/', static_cast<size_t>(stop - part)));
        const char* partEnd = slash ? slash : stop;
        if (count < 3)
        {
          parts[count] = part;
          lengths[count] = static_cast<size_t>(partEnd - part);
        }
        ++count;
        if (!slash)
        {
          break;
        }
        part = slash + 1;
      }
      const std::string text(start, n < 40 ? n : 40);
      const bool wellFormed = count <= 3 && lengths[0] > 0 && (count < 2 || lengths[1] > 0 || count == 3) &&
        (count < 3 || lengths[2] > 0);
      if (!wellFormed)
      {
        why = "a " + keyword + " line with a malformed vertex \"" + text + "\"" + at();
        return false;
      }
      const int shape = (lengths[1] > 0 ? 1 : 0) | (count == 3 ? 2 : 0);
      if (refs > 1 && shape != lineShape)
      {
        why = "a " + keyword + " line whose vertices name texture coordinates or normals unevenly" + at();
        return false;
      }
      lineShape = shape;
      for (int k = 0; k < 3; ++k)
      {
        if (k >= count || lengths[k] == 0)
        {
          continue;
        }
        long long index = 0;
        Kind& kd = kinds[k];
        if (!ParseIndex(parts[k], lengths[k], index))
        {
          why = "a " + keyword + " line names a " + kd.Name + " that is not a whole number (\"" + text + "\")" + at();
          return false;
        }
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
