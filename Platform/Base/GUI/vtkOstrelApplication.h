/**
 * @class vtkOstrelApplication
 * @brief The host application object (modules cast their application to it).
 *
 * Holds the host's name and version for the window title and "--help".
 */
#ifndef vtkOstrelApplication_h
#define vtkOstrelApplication_h

#include "vtkKWApplication.h"

class vtkOstrelApplication : public vtkKWApplication
{
public:
  static vtkOstrelApplication* New();
  vtkTypeMacro(vtkOstrelApplication, vtkKWApplication);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** "Ostrel" unless set. */
  vtkSetStringMacro(Name);
  vtkGetStringMacro(Name);
  /** "1.0" unless set. */
  vtkSetStringMacro(Version);
  vtkGetStringMacro(Version);

protected:
  vtkOstrelApplication();
  ~vtkOstrelApplication() override;

  char* Name = nullptr;
  char* Version = nullptr;

private:
  vtkOstrelApplication(const vtkOstrelApplication&) = delete;
  void operator=(const vtkOstrelApplication&) = delete;
};

#endif
