/*
 * Hands the host the plug-in's XML description and, through the closing macro, is given the GUI
 * and logic classes to make factories for.
 */
#include "vtkShapeShiftModule.h"

#include "vtkOstrelLoadableModule.h"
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
    // The text is a static array, so the pointer holds while the plug-in stays loaded.
    return ShapeShiftModuleDescription;
  }
}

VTK_OSTREL_LOADABLE_MODULE_FACTORIES(vtkShapeShiftGUI, vtkShapeShiftLogic)
