// Sections 3, 4, 5, 7 and 8. The build compiles this file at -O0 with
// -fno-builtin -ffp-contract=off: each assignment is stored to memory and
// every loop runs as written (sections 3, 4 and 7 compute values that an
// optimiser would fold or hoist out of their loops), and sin, cos, atan,
// log, exp and sqrt stay real calls (no inlining, folding or sincos
// pairing).
#include "WhetstoneSections.h"

#include <cmath>

long WhetstoneSection3(int passes, long n3)
{
  long j = 1;
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n3; ++i)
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
  return j;
}

void WhetstoneSection4(int passes, long n4, double e[4])
{
  long j = 1, k = 2, l = 3;
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n4; ++i)
    {
      j = j * (k - j) * (l - k);
      k = l * k - (l - j) * k;
      l = (l - k) * (k + j);
      e[l - 2] = static_cast<double>(j + k + l);
      e[k - 2] = static_cast<double>(j * k * l);
    }
  }
}

double WhetstoneSection5(int passes, long n5)
{
  double t = WhetstoneT0;
  double x = 0.5, y = 0.5;
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 1; i < n5; ++i)
    {
      x = t * atan(WhetstoneT2 * sin(x) * cos(x) / (cos(x + y) + cos(x - y) - 1.0));
      y = t * atan(WhetstoneT2 * sin(y) * cos(y) / (cos(x + y) + cos(x - y) - 1.0));
    }
    t = 1.0 - t;
  }
  return y;
}

double WhetstoneSection7(int passes, long n7, double e[4])
{
  long j = 0, k = 1, l = 2;
  e[0] = 1.0;
  e[1] = 2.0;
  e[2] = 3.0;
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n7; ++i)
    {
      e[j] = e[k];
      e[k] = e[l];
      e[l] = e[j];
    }
  }
  return e[2];
}

double WhetstoneSection8(int passes, long n8)
{
  double x = 0.75;
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n8; ++i)
    {
      x = sqrt(exp(log(x) / WhetstoneT1));
    }
  }
  return x;
}
