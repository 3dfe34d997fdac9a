/**
 * @file vtkTRKLocatorGeometry.h
 * @brief The locator model's geometry, built in a library of its own
 * (libTRKLocatorGeometry.so) that vtkTRKDataManager opens on first use.
 *
 * The needle is made with VTK's sources and append filter, whose libraries a
 * host that only requires the TRK package need not map: the manager opens
 * this library (vtkTclLazyLibrary) at its first RegisterStream.
 */
#ifndef vtkTRKLocatorGeometry_h
#define vtkTRKLocatorGeometry_h

class vtkPolyData;

extern "C"
{
  /**
   * A new locator needle (one reference): the output of an append filter
   * whose first input is a sphere of radius 3 centred at (0, -50, 0) and
   * whose second is a cylinder of height 100 and radius 1.5, every other
   * setting at VTK's defaults, each source updated at once.
   */
  typedef vtkPolyData* (*vtkTRKLocatorGeometryFunction)();
}

/** The name under which libTRKLocatorGeometry.so exports the function above. */
#define VTK_TRK_LOCATOR_GEOMETRY "vtkTRKNewLocatorGeometry"

#endif
