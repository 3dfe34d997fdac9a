/*
 * Passes VTK's texts on to the superclass and copies the message of each error block to the main
 * window's error field, once an application GUI is set.
 */
#include "vtkOstrelOutputWindow.h"

#include "vtkOstrelApplicationGUI.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkOstrelOutputWindow);

void vtkOstrelOutputWindow::Install()
{
  vtkOstrelOutputWindow* window = vtkOstrelOutputWindow::New();
  vtkTclOutputWindow::Install(window);
  // Gives up the reference from New; the window lives on through the one held for VTK's instance.
  window->Delete();
}

std::string vtkOstrelOutputWindow::ErrorMessage(const char* text)
{
  std::string block = text ? text : "";
  if (block.compare(0, 6, "ERROR:") != 0)
  {
    return std::string();
  }
  // "ERROR: In <file>, line <n>\n<class> (<address>): <message>\n\n"
  size_t line = block.find('\n');
  size_t colon = line == std::string::npos ? std::string::npos : block.find("): ", line);
  if (colon == std::string::npos)
  {
    return std::string();
  }
  std::string message = block.substr(colon + 3);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
  {
    message.pop_back();
  }
  return message;
}

void vtkOstrelOutputWindow::DisplayErrorText(const char* text)
{
  this->Superclass::DisplayErrorText(text);
  // Showing the text may itself report an error: that one goes to stderr only.
  if (this->ApplicationGUI && !this->InStatus)
  {
    std::string message = ErrorMessage(text);
    if (!message.empty())
    {
      this->InStatus = true;
      this->ApplicationGUI->SetErrorText(("Error: " + message).c_str());
      this->InStatus = false;
    }
  }
}
