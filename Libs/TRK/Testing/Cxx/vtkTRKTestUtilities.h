// Helpers of the TRK tests: capture what VTK reports, and drive a real Tcl
// event loop with the TRK package loaded as the main interpreter.
#ifndef vtkTRKTestUtilities_h
#define vtkTRKTestUtilities_h

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkSmartPointer.h>

#include <tcl.h>

#include <functional>
#include <string>
#include <vector>

/** An output window that keeps every text instead of showing it. */
class vtkTRKTestOutputWindow : public vtkOutputWindow
{
public:
  static vtkTRKTestOutputWindow* New() { VTK_STANDARD_NEW_BODY(vtkTRKTestOutputWindow); }
  vtkTypeMacro(vtkTRKTestOutputWindow, vtkOutputWindow);
  void DisplayText(const char* text) override { this->Texts.emplace_back(text); }
  std::vector<std::string> Texts;

protected:
  vtkTRKTestOutputWindow() = default;
};

/** Installs a capturing output window for the life of the object. */
class vtkTRKCaptureOutput
{
public:
  vtkTRKCaptureOutput()
  {
    this->Previous = vtkOutputWindow::GetInstance();
    vtkOutputWindow::SetInstance(this->Window);
  }
  ~vtkTRKCaptureOutput() { vtkOutputWindow::SetInstance(this->Previous); }
  const std::vector<std::string>& Texts() const { return this->Window->Texts; }

private:
  vtkNew<vtkTRKTestOutputWindow> Window;
  vtkSmartPointer<vtkOutputWindow> Previous;
};

/** Records the call data text of every event @a eventId of @a object. */
class vtkTRKEventRecorder
{
public:
  vtkTRKEventRecorder(vtkObject* object, unsigned long eventId)
    : Object(object)
  {
    this->Command->SetClientData(this);
    this->Command->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void* callData) {
        auto* self = static_cast<vtkTRKEventRecorder*>(clientData);
        self->Texts.emplace_back(callData ? static_cast<const char*>(callData) : "");
        if (self->OnEvent)
        {
          self->OnEvent();
        }
      });
    this->Tag = object->AddObserver(eventId, this->Command);
  }
  ~vtkTRKEventRecorder() { this->Object->RemoveObserver(this->Tag); }

  std::vector<std::string> Texts;
  std::function<void()> OnEvent;

private:
  vtkObject* Object;
  unsigned long Tag = 0;
  vtkNew<vtkCallbackCommand> Command;
};

#endif
