/**
 * @file vtkXDOCVolumeNumbers.h
 * @brief Numbers in the volume formats' text headers, for the volume IO
 * libraries (which do not link the scene library): the same rules as
 * vtkXDOCStorageNode::FormatNumber and ParseNumber.
 */
#ifndef vtkXDOCVolumeNumbers_h
#define vtkXDOCVolumeNumbers_h

#include <charconv>
#include <cmath>
#include <string>

namespace vtkXDOCVolumeNumbers
{
/** The shortest text that reads back as exactly @a value, '.' as decimal mark. */
inline std::string Format(double value)
{
  char buf[64];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), value);
  return std::string(buf, r.ptr);
}

/** All of @a text as one finite number (a leading '+' allowed); false otherwise. */
inline bool Parse(const std::string& text, double& value)
{
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+')
  {
    ++first;
    if (first != last && *first == '-')
    {
      return false;
    }
  }
  double v = 0;
  std::from_chars_result r = std::from_chars(first, last, v);
  if (first == last || r.ec != std::errc() || r.ptr != last || !std::isfinite(v))
  {
    return false;
  }
  value = v;
  return true;
}
}

#endif
