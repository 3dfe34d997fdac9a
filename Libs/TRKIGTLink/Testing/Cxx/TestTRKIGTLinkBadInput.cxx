// The OpenIGTLink stream against a server that writes its bytes by hand:
// every malformed input ends in a clear state or a counted rejection, the
// previous pose stays, nothing non-finite reaches the locator, nothing hangs.
#include "vtkTRKIGTLinkStream.h"
#include "vtkTRKIGTLinkTestServers.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>
#include <vtkXDOCScene.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// A TRANSFORM body: identity rotation, translation (x, y, z); columns of the
// 3x4 upper part, as the protocol orders them.
std::string TransformBody(float x, float y, float z, float r00 = 1)
{
  return vtkTRKIGTLinkFloats({ r00, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z });
}

std::string Transform(const std::string& name, float x, float y = 0, float z = 0)
{
  return vtkTRKIGTLinkCompose("TRANSFORM", name, TransformBody(x, y, z));
}

// One tracking-data element: 20-byte name, type, reserved, 12 floats.
std::string TDataElement(const std::string& name, float x, float r00 = 1)
{
  return vtkTRKIGTLinkField(name, 20) + std::string("\x02\x00", 2) + TransformBody(x, 0, 0, r00);
}

class IGTLinkBadInputTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_GT(this->Server.Port, 0);
    this->Stream->SetXDOCScene(this->Scene);
    this->Stream->Connect("127.0.0.1", this->Server.Port);
    this->AcceptClient();
    // A pose to keep: every bad input after it must leave it alone.
    ASSERT_TRUE(this->Server.Send(Transform("Probe", 11, 22, 33)));
    ASSERT_TRUE(this->WaitForX("Probe", 11));
  }

  void AcceptClient()
  {
    ASSERT_TRUE(this->Server.Accept(8000));
    // The two requests for tracking data come first.
    ASSERT_EQ(this->Server.Receive(2 * 94).size(), 2u * 94);
    ASSERT_TRUE(this->WaitForState("connected"));
  }

  // Waits for the state @a state, or one that starts with it when it ends in a blank.
  bool WaitForState(const std::string& state)
  {
    return vtkTRKIGTLinkWaitUntil(
      [&] {
        const std::string now = this->Stream->GetConnectionState();
        return state.back() == ' ' ? now.compare(0, state.size(), state) == 0 : now == state;
      },
      8000);
  }

  // Ticks until device @a name's x translation is @a x.
  bool WaitForX(const char* name, double x)
  {
    return vtkTRKIGTLinkWaitUntil(
      [&] {
        vtkMatrix4x4* m = this->Stream->GetDeviceMatrix(name);
        return m && m->GetElement(0, 3) == x;
      },
      5000, [&] { this->Tick(); });
  }

  void Tick()
  {
    this->Stream->PullRealTime();
    for (int i = 0; i < 4; ++i)
    {
      for (int j = 0; j < 4; ++j)
      {
        ASSERT_TRUE(std::isfinite(this->Stream->GetLocatorMatrix()->GetElement(i, j)));
        ASSERT_TRUE(std::isfinite(
          this->Stream->GetLocatorNormalTransform()->GetMatrix()->GetElement(i, j)));
      }
    }
  }

  void ExpectProbeKept()
  {
    vtkMatrix4x4* m = this->Stream->GetDeviceMatrix("Probe");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetElement(0, 3), 11);
    EXPECT_EQ(m->GetElement(1, 3), 22);
    EXPECT_EQ(m->GetElement(2, 3), 33);
    EXPECT_EQ(m->GetElement(0, 0), 1);
    EXPECT_NEAR(this->Stream->GetLocatorMatrix()->GetElement(0, 0), 11, 1e-12);
  }

  vtkTRKIGTLinkByteServer Server;
  vtkNew<vtkTRKIGTLinkStream> Stream;
  vtkNew<vtkXDOCScene> Scene;
};

