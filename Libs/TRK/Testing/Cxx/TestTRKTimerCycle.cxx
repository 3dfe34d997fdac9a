// The timer cycle of the data stream on a real Tcl event loop: the TRK
// package loaded into an interpreter that is the application's main one.
#include "vtkTRKDataStream.h"
#include "vtkTRKTcl.h"
#include "vtkTRKTestUtilities.h"

#include <vtkKWApplication.h>
#include <vtkKWTkUtilities.h>
#include <vtkTclUtil.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Counts the hooks and keeps the order in which hooks and observers ran.
class vtkTRKCountingStream : public vtkTRKDataStream
{
public:
  static vtkTRKCountingStream* New();
  vtkTypeMacro(vtkTRKCountingStream, vtkTRKDataStream);
  void PullRealTime() override { this->Calls.push_back("pull"); }
  void StopPulling() override { this->Calls.push_back("stop"); }
  int Count(const std::string& what) const
  {
    int n = 0;
    for (const auto& c : this->Calls)
    {
      n += (c == what);
    }
    return n;
  }
  std::vector<std::string> Calls;
};
vtkStandardNewMacro(vtkTRKCountingStream);

class TRKTimerCycle : public testing::Test
{
protected:
  void SetUp() override
  {
    this->Interp = Tcl_CreateInterp();
    ASSERT_EQ(Vtktcl_Init(this->Interp), TCL_OK);
    ASSERT_EQ(Trk_Init(this->Interp), TCL_OK);
    // Background errors would mean a tick reached something it should not.
    ASSERT_EQ(Tcl_Eval(this->Interp, "proc bgerror {msg} { lappend ::bgerrors $msg }"), TCL_OK);
    vtkKWApplication::SetMainInterp(this->Interp);
    this->Stream = vtkSmartPointer<vtkTRKCountingStream>::New();
    this->Observer->SetClientData(this);
    this->Observer->SetCallback([](vtkObject*, unsigned long, void* cd, void*) {
      auto* self = static_cast<TRKTimerCycle*>(cd);
      if (self->Setting)
      {
        return;
      }
      self->Stream->Calls.push_back("tick");
      if (self->OnTick)
      {
        self->OnTick();
      }
    });
    this->Stream->AddObserver(vtkCommand::ModifiedEvent, this->Observer);
  }

  void TearDown() override
  {
    this->Stream = nullptr;
    vtkKWApplication::SetMainInterp(nullptr);
    Tcl_DeleteInterp(this->Interp);
  }

  // Serves Tcl events for @a ms milliseconds, or until @a done answers true.
  void RunEventLoop(int ms, const std::function<bool()>& done = nullptr)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end && !(done && done()))
    {
      Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT);
      Tcl_Sleep(1);
    }
  }

  int Pending() const { return vtkKWTkUtilities::GetNumberOfPendingTimers(this->Interp); }
  int Ticked() const { return this->Stream->Count("tick"); }

  // Setters fire ModifiedEvent too; events fired inside @a f are no ticks.
  void Quietly(const std::function<void()>& f)
  {
    ++this->Setting;
    f();
    --this->Setting;
  }
  std::string BackgroundErrors()
  {
    const char* v = Tcl_GetVar(this->Interp, "bgerrors", TCL_GLOBAL_ONLY);
    return v ? v : "";
  }

  Tcl_Interp* Interp = nullptr;
  vtkSmartPointer<vtkTRKCountingStream> Stream;
  vtkNew<vtkCallbackCommand> Observer;
  std::function<void()> OnTick;
  int Setting = 0;
};
}

TEST_F(TRKTimerCycle, TrackingOffStopsAtOnce)
{
  this->Stream->ProcessTimerEvents();
  EXPECT_EQ(this->Stream->Calls, std::vector<std::string>{ "stop" });
  EXPECT_EQ(this->Ticked(), 0);
  EXPECT_EQ(this->Pending(), 0);
}

