// The OpenIGTLink stream against a server built on the same library: poses
// of every message type arrive exactly, several devices at once, the chosen
// device drives the locator and the scene, reconnecting, the requests sent
// to the server, and the connection's states.
#include "vtkTRKIGTLinkStream.h"
#include "vtkTRKIGTLinkTestServers.h"

#include <igtlPositionMessage.h>
#include <igtlQuaternionTrackingDataMessage.h>
#include <igtlTrackingDataMessage.h>
#include <igtlTransformMessage.h>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTRKDataStream.h>
#include <vtkXDOCLinearTransformNode.h>
#include <vtkXDOCScene.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Matrix = igtl::Matrix4x4;

// A rotation about an axis by an angle, with a translation: exact in floats
// as far as the test compares (entries are compared as floats).
void MakePose(Matrix& m, float angle, float tx, float ty, float tz)
{
  const float c = std::cos(angle), s = std::sin(angle);
  const float r[3][3] = { { c, -s, 0 }, { s * 0.6f, c * 0.6f, -0.8f }, { s * 0.8f, c * 0.8f, 0.6f } };
  const float t[3] = { tx, ty, tz };
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      m[i][j] = r[i][j];
    }
    m[i][3] = t[i];
  }
  m[3][0] = m[3][1] = m[3][2] = 0;
  m[3][3] = 1;
}

void ExpectMatrix(vtkMatrix4x4* got, const Matrix& want, float tolerance = 0)
{
  ASSERT_NE(got, nullptr);
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      if (tolerance == 0)
      {
        EXPECT_EQ(static_cast<float>(got->GetElement(i, j)), want[i][j]) << i << "," << j;
      }
      else
      {
        EXPECT_NEAR(got->GetElement(i, j), want[i][j], tolerance) << i << "," << j;
      }
    }
  }
}

// A stream and a library server with one accepted client.
class IGTLinkStreamTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    this->Server = vtkTRKIGTLinkLoopbackServer::New();
    this->Port = this->Server->Listen();
    ASSERT_GT(this->Port, 0);
  }

  void ConnectClient()
  {
    this->Stream->Connect("127.0.0.1", this->Port);
    this->Client = this->Server->WaitForConnection(5000);
    ASSERT_TRUE(this->Client);
    ASSERT_TRUE(vtkTRKIGTLinkWaitUntil([&] { return this->State() == "connected"; }));
  }

  void Send(igtl::MessageBase* message)
  {
    message->Pack();
    ASSERT_EQ(this->Client->Send(message->GetPackPointer(), message->GetPackSize()), 1);
  }

  // Waits until @a n messages were taken in, ticking as the GUI would.
  bool WaitForMessages(vtkIdType n)
  {
    return vtkTRKIGTLinkWaitUntil([&] { return this->Stream->GetNumberOfMessages() >= n; }, 5000,
      [&] { this->Stream->PullRealTime(); });
  }

  std::string State() { return this->Stream->GetConnectionState(); }

  vtkNew<vtkTRKIGTLinkStream> Stream;
  vtkTRKIGTLinkLoopbackServer::Pointer Server;
  igtl::ClientSocket::Pointer Client;
  int Port = -1;
};

struct SentPose
{
  std::string Name;
  Matrix Pose;
};

// One case of the message-type table: what to send and what must arrive.
struct MessageCase
{
  const char* Label;
  std::function<igtl::MessageBase::Pointer(std::vector<SentPose>&)> Make;
};

igtl::MessageBase::Pointer StampedAt(igtl::MessageBase::Pointer m)
{
  m->SetTimeStamp(1700000000u, 0x80000000u);
  return m;
}

