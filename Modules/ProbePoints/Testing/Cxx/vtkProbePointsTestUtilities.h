// Helpers of the ProbePoints C++ tests: record VTK error reports of an
// object and the texts that reach the output window.
#ifndef vtkProbePointsTestUtilities_h
#define vtkProbePointsTestUtilities_h

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkSmartPointer.h>

#include <sstream>
#include <string>
#include <vector>

/** Records the full text of every ErrorEvent of an object. */
class vtkProbePointsErrorRecorder
{
public:
  explicit vtkProbePointsErrorRecorder(vtkObject* object)
    : Object(object)
  {
    this->Command->SetClientData(this);
    this->Command->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
      static_cast<vtkProbePointsErrorRecorder*>(clientData)->Texts.emplace_back(
        callData ? static_cast<const char*>(callData) : "");
    });
    this->Tag = object->AddObserver(vtkCommand::ErrorEvent, this->Command);
  }
  ~vtkProbePointsErrorRecorder() { this->Object->RemoveObserver(this->Tag); }

  std::vector<std::string> Texts;

private:
  vtkObject* Object;
  unsigned long Tag = 0;
  vtkNew<vtkCallbackCommand> Command;
};

/** An output window that keeps every text instead of showing it. */
class vtkProbePointsTestOutputWindow : public vtkOutputWindow
{
public:
  static vtkProbePointsTestOutputWindow* New();
  vtkTypeMacro(vtkProbePointsTestOutputWindow, vtkOutputWindow);
  void DisplayText(const char* text) override { this->Texts.emplace_back(text); }
  std::vector<std::string> Texts;

protected:
  vtkProbePointsTestOutputWindow() = default;
};
inline vtkStandardNewMacro(vtkProbePointsTestOutputWindow);

/** Installs a capturing output window for the life of the object. */
class vtkProbePointsCaptureOutput
{
public:
  vtkProbePointsCaptureOutput()
  {
    this->Previous = vtkOutputWindow::GetInstance();
    vtkOutputWindow::SetInstance(this->Window);
  }
  ~vtkProbePointsCaptureOutput() { vtkOutputWindow::SetInstance(this->Previous); }
  const std::vector<std::string>& Texts() const { return this->Window->Texts; }

private:
  vtkNew<vtkProbePointsTestOutputWindow> Window;
  vtkSmartPointer<vtkOutputWindow> Previous;
};

/** The report vtkErrorMacro makes for @a object, without file and line. */
inline std::string vtkProbePointsErrorBody(vtkObject* object, const std::string& message)
{
  std::ostringstream os;
  os << object->GetClassName() << " (" << static_cast<void*>(object) << "): " << message << "\n\n";
  return os.str();
}

/**
 * The text after the report's first line when that line is
 * "ERROR: In <file>, line <number>"; else a text that names the mismatch.
 */
inline std::string vtkProbePointsStripErrorHead(const std::string& text, const std::string& file)
{
  const std::string head = "ERROR: In " + file + ", line ";
  if (text.compare(0, head.size(), head) != 0)
  {
    return "<no error head for " + file + "> " + text;
  }
  size_t p = head.size();
  const size_t digits = p;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9')
  {
    ++p;
  }
  if (p == digits || p >= text.size() || text[p] != '\n')
  {
    return "<bad line number> " + text;
  }
  return text.substr(p + 1);
}

#endif
