/*
 * Gives the host, through functions with C names, the module's description and a new GUI or logic
 * object per call.
 */
#include "vtkRegistrationModule.h"

#include "vtkRegistrationGUI.h"
#include "vtkRegistrationLogic.h"

extern "C"
{
  // A const object is local to its file by default; the extern declaration in the included header
  // is what makes this one visible outside.
  const char RegistrationModuleDescription[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<loadable>\n"
    "  <name>Registration</name>\n"
    "  <shortname>Registration</shortname>\n"
    "  <guiname>Registration</guiname>\n"
    "  <tclinitname>Registration_Init</tclinitname>\n"
    "  <message>Initializing Registration Module...</message>\n"
    "</loadable>\n"
    "\n";

  const char* GetLoadableModuleDescription()
  {
    return RegistrationModuleDescription;
  }

  // The pointers go out as vtkObjectBase*: that is what the host reads back.
  void* GetLoadableModuleGUI()
  {
    return static_cast<vtkObjectBase*>(vtkRegistrationGUI::New());
  }

  void* GetLoadableModuleLogic()
  {
    return static_cast<vtkObjectBase*>(vtkRegistrationLogic::New());
  }
}
