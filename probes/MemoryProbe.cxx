// MemoryProbe: prints the total physical memory in MiB that KWSys measures
// as one KEY=VALUE line on standard output. It takes no arguments and
// always exits with status 1.
#include "SystemProbes.h"

#include <vtksys/SystemInformation.hxx>

#include <iostream>

int main()
{
  vtksys::SystemInformation info;
  return ProbeMemory(info, std::cout);
}
