// The Whetstone benchmark's bookkeeping and calibration around the timed
// loops of WhetstoneSections.h. The loops are the measurement and live in
// files of their own, compiled at the optimisation level of their figure
// with every operation kept; this file only reads the clock around each
// section and books the results.
#include "WhetstoneBenchmark.h"

#include "ProbeOutput.h"
#include "WhetstoneSections.h"

#include <iostream>

namespace
{
constexpr double CalibrationThreshold = 2.0;
constexpr int CalibrationGrowth = 5;
constexpr int CalibrationPasses = 10;
constexpr double RateDivisor = 1000000.0;
constexpr double MipsScale = 5.0;

const long Coefficients[9] = { 0, 12, 14, 345, 210, 32, 899, 616, 93 };
}

WhetstoneBenchmark::WhetstoneBenchmark(WhetstoneClock::Source* source)
  : Clock(source)
  , PassScale(10.0)
  , TargetSeconds(100.0)
  , SectionTime{}
  , SectionMOPS{}
  , SectionMFLOPS{}
  , Check(0.0)
  , TimeUsed(0.0)
{
}

void WhetstoneBenchmark::Configure(double passScale, double targetSeconds)
{
  this->PassScale = passScale;
  this->TargetSeconds = targetSeconds;
}

WhetstoneBenchmark::InnerCountTable WhetstoneBenchmark::InnerCounts(double passScale)
{
  InnerCountTable n{};
  for (int section = 1; section <= 8; ++section)
  {
    n[section] = static_cast<long>(Coefficients[section] * passScale);
  }
  return n;
}

void WhetstoneBenchmark::RunSections(int passes, double passScale, bool calibrating)
{
  const InnerCountTable n = InnerCounts(passScale);
  const long long p = passes;
  double e[4];
  double check;
  double start, stop;
  this->Check = 0.0;

  // Section 1: plain floating-point arithmetic on four variables.
  e[0] = 1.0;
  e[1] = -1.0;
  e[2] = -1.0;
  e[3] = -1.0;
  start = this->Clock.Seconds();
  WhetstoneSection1(passes, n[1], e);
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(16 * n[1] * p), FloatingKind, e[3],
    (stop - start) / WhetstoneSection1Repeat, calibrating, 1);

  // Section 2: the same arithmetic on an array inside a procedure.
  start = this->Clock.Seconds();
  WhetstoneSection2(passes, n[2], e);
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(96 * n[2] * p), FloatingKind, e[3], stop - start,
    calibrating, 2);

  // Section 3: conditional jumps.
  start = this->Clock.Seconds();
  check = static_cast<double>(WhetstoneSection3(passes, n[3]));
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(3 * n[3] * p), OperationKind, check, stop - start,
    calibrating, 3);

  // Section 4: integer arithmetic and array references.
  start = this->Clock.Seconds();
  WhetstoneSection4(passes, n[4], e);
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(15 * n[4] * p), OperationKind, e[0] + e[1], stop - start,
    calibrating, 4);

  // Section 5: trigonometric functions.
  start = this->Clock.Seconds();
  check = WhetstoneSection5(passes, n[5]);
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(26 * n[5] * p), OperationKind, check, stop - start,
    calibrating, 5);

  // Section 6: procedure calls with arguments by reference.
  start = this->Clock.Seconds();
  check = WhetstoneSection6(passes, n[6]);
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(6 * n[6] * p), FloatingKind, check, stop - start,
    calibrating, 6);

  // Section 7: array references.
  start = this->Clock.Seconds();
  check = WhetstoneSection7(passes, n[7], e);
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(3 * n[7] * p), OperationKind, check, stop - start,
    calibrating, 7);

  // Section 8: standard functions.
  start = this->Clock.Seconds();
  check = WhetstoneSection8(passes, n[8]);
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(4 * n[8] * p), OperationKind, check, stop - start,
    calibrating, 8);
}

void WhetstoneBenchmark::Record(double ops, SectionKind kind, double checkValue,
  double seconds, bool calibrating, int section)
{
  this->Check += checkValue;
  this->SectionTime[section] = seconds;
  this->TimeUsed += seconds;
  if (calibrating)
  {
    return;
  }
  const double rate = seconds > 0.0 ? ops / (RateDivisor * seconds) : 0.0;
  if (kind == FloatingKind)
  {
    this->SectionMOPS[section] = 99999.0;
    this->SectionMFLOPS[section] = rate;
  }
  else
  {
    this->SectionMOPS[section] = rate;
    this->SectionMFLOPS[section] = 0.0;
  }
}

void WhetstoneBenchmark::Run()
{
  this->TimeUsed = 0.0;
  int passes = 1;
  bool calibrating = false;
  int remaining = CalibrationPasses;
  // TimeUsed accumulates over all calibration passes on purpose: the
  // threshold and the scaling both see the total.
  do
  {
    this->RunSections(passes, this->PassScale, calibrating);
    calibrating = true;
    remaining -= 1;
    if (this->TimeUsed > CalibrationThreshold)
    {
      remaining = 0;
    }
    else
    {
      passes *= CalibrationGrowth;
    }
  } while (remaining > 0);

  if (this->TimeUsed > 0.0)
  {
    passes = ProbeTruncateToInt32(passes * this->TargetSeconds / this->TimeUsed);
    if (passes < 1)
    {
      passes = 1;
    }
  }
  this->TimeUsed = 0.0;
  this->RunSections(passes, this->PassScale, false);
  this->WarnIfInconsistent(std::cerr);
}

void WhetstoneBenchmark::WarnIfInconsistent(std::ostream& err) const
{
  if (this->Check == 0.0)
  {
    err << "Warning: inconsistent results." << std::endl;
  }
}

double WhetstoneBenchmark::Mips() const
{
  return (this->SectionMOPS[3] + this->SectionMOPS[4] + this->SectionMOPS[7]) * MipsScale / 3.0;
}

double WhetstoneBenchmark::Mflops() const
{
  return (this->SectionMFLOPS[1] + this->SectionMFLOPS[2] + this->SectionMFLOPS[6]) / 3.0;
}
