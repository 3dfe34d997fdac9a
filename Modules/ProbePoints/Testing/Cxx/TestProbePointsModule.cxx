// The plug-in's exports, looked up by name in the built library as the
// host's loader does, and the Tcl package initialisers on fresh interpreters.
#include "vtkProbePointsGUI.h"
#include "vtkProbePointsLogic.h"
#include "vtkProbePointsTcl.h"

#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkObjectFactory.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <tcl.h>

#include <string>

namespace
{
// Loads the built plug-in anew for each test and finds its exports by name, so a missing or
// mangled export fails here even if the program links.
class ProbePointsPlugin : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // RTLD_NOW resolves the functions at load time, so an undefined one fails in SetUp and not
    // halfway through a test. RTLD_LOCAL keeps the plug-in's symbols from serving libraries loaded
    // later.
    this->Handle = dlopen(PROBEPOINTS_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(this->Handle, nullptr) << dlerror();
  }
  void TearDown() override
  {
    // TearDown also runs after a failed assertion in SetUp, when Handle is null.
    if (this->Handle)
    {
      dlclose(this->Handle);
    }
  }
  // F is taken on trust and must match the export's real type. The function returns a value, so it
  // cannot use ASSERT; callers check for null before they use the result.
  template <class F>
  F Find(const char* name)
  {
    void* symbol = dlsym(this->Handle, name);
    EXPECT_NE(symbol, nullptr) << name;
    return reinterpret_cast<F>(symbol);
  }
  void* Handle = nullptr;
};

TEST_F(ProbePointsPlugin, DescriptionIsTheNineLinesByteForByte)
{
  const std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<loadable>\n"
                               "  <name>ProbePoints</name>\n"
                               "  <shortname>ProbePoints</shortname>\n"
                               "  <guiname>ProbePoints</guiname>\n"
                               "  <tclinitname>Probepoints_Init</tclinitname>\n"
                               "  <message>Initializing ProbePoints Module...</message>\n"
                               "</loadable>\n"
                               "\n";
  auto describe = this->Find<const char* (*)()>("GetLoadableModuleDescription");
  // dlsym gives the address of the symbol itself. Reading that as text works because the export is
  // a character array; a pointer variable would need one more dereference.
  auto* data = this->Find<const char*>("ProbePointsModuleDescription");
  ASSERT_TRUE(describe && data);
  // This compares addresses, not text: the function has to return the exported array itself.
  EXPECT_EQ(describe(), data);
  EXPECT_EQ(describe(), describe());
  EXPECT_EQ(std::string(data), expected);
}

TEST_F(ProbePointsPlugin, FactoriesMakeAFreshObjectPerCall)
{
  auto newGUI = this->Find<void* (*)()>("GetLoadableModuleGUI");
  auto newLogic = this->Find<void* (*)()>("GetLoadableModuleLogic");
  ASSERT_TRUE(newGUI && newLogic);
  // A cast from void* adjusts no address, so it goes to vtkObjectBase first and from there down to
  // vtkObject.
  auto* gui1 = static_cast<vtkObject*>(static_cast<vtkObjectBase*>(newGUI()));
  auto* gui2 = static_cast<vtkObject*>(static_cast<vtkObjectBase*>(newGUI()));
  auto* logic1 = static_cast<vtkObject*>(static_cast<vtkObjectBase*>(newLogic()));
  auto* logic2 = static_cast<vtkObject*>(static_cast<vtkObjectBase*>(newLogic()));
  ASSERT_TRUE(gui1 && gui2 && logic1 && logic2);
  EXPECT_NE(gui1, gui2);
  EXPECT_NE(logic1, logic2);
  for (vtkObject* gui : { gui1, gui2 })
  {
    EXPECT_STREQ(gui->GetClassName(), "vtkProbePointsGUI");
    EXPECT_TRUE(gui->IsA("vtkOstrelModuleGUI"));
    // A count of 1 means the caller holds the sole reference, so the Delete below frees the
    // object.
    EXPECT_EQ(gui->GetReferenceCount(), 1);
  }
  for (vtkObject* logic : { logic1, logic2 })
  {
    EXPECT_STREQ(logic->GetClassName(), "vtkProbePointsLogic");
    EXPECT_TRUE(logic->IsA("vtkOstrelModuleLogic"));
    EXPECT_EQ(logic->GetReferenceCount(), 1);
  }
  // This has to happen before TearDown, as dlclose may unmap the code that the destructors run.
  for (vtkObject* o : { gui1, gui2, logic1, logic2 })
  {
    o->Delete();
  }
}

// Both initialisers, each on an interpreter of its own.
TEST_F(ProbePointsPlugin, InitialisersProvideThePackageAndTheClasses)
{
  for (const char* init : { "Probepoints_Init", "Probepoints_SafeInit" })
  {
    SCOPED_TRACE(init);
    auto initialise = this->Find<int (*)(Tcl_Interp*)>(init);
    ASSERT_NE(initialise, nullptr);
    // Tcl wants this call before the first interpreter is created.
    Tcl_FindExecutable(nullptr);
    Tcl_Interp* interp = Tcl_CreateInterp();
    EXPECT_EQ(initialise(interp), TCL_OK);
    // The class names act as commands that create g and l. The result of the last command, list,
    // is what Tcl_GetStringResult returns: version, two class names, category and the 1 from IsA.
    const char* script = "vtkProbePointsGUI g; vtkProbePointsLogic l\n"
                         "list [package present ProbePoints] [g GetClassName] [l GetClassName]"
                         " [g GetCategory] [l IsA vtkOstrelModuleLogic]";
    ASSERT_EQ(Tcl_Eval(interp, script), TCL_OK) << Tcl_GetStringResult(interp);
    EXPECT_STREQ(Tcl_GetStringResult(interp), "5.6 vtkProbePointsGUI vtkProbePointsLogic TRK 1");
    Tcl_DeleteInterp(interp);
  }
}

// Virtual methods reached from Tcl run the object's own override.
class ProbePointsGUIOverride : public vtkProbePointsGUI
{
public:
  static ProbePointsGUIOverride* New();
  vtkTypeMacro(ProbePointsGUIOverride, vtkProbePointsGUI);
  const char* GetCategory() const override { return "Override"; }
  void Init() override { ++this->Inits; }
  int Inits = 0;
};
vtkStandardNewMacro(ProbePointsGUIOverride);

TEST(ProbePointsTcl, VirtualMethodsDispatchToOverrides)
{
  Tcl_FindExecutable(nullptr);
  Tcl_Interp* interp = Tcl_CreateInterp();
  ASSERT_EQ(Probepoints_Init(interp), TCL_OK);
  // The subclass has no Tcl command of its own, so the test hands the object straight to the
  // command function of vtkProbePointsGUI. The first argument stands for the object's name, the
  // second is the method.
  vtkNew<ProbePointsGUIOverride> gui;
  const char* category[] = { "g", "GetCategory" };
  ASSERT_EQ(vtkProbePointsGUICppCommand(gui, interp, 2, category), TCL_OK);
  EXPECT_STREQ(Tcl_GetStringResult(interp), "Override");
  const char* init[] = { "g", "Init" };
  ASSERT_EQ(vtkProbePointsGUICppCommand(gui, interp, 2, init), TCL_OK);
  EXPECT_EQ(gui->Inits, 1);
  Tcl_DeleteInterp(interp);
}
}
