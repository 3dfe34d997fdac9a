// What the panel object answers without a window: type, revisions, print,
// category, the logic it holds, and its debug lines.
#include "vtkProbePointsGUI.h"
#include "vtkProbePointsLogic.h"
#include "vtkProbePointsTestUtilities.h"

#include "vtkOstrelModuleGUI.h"

#include <vtkNew.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
TEST(ProbePointsGUI, TypeRevisionsPrintAndCategory)
{
  vtkNew<vtkProbePointsGUI> gui;
  EXPECT_STREQ(gui->GetClassName(), "vtkProbePointsGUI");
  for (const char* name : { "vtkProbePointsGUI", "vtkOstrelModuleGUI", "vtkOstrelComponentGUI",
         "vtkKWObject", "vtkObject" })
  {
    EXPECT_EQ(gui->IsA(name), 1) << name;
  }
  EXPECT_EQ(gui->IsA("vtkOstrelModuleLogic"), 0);
  // Asks through the base type, as code that handles module panels in general would.
  vtkOstrelModuleGUI* base = gui;
  EXPECT_STREQ(base->GetCategory(), "TRK");

  vtkNew<vtkOstrelModuleGUI> plain;
  std::ostringstream baseLines, lines;
  plain->CollectRevisions(baseLines);
  gui->CollectRevisions(lines);
  // Comparing with a plain base object keeps the base classes' revision lines out of the test: the
  // panel must add exactly one line, at the end.
  EXPECT_EQ(lines.str(), baseLines.str() + "vtkProbePointsGUI $Revision: 1.0 $\n");

  vtkNew<vtkProbePointsLogic> logic;
  gui->SetModuleLogic(logic);
  std::ostringstream printed, objectPart, logicLine;
  gui->PrintSelf(printed, vtkIndent(1));
  // The qualified call prints only the vtkObject part. It includes the modification time and
  // reference count, so the panel must not change between the two prints.
  gui->vtkObject::PrintSelf(objectPart, vtkIndent(1));
  logicLine << " Logic: " << static_cast<void*>(logic.GetPointer()) << "\n";
  EXPECT_EQ(
    printed.str(), objectPart.str() + " ProbePointsGUI: vtkProbePointsGUI\n" + logicLine.str());
}

// The GUI holds one reference to its logic, replaces it and lets go of it
// when it dies.
TEST(ProbePointsGUI, HoldsAndReleasesItsLogic)
{
  vtkNew<vtkProbePointsLogic> first;
  vtkNew<vtkProbePointsLogic> second;
  // A plain pointer instead of vtkNew, so that the test decides when the panel dies and can check
  // the count afterwards.
  vtkProbePointsGUI* gui = vtkProbePointsGUI::New();
  EXPECT_EQ(gui->GetLogic(), nullptr);

  gui->SetModuleLogic(first);
  EXPECT_EQ(gui->GetLogic(), first.GetPointer());
  // One reference is the test's own vtkNew, the other the panel's; after the replacement below the
  // first logic is back to 1.
  EXPECT_EQ(first->GetReferenceCount(), 2);
  gui->SetModuleLogic(second);
  EXPECT_EQ(gui->GetLogic(), second.GetPointer());
  EXPECT_EQ(first->GetReferenceCount(), 1);
  EXPECT_EQ(second->GetReferenceCount(), 2);

  // With observers added, deleting the panel must still bring the logic's count back to 1.
  gui->AddGUIObservers();
  gui->Delete();
  EXPECT_EQ(second->GetReferenceCount(), 1);
}

TEST(ProbePointsGUI, DebugLinesOnlyWithDebugOn)
{
  vtkNew<vtkProbePointsGUI> gui;
  vtkProbePointsCaptureOutput output;
  // The panel goes in as client data, with no caller; while debug is off, neither this nor
  // GetLogic may print.
  vtkProbePointsGUI::DataCallback(nullptr, 0, gui, nullptr);
  gui->GetLogic();
  EXPECT_TRUE(output.Texts().empty());

  gui->DebugOn();
  vtkProbePointsGUI::DataCallback(nullptr, 0, gui, nullptr);
  gui->GetLogic();
  gui->DebugOff();
  // ASSERT stops the test here on a wrong count, since the lines below index both texts.
  ASSERT_EQ(output.Texts().size(), 2u);
  EXPECT_NE(output.Texts()[0].find("Modules/ProbePoints/vtkProbePointsGUI.cxx"), std::string::npos);
  EXPECT_NE(output.Texts()[0].find("): In vtkProbePointsGUI DataCallback"), std::string::npos)
    << output.Texts()[0];
  // No logic was set on this panel, so the address printed is that of a null pointer.
  EXPECT_NE(output.Texts()[1].find("returning Logic address 0"), std::string::npos)
    << output.Texts()[1];
}
}
