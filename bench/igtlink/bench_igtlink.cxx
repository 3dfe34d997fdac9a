// Figures for the OpenIGTLink stream, each against a baseline of the same run:
//  1. receiver throughput: TRANSFORM messages per second taken in from a
//     local server sending as fast as it can, against a bare loop of the
//     library's own receive-and-unpack on the same kind of socket;
//  2. tick cost (PullRealTime with a scene, every device with a new pose)
//     with 1 and 20 devices, against writing one pose into the locator
//     matrix and a transform node by hand, as a script-fed stream does;
//     and per device from 1 to 4,096 devices, in a scene that also holds
//     2,000 other nodes, against copying each device's pose into its node's
//     matrix by hand (the least a tick must do);
//  3. latency from the server's send to the locator matrix at Speed 10 ms,
//     on the Tcl event loop, against Speed itself.
#include "vtkTRKIGTLinkStream.h"
#include "vtkTRKIGTLinkTcl.h"
#include "vtkTRKIGTLinkTestServers.h"
#include "vtkTRKTcl.h"

#include <igtlClientSocket.h>
#include <igtlTrackingDataMessage.h>
#include <igtlTransformMessage.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkKWApplication.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTclUtil.h>
#include <vtkXDOCLinearTransformNode.h>
#include <vtkXDOCScene.h>

#include <tcl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
  return std::chrono::duration<double>(b - a).count();
}

volatile double Sink = 0;

// N TRANSFORM messages of device "Probe", packed back to back.
std::string PackedTransforms(long n)
{
  auto m = igtl::TransformMessage::New();
  m->SetDeviceName("Probe");
  std::string all;
  for (long i = 0; i < n; ++i)
  {
    igtl::Matrix4x4 pose = { { 1, 0, 0, static_cast<float>(i) }, { 0, 1, 0, 2 }, { 0, 0, 1, 3 },
      { 0, 0, 0, 1 } };
    m->SetMatrix(pose);
    all += vtkTRKIGTLinkPacked(m);
  }
  return all;
}

// A server that accepts one client and writes @a bytes to it as fast as the
// socket takes them.
class BlastServer
{
public:
  explicit BlastServer(const std::string& bytes)
    : Bytes(bytes)
  {
    this->Port = this->Server.Port;
    this->Thread = std::thread([this] {
      if (this->Server.Accept(10000))
      {
        this->Server.Send(this->Bytes);
        // Keep the connection until the client has read everything.
        this->Server.Receive(1 << 30, 30000);
      }
    });
  }
  ~BlastServer()
  {
    this->Thread.join();
  }
  int Port = -1;

private:
  const std::string& Bytes;
  vtkTRKIGTLinkByteServer Server;
  std::thread Thread;
};

double BareLoop(const std::string& bytes, long n)
{
  BlastServer server(bytes);
  auto socket = igtl::ClientSocket::New();
  const auto t0 = Clock::now();
  if (socket->ConnectToServer("127.0.0.1", server.Port) != 0)
  {
    std::fprintf(stderr, "bench_igtlink: bare loop cannot connect\n");
    std::exit(1);
  }
  auto header = igtl::MessageHeader::New();
  auto transform = igtl::TransformMessage::New();
  long got = 0;
  while (got < n)
  {
    header->InitPack();
    if (socket->Receive(header->GetPackPointer(), header->GetPackSize()) != header->GetPackSize())
    {
      break;
    }
    header->Unpack();
    transform->SetMessageHeader(header);
    transform->AllocatePack();
    socket->Receive(transform->GetPackBodyPointer(), transform->GetPackBodySize());
    if (transform->Unpack(1) & igtl::MessageBase::UNPACK_BODY)
    {
      igtl::Matrix4x4 m;
      transform->GetMatrix(m);
      Sink = Sink + m[0][3];
      ++got;
    }
  }
  const auto t1 = Clock::now();
  socket->CloseSocket();
  return static_cast<double>(got) / Seconds(t0, t1);
}

