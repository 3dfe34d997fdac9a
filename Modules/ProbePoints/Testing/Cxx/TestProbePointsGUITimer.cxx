// The panel's timer chain on a real Tcl event loop: started once by Enter,
// not stopped by Exit, and gone with the GUI.
#include "vtkProbePointsGUI.h"
#include "vtkProbePointsTcl.h"

#include "vtkKWApplication.h"
#include "vtkKWTkUtilities.h"
#include "vtkTclUtil.h"

#include <gtest/gtest.h>

#include <tcl.h>

#include <chrono>
#include <string>

namespace
{
class ProbePointsTimer : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Tcl_FindExecutable(nullptr);
    this->Interp = Tcl_CreateInterp();
    ASSERT_EQ(Probepoints_Init(this->Interp), TCL_OK);
    vtkKWApplication::SetMainInterp(this->Interp);
    // Background errors (a tick that fails) are collected, not printed.
    ASSERT_EQ(Tcl_Eval(this->Interp, "set ::ticks 0; set ::bgerrors {}\n"
                                     "proc bgerror {msg} { lappend ::bgerrors $msg }"),
      TCL_OK);
  }
  void TearDown() override
  {
    vtkKWApplication::SetMainInterp(nullptr);
    Tcl_DeleteInterp(this->Interp);
  }

  // Counts the ticks: the chain calls "<gui's Tcl name> ProcessTimerEvents".
  // An execution trace sees them (a renamed command keeps the object's name,
  // so a wrapper proc under the old name would not).
  void CountTicksOf(vtkProbePointsGUI* gui)
  {
    const char* name = vtkTclGetNameFromObject(this->Interp, gui);
    ASSERT_NE(name, nullptr);
    const std::string script = "trace add execution " + std::string(name) +
      " enter {apply {{cmd op} { if {[lrange $cmd 1 end] eq {ProcessTimerEvents}} { incr ::ticks } }}}";
    ASSERT_EQ(Tcl_Eval(this->Interp, script.c_str()), TCL_OK) << Tcl_GetStringResult(this->Interp);
  }

  int Ticks()
  {
    Tcl_Eval(this->Interp, "set ::ticks");
    return std::stoi(Tcl_GetStringResult(this->Interp));
  }

  std::string BackgroundErrors()
  {
    Tcl_Eval(this->Interp, "set ::bgerrors");
    return Tcl_GetStringResult(this->Interp);
  }

  // Runs the event loop until @a ticks ticks were seen or @a ms passed.
  void RunUntil(int ticks, int ms)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (this->Ticks() < ticks && std::chrono::steady_clock::now() < end)
    {
      Tcl_DoOneEvent(TCL_TIMER_EVENTS | TCL_DONT_WAIT);
      Tcl_Sleep(5);
    }
  }

  Tcl_Interp* Interp = nullptr;
};

TEST_F(ProbePointsTimer, EnterStartsOneChainThatExitDoesNotStop)
{
  vtkProbePointsGUI* gui = vtkProbePointsGUI::New();
  EXPECT_EQ(gui->GetTimerFlag(), 0);
  EXPECT_EQ(vtkKWTkUtilities::GetNumberOfPendingTimers(this->Interp), 0);

  gui->Enter();
  gui->Enter();
  EXPECT_EQ(gui->GetTimerFlag(), 1);
  EXPECT_EQ(gui->GetTimerInterval(), 100);
  EXPECT_EQ(vtkKWTkUtilities::GetNumberOfPendingTimers(this->Interp), 1);
  this->CountTicksOf(gui);

  // Each tick re-arms exactly one timer.
  this->RunUntil(2, 5000);
  EXPECT_EQ(this->Ticks(), 2);
  EXPECT_EQ(vtkKWTkUtilities::GetNumberOfPendingTimers(this->Interp), 1);

  gui->Exit();
  gui->Enter();
  this->RunUntil(3, 5000);
  EXPECT_EQ(this->Ticks(), 3);
  EXPECT_EQ(vtkKWTkUtilities::GetNumberOfPendingTimers(this->Interp), 1);

  // A script calling the tick by hand between ticks does not fork the chain.
  ASSERT_EQ(Tcl_Eval(this->Interp,
              (std::string(vtkTclGetNameFromObject(this->Interp, gui)) + " ProcessTimerEvents")
                .c_str()),
    TCL_OK);
  EXPECT_EQ(vtkKWTkUtilities::GetNumberOfPendingTimers(this->Interp), 1);

  gui->Delete();
  EXPECT_EQ(BackgroundErrors(), "");
}

TEST_F(ProbePointsTimer, NoTickReachesADestroyedGUI)
{
  vtkProbePointsGUI* gui = vtkProbePointsGUI::New();
  gui->Enter();
  this->CountTicksOf(gui);
  this->RunUntil(1, 5000);
  ASSERT_EQ(this->Ticks(), 1);
  ASSERT_EQ(vtkKWTkUtilities::GetNumberOfPendingTimers(this->Interp), 1);

  gui->Delete();
  EXPECT_EQ(vtkKWTkUtilities::GetNumberOfPendingTimers(this->Interp), 0);
  // Longer than two periods: a surviving chain would have ticked.
  this->RunUntil(2, 300);
  EXPECT_EQ(this->Ticks(), 1);
  EXPECT_EQ(BackgroundErrors(), "");
}

// The GUI may outlive the interpreter its chain ran on (the sanitizer
// build checks that nothing freed is touched on the way).
TEST_F(ProbePointsTimer, GUIDestroyedAfterItsInterpreter)
{
  vtkProbePointsGUI* gui = vtkProbePointsGUI::New();
  gui->Enter();
  vtkKWApplication::SetMainInterp(nullptr);
  Tcl_DeleteInterp(this->Interp);
  // The interpreter's name for the GUI held no reference.
  EXPECT_EQ(gui->GetReferenceCount(), 1);
  gui->ProcessTimerEvents();
  gui->Delete();
  this->Interp = Tcl_CreateInterp();
}
}
