// CPUProbe: prints the processor clock in MHz and the physical and logical
// processor counts that KWSys measures, as KEY=VALUE lines on standard
// output. It takes no arguments and always exits with status 1.
#include "SystemProbes.h"

#include <vtksys/SystemInformation.hxx>

#include <iostream>

int main()
{
  vtksys::SystemInformation info;
  return ProbeCPU(info, std::cout);
}
