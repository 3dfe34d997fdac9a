// The Whetstone sections, their bookkeeping and the calibration.
//
// The timed loops are the measurement: every assignment has to be
// performed and stored, in IEEE double, left to right as written, and
// every sin/cos/atan/log/exp/sqrt has to be a call. The build compiles
// this file with -O0 -fno-builtin -ffp-contract=off rather than marking
// variables volatile: volatile would add loads and stores that are not
// part of the benchmark, while -O0 keeps each variable in memory and
// leaves every loop as written (several loop bodies here compute values
// that do not change from pass to pass, which an optimiser would hoist or
// fold away), -fno-builtin keeps the math functions opaque calls, and
// -ffp-contract=off forbids fused multiply-adds that skip a rounding.
#include "WhetstoneBenchmark.h"

#include "ProbeOutput.h"

#include <cmath>
#include <iostream>

namespace
{
constexpr double T0 = 0.49999975;
constexpr double T1 = 0.50000025;
constexpr double T2 = 2.0;
constexpr int Section1Repeat = 10;
constexpr double CalibrationThreshold = 2.0;
constexpr int CalibrationGrowth = 5;
constexpr int CalibrationPasses = 10;
constexpr double RateDivisor = 1000000.0;
constexpr double MipsScale = 5.0;

const long Coefficients[9] = { 0, 12, 14, 345, 210, 32, 899, 616, 93 };

// Section 2's procedure.
void ArrayProcedure(double e[4], double t, double t2)
{
  for (int i = 0; i < 6; ++i)
  {
    e[0] = (e[0] + e[1] + e[2] - e[3]) * t;
    e[1] = (e[0] + e[1] - e[2] + e[3]) * t;
    e[2] = (e[0] - e[1] + e[2] + e[3]) * t;
    e[3] = (-e[0] + e[1] + e[2] + e[3]) / t2;
  }
}

// Section 6's procedure.
void ThreeVariableProcedure(double& x, double& y, double& z, double t, double t1, double t2)
{
  x = y;
  y = z;
  x = t * (x + y);
  y = t1 * (x + y);
  z = (x + y) / t2;
}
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
  double t = T0;
  double e[4];
  double x, y, z;
  long j, k, l;
  double start, stop;
  this->Check = 0.0;

  // Section 1: plain floating-point arithmetic on four variables.
  e[0] = 1.0;
  e[1] = -1.0;
  e[2] = -1.0;
  e[3] = -1.0;
  start = this->Clock.Seconds();
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n[1] * Section1Repeat; ++i)
    {
      e[0] = (e[0] + e[1] + e[2] - e[3]) * t;
      e[1] = (e[0] + e[1] - e[2] + e[3]) * t;
      e[2] = (e[0] - e[1] + e[2] + e[3]) * t;
      e[3] = (-e[0] + e[1] + e[2] + e[3]) * t;
    }
    t = 1.0 - t;
  }
  stop = this->Clock.Seconds();
  t = T0;
  this->Record(static_cast<double>(16 * n[1] * p), FloatingKind, e[3],
    (stop - start) / Section1Repeat, calibrating, 1);

  // Section 2: the same arithmetic on an array inside a procedure.
  start = this->Clock.Seconds();
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n[2]; ++i)
    {
      ArrayProcedure(e, t, T2);
    }
    t = 1.0 - t;
  }
  stop = this->Clock.Seconds();
  t = T0;
  this->Record(static_cast<double>(96 * n[2] * p), FloatingKind, e[3], stop - start,
    calibrating, 2);

  // Section 3: conditional jumps.
  j = 1;
  start = this->Clock.Seconds();
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n[3]; ++i)
    {
      if (j == 1)
        j = 2;
      else
        j = 3;
      if (j > 2)
        j = 0;
      else
        j = 1;
      if (j < 1)
        j = 1;
      else
        j = 0;
    }
  }
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(3 * n[3] * p), OperationKind, static_cast<double>(j),
    stop - start, calibrating, 3);

  // Section 4: integer arithmetic and array references.
  j = 1;
  k = 2;
  l = 3;
  start = this->Clock.Seconds();
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n[4]; ++i)
    {
      j = j * (k - j) * (l - k);
      k = l * k - (l - j) * k;
      l = (l - k) * (k + j);
      e[l - 2] = static_cast<double>(j + k + l);
      e[k - 2] = static_cast<double>(j * k * l);
    }
  }
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(15 * n[4] * p), OperationKind, e[0] + e[1], stop - start,
    calibrating, 4);

  // Section 5: trigonometric functions.
  x = 0.5;
  y = 0.5;
  start = this->Clock.Seconds();
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 1; i < n[5]; ++i)
    {
      x = t * atan(T2 * sin(x) * cos(x) / (cos(x + y) + cos(x - y) - 1.0));
      y = t * atan(T2 * sin(y) * cos(y) / (cos(x + y) + cos(x - y) - 1.0));
    }
    t = 1.0 - t;
  }
  stop = this->Clock.Seconds();
  t = T0;
  this->Record(static_cast<double>(26 * n[5] * p), OperationKind, y, stop - start,
    calibrating, 5);

  // Section 6: procedure calls with arguments by reference.
  x = 1.0;
  y = 1.0;
  z = 1.0;
  start = this->Clock.Seconds();
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n[6]; ++i)
    {
      ThreeVariableProcedure(x, y, z, t, T1, T2);
    }
  }
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(6 * n[6] * p), FloatingKind, z, stop - start,
    calibrating, 6);

  // Section 7: array references.
  j = 0;
  k = 1;
  l = 2;
  e[0] = 1.0;
  e[1] = 2.0;
  e[2] = 3.0;
  start = this->Clock.Seconds();
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n[7]; ++i)
    {
      e[j] = e[k];
      e[k] = e[l];
      e[l] = e[j];
    }
  }
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(3 * n[7] * p), OperationKind, e[2], stop - start,
    calibrating, 7);

  // Section 8: standard functions.
  x = 0.75;
  start = this->Clock.Seconds();
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n[8]; ++i)
    {
      x = sqrt(exp(log(x) / T1));
    }
  }
  stop = this->Clock.Seconds();
  this->Record(static_cast<double>(4 * n[8] * p), OperationKind, x, stop - start,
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
