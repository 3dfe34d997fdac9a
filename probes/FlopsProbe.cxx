// FlopsProbe: measures the processor's integer and floating-point speed with
// the Whetstone benchmark and prints CPU_MIPS and CPU_MFLOPS as KEY=VALUE
// lines on standard output. It takes no arguments, runs for about half a
// minute and always exits with status 1.
#include "ProbeOutput.h"
#include "WhetstoneBenchmark.h"

#include <iostream>

int main()
{
  WhetstoneBenchmark benchmark;
  benchmark.Configure(5.0, 20.0);
  benchmark.Run();
  ProbeWriteLine(std::cout, "CPU_MIPS=", ProbeTruncateToInt32(benchmark.Mips()));
  ProbeWriteLine(std::cout, "CPU_MFLOPS=", ProbeTruncateToInt32(benchmark.Mflops()));
  return 1;
}
