// Sections 1, 2 and 6, the floating-point sections that CPU_MFLOPS
// averages. The build compiles this file at -O2 with -ffp-contract=off:
// variables may live in registers, but every operation is IEEE double,
// rounded at each step and evaluated as written (no fused multiply-add, no
// reassociation without -ffast-math), and each value feeds the next
// iteration, so no loop can be removed. The procedures may be inlined.
#include "WhetstoneSections.h"

namespace
{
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

void WhetstoneSection1(int passes, long n1, double e[4])
{
  const long count = n1 * WhetstoneSection1Repeat;
  double t = WhetstoneT0;
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < count; ++i)
    {
      e[0] = (e[0] + e[1] + e[2] - e[3]) * t;
      e[1] = (e[0] + e[1] - e[2] + e[3]) * t;
      e[2] = (e[0] - e[1] + e[2] + e[3]) * t;
      e[3] = (-e[0] + e[1] + e[2] + e[3]) * t;
    }
    t = 1.0 - t;
  }
}

void WhetstoneSection2(int passes, long n2, double e[4])
{
  double t = WhetstoneT0;
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n2; ++i)
    {
      ArrayProcedure(e, t, WhetstoneT2);
    }
    t = 1.0 - t;
  }
}

double WhetstoneSection6(int passes, long n6)
{
  double x = 1.0, y = 1.0, z = 1.0;
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n6; ++i)
    {
      ThreeVariableProcedure(x, y, z, WhetstoneT0, WhetstoneT1, WhetstoneT2);
    }
  }
  return z;
}
