/*
 * A plain C program of the eight Whetstone sections (coefficients 12, 14,
 * 345, 210, 32, 899, 616, 93 at a pass scale of 5, as FlopsProbe runs
 * them), written from the algorithm as a yardstick: bench/probes/run.sh
 * builds it at -O0 and at -O2 and sets FlopsProbe's sections beside it.
 * It runs a fixed number of passes (the first argument, default 10000)
 * with no calibration and prints KEY=VALUE lines: the rate of each
 * section (MFLOPS for 1, 2 and 6, million operations per second for the
 * others), MIPS and MFLOPS averaged as FlopsProbe does, the check sum
 * and the seconds taken.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now(void)
{
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

static void array_procedure(double e[4], double t, double t2)
{
  int i;
  for (i = 0; i < 6; i++)
  {
    e[0] = (e[0] + e[1] + e[2] - e[3]) * t;
    e[1] = (e[0] + e[1] - e[2] + e[3]) * t;
    e[2] = (e[0] - e[1] + e[2] + e[3]) * t;
    e[3] = (-e[0] + e[1] + e[2] + e[3]) / t2;
  }
}

static void three_variables(double* x, double* y, double* z, double t, double t1, double t2)
{
  *x = *y;
  *y = *z;
  *x = t * (*x + *y);
  *y = t1 * (*x + *y);
  *z = (*x + *y) / t2;
}

int main(int argc, char** argv)
{
  const double t0 = 0.49999975, t1 = 0.50000025, t2 = 2.0;
  const long n1 = 60, n2 = 70, n3 = 1725, n4 = 1050, n5 = 160, n6 = 4495, n7 = 3080, n8 = 465;
  const long n1x10 = n1 * 10;
  long passes = argc > 1 ? atol(argv[1]) : 10000;
  double rate[9], seconds[9], check = 0.0, begin, start;
  double e[4], t, x, y, z;
  long pass, i, j, k, l;
  int s;

  if (passes < 1)
  {
    fprintf(stderr, "whetstone_plain: bad pass count %s\n", argv[1]);
    return 2;
  }
  begin = now();

  /* 1: arithmetic on four variables; timed over ten times the count. */
  e[0] = 1.0;
  e[1] = -1.0;
  e[2] = -1.0;
  e[3] = -1.0;
  t = t0;
  start = now();
  for (pass = 0; pass < passes; pass++)
  {
    for (i = 0; i < n1x10; i++)
    {
      e[0] = (e[0] + e[1] + e[2] - e[3]) * t;
      e[1] = (e[0] + e[1] - e[2] + e[3]) * t;
      e[2] = (e[0] - e[1] + e[2] + e[3]) * t;
      e[3] = (-e[0] + e[1] + e[2] + e[3]) * t;
    }
    t = 1.0 - t;
  }
  seconds[1] = (now() - start) / 10.0;
  rate[1] = 16.0 * n1 * passes / (1e6 * seconds[1]);
  check += e[3];

  /* 2: the same in a procedure on an array. */
  t = t0;
  start = now();
  for (pass = 0; pass < passes; pass++)
  {
    for (i = 0; i < n2; i++)
      array_procedure(e, t, t2);
    t = 1.0 - t;
  }
  seconds[2] = now() - start;
  rate[2] = 96.0 * n2 * passes / (1e6 * seconds[2]);
  check += e[3];

  /* 3: conditional jumps. */
  j = 1;
  start = now();
  for (pass = 0; pass < passes; pass++)
  {
    for (i = 0; i < n3; i++)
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
  seconds[3] = now() - start;
  rate[3] = 3.0 * n3 * passes / (1e6 * seconds[3]);
  check += (double)j;

  /* 4: integer arithmetic. */
  j = 1;
  k = 2;
  l = 3;
  start = now();
  for (pass = 0; pass < passes; pass++)
  {
    for (i = 0; i < n4; i++)
    {
      j = j * (k - j) * (l - k);
      k = l * k - (l - j) * k;
      l = (l - k) * (k + j);
      e[l - 2] = (double)(j + k + l);
      e[k - 2] = (double)(j * k * l);
    }
  }
  seconds[4] = now() - start;
  rate[4] = 15.0 * n4 * passes / (1e6 * seconds[4]);
  check += e[0] + e[1];

  /* 5: trigonometric functions. */
  x = 0.5;
  y = 0.5;
  t = t0;
  start = now();
  for (pass = 0; pass < passes; pass++)
  {
    for (i = 1; i < n5; i++)
    {
      x = t * atan(t2 * sin(x) * cos(x) / (cos(x + y) + cos(x - y) - 1.0));
      y = t * atan(t2 * sin(y) * cos(y) / (cos(x + y) + cos(x - y) - 1.0));
    }
    t = 1.0 - t;
  }
  seconds[5] = now() - start;
  rate[5] = 26.0 * n5 * passes / (1e6 * seconds[5]);
  check += y;

  /* 6: a procedure with arguments by address. */
  x = 1.0;
  y = 1.0;
  z = 1.0;
  start = now();
  for (pass = 0; pass < passes; pass++)
  {
    for (i = 0; i < n6; i++)
      three_variables(&x, &y, &z, t0, t1, t2);
  }
  seconds[6] = now() - start;
  rate[6] = 6.0 * n6 * passes / (1e6 * seconds[6]);
  check += z;

  /* 7: array references. */
  j = 0;
  k = 1;
  l = 2;
  e[0] = 1.0;
  e[1] = 2.0;
  e[2] = 3.0;
  start = now();
  for (pass = 0; pass < passes; pass++)
  {
    for (i = 0; i < n7; i++)
    {
      e[j] = e[k];
      e[k] = e[l];
      e[l] = e[j];
    }
  }
  seconds[7] = now() - start;
  rate[7] = 3.0 * n7 * passes / (1e6 * seconds[7]);
  check += e[2];

  /* 8: standard functions. */
  x = 0.75;
  start = now();
  for (pass = 0; pass < passes; pass++)
  {
    for (i = 0; i < n8; i++)
      x = sqrt(exp(log(x) / t1));
  }
  seconds[8] = now() - start;
  rate[8] = 4.0 * n8 * passes / (1e6 * seconds[8]);
  check += x;

  for (s = 1; s <= 8; s++)
    printf("SECTION_%d=%.6g\n", s, rate[s]);
  printf("MIPS=%.6g\n", (rate[3] + rate[4] + rate[7]) * 5.0 / 3.0);
  printf("MFLOPS=%.6g\n", (rate[1] + rate[2] + rate[6]) / 3.0);
  printf("CHECK=%.17g\n", check);
  printf("SECONDS=%.6g\n", now() - begin);
  printf("PASSES=%ld\n", passes);
  return 0;
}
