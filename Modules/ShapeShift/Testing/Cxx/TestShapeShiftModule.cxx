// The ShapeShift plug-in outside the host: its exports as the host finds
// them by name, the panel's construction without an interpreter, and its
// accessors.
#include "vtkKWApplication.h"
#include "vtkOstrelModuleLogic.h"
#include "vtkShapeShiftGUI.h"
#include "vtkShapeShiftLogic.h"
#include "vtkShapeShiftModule.h"

#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Output window that appends every message to Text instead of displaying it, so a test can search
// what the VTK error and debug macros wrote.
class CaptureWindow : public vtkOutputWindow
{
public:
  static CaptureWindow* New() { VTK_STANDARD_NEW_BODY(CaptureWindow); }
  vtkTypeMacro(CaptureWindow, vtkOutputWindow);
  void DisplayText(const char* text) override { this->Text += text; }
  std::string Text;
};

// Installs a capturing output window for the life of the object.
class CaptureOutput
{
public:
  CaptureOutput()
    : Previous(vtkOutputWindow::GetInstance())
  {
    // The old instance is read in the initializer list, before this line replaces it. Previous is
    // a smart pointer because SetInstance gives up the old window's reference; without a second
    // one the window could be gone when the destructor wants to restore it.
    vtkOutputWindow::SetInstance(this->Window);
  }
  ~CaptureOutput() { vtkOutputWindow::SetInstance(this->Previous); }
  const std::string& Text() const { return this->Window->Text; }

private:
  vtkNew<CaptureWindow> Window;
  vtkSmartPointer<vtkOutputWindow> Previous;
};

// Falls back to the relative path lib/Modules/libShapeShift.so when OSTREL_BUILD_LIB is unset, so
// the test then depends on the working directory.
std::string PluginPath()
{
  const char* lib = std::getenv("OSTREL_BUILD_LIB");
  return std::string(lib ? lib : "lib") + "/Modules/libShapeShift.so";
}

const char* const ExpectedDescription = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                        "<loadable>\n"
                                        "  <name>Shape Shift</name>\n"
                                        "  <shortname>ShapeShift</shortname>\n"
                                        "  <guiname>Shape Shift</guiname>\n"
                                        "  <tclinitname>Shapeshift_Init</tclinitname>\n"
                                        "  <message>Initializing Shape Shift Module...</message>\n"
                                        "</loadable>\n"
                                        "\n";
}

TEST(ShapeShiftModule, ExportsFoundByPlainNames)
{
  // RTLD_NOW resolves every function symbol at load, so an unresolved one fails here with a
  // dlerror text and not at some later call.
  void* handle = dlopen(PluginPath().c_str(), RTLD_NOW);
  ASSERT_NE(handle, nullptr) << dlerror();

  using TextFunction = const char* (*)();
  using Factory = void* (*)();
  auto description = reinterpret_cast<TextFunction>(dlsym(handle, "GetLoadableModuleDescription"));
  auto newGUI = reinterpret_cast<Factory>(dlsym(handle, "GetLoadableModuleGUI"));
  auto newLogic = reinterpret_cast<Factory>(dlsym(handle, "GetLoadableModuleLogic"));
  // dlsym gives the address of the symbol itself, so this cast is right only while the export is a
  // character array. Were it a pointer variable, the cast would read the pointer's own bytes as
  // text.
  auto text = static_cast<const char*>(dlsym(handle, "ShapeShiftModuleDescription"));
  ASSERT_NE(description, nullptr);
  ASSERT_NE(newGUI, nullptr);
  ASSERT_NE(newLogic, nullptr);
  ASSERT_NE(text, nullptr);
  // Tcl's load capitalizes the first letter of the package name and lowers the rest, hence
  // Shapeshift with a small second s, unlike the class names.
  EXPECT_NE(dlsym(handle, "Shapeshift_Init"), nullptr);
  EXPECT_NE(dlsym(handle, "Shapeshift_SafeInit"), nullptr);

  // The same text at the same address on every call, byte for byte.
  EXPECT_EQ(description(), text);
  // EXPECT_EQ on two char pointers compares addresses, not characters; the contents are compared
  // by EXPECT_STREQ below.
  EXPECT_EQ(description(), description());
  EXPECT_STREQ(text, ExpectedDescription);
  const std::string bytes = text;
  // The closing tag has 11 characters and two newlines follow, which makes 13. The final empty
  // line is part of the expected bytes.
  EXPECT_EQ(bytes.substr(bytes.size() - 13), "</loadable>\n\n");

  // Each call makes a new object that the caller owns.
  vtkObjectBase* gui1 = static_cast<vtkObjectBase*>(newGUI());
  vtkObjectBase* gui2 = static_cast<vtkObjectBase*>(newGUI());
  vtkObjectBase* logic = static_cast<vtkObjectBase*>(newLogic());
  ASSERT_NE(gui1, nullptr);
  EXPECT_NE(gui1, gui2);
  EXPECT_STREQ(gui1->GetClassName(), "vtkShapeShiftGUI");
  EXPECT_STREQ(logic->GetClassName(), "vtkShapeShiftLogic");
  EXPECT_EQ(gui1->GetReferenceCount(), 1);
  EXPECT_EQ(logic->GetReferenceCount(), 1);
  // All objects must be deleted before dlclose, since their destructors are code inside the
  // plug-in and would be unmapped with it.
  gui1->Delete();
  gui2->Delete();
  logic->Delete();
  dlclose(handle);
}