TEST_F(IGTLinkBadInputTest, DroppedMessagesAreCountedAndTheFramingHolds)
{
  struct Case
  {
    const char* Label;
    std::string Bytes;
  };
  const std::string body = TransformBody(99, 0, 0);
  const std::uint64_t wrongCrc = 12345;
  const Case cases[] = {
    { "CRC mismatch", vtkTRKIGTLinkCompose("TRANSFORM", "Probe", body, 1, 0, &wrongCrc) },
    { "TRANSFORM body too short",
      vtkTRKIGTLinkCompose("TRANSFORM", "Probe", body.substr(0, 44)) },
    { "POSITION body of TRANSFORM size", vtkTRKIGTLinkCompose("POSITION", "Probe", body) },
    { "TDATA body not whole elements",
      vtkTRKIGTLinkCompose("TDATA", "T", TDataElement("Probe", 99) + "xyz") },
    { "NaN translation", Transform("Probe", NaN) },
    { "infinite rotation",
      vtkTRKIGTLinkCompose("TRANSFORM", "Probe", TransformBody(99, 0, 0, -Inf)) },
    { "POSITION zero quaternion",
      vtkTRKIGTLinkCompose("POSITION", "Probe", vtkTRKIGTLinkFloats({ 99, 0, 0, 0, 0, 0, 0 })) },
    { "POSITION NaN quaternion",
      vtkTRKIGTLinkCompose("POSITION", "Probe", vtkTRKIGTLinkFloats({ 99, 0, 0, NaN, 0, 0, 1 })) },
    { "empty device name", Transform("", 99) },
    { "header version 2 without an extended header",
      vtkTRKIGTLinkCompose("TRANSFORM", "Probe", body, 2) },
    { "rotation scaled by 2", vtkTRKIGTLinkCompose("TRANSFORM", "Probe", TransformBody(99, 0, 0, 2)) },
    { "rotation sheared",
      vtkTRKIGTLinkCompose(
        "TRANSFORM", "Probe", vtkTRKIGTLinkFloats({ 1, 0.1f, 0, 0, 1, 0, 0, 0, 1, 99, 0, 0 })) },
    { "mirror, determinant -1",
      vtkTRKIGTLinkCompose("TRANSFORM", "Probe", TransformBody(99, 0, 0, -1)) },
    { "TDATA tool with a scaled rotation",
      vtkTRKIGTLinkCompose("TDATA", "T", TDataElement("Probe", 99, 1.01f)) },
    { "version 2: extended header size beyond the body",
      vtkTRKIGTLinkCompose("TRANSFORM", "Probe",
        vtkTRKIGTLinkBigEndian(0xffff, 2) + vtkTRKIGTLinkBodyV2(body, {}).substr(2), 2) },
    { "version 2: extended header size below 12",
      vtkTRKIGTLinkCompose("TRANSFORM", "Probe",
        vtkTRKIGTLinkBigEndian(4, 2) + vtkTRKIGTLinkBodyV2(body, {}).substr(2), 2) },
    { "version 2: body shorter than an extended header",
      vtkTRKIGTLinkCompose("TRANSFORM", "Probe", vtkTRKIGTLinkBigEndian(12, 2) + "abcdef", 2) },
    { "version 2: metadata size beyond the body",
      vtkTRKIGTLinkCompose("TRANSFORM", "Probe",
        vtkTRKIGTLinkBodyV2(body, {}).substr(0, 4) + vtkTRKIGTLinkBigEndian(0xfffffff0u, 4) +
          vtkTRKIGTLinkBodyV2(body, {}).substr(8),
        2) },
    { "version 2: metadata header disagrees with its entry count",
      vtkTRKIGTLinkCompose("TRANSFORM", "Probe",
        [&] {
          std::string b = vtkTRKIGTLinkBodyV2(body, { { "Status", "OK" } });
          b[12 + 48 + 1] = 5; // five entries announced, one described
          return b;
        }(),
        2) },
    { "version 2: entry sizes disagree with the metadata size",
      vtkTRKIGTLinkCompose("TRANSFORM", "Probe",
        [&] {
          std::string b = vtkTRKIGTLinkBodyV2(body, { { "Status", "OK" } });
          b[12 + 48 + 2 + 7] = 40; // value of 40 bytes in 2
          return b;
        }(),
        2) },
    { "version 2: content one byte short",
      vtkTRKIGTLinkCompose("TRANSFORM", "Probe", vtkTRKIGTLinkBodyV2(body.substr(0, 47), {}), 2) },
    { "QTDATA tool with NaN position",
      vtkTRKIGTLinkCompose("QTDATA", "T",
        vtkTRKIGTLinkField("Probe", 20) + std::string("\x02\x00", 2) +
          vtkTRKIGTLinkFloats({ NaN, 0, 0, 0, 0, 0, 1 })) },
  };
  vtkIdType rejected = 0;
  float marker = 0;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.Label);
    ASSERT_TRUE(this->Server.Send(c.Bytes));
    // A good pose of another device right behind it: when it has arrived,
    // the bad one was read, and the connection kept its framing.
    ASSERT_TRUE(this->Server.Send(Transform("Marker", ++marker)));
    ASSERT_TRUE(this->WaitForX("Marker", marker));
    EXPECT_EQ(this->Stream->GetNumberOfRejectedMessages(), ++rejected);
    EXPECT_EQ(this->Stream->GetConnectionState(), "connected");
    this->ExpectProbeKept();
  }
  // Unknown types are skipped by their size, without a count.
  ASSERT_TRUE(this->Server.Send(vtkTRKIGTLinkCompose("STRING", "Msg", std::string(1000, 'x'))));
  ASSERT_TRUE(this->Server.Send(Transform("Marker", ++marker)));
  ASSERT_TRUE(this->WaitForX("Marker", marker));
  EXPECT_EQ(this->Stream->GetNumberOfRejectedMessages(), rejected);
  EXPECT_EQ(this->Stream->GetDeviceNames(), (std::vector<std::string>{ "Probe", "Marker" }));

  // A TDATA with one bad tool keeps its good tool and counts once.
  ASSERT_TRUE(this->Server.Send(vtkTRKIGTLinkCompose(
    "TDATA", "T", TDataElement("Probe", 99, NaN) + TDataElement("Marker", ++marker))));
  ASSERT_TRUE(this->WaitForX("Marker", marker));
  EXPECT_EQ(this->Stream->GetNumberOfRejectedMessages(), rejected + 1);
  this->ExpectProbeKept();
}

