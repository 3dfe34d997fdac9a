// The Whetstone benchmark's clock, bookkeeping and calibration, and the
// proof that its compiled sections make every math call they are written
// with. The test executable is linked with --wrap for sin, cos, atan, log,
// exp and sqrt, so the benchmark's own object code calls the counters
// below instead of the library functions directly.
#include "WhetstoneBenchmark.h"
#include "WhetstoneClock.h"
#include "WhetstoneSections.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <sstream>
#include <vector>

namespace
{
struct MathCalls
{
  long long Sin = 0, Cos = 0, Atan = 0, Log = 0, Exp = 0, Sqrt = 0;

  MathCalls operator-(const MathCalls& o) const
  {
    MathCalls d;
    d.Sin = Sin - o.Sin;
    d.Cos = Cos - o.Cos;
    d.Atan = Atan - o.Atan;
    d.Log = Log - o.Log;
    d.Exp = Exp - o.Exp;
    d.Sqrt = Sqrt - o.Sqrt;
    return d;
  }
  bool operator==(const MathCalls& o) const
  {
    return Sin == o.Sin && Cos == o.Cos && Atan == o.Atan && Log == o.Log && Exp == o.Exp &&
      Sqrt == o.Sqrt;
  }
};

std::ostream& operator<<(std::ostream& os, const MathCalls& c)
{
  return os << "{sin " << c.Sin << ", cos " << c.Cos << ", atan " << c.Atan << ", log "
            << c.Log << ", exp " << c.Exp << ", sqrt " << c.Sqrt << "}";
}

MathCalls Calls;
}

extern "C"
{
  double __real_sin(double);
  double __real_cos(double);
  double __real_atan(double);
  double __real_log(double);
  double __real_exp(double);
  double __real_sqrt(double);
  double __wrap_sin(double x)
  {
    ++Calls.Sin;
    return __real_sin(x);
  }
  double __wrap_cos(double x)
  {
    ++Calls.Cos;
    return __real_cos(x);
  }
  double __wrap_atan(double x)
  {
    ++Calls.Atan;
    return __real_atan(x);
  }
  double __wrap_log(double x)
  {
    ++Calls.Log;
    return __real_log(x);
  }
  double __wrap_exp(double x)
  {
    ++Calls.Exp;
    return __real_exp(x);
  }
  double __wrap_sqrt(double x)
  {
    ++Calls.Sqrt;
    return __real_sqrt(x);
  }
}

namespace
{
constexpr int ReadingsPerRun = 16; // two per section

// A clock source under the test's control. Reading r of the benchmark
// belongs to run r / 16 and section (r % 16) / 2 + 1; the second reading
// of a section advances the counter by the time scripted for it. Each
// reading also keeps the math call counts, so a test sees what ran inside
// each timed window. Runs past the script take 1000 s in section 3, which
// ends any calibration at once instead of letting it grow without bound.
class ScriptedSource : public WhetstoneClock::Source
{
public:
  static constexpr std::int64_t TicksPerSecond = std::int64_t(1) << 20;

  // Elapsed[run][section], seconds; best kept to binary fractions so that
  // the booked times add up exactly.
  std::vector<std::array<double, 9>> Elapsed;
  std::vector<MathCalls> Readings;
  std::int64_t Frequency = TicksPerSecond;
  std::int64_t StartTicks = 0;
  // 1970-01-01 as the system time at construction, which makes the
  // clock's Offset exactly 0 when StartTicks is 0.
  std::int64_t FileTime = WhetstoneClock::FileTimeOfDate(1970, 1, 1);