TEST_F(IGTLinkStreamTest, EveryMessageTypeArrivesExactly)
{
  const std::vector<MessageCase> cases = {
    { "TRANSFORM",
      [](std::vector<SentPose>& want) {
        auto m = igtl::TransformMessage::New();
        m->SetDeviceName("Probe");
        want.push_back({ "Probe", {} });
        MakePose(want.back().Pose, 0.3f, 10.5f, -20.25f, 130.125f);
        m->SetMatrix(want.back().Pose);
        return StampedAt(igtl::MessageBase::Pointer(m.GetPointer()));
      } },
    { "POSITION",
      [](std::vector<SentPose>& want) {
        auto m = igtl::PositionMessage::New();
        m->SetDeviceName("Pointer");
        m->SetPackType(igtl::PositionMessage::ALL);
        m->SetPosition(1.0f, 2.0f, 3.0f);
        // 90 degrees about z: x goes to y.
        const float h = std::sqrt(0.5f);
        m->SetQuaternion(0.0f, 0.0f, h, h);
        want.push_back({ "Pointer", { { 0, -1, 0, 1 }, { 1, 0, 0, 2 }, { 0, 0, 1, 3 }, { 0, 0, 0, 1 } } });
        return StampedAt(igtl::MessageBase::Pointer(m.GetPointer()));
      } },
    { "TDATA",
      [](std::vector<SentPose>& want) {
        auto m = igtl::TrackingDataMessage::New();
        m->SetDeviceName("Tracker");
        for (const char* name : { "Tool1", "Tool2", "Tool3" })
        {
          auto e = igtl::TrackingDataElement::New();
          e->SetName(name);
          want.push_back({ name, {} });
          MakePose(want.back().Pose, 0.1f * static_cast<float>(want.size()), 1, 2, 3.5f * static_cast<float>(want.size()));
          e->SetMatrix(want.back().Pose);
          m->AddTrackingDataElement(e);
        }
        return StampedAt(igtl::MessageBase::Pointer(m.GetPointer()));
      } },
    { "QTDATA",
      [](std::vector<SentPose>& want) {
        auto m = igtl::QuaternionTrackingDataMessage::New();
        m->SetDeviceName("Tracker");
        auto a = igtl::QuaternionTrackingDataElement::New();
        a->SetName("QA");
        a->SetPosition(-5.0f, 6.0f, 7.0f);
        a->SetQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
        m->AddQuaternionTrackingDataElement(a);
        want.push_back({ "QA", { { 1, 0, 0, -5 }, { 0, 1, 0, 6 }, { 0, 0, 1, 7 }, { 0, 0, 0, 1 } } });
        auto b = igtl::QuaternionTrackingDataElement::New();
        b->SetName("QB");
        b->SetPosition(0.0f, 0.0f, 1.0f);
        // 180 degrees about x.
        b->SetQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
        m->AddQuaternionTrackingDataElement(b);
        want.push_back({ "QB", { { 1, 0, 0, 0 }, { 0, -1, 0, 0 }, { 0, 0, -1, 1 }, { 0, 0, 0, 1 } } });
        return StampedAt(igtl::MessageBase::Pointer(m.GetPointer()));
      } },
  };
  this->ConnectClient();
  std::vector<std::string> names;
  vtkIdType sent = 0;
  for (const MessageCase& c : cases)
  {
    SCOPED_TRACE(c.Label);
    std::vector<SentPose> want;
    igtl::MessageBase::Pointer message = c.Make(want);
    this->Send(message);
    ASSERT_TRUE(this->WaitForMessages(++sent));
    for (const SentPose& p : want)
    {
      SCOPED_TRACE(p.Name);
      names.push_back(p.Name);
      // Quaternion poses go through the rotation formula: allow float rounding.
      const bool quaternion = std::string(c.Label) == "POSITION" || std::string(c.Label) == "QTDATA";
      ExpectMatrix(this->Stream->GetDeviceMatrix(p.Name.c_str()), p.Pose, quaternion ? 1e-6f : 0);
      double stamp = 0;
      ASSERT_TRUE(this->Stream->GetDeviceTimestamp(p.Name.c_str(), stamp));
      EXPECT_DOUBLE_EQ(stamp, 1700000000.5);
      double age = -1;
      ASSERT_TRUE(this->Stream->GetDeviceAge(p.Name.c_str(), age));
      EXPECT_GE(age, 0.0);
      EXPECT_LT(age, 5000.0);
    }
  }
  EXPECT_EQ(this->Stream->GetDeviceNames(), names);
  EXPECT_EQ(this->Stream->GetNumberOfRejectedMessages(), 0);
  EXPECT_EQ(this->Stream->GetNumberOfPoses(), static_cast<vtkIdType>(names.size()));
  EXPECT_EQ(this->Stream->GetDeviceMatrix("Nobody"), nullptr);
  double unused;
  EXPECT_FALSE(this->Stream->GetDeviceTimestamp("Nobody", unused));
  EXPECT_FALSE(this->Stream->GetDeviceAge("Nobody", unused));
}

