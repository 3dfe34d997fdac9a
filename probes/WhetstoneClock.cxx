// The benchmark's clock on the POSIX clocks.
#include "WhetstoneClock.h"

#include <ctime>

namespace
{
constexpr std::int64_t FileTicksPerSecond = 10000000; // 100-ns units

class SystemSource : public WhetstoneClock::Source
{
public:
  std::int64_t CounterFrequency() override { return 1000000000; }

  std::int64_t Counter() override
  {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  }

  std::int64_t SystemFileTime() override
  {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return WhetstoneClock::FileTimeOfDate(1970, 1, 1) +
      static_cast<std::int64_t>(now.tv_sec) * FileTicksPerSecond + now.tv_nsec / 100;
  }
};

SystemSource TheSystemSource; // stateless, shared by every default clock

bool IsLeapYear(int year)
{
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
}

WhetstoneClock::WhetstoneClock(Source* source)
  : Frequency(1.0)
  , EpochOffset(0.0)
  , Offset(0.0)
  , TimeSource(source ? source : &TheSystemSource)
{
  const std::int64_t frequency = this->TimeSource->CounterFrequency();
  if (frequency > 0)
  {
    this->Frequency = static_cast<double>(frequency);
  }
  this->EpochOffset =
    static_cast<double>(FileTimeOfDate(1970, 1, 1) - FileTimeOfDate(1601, 1, 1)) /
    FileTicksPerSecond;
  // System time first, then the counter, as close together as possible.
  const double systemSeconds =
    static_cast<double>(this->TimeSource->SystemFileTime()) / FileTicksPerSecond;
  const double counterSeconds =
    static_cast<double>(this->TimeSource->Counter()) / this->Frequency;
  this->Offset = systemSeconds - counterSeconds - this->EpochOffset;
}

WhetstoneClock::~WhetstoneClock() = default;

double WhetstoneClock::Seconds()
{
  return static_cast<double>(this->TimeSource->Counter()) / this->Frequency + this->Offset;
}

std::int64_t WhetstoneClock::FileTimeOfDate(int year, int month, int day)
{
  static const int daysBeforeMonth[12] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304,
    334 };
  // 1601 opens a 400-year cycle, so the leap days of the whole years before
  // `year` are counted by the three divisions alone.
  const std::int64_t years = year - 1601;
  std::int64_t days = years * 365 + years / 4 - years / 100 + years / 400;
  days += daysBeforeMonth[month - 1];
  if (month > 2 && IsLeapYear(year))
  {
    days += 1;
  }
  days += day - 1;
  return days * 86400 * FileTicksPerSecond;
}