  std::int64_t CounterFrequency() override { return this->Frequency; }
  std::int64_t SystemFileTime() override { return this->FileTime; }
  std::int64_t Counter() override
  {
    if (!this->Constructed)
    {
      this->Constructed = true;
      this->Ticks = this->StartTicks;
      return this->Ticks;
    }
    const std::size_t r = this->Readings.size();
    this->Readings.push_back(Calls);
    if (r % 2 == 1)
    {
      const std::size_t run = r / ReadingsPerRun;
      const int section = static_cast<int>(r % ReadingsPerRun) / 2 + 1;
      double seconds = run < this->Elapsed.size() ? this->Elapsed[run][section]
                                                  : (section == 3 ? 1000.0 : 0.0);
      this->Ticks += std::llround(seconds * static_cast<double>(this->Frequency));
    }
    return this->Ticks;
  }

  std::size_t Runs() const { return this->Readings.size() / ReadingsPerRun; }

  // Math calls between the two readings of `section` in `run`.
  MathCalls CallsIn(std::size_t run, int section) const
  {
    const std::size_t first = run * ReadingsPerRun + 2 * (section - 1);
    return this->Readings[first + 1] - this->Readings[first];
  }

  // The passes of a run, told by section 8's sqrt calls (n8 per pass).
  long long PassesOf(std::size_t run, long n8) const
  {
    return this->CallsIn(run, 8).Sqrt / n8;
  }

private:
  bool Constructed = false;
  std::int64_t Ticks = 0;
};

std::array<double, 9> InSection3(double seconds)
{
  std::array<double, 9> e{};
  e[3] = seconds;
  return e;
}
}

TEST(WhetstoneClock, FileTimeOfDate)
{
  const struct
  {
    int Year, Month, Day;
    std::int64_t Ticks;
  } cases[] = {
    { 1601, 1, 1, 0 },
    { 1601, 3, 1, 50976000000000 },
    { 1604, 3, 1, 997920000000000 },    // leap year
    { 1700, 3, 1, 31292352000000000 },  // century, not a leap year
    { 1970, 1, 1, 116444736000000000 },
    { 2000, 3, 1, 125963424000000000 }, // 400-year leap year
    { 2024, 12, 31, 133800768000000000 },
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(WhetstoneClock::FileTimeOfDate(c.Year, c.Month, c.Day), c.Ticks)
      << c.Year << "-" << c.Month << "-" << c.Day;
  }
}

TEST(WhetstoneClock, FrequencyEpochAndOffset)
{
  ScriptedSource source;
  source.Frequency = 1000;
  source.StartTicks = 50000; // 50 s on the counter
  // 1970-01-01 plus 100 s as the system time.
  source.FileTime = WhetstoneClock::FileTimeOfDate(1970, 1, 1) + 100 * 10000000LL;
  WhetstoneClock clock(&source);
  EXPECT_EQ(clock.Frequency, 1000.0);
  EXPECT_EQ(clock.EpochOffset, 11644473600.0);
  EXPECT_EQ(clock.Offset, 50.0);
  // Counter 50 s plus Offset 50 s: 100 s since 1970.
  EXPECT_EQ(clock.Seconds(), 100.0);

  ScriptedSource unknownRate;
  unknownRate.Frequency = 0;
  EXPECT_EQ(WhetstoneClock(&unknownRate).Frequency, 1.0);
}

TEST(WhetstoneClock, SystemClockTellsTimeSince1970)
{
  WhetstoneClock clock;
  EXPECT_EQ(clock.Frequency, 1e9);
  const double first = clock.Seconds();
  const double second = clock.Seconds();
  EXPECT_LE(first, second);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  EXPECT_NEAR(second, static_cast<double>(now.tv_sec), 5.0);
}

TEST(WhetstoneBenchmark, InitialValuesAndConfigure)
{
  WhetstoneBenchmark benchmark;
  EXPECT_EQ(benchmark.PassScale, 10.0);
  EXPECT_EQ(benchmark.TargetSeconds, 100.0);
  EXPECT_EQ(benchmark.TimeUsed, 0.0);
  benchmark.Configure(5.0, 20.0);
  EXPECT_EQ(benchmark.PassScale, 5.0);
  EXPECT_EQ(benchmark.TargetSeconds, 20.0);
}

