// Output step shared by the console probes: every value is one KEY=VALUE
// line on the given stream, flushed at once so that a reader sees each line
// as soon as it is known, even if a later measurement hangs or crashes.
#ifndef ProbeOutput_h
#define ProbeOutput_h

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <type_traits>

// Writes keyLiteral (the key with its '=') and value in plain decimal, then a
// line end, and flushes. Signed types show their minus sign.
template <typename Integer>
void ProbeWriteLine(std::ostream& out, const char* keyLiteral, Integer value)
{
  static_assert(std::is_integral<Integer>::value && sizeof(Integer) > 1,
    "probe values are printed as integers");
  out << keyLiteral << value << '\n';
  out.flush();
}

// Truncates toward zero to a 32-bit signed integer. Values outside that
// range saturate and NaN gives 0: a plain cast would be undefined there.
inline std::int32_t ProbeTruncateToInt32(double value)
{
  if (std::isnan(value))
  {
    return 0;
  }
  if (value >= 2147483647.0)
  {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value <= -2147483648.0)
  {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(value);
}

#endif
