/**
 * @class vtkOstrelSliceGeometry
 * @brief Where a slice view looks: its RAS plane, the point at the middle
 * of the canvas and the millimetres per pixel; and the mapping between
 * canvas pixels and RAS points.
 *
 * The three planes and how they face the operator (radiological
 * convention, the patient's right on the left of the screen):
 *
 * | view     | normal | screen right | screen up | left/right/top/bottom letters |
 * |----------|--------|--------------|-----------|-------------------------------|
 * | axial    | S      | L (-x)       | A (+y)    | R L A P                       |
 * | sagittal | R      | P (-y)       | S (+z)    | A P S I                       |
 * | coronal  | A      | L (-x)       | S (+z)    | R L S I                       |
 *
 * Canvas pixels have their origin at the top left, y down; pixel (x, y)
 * shows the RAS point Center + (x - w/2) * MmPerPixel * Right +
 * (h/2 - y) * MmPerPixel * Up. The plane passes through Center.
 */
#ifndef vtkOstrelSliceGeometry_h
#define vtkOstrelSliceGeometry_h

struct vtkOstrelSliceGeometry
{
  enum Orientation
  {
    Axial = 0,
    Sagittal = 1,
    Coronal = 2
  };

  int Plane = Axial;
  double Center[3] = { 0, 0, 0 };
  double MmPerPixel = 1.0;
  // Grey scale of the voxels: window and level, linear interpolation or nearest voxel.
  double Window = 400;
  double Level = 40;
  int Interpolate = 1;

  /** The RAS axis (0, 1, 2) the plane is normal to. */
  int NormalAxis() const { return Plane == Axial ? 2 : (Plane == Sagittal ? 0 : 1); }
  void Normal(double n[3]) const;
  void Right(double r[3]) const;
  void Up(double u[3]) const;
  /** The letters at the left, right, top and bottom edges. */
  const char* EdgeLetters() const;
  static const char* Name(int plane);

  /** The RAS point shown at canvas pixel (x, y) of a canvas w x h. */
  void PixelToRAS(double x, double y, int w, int h, double ras[3]) const;
  /** The canvas pixel that shows @a ras (projected along the normal). */
  void RASToPixel(const double ras[3], int w, int h, double xy[2]) const;
  /** The signed distance of @a ras from the plane, along the normal. */
  double DistanceFromPlane(const double ras[3]) const;
};

#endif
