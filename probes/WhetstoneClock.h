// WhetstoneClock: the high-resolution wall clock of the Whetstone benchmark.
// Seconds() is the monotonic counter in seconds plus an offset that makes
// it the time since 1970-01-01; the benchmark only uses differences of two
// readings, so the offset matters for the absolute value alone.
#ifndef WhetstoneClock_h
#define WhetstoneClock_h

#include <cstdint>

class WhetstoneClock
{
public:
  // What the clock reads. The default source is clock_gettime
  // (CLOCK_MONOTONIC as the counter, CLOCK_REALTIME as the system time);
  // tests hand in a scripted one to control the benchmark's timing.
  class Source
  {
  public:
    virtual ~Source() = default;
    // Counter ticks per second; 0 or less when unknown.
    virtual std::int64_t CounterFrequency() = 0;
    virtual std::int64_t Counter() = 0;
    // The current time in 100-ns units since 1601-01-01 UTC.
    virtual std::int64_t SystemFileTime() = 0;
  };

  // The source is not owned and must outlive the clock; null means the
  // system's clocks.
  explicit WhetstoneClock(Source* source = nullptr);
  virtual ~WhetstoneClock();

  double Seconds();

  // 100-ns units from 1601-01-01 to midnight UTC of the given date of the
  // Gregorian calendar (year 1601 or later).
  static std::int64_t FileTimeOfDate(int year, int month, int day);

  // Counter ticks per second; 1.0 until the counter has been asked.
  double Frequency;
  // Seconds from 1601-01-01 to 1970-01-01.
  double EpochOffset;
  // Added to counter / Frequency to give the seconds since 1970-01-01.
  double Offset;

private:
  Source* TimeSource;
};

#endif