double Receiver(const std::string& bytes, long n)
{
  BlastServer server(bytes);
  vtkNew<vtkTRKIGTLinkStream> stream;
  const auto t0 = Clock::now();
  stream->Connect("127.0.0.1", server.Port);
  while (stream->GetNumberOfMessages() < n)
  {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const auto t1 = Clock::now();
  stream->Disconnect();
  return static_cast<double>(n) / Seconds(t0, t1);
}

void BenchThroughput(long n, int rounds)
{
  const std::string bytes = PackedTransforms(n);
  std::vector<double> bare, recv;
  for (int r = 0; r < rounds; ++r)
  {
    bare.push_back(BareLoop(bytes, n));
    recv.push_back(Receiver(bytes, n));
  }
  std::sort(bare.begin(), bare.end());
  std::sort(recv.begin(), recv.end());
  const double b = bare[bare.size() / 2], v = recv[recv.size() / 2];
  std::printf("receiver throughput (%ld TRANSFORM messages, median of %d rounds): %.0f messages/s; "
              "baseline (bare library receive-and-unpack loop) %.0f messages/s; ratio %.2f "
              "(goal >= 0.8)\n",
    n, rounds, v, b, v / b);
}

// Tick cost: a server streams TDATA with @a devices tools without pause; each
// measured tick first waits for a new message, so every device has a new pose.
double TickCost(int devices, long ticks)
{
  auto m = igtl::TrackingDataMessage::New();
  std::vector<igtl::TrackingDataElement::Pointer> elements;
  for (int d = 0; d < devices; ++d)
  {
    auto e = igtl::TrackingDataElement::New();
    e->SetName(("Tool" + std::to_string(d)).c_str());
    m->AddTrackingDataElement(e);
    elements.push_back(e);
  }
  std::string bytes;
  for (long i = 0; i < ticks + 64; ++i)
  {
    for (int d = 0; d < devices; ++d)
    {
      igtl::Matrix4x4 pose = { { 1, 0, 0, static_cast<float>(i) }, { 0, 1, 0, static_cast<float>(d) },
        { 0, 0, 1, 3 }, { 0, 0, 0, 1 } };
      elements[static_cast<std::size_t>(d)]->SetMatrix(pose);
    }
    bytes += vtkTRKIGTLinkPacked(m);
  }
  BlastServer server(bytes);
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkTRKIGTLinkStream> stream;
  stream->SetXDOCScene(scene);
  stream->Connect("127.0.0.1", server.Port);
  // The first tick creates the nodes: not part of the steady cost.
  while (stream->GetNumberOfMessages() < 1)
  {
    std::this_thread::yield();
  }
  stream->PullRealTime();
  double total = 0;
  long measured = 0;
  for (vtkIdType seen = stream->GetNumberOfMessages(); measured < ticks; ++measured)
  {
    const auto wait = Clock::now();
    while (stream->GetNumberOfMessages() == seen && Seconds(wait, Clock::now()) < 1.0)
    {
    }
    seen = stream->GetNumberOfMessages();
    const auto t0 = Clock::now();
    stream->PullRealTime();
    total += Seconds(t0, Clock::now());
    if (seen >= ticks + 63)
    {
      break;
    }
  }
  stream->Disconnect();
  return total / static_cast<double>(std::max(1L, measured)) * 1e6;
}

double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The scene of the per-device figures: @a others transform nodes that no
// device drives.
void AddOtherNodes(vtkXDOCScene* scene, int others)
{
  for (int i = 0; i < others; ++i)
  {
    vtkNew<vtkXDOCLinearTransformNode> other;
    other->SetName(("Other" + std::to_string(i)).c_str());
    scene->AddNode(other);
  }
}

// Tick cost per device (median over @a ticks, microseconds), every device
// with a new pose: the server here sends one TDATA per tick and the tick is
// timed once the receiver has taken it in and waits again, so that the
// figure is the tick's own and not its contention with a busy receiver.
double PacedTickPerDevice(int devices, long ticks, int others)
{
  std::vector<std::string> messages;
  for (int k = 0; k < 2; ++k)
  {
    auto m = igtl::TrackingDataMessage::New();
    for (int d = 0; d < devices; ++d)
    {
      auto e = igtl::TrackingDataElement::New();
      e->SetName(("Tool" + std::to_string(d)).c_str());
      igtl::Matrix4x4 pose = { { 1, 0, 0, static_cast<float>(k) }, { 0, 1, 0, static_cast<float>(d) },
        { 0, 0, 1, 3 }, { 0, 0, 0, 1 } };
      e->SetMatrix(pose);
      m->AddTrackingDataElement(e);
    }
    messages.push_back(vtkTRKIGTLinkPacked(m));
  }
  vtkTRKIGTLinkByteServer server;
  vtkNew<vtkXDOCScene> scene;
  AddOtherNodes(scene, others);
  vtkNew<vtkTRKIGTLinkStream> stream;
  stream->SetXDOCScene(scene);
  stream->Connect("127.0.0.1", server.Port);
  if (!server.Accept(10000))
  {
    std::fprintf(stderr, "bench_igtlink: the stream did not connect\n");
    std::exit(1);
  }
  std::vector<double> us;
  for (long i = 0; i <= ticks; ++i)
  {
    server.Send(messages[static_cast<std::size_t>(i % 2)]);
    while (stream->GetNumberOfMessages() < i + 1)
    {
      std::this_thread::yield();
    }
    const auto t0 = Clock::now();
    stream->PullRealTime();
    const double t = Seconds(t0, Clock::now()) * 1e6;
    // The first tick creates the nodes: not part of the steady cost.
    if (i > 0)
    {
      us.push_back(t / devices);
    }
  }
  stream->Disconnect();
  return Median(us);
}

// Each of @a devices nodes, in a scene with @a others more, gets a new
// matrix by hand, @a ticks times: the median per-device cost, microseconds.
double HandCopiedNodes(int devices, long ticks, int others)
{
  vtkNew<vtkXDOCScene> scene;
  AddOtherNodes(scene, others);
  std::vector<vtkXDOCLinearTransformNode*> nodes;
  for (int d = 0; d < devices; ++d)
  {
    vtkNew<vtkXDOCLinearTransformNode> node;
    scene->AddNode(node);
    nodes.push_back(node);
  }
  double values[16] = { 1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1 };
  std::vector<double> us;
  for (long i = 0; i < ticks; ++i)
  {
    values[3] = static_cast<double>(i);
    const auto t0 = Clock::now();
    for (vtkXDOCLinearTransformNode* node : nodes)
    {
      node->GetMatrixTransformToParent()->DeepCopy(values);
    }
    us.push_back(Seconds(t0, Clock::now()) * 1e6 / devices);
  }
  return Median(us);
}

double HandFedTick(long ticks)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkTRKDataStream> stream;
  vtkNew<vtkXDOCLinearTransformNode> node;
  scene->AddNode(node);
  double values[16] = { 1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1 };
  const auto t0 = Clock::now();
  for (long i = 0; i < ticks; ++i)
  {
    values[3] = static_cast<double>(i);
    for (int row = 0; row < 3; ++row)
    {
      stream->GetLocatorMatrix()->SetElement(row, 0, values[4 * row + 3]);
      stream->GetLocatorMatrix()->SetElement(row, 1, values[4 * row + 2]);
      stream->GetLocatorMatrix()->SetElement(row, 2, values[4 * row + 0]);
    }
    stream->SetLocatorTransforms();
    node->GetMatrixTransformToParent()->DeepCopy(values);
  }
  return Seconds(t0, Clock::now()) / static_cast<double>(ticks) * 1e6;
}

