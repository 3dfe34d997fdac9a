/**
 * @class vtkTRKDataStream
 * @brief One stream of tracker poses and the locator transform built from it.
 *
 * The latest pose of the tracked tool is written into LocatorMatrix by the
 * stream's users (column 0: tip position P, column 1: normal N pointing from
 * the shaft towards the tip, column 2: transverse direction T; rows 0 to 2).
 * SetLocatorTransforms turns it into LocatorNormalTransform, which places the
 * locator model (a cylinder of height 100 along Y with its tip sphere at
 * (0, -50, 0)) so that the sphere sits on P and the shaft points away from N.
 *
 * While Tracking is non-zero, ProcessTimerEvents re-arms itself on the main
 * Tcl interpreter every Speed milliseconds and fires ModifiedEvent on each
 * tick, without marking the stream modified.
 */
#ifndef vtkTRKDataStream_h
#define vtkTRKDataStream_h

#include <vtkObject.h>

class vtkMatrix4x4;
class vtkTransform;

class vtkTRKDataStream : public vtkObject
{
public:
  static vtkTRKDataStream* New();
  vtkTypeMacro(vtkTRKDataStream, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Revision text of this class. */
  static constexpr const char* RevisionText = "$Revision: 1.0 $";

  /** Delay in milliseconds between two ticks; read when the next tick is scheduled. */
  vtkSetMacro(Speed, int);
  /** A factor kept for the stream's users; nothing here computes with it. */
  vtkSetMacro(MultiFactor, float);
  /** Non-zero keeps the timer cycle running; zero lets the next tick end it. */
  vtkSetMacro(Tracking, int);

  /** Registration matrix used by ApplyTransform (counted reference, may be null). */
  virtual void SetRegMatrix(vtkMatrix4x4* matrix);
  vtkGetObjectMacro(RegMatrix, vtkMatrix4x4);

  /** The latest locator pose; callers write new poses into it in place. */
  vtkGetObjectMacro(LocatorMatrix, vtkMatrix4x4);
  /** The locator transform; the same object for the stream's whole life. */
  vtkGetObjectMacro(LocatorNormalTransform, vtkTransform);

  /** Called by a tick that finds tracking off. Does nothing here. */
  virtual void StopPulling() {}
  /** Called on every tick while tracking, before observers hear of it. A
   *  subclass that reads a tracker fills LocatorMatrix here. */
  virtual void PullRealTime() {}

  /** Rebuilds LocatorNormalTransform from LocatorMatrix. */
  virtual void SetLocatorTransforms();

  /** One tick of the timer cycle. */
  virtual void ProcessTimerEvents();

protected:
  vtkTRKDataStream();
  ~vtkTRKDataStream() override;

  /**
   * Axes of the rotation of a quaternion given as (x, y, z, w): @a zAxis gets
   * the rotated Z axis, @a xAxis the rotated X axis. Not normalised.
   */
  void QuaternionToXYZ(float quat[4], float zAxis[3], float xAxis[3]);

  /**
   * Applies RegMatrix to a point and two directions in place (directions are
   * rotated, not translated). Without a registration matrix nothing changes.
   */
  void ApplyTransform(float position[3], float norm[3], float transnorm[3]);

  int Speed;
  int Tracking;
  float MultiFactor;
  vtkMatrix4x4* LocatorMatrix;
  vtkMatrix4x4* RegMatrix;
  vtkTransform* LocatorNormalTransform;

private:
  vtkTRKDataStream(const vtkTRKDataStream&) = delete;
  void operator=(const vtkTRKDataStream&) = delete;
};

#endif