TEST_F(IGTLinkStreamTest, ChosenDeviceDrivesLocatorAndSceneNodes)
{
  vtkNew<vtkXDOCScene> scene;
  // A node named after a device before it is seen is the one that is used.
  vtkNew<vtkXDOCLinearTransformNode> existing;
  existing->SetName("Ref");
  scene->AddNode(existing);
  this->Stream->SetXDOCScene(scene);
  this->ConnectClient();

  Matrix probe, ref;
  MakePose(probe, 0.7f, 10, 20, 30);
  MakePose(ref, -0.2f, -1, -2, -3);
  auto m = igtl::TrackingDataMessage::New();
  for (auto named : { std::make_pair("Ref", &ref), std::make_pair("Probe", &probe) })
  {
    auto e = igtl::TrackingDataElement::New();
    e->SetName(named.first);
    e->SetMatrix(*named.second);
    m->AddTrackingDataElement(e);
  }
  this->Send(m);
  ASSERT_TRUE(this->WaitForMessages(1));

  // The locator matrix of a plain stream fed by hand is the reference.
  auto expectLocator = [&](const Matrix& pose) {
    vtkNew<vtkTRKDataStream> plain;
    for (int row = 0; row < 3; ++row)
    {
      plain->GetLocatorMatrix()->SetElement(row, 0, pose[row][3]);
      plain->GetLocatorMatrix()->SetElement(row, 1, pose[row][2]);
      plain->GetLocatorMatrix()->SetElement(row, 2, pose[row][0]);
    }
    plain->SetLocatorTransforms();
    for (int i = 0; i < 4; ++i)
    {
      for (int j = 0; j < 4; ++j)
      {
        if (i < 3 && j < 3)
        {
          EXPECT_EQ(this->Stream->GetLocatorMatrix()->GetElement(i, j),
            plain->GetLocatorMatrix()->GetElement(i, j));
        }
        EXPECT_EQ(this->Stream->GetLocatorNormalTransform()->GetMatrix()->GetElement(i, j),
          plain->GetLocatorNormalTransform()->GetMatrix()->GetElement(i, j));
      }
    }
  };
  auto node = [&](const char* name) {
    return vtkXDOCLinearTransformNode::SafeDownCast(scene->GetFirstNodeByName(name));
  };

  // No name chosen: the first device seen drives the locator.
  this->Stream->PullRealTime();
  expectLocator(ref);
  EXPECT_EQ(node("Ref"), existing.GetPointer());
  ASSERT_NE(node("Probe"), nullptr);
  EXPECT_EQ(scene->GetNumberOfNodesByClass("vtkXDOCLinearTransformNode"), 2);
  ExpectMatrix(node("Probe")->GetMatrixTransformToParent(), probe);

  this->Stream->SetDeviceName("Probe");
  this->Stream->PullRealTime();
  expectLocator(probe);
  // The chosen device's node: translation at the tip, z axis along -N... as
  // the locator model's tip frame; the other node keeps the raw pose.
  vtkMatrix4x4* tip = node("Probe")->GetMatrixTransformToParent();
  EXPECT_NEAR(tip->GetElement(0, 3), 10, 1e-4);
  EXPECT_NEAR(tip->GetElement(1, 3), 20, 1e-4);
  EXPECT_NEAR(tip->GetElement(2, 3), 30, 1e-4);
  double origin[4] = { 0, -50, 0, 1 }, mapped[4];
  this->Stream->GetLocatorNormalTransform()->GetMatrix()->MultiplyPoint(origin, mapped);
  EXPECT_NEAR(mapped[0], 10, 1e-4);
  ExpectMatrix(node("Ref")->GetMatrixTransformToParent(), ref);
  EXPECT_EQ(scene->GetNumberOfNodesByClass("vtkXDOCLinearTransformNode"), 2);

  // A node the user removed comes back on the next new pose.
  scene->RemoveNode(node("Ref"));
  MakePose(ref, 0.4f, 5, 5, 5);
  auto again = igtl::TransformMessage::New();
  again->SetDeviceName("Ref");
  again->SetMatrix(ref);
  this->Send(again);
  ASSERT_TRUE(this->WaitForMessages(2));
  this->Stream->PullRealTime();
  ASSERT_NE(node("Ref"), nullptr);
  ExpectMatrix(node("Ref")->GetMatrixTransformToParent(), ref);

  // An unknown chosen name leaves the locator where it was.
  this->Stream->SetDeviceName("Absent");
  this->Stream->PullRealTime();
  expectLocator(probe);
}