TEST_F(TRKTimerCycle, EachTickPullsThenNotifiesWithoutModifying)
{
  this->Quietly([this]() {
    this->Stream->SetSpeed(2);
    this->Stream->SetTracking(1);
  });
  const vtkMTimeType mtime = this->Stream->GetMTime();

  this->Stream->ProcessTimerEvents();
  EXPECT_EQ(this->Stream->Calls, (std::vector<std::string>{ "pull", "tick" }));
  EXPECT_EQ(this->Pending(), 1);
  EXPECT_EQ(this->Stream->GetMTime(), mtime);

  // The timer calls the stream through its Tcl command; the subclass's
  // hook still runs, so dispatch goes through the virtual table.
  this->RunEventLoop(2000, [this]() { return this->Ticked() >= 4; });
  ASSERT_GE(this->Ticked(), 4);
  EXPECT_EQ(this->Stream->Count("pull"), this->Ticked());
  for (size_t i = 0; i + 1 < this->Stream->Calls.size(); i += 2)
  {
    EXPECT_EQ(this->Stream->Calls[i], "pull");
    EXPECT_EQ(this->Stream->Calls[i + 1], "tick");
  }
  EXPECT_EQ(this->Stream->GetMTime(), mtime);
  EXPECT_EQ(this->Pending(), 1);

  // Tracking off: the tick already scheduled calls StopPulling and ends it.
  this->Quietly([this]() { this->Stream->SetTracking(0); });
  const int ticked = this->Ticked();
  this->RunEventLoop(2000, [this]() { return this->Pending() == 0; });
  EXPECT_EQ(this->Pending(), 0);
  EXPECT_EQ(this->Stream->Count("stop"), 1);
  EXPECT_EQ(this->Stream->Calls.back(), "stop");
  this->RunEventLoop(20);
  EXPECT_EQ(this->Ticked(), ticked);
  EXPECT_EQ(this->BackgroundErrors(), "");
}

TEST_F(TRKTimerCycle, TwoCallsStartTwoChains)
{
  this->Quietly([this]() {
    this->Stream->SetSpeed(5);
    this->Stream->SetTracking(1);
  });
  this->Stream->ProcessTimerEvents();
  this->Stream->ProcessTimerEvents();
  EXPECT_EQ(this->Ticked(), 2);
  EXPECT_EQ(this->Pending(), 2);

  this->RunEventLoop(2000, [this]() { return this->Ticked() >= 8; });
  EXPECT_GE(this->Ticked(), 8);
  EXPECT_EQ(this->Pending(), 2);

  this->Quietly([this]() { this->Stream->SetTracking(0); });
  this->RunEventLoop(2000, [this]() { return this->Pending() == 0; });
  EXPECT_EQ(this->Pending(), 0);
  EXPECT_EQ(this->Stream->Count("stop"), 2);
}

TEST_F(TRKTimerCycle, SpeedIsReadWhenTheNextTickIsScheduled)
{
  this->Quietly([this]() {
    this->Stream->SetSpeed(1);
    this->Stream->SetTracking(1);
  });
  // An observer slows the stream down on the second tick; the tick that
  // follows is scheduled with the new speed, after the observers ran.
  this->OnTick = [this]() {
    if (this->Ticked() == 2)
    {
      this->Quietly([this]() { this->Stream->SetSpeed(60000); });
    }
  };
  this->Stream->ProcessTimerEvents();
  this->RunEventLoop(2000, [this]() { return this->Ticked() >= 2; });
  ASSERT_EQ(this->Ticked(), 2);
  this->RunEventLoop(100);
  EXPECT_EQ(this->Ticked(), 2);
  EXPECT_EQ(this->Pending(), 1);
}

TEST_F(TRKTimerCycle, TickScheduledForADestroyedStreamIsDropped)
{
  this->Quietly([this]() {
    this->Stream->SetSpeed(1);
    this->Stream->SetTracking(1);
  });
  this->Stream->ProcessTimerEvents();
  this->Stream->ProcessTimerEvents();
  ASSERT_EQ(this->Pending(), 2);
  this->Stream = nullptr; // last reference: the stream is gone
  this->RunEventLoop(50);
  EXPECT_EQ(this->Pending(), 0);
  EXPECT_EQ(this->BackgroundErrors(), "");
}

TEST_F(TRKTimerCycle, NoMainInterpreterMeansNoNextTick)
{
  vtkKWApplication::SetMainInterp(nullptr);
  this->Quietly([this]() { this->Stream->SetTracking(1); });
  this->Stream->ProcessTimerEvents();
  EXPECT_EQ(this->Ticked(), 1);
  EXPECT_EQ(this->Pending(), 0);
}
