/**
 * @class vtkKWApplication
 * @brief The application: owner of the main Tcl interpreter.
 *
 * GetMainInterp() is class-wide so that code without an application at
 * hand (timers, the TRK data stream) reaches the interpreter. The host sets
 * it when it creates its interpreter; a plain tclsh test may install its own.
 */
#ifndef vtkKWApplication_h
#define vtkKWApplication_h

#include "vtkKWObject.h"

#include <tcl.h>

class vtkKWApplication : public vtkKWObject
{
public:
  static vtkKWApplication* New();
  vtkTypeMacro(vtkKWApplication, vtkKWObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The application's main interpreter, or null. */
  static Tcl_Interp* GetMainInterp();
  /** Installs the main interpreter (not owned). */
  static void SetMainInterp(Tcl_Interp* interp);

protected:
  vtkKWApplication();
  ~vtkKWApplication() override;

private:
  vtkKWApplication(const vtkKWApplication&) = delete;
  void operator=(const vtkKWApplication&) = delete;
};

#endif