// Latency: the server sends a TRANSFORM every 7 ms whose x translation is its
// number; the tick observer notes when each number first reaches the locator.
void BenchLatency(double seconds)
{
  const int speed = 10;
  auto serverSocket = vtkTRKIGTLinkLoopbackServer::New();
  const int port = serverSocket->Listen();
  std::vector<Clock::time_point> sent;
  std::mutex sentLock;
  std::atomic<bool> stop{ false };
  std::thread server([&] {
    igtl::ClientSocket::Pointer client = serverSocket->WaitForConnection(10000);
    if (!client)
    {
      return;
    }
    auto m = igtl::TransformMessage::New();
    m->SetDeviceName("Probe");
    for (int i = 1; !stop; ++i)
    {
      igtl::Matrix4x4 pose = { { 1, 0, 0, static_cast<float>(i) }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 },
        { 0, 0, 0, 1 } };
      m->SetMatrix(pose);
      m->Pack();
      {
        std::lock_guard<std::mutex> guard(sentLock);
        sent.push_back(Clock::now());
      }
      client->Send(m->GetPackPointer(), m->GetPackSize());
      std::this_thread::sleep_for(std::chrono::microseconds(7000 + (i * 1237) % 3000));
    }
  });

  struct Seen
  {
    vtkTRKIGTLinkStream* Stream;
    long Last = 0;
    std::vector<std::pair<long, Clock::time_point>> Arrivals;
  } seen;
  vtkNew<vtkTRKIGTLinkStream> stream;
  seen.Stream = stream;
  stream->SetSpeed(speed);
  stream->SetTracking(1);
  vtkNew<vtkCallbackCommand> observer;
  observer->SetClientData(&seen);
  observer->SetCallback([](vtkObject*, unsigned long, void* cd, void*) {
    auto* s = static_cast<Seen*>(cd);
    const long x = static_cast<long>(s->Stream->GetLocatorMatrix()->GetElement(0, 0));
    if (x != s->Last)
    {
      s->Last = x;
      s->Arrivals.emplace_back(x, Clock::now());
    }
  });
  stream->AddObserver(vtkCommand::ModifiedEvent, observer);
  stream->Connect("127.0.0.1", port);
  stream->ProcessTimerEvents();
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(seconds));
  while (Clock::now() < end)
  {
    Tcl_DoOneEvent(TCL_ALL_EVENTS);
  }
  stream->SetTracking(0);
  stop = true;
  server.join();
  stream->Disconnect();
  Tcl_Eval(vtkKWApplication::GetMainInterp(), "after 50 {set ::benchDone 1}; vwait ::benchDone");

  // The latency of a pose is the time from its send to the tick that first
  // showed it; poses overtaken within one tick are not shown at all.
  std::vector<double> ms;
  for (const auto& a : seen.Arrivals)
  {
    if (a.first >= 1 && static_cast<std::size_t>(a.first) <= sent.size())
    {
      ms.push_back(Seconds(sent[static_cast<std::size_t>(a.first - 1)], a.second) * 1e3);
    }
  }
  if (ms.empty())
  {
    std::printf("latency: no pose reached the locator\n");
    return;
  }
  std::sort(ms.begin(), ms.end());
  const double p99 = ms[std::min(ms.size() - 1, static_cast<std::size_t>(0.99 * ms.size()))];
  std::printf("latency send -> locator at Speed %d ms (%zu poses over %.0f s): median %.2f ms, "
              "p99 %.2f ms, max %.2f ms; p99 / (Speed + 2 ms) = %.2f (goal <= 1)\n",
    speed, ms.size(), seconds, ms[ms.size() / 2], p99, ms.back(), p99 / (speed + 2.0));
}
}