TEST(ShapeShiftGUI, WithoutInterpreterReportsAndStaysUsable)
{
  // The rest of the test means something only without an interpreter, so a process that has one
  // stops here.
  ASSERT_EQ(vtkKWApplication::GetMainInterp(), nullptr);
  CaptureOutput capture;
  vtkNew<vtkShapeShiftGUI> gui;

  const std::string& text = capture.Text();
  // The line number and object address vary between builds and runs, so only the fixed pieces of
  // the message around them are searched for.
  EXPECT_NE(text.find("ERROR: In Modules/ShapeShift/vtkShapeShiftGUI.cxx, line "), std::string::npos)
    << text;
  EXPECT_NE(text.find("vtkShapeShiftGUI ("), std::string::npos) << text;
  EXPECT_NE(text.find("): Failed to obtain reference to application TCL interpreter"),
    std::string::npos)
    << text;

  EXPECT_STREQ(gui->GetCategory(), "Registration");
  EXPECT_EQ(gui->GetParameterSelector(), nullptr);
  // Null because the panel has not been entered yet; an array would have to be deleted by the
  // caller.
  EXPECT_EQ(gui->NewObservableEvents(), nullptr);
  // Without a visit the host's BuildGUI call does nothing.
  gui->BuildGUI();
  EXPECT_FALSE(gui->GetBuilt());
}

TEST(ShapeShiftGUI, LogicAccessors)
{
  CaptureOutput capture; // no interpreter in this process: keep the report quiet
  vtkNew<vtkShapeShiftGUI> gui;
  vtkNew<vtkShapeShiftLogic> logic;

  gui->SetModuleLogic(logic);
  EXPECT_EQ(gui->GetLogic(), logic.GetPointer());
  // One reference belongs to the vtkNew above and one to the panel.
  EXPECT_EQ(logic->GetReferenceCount(), 2);
  const vtkMTimeType before = gui->GetMTime();
  gui->SetLogic(logic);
  EXPECT_EQ(gui->GetMTime(), before) << "the same logic again must not mark the panel modified";
  EXPECT_EQ(logic->GetReferenceCount(), 2);

  gui->DebugOn();
  // The constructor's error report is already in the captured text, so the debug checks look only
  // at what is added after this point.
  const std::size_t start = capture.Text().size();
  gui->GetParameterSelector();
  gui->GetLogic();
  gui->SetLogic(nullptr);
  gui->DebugOff();
  const std::string debug = capture.Text().substr(start);
  EXPECT_NE(debug.find("returning ParameterSelector address 0"), std::string::npos) << debug;
  EXPECT_NE(debug.find("returning Logic address 0x"), std::string::npos) << debug;
  EXPECT_NE(debug.find("setting Logic to 0"), std::string::npos) << debug;
  // Setting null gave back the panel's reference, taking the count from 2 to 1.
  EXPECT_EQ(logic->GetReferenceCount(), 1);

  // A logic of another class is not held under the ShapeShift logic's type.
  vtkNew<vtkOstrelModuleLogic> other;
  gui->SetModuleLogic(other);
  EXPECT_EQ(gui->GetLogic(), nullptr);
  EXPECT_NE(capture.Text().find("SetModuleLogic: vtkOstrelModuleLogic is not a vtkShapeShiftLogic"),
    std::string::npos);
  // The rejected logic was never registered, so only the vtkNew above still holds it.
  EXPECT_EQ(other->GetReferenceCount(), 1);
}
