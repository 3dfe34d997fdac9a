// Figures for the TRK data stream:
//  1. SetLocatorTransforms per call, against building the same transform from
//     a ready rotation with vtkTransform alone (the VTK floor of the job);
//  2. the timer cycle at Speed 10 ms for a few seconds on the Tcl event loop:
//     mean period and p99 jitter, against a bare Tcl "after 10" chain;
//  3. the per-tick overhead of the cycle (Speed 0), against a bare Tcl
//     "after 0" chain.
#include "vtkTRKDataStream.h"
#include "vtkTRKTcl.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkKWApplication.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTclUtil.h>
#include <vtkTransform.h>

#include <tcl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
  return std::chrono::duration<double>(b - a).count();
}

// Keeps the optimiser from dropping work whose result nobody reads.
volatile double Sink = 0;

// Times two loops that write the same poses and read back the same matrix element, so the gap
// between them comes from how the transform is built. The baseline runs first, and calls must be
// positive because both times are divided by it.
void BenchLocator(long calls)
{
  vtkNew<vtkTRKDataStream> stream;
  vtkMatrix4x4* pose = stream->GetLocatorMatrix();

  auto writePose = [&](long i) {
    // The angle runs from 0 to 6.282, just short of a full turn, then starts again: i = 6282 gives
    // 6.282 and i = 6283 gives 0. Each pose therefore differs from the one before it.
    const double a = 0.001 * static_cast<double>(i % 6283);
    pose->SetElement(0, 0, 10 + a);
    pose->SetElement(1, 0, 20);
    pose->SetElement(2, 0, 30);
    pose->SetElement(0, 1, std::cos(a));
    pose->SetElement(1, 1, std::sin(a));
    pose->SetElement(2, 1, 0.5);
    pose->SetElement(0, 2, 0);
    pose->SetElement(1, 2, 0);
    pose->SetElement(2, 2, 1);
  };

  // Baseline: the same transform chain from a rotation that is already known.
  vtkNew<vtkMatrix4x4> rotation;
  vtkNew<vtkTransform> target;
  auto t0 = Clock::now();
  for (long i = 0; i < calls; ++i)
  {
    writePose(i);
    // Takes cos(a) from the pose so that the concatenated matrix changes from round to round; its
    // other elements stay those of the identity.
    rotation->SetElement(0, 0, pose->GetElement(0, 1));
    vtkNew<vtkTransform> t;
    // With PostMultiply each later step applies after the earlier ones: the shift of 50 along y,
    // then the rotation, then the move to the tip.
    t->PostMultiply();
    t->Identity();
    t->Translate(0, 50, 0);
    t->Concatenate(rotation);
    t->Translate(pose->GetElement(0, 0), 20, 30);
    target->DeepCopy(t);
    // GetMatrix brings the transform up to date, so the work VTK defers is done inside the timed
    // loop. The second loop reads its matrix for the same reason.
    Sink = Sink + target->GetMatrix()->GetElement(0, 3);
  }
  auto t1 = Clock::now();
  for (long i = 0; i < calls; ++i)
  {
    writePose(i);
    stream->SetLocatorTransforms();
    Sink = Sink + stream->GetLocatorNormalTransform()->GetMatrix()->GetElement(0, 3);
  }
  auto t2 = Clock::now();

  // Nanoseconds per call: 0.2 s over 200000 calls gives 1000.
  const double base = Seconds(t0, t1) / static_cast<double>(calls) * 1e9;
  const double trk = Seconds(t1, t2) / static_cast<double>(calls) * 1e9;
  std::printf("SetLocatorTransforms: %.0f ns per call; baseline (vtkTransform chain from a "
              "ready rotation) %.0f ns; ratio %.2f\n",
    trk, base, trk / base);
}

// Filled by a tick callback and polled by the loop that runs the events. Times are in order of
// arrival, and the first tick at or after End sets Done, so a run overshoots its deadline by up to
// one period.
struct Ticks
{
  std::vector<Clock::time_point> Times;
  Clock::time_point End;
  bool Done = false;
};

