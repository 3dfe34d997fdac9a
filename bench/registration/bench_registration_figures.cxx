// Times every residual, the FRE and every leave-one-out error of
// vtkTRKRegistrationQuality for the pairs in a file (one pair per line:
// target x y z, source x y z), from a new quality object per round, after
// the registration's fit. Prints one line per round: "<seconds> <checksum>".
// bench_registration.py runs it beside a NumPy loop of Kabsch fits.
#include "vtkTRKPat2ImgRegistration.h"
#include "vtkTRKRegistrationQuality.h"

#include <vtkNew.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

int main(int argc, char** argv)
{
  if (argc < 3)
  {
    std::fprintf(stderr, "usage: %s pairs-file rounds\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  std::vector<double> v;
  double x;
  while (in >> x)
  {
    v.push_back(x);
  }
  const int n = static_cast<int>(v.size() / 6);
  const int rounds = std::atoi(argv[2]);
  vtkNew<vtkTRKPat2ImgRegistration> reg;
  reg->SetNumberOfPoints(n);
  for (int i = 0; i < n; ++i)
  {
    const double* p = &v[6 * i];
    reg->AddPoint(i, p[0], p[1], p[2], p[3], p[4], p[5]);
  }
  if (reg->DoRegistration() != 0)
  {
    return 1;
  }
  for (int r = 0; r < rounds; ++r)
  {
    auto t0 = std::chrono::steady_clock::now();
    vtkNew<vtkTRKRegistrationQuality> quality;
    quality->SetRegistration(reg);
    double sum = quality->GetFRE();
    for (int i = 0; i < n; ++i)
    {
      sum += quality->GetResidual(i) + quality->GetLeaveOneOutError(i);
    }
    auto t1 = std::chrono::steady_clock::now();
    std::printf("%.9f %.17g\n", std::chrono::duration<double>(t1 - t0).count(), sum);
  }
  return 0;
}
