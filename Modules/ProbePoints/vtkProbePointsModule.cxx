// The loadable-module exports of ProbePoints. The library keeps no state of
// its own: every factory call makes a fresh object.
#include "vtkProbePointsModule.h"

#include "vtkOstrelLoadableModule.h"
#include "vtkProbePointsGUI.h"
#include "vtkProbePointsLogic.h"

extern "C"
{
  const char ProbePointsModuleDescription[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<loadable>\n"
    "  <name>ProbePoints</name>\n"
    "  <shortname>ProbePoints</shortname>\n"
    "  <guiname>ProbePoints</guiname>\n"
    "  <tclinitname>Probepoints_Init</tclinitname>\n"
    "  <message>Initializing ProbePoints Module...</message>\n"
    "</loadable>\n"
    "\n";

  const char* GetLoadableModuleDescription()
  {
    return ProbePointsModuleDescription;
  }
}

VTK_OSTREL_LOADABLE_MODULE_FACTORIES(vtkProbePointsGUI, vtkProbePointsLogic)