TEST_F(IGTLinkStreamTest, AsksForTrackingDataAndStopsIt)
{
  this->Stream->SetSpeed(15);
  this->ConnectClient();
  // STT_TDATA and STT_QTDATA: a header and a 36-byte body each.
  std::string got;
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil([&] {
    char buffer[256];
    this->Client->SetReceiveTimeout(10);
    const int n = this->Client->Receive(buffer, 1, 0);
    if (n > 0)
    {
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got.size() >= 2 * (58 + 36);
  }));
  EXPECT_EQ(got.substr(2, 8), std::string("STT_TDAT"));
  EXPECT_EQ(got.substr(94 + 2, 9), std::string("STT_QTDAT"));
  // The resolution, big-endian, first in the body.
  EXPECT_EQ(got.substr(58, 4), vtkTRKIGTLinkBigEndian(15, 4));
  EXPECT_EQ(got.substr(94 + 58, 4), vtkTRKIGTLinkBigEndian(15, 4));

  this->Stream->Disconnect();
  EXPECT_EQ(this->State(), "disconnected");
  got.clear();
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil([&] {
    char buffer[256];
    const int n = this->Client->Receive(buffer, 1, 0);
    if (n > 0)
    {
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got.size() >= 2 * 58 || n <= 0;
  }));
  ASSERT_GE(got.size(), 2u * 58);
  EXPECT_EQ(got.substr(2, 8), std::string("STP_TDAT"));
  EXPECT_EQ(got.substr(58 + 2, 9), std::string("STP_QTDAT"));
}

TEST_F(IGTLinkStreamTest, ReconnectsAfterTheServerRestarts)
{
  this->ConnectClient();
  Matrix pose;
  MakePose(pose, 0.1f, 1, 2, 3);
  auto m = igtl::TransformMessage::New();
  m->SetDeviceName("Probe");
  m->SetMatrix(pose);
  this->Send(m);
  ASSERT_TRUE(this->WaitForMessages(1));

  // The server goes away entirely, then comes back on the same port.
  this->Client->CloseSocket();
  this->Client = nullptr;
  this->Server = nullptr;
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil([&] { return this->State() != "connected"; }));
  // Waiting to reconnect, with the reason and the delay in words.
  EXPECT_EQ(this->State(), "lost: connection closed by the server, retrying in 1 s");
  ExpectMatrix(this->Stream->GetDeviceMatrix("Probe"), pose);

  this->Server = vtkTRKIGTLinkLoopbackServer::New();
  ASSERT_EQ(this->Server->Listen(this->Port), this->Port);
  this->Client = this->Server->WaitForConnection(8000);
  ASSERT_TRUE(this->Client);
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil([&] { return this->State() == "connected"; }));
  MakePose(pose, 0.2f, 4, 5, 6);
  m->SetMatrix(pose);
  this->Send(m);
  ASSERT_TRUE(this->WaitForMessages(2));
  ExpectMatrix(this->Stream->GetDeviceMatrix("Probe"), pose);
}