TEST(WhetstoneBenchmark, InnerCounts)
{
  using Table = WhetstoneBenchmark::InnerCountTable;
  const struct
  {
    double Scale;
    Table Counts;
  } cases[] = {
    { 5.0, Table{ 0, 60, 70, 1725, 1050, 160, 4495, 3080, 465 } },
    { 10.0, Table{ 0, 120, 140, 3450, 2100, 320, 8990, 6160, 930 } },
    { 0.5, Table{ 0, 6, 7, 172, 105, 16, 449, 308, 46 } }, // truncated
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(WhetstoneBenchmark::InnerCounts(c.Scale), c.Counts) << "scale " << c.Scale;
  }
}

TEST(WhetstoneBenchmark, RecordBooksRatesByKind)
{
  using B = WhetstoneBenchmark;
  const struct
  {
    B::SectionKind Kind;
    double Seconds;
    bool Calibrating;
    double Mops, Mflops;
  } cases[] = {
    { B::FloatingKind, 2.0, false, 99999.0, 1.5 },
    { B::OperationKind, 2.0, false, 1.5, 0.0 },
    // A section the clock could not resolve rates 0.
    { B::FloatingKind, 0.0, false, 99999.0, 0.0 },
    { B::OperationKind, 0.0, false, 0.0, 0.0 },
    // Calibration passes book time and check value only.
    { B::OperationKind, 2.0, true, -1.0, -1.0 },
  };
  for (const auto& c : cases)
  {
    B benchmark;
    benchmark.SectionMOPS[4] = -1.0;
    benchmark.SectionMFLOPS[4] = -1.0;
    benchmark.Check = 0.25;
    benchmark.TimeUsed = 1.0;
    benchmark.Record(3000000.0, c.Kind, 0.5, c.Seconds, c.Calibrating, 4);
    EXPECT_EQ(benchmark.Check, 0.75);
    EXPECT_EQ(benchmark.SectionTime[4], c.Seconds);
    EXPECT_EQ(benchmark.TimeUsed, 1.0 + c.Seconds);
    EXPECT_EQ(benchmark.SectionMOPS[4], c.Mops);
    EXPECT_EQ(benchmark.SectionMFLOPS[4], c.Mflops);
  }
}

TEST(WhetstoneBenchmark, MipsAndMflopsAverageTheirSections)
{
  WhetstoneBenchmark benchmark;
  for (int s = 1; s <= 8; ++s)
  {
    benchmark.SectionMOPS[s] = 99999.0;
    benchmark.SectionMFLOPS[s] = 1000.0;
  }
  benchmark.SectionMOPS[3] = 30.0;
  benchmark.SectionMOPS[4] = 60.0;
  benchmark.SectionMOPS[7] = 90.0;
  benchmark.SectionMFLOPS[1] = 10.0;
  benchmark.SectionMFLOPS[2] = 20.0;
  benchmark.SectionMFLOPS[6] = 33.0;
  EXPECT_EQ(benchmark.Mips(), 300.0);
  EXPECT_EQ(benchmark.Mflops(), 21.0);
}

TEST(WhetstoneBenchmark, WarnsOnlyWhenCheckIsExactlyZero)
{
  const struct
  {
    double Check;
    const char* Warning;
  } cases[] = {
    { 0.0, "Warning: inconsistent results.\n" },
    { -0.0, "Warning: inconsistent results.\n" },
    { 1e-300, "" },
    { -4.25, "" },
  };
  for (const auto& c : cases)
  {
    WhetstoneBenchmark benchmark;
    benchmark.Check = c.Check;
    std::ostringstream err;
    benchmark.WarnIfInconsistent(err);
    EXPECT_EQ(err.str(), c.Warning) << "check " << c.Check;
  }
}

