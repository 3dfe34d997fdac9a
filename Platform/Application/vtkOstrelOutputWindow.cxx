#include "vtkOstrelOutputWindow.h"

#include <vtkLogger.h>
#include <vtkObjectFactory.h>

#include <cstdio>

vtkStandardNewMacro(vtkOstrelOutputWindow);

void vtkOstrelOutputWindow::Install()
{
  vtkLogger::SetStderrVerbosity(vtkLogger::VERBOSITY_OFF);
  vtkOstrelOutputWindow* window = vtkOstrelOutputWindow::New();
  vtkOutputWindow::SetInstance(window);
  window->Delete();
}

namespace
{
void Write(const char* text)
{
  if (text)
  {
    std::fputs(text, stderr);
    std::fflush(stderr);
  }
}
}

void vtkOstrelOutputWindow::DisplayText(const char* text)
{
  Write(text);
}

void vtkOstrelOutputWindow::DisplayErrorText(const char* text)
{
  Write(text);
}

void vtkOstrelOutputWindow::DisplayWarningText(const char* text)
{
  Write(text);
}

void vtkOstrelOutputWindow::DisplayGenericWarningText(const char* text)
{
  Write(text);
}

void vtkOstrelOutputWindow::DisplayDebugText(const char* text)
{
  Write(text);
}
