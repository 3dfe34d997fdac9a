// The probes' output step and the CPU and memory reports, driven by a
// stand-in for KWSys's SystemInformation that reports chosen values.
#include "ProbeOutput.h"
#include "SystemProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A stream buffer that keeps what had been written at each flush.
class FlushRecorder : public std::stringbuf
{
public:
  // Each entry is the whole text so far, not just the newest line, so entry n holds the first n
  // lines joined together.
  std::vector<std::string> Flushes;

protected:
  // std::ostream::flush() reaches the buffer through this virtual, which is what makes a flush
  // observable here. Returning 0 reports success; -1 would set badbit on the stream and later
  // writes would be dropped.
  int sync() override
  {
    this->Flushes.push_back(this->str());
    return 0;
  }
};

// Same interface as vtksys::SystemInformation, with the same return types;
// logs each call so the order of check and reads can be seen.
struct FakeSystemInformation
{
  float ClockMHz = 0.0f;
  unsigned int PhysicalCPUs = 0;
  unsigned int LogicalCPUs = 0;
  std::size_t TotalMemoryMB = 0;
  // Shared by all the methods below, so one comparison shows order, repeats and omissions
  // together.
  std::vector<std::string> Calls;

  // Only logs and leaves the values alone: a report that skipped the check would still print the
  // right numbers, and only Calls would show it.
  void RunCPUCheck() { this->Calls.push_back("RunCPUCheck"); }
  void RunMemoryCheck() { this->Calls.push_back("RunMemoryCheck"); }
  float GetProcessorClockFrequency()
  {
    this->Calls.push_back("GetProcessorClockFrequency");
    return this->ClockMHz;
  }
  unsigned int GetNumberOfPhysicalCPU()
  {
    this->Calls.push_back("GetNumberOfPhysicalCPU");
    return this->PhysicalCPUs;
  }
  unsigned int GetNumberOfLogicalCPU()
  {
    this->Calls.push_back("GetNumberOfLogicalCPU");
    return this->LogicalCPUs;
  }
  std::size_t GetTotalPhysicalMemory()
  {
    this->Calls.push_back("GetTotalPhysicalMemory");
    return this->TotalMemoryMB;
  }
};
}

TEST(ProbeOutput, TruncatesTowardZeroAndSaturates)
{
  // NaN compares false with both range limits, so without its own test it would fall through to
  // the undefined cast.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct
  {
    double In;
    std::int32_t Out;
  } cases[] = {
    { 800.9, 800 },
    { 800.0, 800 },
    { 0.999, 0 },
    { -0.999, 0 },
    { -1.5, -1 },
    { 2147483647.9, 2147483647 },
    { -2147483648.9, std::numeric_limits<std::int32_t>::min() },
    { 1e12, std::numeric_limits<std::int32_t>::max() },
    { -1e12, std::numeric_limits<std::int32_t>::min() },
    { inf, std::numeric_limits<std::int32_t>::max() },
    { nan, 0 },
  };
  // The fractions just past the limits matter: 2147483647.9 is caught by the >= test on
  // 2147483647.0 and never reaches the cast.
  for (const auto& c : cases)
  {
    EXPECT_EQ(ProbeTruncateToInt32(c.In), c.Out) << "for " << c.In;
  }
}

TEST(ProbeOutput, LineIsKeyValueNewlineAndFlushed)
{
  FlushRecorder buffer;
  std::ostream out(&buffer);
  ProbeWriteLine(out, "SIGNED_VALUE=", -42);
  // The largest 64-bit value would print as -1 if it passed through a signed type on its way out.
  ProbeWriteLine(out, "BIG_VALUE_MB=", std::numeric_limits<unsigned long long>::max());
  ProbeWriteLine(out, "ZERO=", 0u);
  const std::string first = "SIGNED_VALUE=-42\n";
  const std::string second = first + "BIG_VALUE_MB=18446744073709551615\n";
  const std::vector<std::string> expected = { first, second, second + "ZERO=0\n" };
  // Comparing the snapshots checks text and timing at once: a flush before the newline, or one for
  // several lines, would give different entries.
  EXPECT_EQ(buffer.Flushes, expected);
}

TEST(SystemProbes, CPUReportLinesInOrder)
{
  const struct
  {
    float ClockMHz;
    unsigned int Physical;
    unsigned int Logical;
    const char* Expected;
  } cases[] = {
    { 800.9f, 2, 4, "CPU_SPEED_MHZ=800\nCPU_PHYSICAL_CPUS=2\nCPU_LOGICAL_CPUS=4\n" },
    { 1995.312f, 16, 1, "CPU_SPEED_MHZ=1995\nCPU_PHYSICAL_CPUS=16\nCPU_LOGICAL_CPUS=1\n" },
    // A clock the facility could not obtain is reported as 0.
    { 0.0f, 1, 1, "CPU_SPEED_MHZ=0\nCPU_PHYSICAL_CPUS=1\nCPU_LOGICAL_CPUS=1\n" },
  };
  // The second row has more physical than logical processors, so swapping the two getters would
  // change its text.
  for (const auto& c : cases)
  {
    FakeSystemInformation info;
    info.ClockMHz = c.ClockMHz;
    info.PhysicalCPUs = c.Physical;
    info.LogicalCPUs = c.Logical;
    FlushRecorder buffer;
    std::ostream out(&buffer);
    EXPECT_EQ(ProbeCPU(info, out), 1);
    EXPECT_EQ(buffer.str(), c.Expected);
    ASSERT_EQ(buffer.Flushes.size(), 3u) << "one flush per line";
    for (const std::string& flushed : buffer.Flushes)
    {
      // The text must already end in a newline when flushed, so a reader never gets half a line.
      EXPECT_EQ(flushed.back(), '\n');
    }
    const std::vector<std::string> calls = { "RunCPUCheck", "GetProcessorClockFrequency",
      "GetNumberOfPhysicalCPU", "GetNumberOfLogicalCPU" };
    // The check has to come before the reads, and each value is read once.
    EXPECT_EQ(info.Calls, calls);
  }
}

TEST(SystemProbes, MemoryReportOneLine)
{
  const struct
  {
    // Has the getter's return type; the row shifted by 40 needs it to be 64 bits wide.
    std::size_t MB;
    const char* Expected;
  } cases[] = {
    { 8191, "PHYSICAL_MEMORY_MB=8191\n" },
    // More MiB than a 32-bit count holds is printed in full.
    { std::size_t(1) << 40, "PHYSICAL_MEMORY_MB=1099511627776\n" },
    // A failed query: the facility's 0, and still status 1.
    { 0, "PHYSICAL_MEMORY_MB=0\n" },
  };
  for (const auto& c : cases)
  {
    FakeSystemInformation info;
    info.TotalMemoryMB = c.MB;
    FlushRecorder buffer;
    std::ostream out(&buffer);
    EXPECT_EQ(ProbeMemory(info, out), 1);
    EXPECT_EQ(buffer.str(), c.Expected);
    EXPECT_EQ(buffer.Flushes.size(), 1u);
    const std::vector<std::string> calls = { "RunMemoryCheck", "GetTotalPhysicalMemory" };
    EXPECT_EQ(info.Calls, calls);
  }
}
