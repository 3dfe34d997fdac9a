// The report steps of CPUProbe and MemoryProbe. They are written against
// the interface of KWSys's SystemInformation (the programs instantiate them
// with vtksys::SystemInformation), so tests can hand in a stand-in that
// reports chosen values, failures included.
#ifndef SystemProbes_h
#define SystemProbes_h

#include "ProbeOutput.h"

#include <ostream>

// Takes the processor measurements once and writes the clock in MHz
// (truncated), the physical and the logical processor counts. Returns the
// probes' exit status, which is 1 after every complete report.
template <typename SystemInformation>
int ProbeCPU(SystemInformation& info, std::ostream& out)
{
  info.RunCPUCheck();
  ProbeWriteLine(out, "CPU_SPEED_MHZ=",
    ProbeTruncateToInt32(static_cast<double>(info.GetProcessorClockFrequency())));
  ProbeWriteLine(out, "CPU_PHYSICAL_CPUS=", static_cast<int>(info.GetNumberOfPhysicalCPU()));
  ProbeWriteLine(out, "CPU_LOGICAL_CPUS=", static_cast<int>(info.GetNumberOfLogicalCPU()));
  return 1;
}

// Takes the memory measurements and writes the total physical memory in
// MiB as the facility reports it (rounded down; 0 when it could not tell).
template <typename SystemInformation>
int ProbeMemory(SystemInformation& info, std::ostream& out)
{
  info.RunMemoryCheck();
  ProbeWriteLine(out, "PHYSICAL_MEMORY_MB=",
    static_cast<unsigned long long>(info.GetTotalPhysicalMemory()));
  return 1;
}

#endif
