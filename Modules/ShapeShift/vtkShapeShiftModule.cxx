#include "vtkShapeShiftModule.h"

#include "vtkShapeShiftGUI.h"
#include "vtkShapeShiftLogic.h"

extern "C"
{
  const char ShapeShiftModuleDescription[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<loadable>\n"
    "  <name>Shape Shift</name>\n"
    "  <shortname>ShapeShift</shortname>\n"
    "  <guiname>Shape Shift</guiname>\n"
    "  <tclinitname>Shapeshift_Init</tclinitname>\n"
    "  <message>Initializing Shape Shift Module...</message>\n"
    "</loadable>\n"
    "\n";

  const char* GetLoadableModuleDescription()
  {
    return ShapeShiftModuleDescription;
  }

  // The pointers go out as vtkObjectBase*: that is what the Tcl runtime
  // reads back from a factory's ClientData.
  void* GetLoadableModuleGUI()
  {
    return static_cast<vtkObjectBase*>(vtkShapeShiftGUI::New());
  }

  void* GetLoadableModuleLogic()
  {
    return static_cast<vtkObjectBase*>(vtkShapeShiftLogic::New());
  }
}