int main(int argc, char* argv[])
{
  const long messages = argc > 1 ? std::atol(argv[1]) : 300000;
  const long ticks = argc > 2 ? std::atol(argv[2]) : 5000;
  const double seconds = argc > 3 ? std::atof(argv[3]) : 5.0;

  BenchThroughput(messages, 3);

  const double hand = HandFedTick(ticks * 10);
  for (int devices : { 1, 20 })
  {
    const double cost = TickCost(devices, ticks);
    std::printf("tick cost, %2d device%s with new poses: %.2f us per tick (goal <= 10 us); "
                "baseline (one pose written by hand into the locator and a node) %.2f us; "
                "ratio %.2f\n",
      devices, devices == 1 ? " " : "s", cost, hand, cost / hand);
  }

  // Per device, with a scene of 2,000 other nodes: the cost must not grow
  // with the devices or the nodes.
  std::vector<double> perDevice;
  for (int devices : { 1, 20, 200, 1000, 4096 })
  {
    const long n = std::max(20L, std::min(ticks, 400000L / devices));
    const double cost = PacedTickPerDevice(devices, n, 2000);
    const double hand = HandCopiedNodes(devices, n, 2000);
    perDevice.push_back(cost);
    std::printf("tick per device, %4d devices, 2000 other nodes (median): %.3f us (goal <= 0.3 us); "
                "baseline (the pose copied into its node by hand) %.3f us; ratio %.2f\n",
      devices, cost, hand, cost / hand);
  }
  std::printf("tick per device at 4096 devices / at 20 devices: %.2f (linear: about 1)\n",
    perDevice.back() / perDevice[1]);

  Tcl_FindExecutable(argv[0]);
  Tcl_Interp* interp = Tcl_CreateInterp();
  if (Vtktcl_Init(interp) != TCL_OK || Trk_Init(interp) != TCL_OK ||
    Trkigtlink_Init(interp) != TCL_OK)
  {
    std::fprintf(
      stderr, "bench_igtlink: cannot load the Tcl packages: %s\n", Tcl_GetStringResult(interp));
    return 1;
  }
  vtkKWApplication::SetMainInterp(interp);
  BenchLatency(seconds);
  vtkKWApplication::SetMainInterp(nullptr);
  Tcl_DeleteInterp(interp);
  return 0;
}