// Tick times of a bare Tcl chain "proc tick {} { record; after $ms tick }".
int RecordCmd(ClientData cd, Tcl_Interp*, int, Tcl_Obj* const[])
{
  auto* ticks = static_cast<Ticks*>(cd);
  ticks->Times.push_back(Clock::now());
  ticks->Done = ticks->Times.back() >= ticks->End;
  return TCL_OK;
}

// Runs the chain until the deadline or until maxTicks times are recorded, whichever comes first.
Ticks RunTclChain(Tcl_Interp* interp, int ms, double seconds, long maxTicks)
{
  Ticks ticks;
  ticks.End = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(seconds));
  // Reserved up front so that recording does not reallocate in the middle of a run. The extra room
  // takes ticks that arrive after the loop has ended.
  ticks.Times.reserve(static_cast<size_t>(maxTicks) + 16);
  Tcl_CreateObjCommand(interp, "benchRecord", RecordCmd, &ticks, nullptr);
  char script[200];
  // The script calls benchTick once directly, so the first time is recorded before the event loop
  // runs. Each tick records before it re-arms the timer.
  std::snprintf(script, sizeof(script),
    "proc benchTick {} { benchRecord; if {!$::benchStop} { after %d benchTick } }; "
    "set ::benchStop 0; benchTick",
    ms);
  Tcl_Eval(interp, script);
  while (!ticks.Done && static_cast<long>(ticks.Times.size()) < maxTicks)
  {
    Tcl_DoOneEvent(TCL_ALL_EVENTS);
  }
  Tcl_Eval(interp, "set ::benchStop 1");
  // The tick still pending sees benchStop, is recorded and does not re-arm. The 50 ms wait is
  // longer than the 10 ms and 0 ms delays used here, so it fires before the command is deleted.
  Tcl_Eval(interp, "after 50 {set ::benchDone 1}; vwait ::benchDone");
  // The command holds the address of the local ticks, so it has to go before the function returns.
  Tcl_DeleteCommand(interp, "benchRecord");
  return ticks;
}

// The counterpart of RunTclChain, with the same limits, but a tick is a ModifiedEvent of the
// stream. The main interpreter must be set beforehand, as the final wait runs in it.
Ticks RunStream(int ms, double seconds, long maxTicks)
{
  Ticks ticks;
  ticks.End = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(seconds));
  ticks.Times.reserve(static_cast<size_t>(maxTicks) + 16);
  vtkNew<vtkTRKDataStream> stream;
  stream->SetSpeed(ms);
  stream->SetTracking(1);
  vtkNew<vtkCallbackCommand> observer;
  observer->SetClientData(&ticks);
  observer->SetCallback([](vtkObject*, unsigned long, void* cd, void*) {
    auto* t = static_cast<Ticks*>(cd);
    t->Times.push_back(Clock::now());
    t->Done = t->Times.back() >= t->End;
  });
  // Added after Speed and Tracking are set, so that events from those setters cannot count as
  // ticks.
  stream->AddObserver(vtkCommand::ModifiedEvent, observer);
  stream->ProcessTimerEvents();
  while (!ticks.Done && static_cast<long>(ticks.Times.size()) < maxTicks)
  {
    Tcl_DoOneEvent(TCL_ALL_EVENTS);
  }
  // The observer goes before tracking is switched off, so nothing the stream raises while stopping
  // is recorded.
  stream->RemoveObserver(observer);
  // The tick already scheduled ends the chain.
  stream->SetTracking(0);
  // Gives the pending tick time to run before the stream is released on return.
  Tcl_Eval(vtkKWApplication::GetMainInterp(), "after 50 {set ::benchDone 1}; vwait ::benchDone");
  return ticks;
}

struct Periods
{
  double Mean = 0; // ms
  double Median = 0; // ms
  double P99 = 0;  // ms, |period - speed|
  size_t N = 0;
};

