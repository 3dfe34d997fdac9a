/**
 * @file vtkTRKIGTLinkRecording.h
 * @brief The text format of a tracker recording, written by vtkTRKIGTLinkRecorder and read by the replay server.
 *
 * The first line is FormatLine; lines starting with '#' are comments; every
 * other line is one pose: seconds since the recording started, the device
 * name, 1 or 0 (valid or not), the 16 matrix entries row after row, then
 * key=value words of metadata. Names, keys and values are percent-encoded
 * where they hold a blank, a control byte, '%' or '='. Header only, so that
 * programs read recordings without linking this library.
 */
#ifndef vtkTRKIGTLinkRecording_h
#define vtkTRKIGTLinkRecording_h

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vtkTRKIGTLinkRecording
{
/** The first line of every recording. */
constexpr const char* FormatLine = "# ostrel tracker recording 1";

/** One pose of a recording. */
struct Line
{
  double Seconds = 0;
  std::string Device;
  int Valid = 1;
  double Matrix[16];
  std::vector<std::pair<std::string, std::string>> Metadata;
};

/** The word of a name, key or value. */
inline std::string Encode(const std::string& text)
{
  std::string out;
  for (unsigned char c : text)
  {
    if (c <= 0x20 || c == 0x7f || c == '%' || c == '=')
    {
      char hex[4];
      std::snprintf(hex, sizeof(hex), "%%%02X", c);
      out += hex;
    }
    else
    {
      out += static_cast<char>(c);
    }
  }
  return out;
}

/** The text of a word. */
inline std::string Decode(const std::string& word)
{
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i)
  {
    if (word[i] == '%' && i + 2 < word.size() && std::isxdigit(static_cast<unsigned char>(word[i + 1])) &&
      std::isxdigit(static_cast<unsigned char>(word[i + 2])))
    {
      out += static_cast<char>(std::stoi(word.substr(i + 1, 2), nullptr, 16));
      i += 2;
    }
    else
    {
      out += word[i];
    }
  }
  return out;
}

/** Reads a pose line; false when it is not one (a comment is not one either). */
inline bool ReadLine(const std::string& text, Line& line)
{
  if (text.empty() || text[0] == '#')
  {
    return false;
  }
  std::istringstream words(text);
  std::string device;
  words >> line.Seconds >> device >> line.Valid;
  for (double& v : line.Matrix)
  {
    words >> v;
  }
  if (!words || (line.Valid != 0 && line.Valid != 1) || !std::isfinite(line.Seconds))
  {
    return false;
  }
  line.Device = Decode(device);
  line.Metadata.clear();
  std::string word;
  while (words >> word)
  {
    const auto eq = word.find('=');
    if (eq == std::string::npos || eq == 0)
    {
      return false;
    }
    line.Metadata.emplace_back(Decode(word.substr(0, eq)), Decode(word.substr(eq + 1)));
  }
  return !line.Device.empty();
}
}

#endif
