/**
 * @class vtkKWObject
 * @brief Base of the KW classes: an object that belongs to an application.
 */
#ifndef vtkKWObject_h
#define vtkKWObject_h

#include <vtkObject.h>

#include <string>

class vtkKWApplication;

class vtkKWObject : public vtkObject
{
public:
  static vtkKWObject* New();
  vtkTypeMacro(vtkKWObject, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** The application; a plain pointer (the application outlives its objects). */
  virtual void SetApplication(vtkKWApplication* app);
  vtkKWApplication* GetApplication() { return this->Application; }

  /**
   * The object's Tcl name in the main interpreter, created on first use
   * through the Tcl wrapping runtime. Null when there is no main interpreter.
   */
  const char* GetTclName();

  /**
   * Formats and evaluates a script in the main interpreter; returns the
   * interpreter result (valid until the next evaluation), or null on error
   * (the error is reported as a VTK error of this object).
   */
  const char* Script(const char* format, ...);
  /** Evaluates a script given as one text (no formatting), as Script does. */
  const char* EvaluateScript(const char* script);

protected:
  vtkKWObject();
  ~vtkKWObject() override;

  vtkKWApplication* Application = nullptr;

private:
  vtkKWObject(const vtkKWObject&) = delete;
  void operator=(const vtkKWObject&) = delete;
};

#endif
