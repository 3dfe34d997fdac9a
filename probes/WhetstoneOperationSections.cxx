// Sections 3, 4, 5, 7 and 8. The build compiles this file at -O0 with
// -fno-builtin -ffp-contract=off: each assignment is stored to memory and
// every loop runs as written (sections 3, 4 and 7 compute values that an
// optimiser would fold or hoist out of their loops), and sin, cos, atan,
// log, exp and sqrt stay real calls (no inlining, folding or sincos
// pairing). Sections 4 and 7 work on a local copy of e, as a plain program
// works on its own array: at -O0 a reference through the pointer argument
// would cost an extra load per element that the benchmark does not count.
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

void WhetstoneSection4(int passes, long n4, double array[4])
{
  double e[4] = { array[0], array[1], array[2], array[3] };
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
  for (int i = 0; i < 4; ++i)
  {
    array[i] = e[i];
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

double WhetstoneSection7(int passes, long n7, double array[4])
{
  double e[4] = { 1.0, 2.0, 3.0, array[3] };
  long j = 0, k = 1, l = 2;
  for (int pass = 0; pass < passes; ++pass)
  {
    for (long i = 0; i < n7; ++i)
    {
      e[j] = e[k];
      e[k] = e[l];
      e[l] = e[j];
    }
  }
  for (int i = 0; i < 4; ++i)
  {
    array[i] = e[i];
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
