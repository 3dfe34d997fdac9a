// Runs the Whetstone sections once for a fixed number of passes (default
// 10000, or the first argument) at FlopsProbe's pass scale, with no
// calibration, and prints the same figures FlopsProbe reports plus the
// wall time. bench/probes/run.sh uses it as the baseline for FlopsProbe.
#include "WhetstoneBenchmark.h"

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
  std::cout << "MIPS=" << benchmark.Mips() << "\nMFLOPS=" << benchmark.Mflops()
            << "\nSECONDS=" << seconds << "\nPASSES=" << passes << "\n";
  return 0;
}
