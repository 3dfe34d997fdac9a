/*
 * Sends VTK's messages of every kind through one writer that skips null text, and makes such a
 * window VTK's shared instance, either on request or only in place of the default.
 */
#include "vtkTclOutputWindow.h"

#include <vtkLogger.h>
#include <vtkObjectFactory.h>

#include <cstdio>
#include <cstring>

vtkStandardNewMacro(vtkTclOutputWindow);

void vtkTclOutputWindow::Install(vtkOutputWindow* window)
{
  // Done before the branch, so the logger is silenced for a caller's window too.
  vtkLogger::SetStderrVerbosity(vtkLogger::VERBOSITY_OFF);
  if (window)
  {
    vtkOutputWindow::SetInstance(window);
    return;
  }
  vtkTclOutputWindow* own = vtkTclOutputWindow::New();
  vtkOutputWindow::SetInstance(own);
  // SetInstance holds its own reference, so the local one is released.
  own->Delete();
}

void vtkTclOutputWindow::InstallUnlessCustom()
{
  // GetInstance makes VTK's default window when there is none yet.
  vtkOutputWindow* current = vtkOutputWindow::GetInstance();
  // Compares the exact class name, so a subclass counts as custom and stays.
  if (current && std::strcmp(current->GetClassName(), "vtkOutputWindow") == 0)
  {
    vtkTclOutputWindow::Install();
  }
}

void vtkTclOutputWindow::Write(const char* text)
{
  if (text)
  {
    std::fputs(text, stderr);
    std::fflush(stderr);
  }
}

void vtkTclOutputWindow::DisplayText(const char* text)
{
  Write(text);
}

void vtkTclOutputWindow::DisplayErrorText(const char* text)
{
  Write(text);
}

void vtkTclOutputWindow::DisplayWarningText(const char* text)
{
  Write(text);
}

void vtkTclOutputWindow::DisplayGenericWarningText(const char* text)
{
  Write(text);
}

void vtkTclOutputWindow::DisplayDebugText(const char* text)
{
  Write(text);
}
