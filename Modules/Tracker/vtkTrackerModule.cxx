/*
 * Exports the description text and two factories under C names, so the host can find them by name.
 * Each factory call makes a new object and hands its reference to the caller, while the
 * description is static storage shared by all calls.
 */
#include "vtkTrackerModule.h"

#include "vtkTrackerGUI.h"
#include "vtkTrackerLogic.h"

extern "C"
{
  const char TrackerModuleDescription[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<loadable>\n"
    "  <name>Tracker</name>\n"
    "  <shortname>Tracker</shortname>\n"
    "  <guiname>Tracker</guiname>\n"
    "  <tclinitname>Tracker_Init</tclinitname>\n"
    "  <message>Initializing Tracker Module...</message>\n"
    "</loadable>\n"
    "\n";

  const char* GetLoadableModuleDescription()
  {
    return TrackerModuleDescription;
  }

  // Out as vtkObjectBase*: what the Tcl runtime reads back from a factory.
  void* GetLoadableModuleGUI()
  {
    return static_cast<vtkObjectBase*>(vtkTrackerGUI::New());
  }

  void* GetLoadableModuleLogic()
  {
    return static_cast<vtkObjectBase*>(vtkTrackerLogic::New());
  }
}