TEST(WhetstoneMathCalls, EveryCallOfTheSectionsIsMadeInsideItsTimedLoop)
{
  const WhetstoneBenchmark::InnerCountTable n = WhetstoneBenchmark::InnerCounts(5.0);
  for (int passes : { 1, 3 })
  {
    ScriptedSource source;
    WhetstoneBenchmark benchmark(&source);
    const MathCalls before = Calls;
    benchmark.RunSections(passes, 5.0, false);
    const MathCalls total = Calls - before;
    ASSERT_EQ(source.Runs(), 1u);

    // Section 5 runs n5 - 1 iterations per pass of two sin, six cos and
    // two atan; section 8 one log, exp and sqrt for each of its n8.
    MathCalls trig;
    trig.Sin = 2 * (n[5] - 1) * passes;
    trig.Cos = 6 * (n[5] - 1) * passes;
    trig.Atan = 2 * (n[5] - 1) * passes;
    MathCalls standard;
    standard.Log = standard.Exp = standard.Sqrt = n[8] * passes;
    EXPECT_EQ(source.CallsIn(0, 5), trig) << passes << " passes";
    EXPECT_EQ(source.CallsIn(0, 8), standard) << passes << " passes";
    // Nothing else calls them, inside or outside the timed windows.
    MathCalls all = trig;
    all.Log = all.Exp = all.Sqrt = n[8] * passes;
    EXPECT_EQ(total, all) << passes << " passes";
  }
}

// The floating-point sections are compiled at -O2: their results must be
// bit for bit those of the operations as written, step by step in IEEE
// double (this file is built with -ffp-contract=off as well), so nothing
// was reordered, contracted or left out.
TEST(WhetstoneSections, OptimisedFloatingSectionsComputeExactlyAsWritten)
{
  const WhetstoneBenchmark::InnerCountTable n = WhetstoneBenchmark::InnerCounts(5.0);
  // Section 1's statements; section 2's procedure divides the last by t2.
  auto step = [](double e[4], double t, bool procedure) {
    e[0] = (e[0] + e[1] + e[2] - e[3]) * t;
    e[1] = (e[0] + e[1] - e[2] + e[3]) * t;
    e[2] = (e[0] - e[1] + e[2] + e[3]) * t;
    e[3] = procedure ? (-e[0] + e[1] + e[2] + e[3]) / WhetstoneT2 : (-e[0] + e[1] + e[2] + e[3]) * t;
  };
  for (int passes : { 1, 3 })
  {
    SCOPED_TRACE(passes);
    double expected[4] = { 1.0, -1.0, -1.0, -1.0 };
    double actual[4] = { 1.0, -1.0, -1.0, -1.0 };
    double t = WhetstoneT0;
    for (int p = 0; p < passes; ++p, t = 1.0 - t)
    {
      for (long i = 0; i < n[1] * 10; ++i)
      {
        step(expected, t, false);
      }
    }
    WhetstoneSection1(passes, n[1], actual);
    EXPECT_EQ(std::vector<double>(actual, actual + 4), std::vector<double>(expected, expected + 4));

    t = WhetstoneT0;
    for (int p = 0; p < passes; ++p, t = 1.0 - t)
    {
      for (long i = 0; i < n[2] * 6; ++i)
      {
        step(expected, t, true);
      }
    }
    WhetstoneSection2(passes, n[2], actual);
    EXPECT_EQ(std::vector<double>(actual, actual + 4), std::vector<double>(expected, expected + 4));

    double x = 1.0, y = 1.0, z = 1.0;
    for (long i = 0; i < n[6] * passes; ++i)
    {
      x = WhetstoneT0 * (y + z);
      y = WhetstoneT1 * (x + z);
      z = (x + y) / WhetstoneT2;
    }
    EXPECT_EQ(WhetstoneSection6(passes, n[6]), z);
  }
}