TEST_F(IGTLinkBadInputTest, NamesAndToolCounts)
{
  // Exactly 20 bytes with no NUL, bytes that are not UTF-8, and UTF-8 kept.
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  ASSERT_TRUE(this->Server.Send(vtkTRKIGTLinkCompose("TRANSFORM", twenty, TransformBody(1, 0, 0))));
  ASSERT_TRUE(this->Server.Send(Transform("bad\xff\xfe" "name\xc3", 2)));
  ASSERT_TRUE(this->Server.Send(Transform("Sonde\xc3\xa9", 3)));
  ASSERT_TRUE(this->Server.Send(Transform("over\xc0\xaflong", 4)));
  const std::string replaced = "bad\xef\xbf\xbd\xef\xbf\xbdname\xef\xbf\xbd";
  const std::string overlong = "over\xef\xbf\xbd\xef\xbf\xbdlong";
  ASSERT_TRUE(this->WaitForX(overlong.c_str(), 4));
  EXPECT_EQ(this->Stream->GetDeviceNames(),
    (std::vector<std::string>{ "Probe", twenty, replaced, "Sonde\xc3\xa9", overlong }));
  this->Tick();
  EXPECT_NE(this->Scene->GetFirstNodeByName(twenty.c_str()), nullptr);
  EXPECT_NE(this->Scene->GetFirstNodeByName(replaced.c_str()), nullptr);

  // TDATA with no tools: taken in, nothing added.
  const vtkIdType messages = this->Stream->GetNumberOfMessages();
  ASSERT_TRUE(this->Server.Send(vtkTRKIGTLinkCompose("TDATA", "T", "")));
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil([&] { return this->Stream->GetNumberOfMessages() > messages; }));
  EXPECT_EQ(this->Stream->GetDeviceNames().size(), 5u);

  // TDATA with 1000 tools: 1000 devices, in order, each with its pose.
  std::string body;
  for (int i = 0; i < 1000; ++i)
  {
    body += TDataElement("T" + std::to_string(1000 + i), static_cast<float>(i));
  }
  ASSERT_TRUE(this->Server.Send(vtkTRKIGTLinkCompose("TDATA", "T", body)));
  ASSERT_TRUE(this->WaitForX("T1999", 999));
  const std::vector<std::string> names = this->Stream->GetDeviceNames();
  ASSERT_EQ(names.size(), 1005u);
  EXPECT_EQ(names[5], "T1000");
  EXPECT_EQ(names[1004], "T1999");
  EXPECT_EQ(this->Stream->GetDeviceMatrix("T1500")->GetElement(0, 3), 500);
  this->Tick();
  EXPECT_EQ(this->Scene->GetNumberOfNodesByClass("vtkXDOCLinearTransformNode"), 1005);
  EXPECT_EQ(this->Stream->GetNumberOfRejectedMessages(), 0);
}