TEST_F(IGTLinkStreamTest, NoReconnectWhenTurnedOff)
{
  this->Stream->SetReconnect(0);
  EXPECT_EQ(this->Stream->GetReconnect(), 0);
  this->ConnectClient();
  this->Client->CloseSocket();
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil([&] { return this->State() != "connected"; }));
  EXPECT_EQ(this->State(), "error: connection closed by the server");
  EXPECT_FALSE(this->Server->WaitForConnection(1200));
}

// Connections that cannot be made, and calls made at awkward moments.
TEST(IGTLinkStreamStates, RefusedUnresolvedAndBadArguments)
{
  // A port that was free a moment ago: nobody listens there now.
  int closedPort;
  {
    vtkTRKIGTLinkByteServer probe;
    closedPort = probe.Port;
  }
  struct Case
  {
    const char* Host;
    int Port;
    const char* State;
  };
  const Case cases[] = {
    { "127.0.0.1", closedPort, "lost: connection refused, retrying in " },
    { "no-such-host.invalid", 18944, "lost: host not found: no-such-host.invalid, retrying in " },
    { "", 18944, "error: no host given" },
    { "127.0.0.1", 0, "error: port 0 is not between 1 and 65535" },
    { "127.0.0.1", 70000, "error: port 70000 is not between 1 and 65535" },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.State);
    vtkNew<vtkTRKIGTLinkStream> stream;
    EXPECT_EQ(stream->GetConnectionState(), "disconnected");
    stream->Connect(c.Host, c.Port);
    // A state ending in a blank is a prefix: the delay that follows grows.
    const std::string want = c.State;
    EXPECT_TRUE(vtkTRKIGTLinkWaitUntil([&] {
      const std::string now = stream->GetConnectionState();
      return want.back() == ' ' ? now.compare(0, want.size(), want) == 0 : now == want;
    })) << stream->GetConnectionState();
    // It keeps retrying without losing the reason, and ends cleanly.
    stream->Disconnect();
    EXPECT_EQ(stream->GetConnectionState(), "disconnected");
  }
}

TEST(IGTLinkStreamStates, ConnectTwiceDisconnectWhileConnectingDeleteWhileReceiving)
{
  vtkTRKIGTLinkByteServer first, second;
  vtkNew<vtkTRKIGTLinkStream> stream;
  // Connecting twice ends the first connection and opens the second.
  stream->Connect("127.0.0.1", first.Port);
  ASSERT_TRUE(first.Accept());
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil([&] { return stream->GetConnectionState() == "connected"; }));
  stream->Connect("127.0.0.1", second.Port);
  ASSERT_TRUE(second.Accept());
  EXPECT_TRUE(vtkTRKIGTLinkWaitUntil([&] { return stream->GetConnectionState() == "connected"; }));
  EXPECT_EQ(first.Receive(1 << 20, 300).size(), 2u * 94 + 2u * 58) << "STT twice, STP twice";

  // Disconnect while the connect is pending: a loopback listener whose
  // accept queue is full leaves new connects waiting for an answer.
  {
    const int full = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    ASSERT_EQ(::bind(full, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    ASSERT_EQ(::listen(full, 0), 0);
    ::getsockname(full, reinterpret_cast<sockaddr*>(&a), &len);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i)
    {
      fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
      ::connect(fillers.back(), reinterpret_cast<sockaddr*>(&a), sizeof(a));
    }
    const auto before = std::chrono::steady_clock::now();
    stream->Connect("127.0.0.1", ntohs(a.sin_port));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stream->Disconnect();
    EXPECT_EQ(stream->GetConnectionState(), "disconnected");
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    for (int fd : fillers)
    {
      ::close(fd);
    }
    ::close(full);
  }

  // Deleting the stream while its thread waits inside a receive.
  {
    vtkTRKIGTLinkByteServer server;
    auto doomed = vtkSmartPointer<vtkTRKIGTLinkStream>::New();
    doomed->Connect("127.0.0.1", server.Port);
    ASSERT_TRUE(server.Accept());
    // Half a header: the thread is blocked waiting for the rest.
    ASSERT_TRUE(server.Send(vtkTRKIGTLinkCompose("TRANSFORM", "P", std::string(48, '\0')).substr(0, 30)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto t0 = std::chrono::steady_clock::now();
    doomed = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
  }
}
}
