// Runs the Whetstone sections once for a fixed number of passes (default
// 10000, or the first argument) at FlopsProbe's pass scale, with no
// calibration, and prints the same figures FlopsProbe reports, the rate of
// each section (MFLOPS for 1, 2 and 6, million operations per second for
// the others), the check sum and the wall time. bench/probes/run.sh uses it
// as the baseline for FlopsProbe and sets its sections beside a plain C
// program's.
#include "WhetstoneBenchmark.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
  const int passes = argc > 1 ? std::atoi(argv[1]) : 10000;
  if (passes < 1)
  {
    std::cerr << "bench_whetstone_fixed: bad pass count " << argv[1] << "\n";
    return 2;
  }
  WhetstoneBenchmark benchmark;
  benchmark.Configure(5.0, 20.0);
  const double start = benchmark.Clock.Seconds();
  benchmark.RunSections(passes, benchmark.PassScale, false);
  const double seconds = benchmark.Clock.Seconds() - start;
  for (int s = 1; s <= 8; ++s)
  {
    const bool floating = s == 1 || s == 2 || s == 6;
    std::printf("SECTION_%d=%.6g\n", s,
      floating ? benchmark.SectionMFLOPS[s] : benchmark.SectionMOPS[s]);
  }
  std::printf("MIPS=%.6g\nMFLOPS=%.6g\nCHECK=%.17g\nSECONDS=%.6g\nPASSES=%d\n", benchmark.Mips(),
    benchmark.Mflops(), benchmark.Check, seconds, passes);
  return 0;
}
