// WhetstoneBenchmark: the eight-section Whetstone benchmark (section
// coefficients 12, 14, 345, 210, 32, 899, 616, 93). Run() calibrates how
// many passes fill TargetSeconds and runs that pass set once; Mips() and
// Mflops() average the rates of the integer and floating-point sections.
#ifndef WhetstoneBenchmark_h
#define WhetstoneBenchmark_h

#include "WhetstoneClock.h"

#include <array>
#include <ostream>

class WhetstoneBenchmark
{
public:
  enum SectionKind
  {
    FloatingKind,  // rated in SectionMFLOPS
    OperationKind, // rated in SectionMOPS
  };

  // Inner loop counts n1 ... n8 at index 1 ... 8 (index 0 unused).
  using InnerCountTable = std::array<long, 9>;

  // The source is handed to Clock (see WhetstoneClock); null means the
  // system's clocks.
  explicit WhetstoneBenchmark(WhetstoneClock::Source* source = nullptr);

  void Configure(double passScale, double targetSeconds);

  // Calibration, then the measured run; warns on standard error when the
  // check sum of the measured run is exactly 0.
  void Run();

  // One run of the eight sections, each timed around its outer loop of
  // `passes` passes; books every section through Record.
  void RunSections(int passes, double passScale, bool calibrating);

  void Record(double ops, SectionKind kind, double checkValue, double seconds,
    bool calibrating, int section);

  // Sections 3, 4 and 7: conditional jumps, integer arithmetic, array
  // references.
  double Mips() const;
  // Sections 1, 2 and 6.
  double Mflops() const;

  // Each coefficient times passScale, truncated.
  static InnerCountTable InnerCounts(double passScale);

  // Writes the consistency warning to `err` when Check is exactly 0.
  void WarnIfInconsistent(std::ostream& err) const;

  WhetstoneClock Clock; // first member: constructed before everything else
  double PassScale;
  double TargetSeconds;
  // Indexed by section 1 ... 8 (index 0 unused).
  double SectionTime[9];
  double SectionMOPS[9];
  double SectionMFLOPS[9];
  double Check;
  double TimeUsed;
};

#endif