TEST(WhetstoneCalibration, PassSequenceAndScaling)
{
  const struct
  {
    const char* Name;
    double PassScale;
    double TargetSeconds;
    std::vector<double> RunSeconds; // booked per calibration run
    std::vector<long long> Passes;  // every run, the measured one last
  } cases[] = {
    // Exactly 2.0 s after three runs is not past the threshold; 2.5 s
    // after the run of 125 passes is, and gives 125 * 20 / 2.5 passes.
    { "grows by 5 on the accumulated time", 5.0, 20.0, { 0.5, 0.5, 1.0, 0.5 },
      { 1, 5, 25, 125, 1000 } },
    // Ten runs of 0.1953125 s stay below 2 s in total: the count is
    // multiplied after the tenth too, and 5^10 * 2^-6 / 1.953125 = 78125.
    { "at most ten calibration runs", 0.011, 0.015625, std::vector<double>(10, 0.1953125),
      { 1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 78125 } },
    // 1 * 1.0 / 3.0 truncates to 0, which is raised to 1.
    { "never fewer than one pass", 5.0, 1.0, { 3.0 }, { 1, 1 } },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    ScriptedSource source;
    for (double seconds : c.RunSeconds)
    {
      source.Elapsed.push_back(InSection3(seconds));
    }
    source.Elapsed.push_back(InSection3(1.0)); // the measured run
    WhetstoneBenchmark benchmark(&source);
    benchmark.Configure(c.PassScale, c.TargetSeconds);
    benchmark.Run();
    const long n8 = WhetstoneBenchmark::InnerCounts(c.PassScale)[8];
    ASSERT_GT(n8, 0);
    std::vector<long long> passes;
    for (std::size_t run = 0; run < source.Runs(); ++run)
    {
      passes.push_back(source.PassesOf(run, n8));
    }
    EXPECT_EQ(passes, c.Passes);
    // The measured run starts from a cleared TimeUsed.
    EXPECT_EQ(benchmark.TimeUsed, 1.0);
  }
}

TEST(WhetstoneCalibration, MeasuredRunBooksTheRates)
{
  ScriptedSource source;
  for (double seconds : { 0.5, 0.5, 1.0, 0.5 })
  {
    source.Elapsed.push_back(InSection3(seconds));
  }
  // Section 1's time is booked divided by 10; section 5 stays unresolved.
  source.Elapsed.push_back({ 0.0, 0.625, 0.25, 1.0, 0.5, 0.0, 2.0, 0.25, 4.0 });
  WhetstoneBenchmark benchmark(&source);
  benchmark.Configure(5.0, 20.0);
  benchmark.Run();
  ASSERT_EQ(source.Runs(), 5u);
  ASSERT_EQ(source.PassesOf(4, 465), 1000);

  const double time[9] = { 0.0, 0.0625, 0.25, 1.0, 0.5, 0.0, 2.0, 0.25, 4.0 };
  for (int s = 1; s <= 8; ++s)
  {
    EXPECT_EQ(benchmark.SectionTime[s], time[s]) << "section " << s;
  }
  EXPECT_DOUBLE_EQ(benchmark.TimeUsed, 8.0625);
  // Operations of 1000 passes at PassScale 5 over the booked times.
  const double mflops[9] = { 0, 16 * 60 * 1000 / 0.0625e6, 96 * 70 * 1000 / 0.25e6, 0, 0, 0,
    6 * 4495 * 1000 / 2e6, 0, 0 };
  const double mops[9] = { 0, 99999, 99999, 3 * 1725 * 1000 / 1e6, 15 * 1050 * 1000 / 0.5e6,
    0, 99999, 3 * 3080 * 1000 / 0.25e6, 4 * 465 * 1000 / 4e6 };
  for (int s = 1; s <= 8; ++s)
  {
    EXPECT_DOUBLE_EQ(benchmark.SectionMFLOPS[s], mflops[s]) << "section " << s;
    EXPECT_DOUBLE_EQ(benchmark.SectionMOPS[s], mops[s]) << "section " << s;
  }
  EXPECT_DOUBLE_EQ(benchmark.Mips(), (mops[3] + mops[4] + mops[7]) * 5 / 3);
  EXPECT_DOUBLE_EQ(benchmark.Mflops(), (mflops[1] + mflops[2] + mflops[6]) / 3);
  EXPECT_NE(benchmark.Check, 0.0);
}
