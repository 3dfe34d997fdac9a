/**
 * @class vtkKWTkUtilities
 * @brief Tcl/Tk helpers of the KW layer: one-shot timers that call an
 * object's method through its Tcl command.
 */
#ifndef vtkKWTkUtilities_h
#define vtkKWTkUtilities_h

#include <vtkObject.h>

#include <tcl.h>

class vtkKWTkUtilities : public vtkObject
{
public:
  static vtkKWTkUtilities* New();
  vtkTypeMacro(vtkKWTkUtilities, vtkObject);

  /**
   * Schedules a one-shot timer on @a interp that, after @a ms milliseconds
   * (a negative delay behaves as 0), evaluates "<object's Tcl name> <method>"
   * at global level. The object gets a Tcl name if it has none. If the
   * object is destroyed (or the interpreter deleted) before the timer fires,
   * the call is dropped. Returns a handle for CancelTimerHandler, or null
   * when @a interp or @a object is null.
   */
  static const char* CreateTimerHandler(
    Tcl_Interp* interp, int ms, vtkObject* object, const char* method);

  /** Cancels a timer created by CreateTimerHandler that has not fired yet. */
  static void CancelTimerHandler(Tcl_Interp* interp, const char* handle);

  /** Number of timers created by CreateTimerHandler on @a interp still pending. */
  static int GetNumberOfPendingTimers(Tcl_Interp* interp);

protected:
  vtkKWTkUtilities() = default;
  ~vtkKWTkUtilities() override = default;

private:
  vtkKWTkUtilities(const vtkKWTkUtilities&) = delete;
  void operator=(const vtkKWTkUtilities&) = delete;
};

#endif