// Turns n ticks into n - 1 periods. Fewer than two ticks give no period, and all figures stay 0.
Periods Measure(const Ticks& ticks, int ms)
{
  Periods p;
  if (ticks.Times.size() < 2)
  {
    return p;
  }
  std::vector<double> jitter, periods;
  for (size_t i = 1; i < ticks.Times.size(); ++i)
  {
    const double period = Seconds(ticks.Times[i - 1], ticks.Times[i]) * 1e3;
    periods.push_back(period);
    jitter.push_back(std::fabs(period - ms));
  }
  std::sort(periods.begin(), periods.end());
  // For an even count this is the upper of the two middle values: of 10 periods, the sixth
  // smallest.
  p.Median = periods[periods.size() / 2];
  p.N = jitter.size();
  // The periods join end to end, so their sum is simply the last time minus the first.
  p.Mean = Seconds(ticks.Times.front(), ticks.Times.back()) * 1e3 / static_cast<double>(p.N);
  std::sort(jitter.begin(), jitter.end());
  // With 250 periods the index is 247, the third largest deviation. The min keeps the index inside
  // the vector.
  p.P99 = jitter[std::min(jitter.size() - 1, static_cast<size_t>(0.99 * jitter.size()))];
  return p;
}
}

int main(int argc, char* argv[])
{
  const long calls = argc > 1 ? std::atol(argv[1]) : 200000;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;

  BenchLocator(calls);

  // Tcl expects this call before the first interpreter is created.
  Tcl_FindExecutable(argv[0]);
  Tcl_Interp* interp = Tcl_CreateInterp();
  if (Vtktcl_Init(interp) != TCL_OK || Trk_Init(interp) != TCL_OK)
  {
    std::fprintf(stderr, "bench_trk: cannot load the Tcl packages: %s\n", Tcl_GetStringResult(interp));
    return 1;
  }
  vtkKWApplication::SetMainInterp(interp);

  const int speed = 10;
  // Twice the expected number of ticks plus 10: 5 s at 10 ms gives 1010. It ends a run that ticks
  // far too fast.
  const long cap = static_cast<long>(seconds * 1000.0 / speed * 2) + 10;
  const Periods base = Measure(RunTclChain(interp, speed, seconds, cap), speed);
  const Periods trk = Measure(RunStream(speed, seconds, cap), speed);
  std::printf("timer cycle, Speed %d ms over %.1f s: %zu periods, mean %.3f ms (%.2f%% off Speed; "
              "goal within 2%%), median %.3f ms, p99 jitter %.3f ms (goal within 2 ms)\n",
    speed, seconds, trk.N, trk.Mean, 100.0 * (trk.Mean - speed) / speed, trk.Median, trk.P99);
  std::printf("  baseline (bare Tcl \"after %d\" chain): mean %.3f ms, median %.3f ms, p99 jitter "
              "%.3f ms; ratio of means %.4f, ratio of p99 jitter %.2f\n",
    speed, base.Mean, base.Median, base.P99, trk.Mean / base.Mean,
    base.P99 > 0 ? trk.P99 / base.P99 : 0.0);

  // Per-tick cost with no delay: timer, Tcl dispatch, hooks, event, re-arm.
  const long ticks = 20000;
  // Here the tick count is meant to end the run; the 60 s are an upper limit on the time.
  const Ticks zeroBase = RunTclChain(interp, 0, 60.0, ticks);
  const Ticks zeroTrk = RunStream(0, 60.0, ticks);
  const double perBase =
    Seconds(zeroBase.Times.front(), zeroBase.Times.back()) * 1e6 / (zeroBase.Times.size() - 1);
  const double perTrk =
    Seconds(zeroTrk.Times.front(), zeroTrk.Times.back()) * 1e6 / (zeroTrk.Times.size() - 1);
  std::printf("per-tick overhead (Speed 0): %.2f us per tick; baseline (bare Tcl \"after 0\" "
              "chain) %.2f us; ratio %.2f\n",
    perTrk, perBase, perTrk / perBase);

  // Cleared first so that vtkKWApplication does not keep a pointer to a deleted interpreter.
  vtkKWApplication::SetMainInterp(nullptr);
  Tcl_DeleteInterp(interp);
  return 0;
}