// Inputs that lose the framing end the connection with a reason; the stream
// reconnects and the pose it had stays.
TEST_F(IGTLinkBadInputTest, FramingLossesResetTheConnection)
{
  struct Case
  {
    const char* Label;
    std::string Bytes;
    bool CloseAfter;
    const char* State;
    int Rejected;
  };
  const std::string header = vtkTRKIGTLinkCompose("TRANSFORM", "Probe", TransformBody(99, 0, 0));
  const Case cases[] = {
    { "body size 2^64-1", vtkTRKIGTLinkHeader(1, "TRANSFORM", "Probe", 0, ~0ull, 0), false,
      "lost: message too large, retrying in ", 0 },
    { "body size 2^63", vtkTRKIGTLinkHeader(1, "TDATA", "Probe", 0, 1ull << 63, 0), false,
      "lost: message too large, retrying in ", 0 },
    { "body size just over the cap", vtkTRKIGTLinkHeader(1, "IMAGE", "Probe", 0, (16ull << 20) + 1, 0),
      false, "lost: message too large, retrying in ", 0 },
    { "garbage bytes", std::string(200, '\xa5'), false, "lost: bad message header, retrying in ", 0 },
    { "text where a header belongs", "GET / HTTP/1.1\r\nHost: tracker\r\n\r\n" + std::string(40, ' '),
      false, "lost: bad message header, retrying in ", 0 },
    { "closed inside the body", header.substr(0, 58 + 20), true,
      "lost: connection closed by the server, retrying in ", 1 },
    { "closed inside the header", header.substr(0, 30), true,
      "lost: connection closed by the server, retrying in ", 1 },
  };
  vtkIdType rejected = 0;
  float marker = 100;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.Label);
    ASSERT_TRUE(this->Server.Send(c.Bytes));
    if (c.CloseAfter)
    {
      this->Server.CloseClient();
    }
    ASSERT_TRUE(this->WaitForState(c.State)) << this->Stream->GetConnectionState();
    rejected += c.Rejected;
    EXPECT_EQ(this->Stream->GetNumberOfRejectedMessages(), rejected);
    this->Tick();
    this->ExpectProbeKept();
    // Reconnected after the delay; the new connection works.
    this->AcceptClient();
    ASSERT_TRUE(this->Server.Send(Transform("Marker", ++marker)));
    ASSERT_TRUE(this->WaitForX("Marker", marker));
  }
}
}
