// What the stream decides about each pose, against a server that writes its
// bytes by hand: version 2 messages and their metadata, validity (timeout,
// the server's marks, the connection), the reference device, a switch of
// servers that does not send the locator device, and recording.
#include "vtkTRKIGTLinkRecording.h"
#include "vtkTRKIGTLinkStream.h"
#include "vtkTRKIGTLinkTestServers.h"

#include <vtkCallbackCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>
#include <vtkXDOCLinearTransformNode.h>
#include <vtkXDOCScene.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A rotation exact in floats (entries 0, +-0.6, +-0.8, 1) with a translation;
// @a turn picks one of four.
struct Pose
{
  float R[9]; // row after row
  float T[3];
};

// The turn is taken modulo 4, so loops can pass a running index: 0 is the identity, 1 turns about
// z, 2 about x and 3 about y. It must not be negative, as the remainder would then index before
// the table.
Pose MakePose(int turn, float x, float y, float z)
{
  // 0.6 and 0.8 serve as cosine and sine of one angle (0.36 + 0.64 = 1), which is what makes the
  // table's rows rotations.
  const float a = 0.6f, b = 0.8f;
  const float rs[4][9] = { { 1, 0, 0, 0, 1, 0, 0, 0, 1 }, { a, -b, 0, b, a, 0, 0, 0, 1 },
    { 1, 0, 0, 0, a, -b, 0, b, a }, { a, 0, b, 0, 1, 0, -b, 0, a } };
  Pose p;
  std::copy(rs[turn % 4], rs[turn % 4] + 9, p.R);
  p.T[0] = x;
  p.T[1] = y;
  p.T[2] = z;
  return p;
}

// The 12 floats of a TRANSFORM: rotation column by column, then translation.
std::string Content(const Pose& p)
{
  // R is stored by rows, so indices 0, 3, 6 walk down the first column. Turn 1 goes out as 0.6,
  // 0.8, 0, -0.8, 0.6, 0, 0, 0, 1. Sent in row order it would arrive transposed, which only turn 0
  // would not show.
  return vtkTRKIGTLinkFloats({ p.R[0], p.R[3], p.R[6], p.R[1], p.R[4], p.R[7], p.R[2], p.R[5],
    p.R[8], p.T[0], p.T[1], p.T[2] });
}

std::string Transform(const std::string& name, const Pose& p)
{
  return vtkTRKIGTLinkCompose("TRANSFORM", name, Content(p));
}

std::string TransformV2(const std::string& name, const Pose& p, const vtkTRKIGTLinkEntries& meta)
{
  // The same 48 bytes of pose as in a version 1 message, wrapped together with the metadata; the
  // trailing 2 is the version and has to match the wrapped body.
  return vtkTRKIGTLinkCompose("TRANSFORM", name, vtkTRKIGTLinkBodyV2(Content(p), meta), 2);
}

// With the default tolerance of 0 the entries must be equal, which works because a float widens to
// double without loss. A null matrix ends this helper only, and the calling test runs on. The
// bottom row is not compared.
void ExpectPose(vtkMatrix4x4* m, const Pose& p, double tolerance = 0)
{
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      EXPECT_NEAR(m->GetElement(i, j), p.R[3 * i + j], tolerance) << i << "," << j;
    }
    EXPECT_NEAR(m->GetElement(i, 3), p.T[i], tolerance) << i;
  }
}

// gtest builds a new fixture for each test, so counters, scene nodes and the list of changes start
// empty. The stream is declared after the server and is therefore released first, while the server
// still exists.
class IGTLinkValidityTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_GT(this->Server.Port, 0);
    this->Stream->SetXDOCScene(this->Scene);
    // The callback has to convert to a plain function pointer and so cannot capture; it reaches
    // the fixture through the client data.
    this->Observer->SetClientData(this);
    // The event's call data is read as the device name in a C string. It is copied into a
    // std::string, so the list does not depend on the pointer after the call.
    this->Observer->SetCallback([](vtkObject*, unsigned long, void* self, void* name) {
      static_cast<IGTLinkValidityTest*>(self)->Changes.push_back(static_cast<const char*>(name));
    });
    // Observing starts before the connection is made, so the change caused by the very first pose
    // is in the list too.
    this->Stream->AddObserver(vtkTRKIGTLinkStream::DeviceValidityChangedEvent, this->Observer);
    this->ConnectTo(this->Server);
  }

  void ConnectTo(vtkTRKIGTLinkByteServer& server)
  {
    this->Stream->Connect("127.0.0.1", server.Port);
    ASSERT_TRUE(server.Accept(8000));
    // On connecting, the stream sends two start requests, each a 58-byte header and a 36-byte
    // body: 2 * 94 = 188 bytes. Reading them here proves both were sent and leaves the socket
    // empty for the test.
    ASSERT_EQ(server.Receive(2 * 94).size(), 2u * 94);
    ASSERT_TRUE(vtkTRKIGTLinkWaitUntil(
      [&] { return this->Stream->GetConnectionState() == "connected"; }, 8000));
  }

  // Sends @a bytes and ticks until one more message was taken in or rejected.
  void SendAndTake(const std::string& bytes, vtkTRKIGTLinkByteServer* server = nullptr)
  {
    // The count is taken before sending, because the message may be taken in before the next
    // statement runs. Both counters are added up so that one helper serves accepted and rejected
    // messages, and the test for "greater" also holds if one message raises both.
    const vtkIdType before =
      this->Stream->GetNumberOfMessages() + this->Stream->GetNumberOfRejectedMessages();
    // Without a server argument the bytes go to the fixture's own; a test that has switched
    // servers must pass the new one.
    ASSERT_TRUE((server ? server : &this->Server)->Send(bytes));
    ASSERT_TRUE(vtkTRKIGTLinkWaitUntil(
      [&] {
        return this->Stream->GetNumberOfMessages() + this->Stream->GetNumberOfRejectedMessages() >
          before;
      },
      5000));
    // One tick after the message has been counted, so that callers can check node attributes and
    // change events straight away.
    this->Stream->PullRealTime();
  }

  // Ticks for @a ms.
  void TickFor(int ms)
  {
    // The condition is never true, so the wait lasts the full time and its result means nothing;
    // only the ticks matter.
    vtkTRKIGTLinkWaitUntil([] { return false; }, ms, [&] { this->Stream->PullRealTime(); });
  }

  std::string Attribute(const char* device, const char* name)
  {
    auto* node = this->Scene->GetFirstNodeByName(device);
    // A missing node and a missing attribute both end as "(none)", which cannot be mistaken for
    // "0" or "1". A std::string must not be built from a null pointer.
    const char* value = node ? node->GetAttribute(name) : nullptr;
    return value ? value : "(none)";
  }

  vtkTRKIGTLinkByteServer Server;
  vtkNew<vtkTRKIGTLinkStream> Stream;
  vtkNew<vtkXDOCScene> Scene;
  vtkNew<vtkCallbackCommand> Observer;
  std::vector<std::string> Changes;
};

TEST_F(IGTLinkValidityTest, VersionTwoMessagesAreReadExactlyWithTheirMetadata)
{
  // The translations are sums of powers of two (130.125 = 128 + 2 + 1/8), so a float holds them
  // exactly.
  const Pose probe = MakePose(1, 10.5f, -20.25f, 130.125f);
  // The third key holds a valid two-byte UTF-8 character and must come back unchanged. The byte ff
  // never occurs in UTF-8, so its value is expected with the replacement character, bytes ef bf
  // bd, in its place.
  this->SendAndTake(TransformV2("Probe", probe,
    { { "TransformStatus", "OK" }, { "Quality", "0.25" }, { "Sonde\xc3\xa9", "v\xff" } }));
  ExpectPose(this->Stream->GetDeviceMatrix("Probe"), probe);
  std::string value;
  ASSERT_TRUE(this->Stream->GetDeviceMetadata("Probe", "Quality", value));
  EXPECT_EQ(value, "0.25");
  ASSERT_TRUE(this->Stream->GetDeviceMetadata("Probe", "Sonde\xc3\xa9", value));
  EXPECT_EQ(value, "v\xef\xbf\xbd");
  // The keys are expected in sorted order, not in the order sent, where TransformStatus came
  // first.
  EXPECT_EQ(this->Stream->GetDeviceMetadataKeys("Probe"),
    (std::vector<std::string>{ "Quality", "Sonde\xc3\xa9", "TransformStatus" }));
  EXPECT_FALSE(this->Stream->GetDeviceMetadata("Probe", "Absent", value));
  EXPECT_EQ(this->Stream->GetDeviceValid("Probe"), 1);
  EXPECT_EQ(this->Stream->GetNumberOfRejectedMessages(), 0);

  // TDATA: the metadata belongs to every tool; "missing" in any case marks them.
  auto element = [](const std::string& name, const Pose& p) {
    // An element is a 20-byte name, 2 bytes and 48 bytes of pose, 70 in all. The length given with
    // the two bytes is needed: without it the string would end at the zero byte and the floats
    // after it would shift by one.
    return vtkTRKIGTLinkField(name, 20) + std::string("\x02\x00", 2) + Content(p);
  };
  const Pose a = MakePose(2, 1, 2, 3), b = MakePose(3, -4, 5, -6);
  this->SendAndTake(vtkTRKIGTLinkCompose("TDATA", "Tracker",
    vtkTRKIGTLinkBodyV2(element("ToolA", a) + element("ToolB", b), { { "Status", "missing" } }), 2));
  // Both poses are stored exactly although the message marks the tools as missing: a mark changes
  // the validity, not the matrix.
  ExpectPose(this->Stream->GetDeviceMatrix("ToolA"), a);
  ExpectPose(this->Stream->GetDeviceMatrix("ToolB"), b);
  ASSERT_TRUE(this->Stream->GetDeviceMetadata("ToolB", "Status", value));
  EXPECT_EQ(value, "missing");
  EXPECT_EQ(this->Stream->GetDeviceValid("ToolA"), 0);
  EXPECT_EQ(this->Stream->GetDeviceValid("ToolB"), 0);

  // A huge value and a huge key are dropped, the rest of the message stays.
  const Pose moved = MakePose(0, 7, 8, 9);
  this->SendAndTake(TransformV2("Probe", moved,
    { { "Big", std::string(5000, 'v') }, { std::string(300, 'k'), "x" }, { "Quality", "0.5" } }));
  ExpectPose(this->Stream->GetDeviceMatrix("Probe"), moved);
  // Only Quality is left: the 5000-byte value and the 300-byte key are gone, and so are the keys
  // of the first message, since new metadata replaces the old instead of being merged into it.
  EXPECT_EQ(this->Stream->GetDeviceMetadataKeys("Probe"), (std::vector<std::string>{ "Quality" }));
  // Two entries were dropped but the count rises by one, so it counts messages, and it does so
  // even though the pose was taken in.
  EXPECT_EQ(this->Stream->GetNumberOfRejectedMessages(), 1);

  // Entries past 16 KB of keys and values are dropped too.
  vtkTRKIGTLinkEntries many;
  // An entry is 2 + 4000 bytes. Four make 16008 and fit in 16384; the fifth would make 20010, so
  // K4 is the one dropped.
  for (int i = 0; i < 5; ++i)
  {
    many.emplace_back("K" + std::to_string(i), std::string(4000, 'a' + i));
  }
  this->SendAndTake(TransformV2("Probe", moved, many));
  EXPECT_EQ(this->Stream->GetDeviceMetadataKeys("Probe"),
    (std::vector<std::string>{ "K0", "K1", "K2", "K3" }));
  EXPECT_EQ(this->Stream->GetNumberOfRejectedMessages(), 2);
  EXPECT_EQ(this->Stream->GetConnectionState(), "connected");
}

TEST_F(IGTLinkValidityTest, TimeoutServerMarksAndTheConnectionMakeADeviceNotValid)
{
  this->Stream->SetPoseTimeout(100);
  const Pose p = MakePose(1, 1, 2, 3);
  this->SendAndTake(Transform("Probe", p));
  EXPECT_EQ(this->Stream->GetDeviceValid("Probe"), 1);
  EXPECT_EQ(this->Attribute("Probe", vtkTRKIGTLinkStream::ValidAttribute), "1");
  EXPECT_EQ(this->Attribute("Probe", vtkTRKIGTLinkStream::DeviceAttribute), "Probe");
  // One event for the step from unseen to valid. The next check expects two in total after the
  // timeout, so ticks that change nothing must not send events.
  EXPECT_EQ(this->Changes, (std::vector<std::string>{ "Probe" }));

  // No pose for longer than the timeout.
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil(
    [&] { return this->Stream->GetDeviceValid("Probe") == 0; }, 2000,
    [&] { this->Stream->PullRealTime(); }));
  double age = 0;
  ASSERT_TRUE(this->Stream->GetDeviceAge("Probe", age));
  // The device is judged not valid once its age has passed the timeout, and without new poses the
  // age only grows, so a later reading cannot be below 100.
  EXPECT_GE(age, 100);
  EXPECT_EQ(this->Attribute("Probe", vtkTRKIGTLinkStream::ValidAttribute), "0");
  EXPECT_EQ(this->Changes.size(), 2u);
  // No device name is chosen here, so the first device seen drives the locator, and its validity
  // follows Probe's.
  EXPECT_EQ(this->Stream->GetLocatorValid(), 0);
  this->SendAndTake(Transform("Probe", p));
  EXPECT_EQ(this->Stream->GetDeviceValid("Probe"), 1);
  EXPECT_EQ(this->Stream->GetLocatorValid(), 1);

  // The server's marks: metadata values in any case, and STATUS codes.
  struct Case
  {
    const char* Label;
    std::string Bytes;
    int Valid;
  };
  // The rows run in this order on one device, and some depend on the row before: the plain pose
  // shows that an earlier mark is not carried over, and STATUS OK that it lifts the error set just
  // before. Keep such pairs together when adding rows.
  const Case cases[] = {
    { "TransformStatus out_of_view", TransformV2("Probe", p, { { "TransformStatus", "out_of_view" } }), 0 },
    { "TransformStatus OK", TransformV2("Probe", p, { { "TransformStatus", "OK" } }), 1 },
    { "Status DISABLED", TransformV2("Probe", p, { { "Status", "DISABLED" } }), 0 },
    { "TransformStatus wins over Status",
      TransformV2("Probe", p, { { "Status", "INVALID" }, { "TransformStatus", "ok" } }), 1 },
    { "Status Out_Of_Volume", TransformV2("Probe", p, { { "Status", "Out_Of_Volume" } }), 0 },
    { "a plain pose after a marked one", Transform("Probe", p), 1 },
    { "TransformStatus Invalid", TransformV2("Probe", p, { { "TransformStatus", "Invalid" } }), 0 },
    { "an unknown status value", TransformV2("Probe", p, { { "TransformStatus", "SEEN" } }), 1 },
    { "STATUS with an error code",
      vtkTRKIGTLinkCompose("STATUS", "Probe", vtkTRKIGTLinkStatusBody(13, "not ready")), 0 },
    { "STATUS OK", vtkTRKIGTLinkCompose("STATUS", "Probe", vtkTRKIGTLinkStatusBody(1)), 1 },
    { "STATUS version 2 with an error code",
      vtkTRKIGTLinkCompose("STATUS", "Probe", vtkTRKIGTLinkBodyV2(vtkTRKIGTLinkStatusBody(2), {}), 2), 0 },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.Label);
    this->SendAndTake(c.Bytes);
    // The answer of the stream and the attribute on the scene node are checked separately, as
    // either could lag behind the other.
    EXPECT_EQ(this->Stream->GetDeviceValid("Probe"), c.Valid);
    EXPECT_EQ(this->Attribute("Probe", vtkTRKIGTLinkStream::ValidAttribute), c.Valid ? "1" : "0");
  }
  // A STATUS of a device never seen adds no device.
  this->SendAndTake(vtkTRKIGTLinkCompose("STATUS", "Ghost", vtkTRKIGTLinkStatusBody(13)));
  EXPECT_EQ(this->Stream->GetDeviceNames(), (std::vector<std::string>{ "Probe" }));
  // With no rejection counted, SendAndTake can only have returned on the message count: a STATUS
  // counts as a message even when its device is unknown.
  EXPECT_EQ(this->Stream->GetNumberOfRejectedMessages(), 0);

  // The connection down: not valid however fresh the pose.
  this->SendAndTake(Transform("Probe", p));
  EXPECT_EQ(this->Stream->GetDeviceValid("Probe"), 1);
  this->Server.CloseClient();
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil(
    [&] { return this->Stream->GetDeviceValid("Probe") == 0; }, 2000,
    [&] { this->Stream->PullRealTime(); }));
  // Only the start is compared, because the reason and the retry delay follow it.
  EXPECT_EQ(this->Stream->GetConnectionState().substr(0, 5), "lost:");
}

TEST_F(IGTLinkValidityTest, ASlowDeviceIsJudgedByItsOwnPeriod)
{
  // Poses every 120 ms against a 50 ms timeout: three periods (360 ms) rule.
  this->Stream->SetPoseTimeout(50);
  const Pose p = MakePose(0, 1, 1, 1);
  // Eight poses here and one after the loop give eight intervals of at least 120 ms, from which
  // the stream can learn the device's period.
  for (int i = 0; i < 8; ++i)
  {
    this->SendAndTake(Transform("Slow", p));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  this->SendAndTake(Transform("Slow", p));
  // 150 ms of silence is three times the timeout but well under three periods of 120 ms, so a rule
  // based on the timeout alone would fail the next check.
  this->TickFor(150);
  EXPECT_EQ(this->Stream->GetDeviceValid("Slow"), 1);
  EXPECT_GT(this->Stream->GetDeviceRate("Slow"), 0);
  // Together with the first wait this is about 750 ms without a pose, clearly past the 360 ms
  // allowed.
  this->TickFor(600);
  EXPECT_EQ(this->Stream->GetDeviceValid("Slow"), 0);
  EXPECT_GT(this->Stream->GetDeviceInvalidSeconds("Slow"), 0);
}

TEST_F(IGTLinkValidityTest, PosesRelativeToTheReferenceDevice)
{
  this->Stream->SetPoseTimeout(150);
  this->Stream->SetReferenceDevice("Ref");
  this->Stream->SetDeviceName("Probe");
  // The patient (and the reference on it) moves; the probe moves with it.
  const Pose ref0 = MakePose(0, 100, 0, 0), probe0 = MakePose(1, 110, 5, -3);
  // The reference goes first, so that the probe's pose already has something to be relative to
  // when it arrives.
  this->SendAndTake(Transform("Ref", ref0));
  this->SendAndTake(Transform("Probe", probe0));
  vtkNew<vtkMatrix4x4> expected;
  {
    // ref0 is a pure translation: the relative pose is the probe moved back.
    Pose rel = probe0;
    // From x = 110 to 10; y, z and the rotation stay, because ref0 has no rotation of its own.
    rel.T[0] -= 100;
    ExpectPose(this->Stream->GetDeviceMatrix("Probe"), rel, 1e-9);
  }
  EXPECT_EQ(this->Stream->GetDeviceValid("Probe"), 1);
  // Reads the translation of the probe's node as a copy, so a saved value survives later poses.
  // The node has to exist, so call it only after a Probe pose has been taken in and ticked.
  auto tip = [&] {
    auto* node = vtkXDOCLinearTransformNode::SafeDownCast(this->Scene->GetFirstNodeByName("Probe"));
    vtkMatrix4x4* m = node->GetMatrixTransformToParent();
    return std::vector<double>{ m->GetElement(0, 3), m->GetElement(1, 3), m->GetElement(2, 3) };
  };
  const std::vector<double> before = tip();
  EXPECT_NEAR(before[0], 10, 1e-5);

  // Both tools turned by the same rigid motion M = (turn 2, translation t).
  vtkNew<vtkTransform> m;
  // vtkTransform premultiplies by default, so points are turned about x first and then translated.
  // acos(0.6) is about 53.13 degrees, the angle of turn 2.
  m->Translate(-30, 40, 12);
  m->RotateX(std::acos(0.6) * 180 / M_PI);
  // The motion is multiplied from the left, as both tools move in tracker space. It then cancels:
  // inverse(M * Ref) * (M * Probe) = inverse(Ref) * Probe. From the right it would not. The result
  // is rounded back to floats, hence the looser tolerance below.
  auto moved = [&](const Pose& p) {
    // A new vtkMatrix4x4 is the identity, so the bottom row needs no filling in.
    vtkNew<vtkMatrix4x4> pm;
    for (int i = 0; i < 3; ++i)
    {
      for (int j = 0; j < 3; ++j)
      {
        pm->SetElement(i, j, p.R[3 * i + j]);
      }
      pm->SetElement(i, 3, p.T[i]);
    }
    vtkNew<vtkMatrix4x4> out;
    vtkMatrix4x4::Multiply4x4(m->GetMatrix(), pm, out);
    Pose q;
    for (int i = 0; i < 3; ++i)
    {
      for (int j = 0; j < 3; ++j)
      {
        q.R[3 * i + j] = static_cast<float>(out->GetElement(i, j));
      }
      q.T[i] = static_cast<float>(out->GetElement(i, 3));
    }
    return q;
  };
  this->SendAndTake(Transform("Ref", moved(ref0)));
  this->SendAndTake(Transform("Probe", moved(probe0)));
  // Read only after both messages, since in between the moved reference is paired with the probe's
  // old pose.
  const std::vector<double> after = tip();
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_NEAR(after[i], before[i], 1e-4) << i;
  }
  // The reference keeps its own tracker pose.
  ExpectPose(this->Stream->GetDeviceMatrix("Ref"), moved(ref0));

  // The reference stops: the probe is not valid, however fresh its poses.
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil(
    [&] {
      // The condition itself keeps sending the probe at each poll, so only the reference falls
      // silent and runs into its timeout.
      this->Server.Send(Transform("Probe", moved(probe0)));
      this->Stream->PullRealTime();
      return this->Stream->GetDeviceValid("Ref") == 0;
    },
    3000));
  // One more fresh pose, so the probe's own age cannot be the reason for the result that follows.
  this->SendAndTake(Transform("Probe", moved(probe0)));
  EXPECT_EQ(this->Stream->GetDeviceValid("Probe"), 0);
  EXPECT_EQ(this->Stream->GetLocatorValid(), 0);
  EXPECT_EQ(this->Attribute("Probe", vtkTRKIGTLinkStream::ValidAttribute), "0");

  // A reference that never sends: nothing valid, nothing moved.
  this->Stream->SetReferenceDevice("Nobody");
  this->SendAndTake(Transform("Probe", probe0));
  EXPECT_EQ(this->Stream->GetDeviceValid("Probe"), 0);
  // The pose just sent has x = 110 in tracker space. The node staying near 10 shows that without
  // its reference the raw pose is not used in its place.
  const std::vector<double> frozen = tip();
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_NEAR(frozen[i], after[i], 1e-4) << i;
  }

  // The reference as the locator device: its own pose, valid while it sends.
  this->Stream->SetReferenceDevice("Probe");
  this->SendAndTake(Transform("Probe", probe0));
  EXPECT_EQ(this->Stream->GetDeviceValid("Probe"), 1);
  // Relative to itself the probe would sit at the origin; 110 shows that the reference device
  // keeps its raw pose.
  EXPECT_NEAR(tip()[0], 110, 1e-4);
  this->Stream->SetReferenceDevice("");
  this->SendAndTake(Transform("Probe", probe0));
  EXPECT_EQ(this->Stream->GetDeviceValid("Probe"), 1);
}

TEST_F(IGTLinkValidityTest, ASwitchToAServerThatDoesNotSendTheLocatorDevice)
{
  this->Stream->SetDeviceName("Probe");
  this->SendAndTake(Transform("Probe", MakePose(0, 1, 2, 3)));
  EXPECT_EQ(this->Stream->GetLocatorValid(), 1);
  EXPECT_EQ(this->Attribute("Probe", vtkTRKIGTLinkStream::ValidAttribute), "1");

  vtkTRKIGTLinkByteServer other;
  // There is no disconnect in between: connecting again is itself the switch.
  this->ConnectTo(other);
  this->SendAndTake(Transform("Other", MakePose(0, 4, 5, 6)), &other);
  // The device list starts afresh with the new connection, while Probe's node stays in the scene
  // and has to be marked.
  EXPECT_EQ(this->Stream->GetDeviceNames(), (std::vector<std::string>{ "Other" }));
  // The old server's node is out of view at once; the needle with it.
  EXPECT_EQ(this->Attribute("Probe", vtkTRKIGTLinkStream::ValidAttribute), "0");
  EXPECT_EQ(this->Stream->GetLocatorValid(), 0);
  // The flag may come some time after the locator turns not valid, so it is waited for with ticks.
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil(
    [&] { return this->Stream->GetLocatorDeviceMissing() == 1; }, 3000,
    [&] { this->Stream->PullRealTime(); }));
  EXPECT_EQ(this->Stream->GetLocatorValid(), 0);
  // Choosing a device the server sends ends it.
  this->Stream->SetDeviceName("Other");
  this->SendAndTake(Transform("Other", MakePose(0, 4, 5, 7)), &other);
  EXPECT_EQ(this->Stream->GetLocatorDeviceMissing(), 0);
  EXPECT_EQ(this->Stream->GetLocatorValid(), 1);
}

// The pose lines of a recording, read back (the first line, too, into @a first).
using Line = vtkTRKIGTLinkRecording::Line;
std::vector<Line> ReadRecording(const std::string& path, std::string* first = nullptr)
{
  std::ifstream in(path);
  std::vector<Line> lines;
  std::string text;
  bool head = true;
  while (std::getline(in, text))
  {
    if (head && first)
    {
      *first = text;
    }
    head = false;
    Line l;
    // A line the parser refuses must be a comment starting with '#', so a damaged pose line fails
    // the test instead of being skipped. EXPECT is used because ASSERT cannot return from a
    // function with a result.
    if (vtkTRKIGTLinkRecording::ReadLine(text, l))
    {
      lines.push_back(l);
    }
    else
    {
      EXPECT_EQ(text[0], '#') << text;
    }
  }
  return lines;
}

std::string TemporaryFolder()
{
  // mkdtemp overwrites the six X in place, so the name has to be a writable array and not a
  // literal.
  char name[] = "/tmp/trk-recording-XXXXXX";
  return ::mkdtemp(name) ? name : "";
}

TEST_F(IGTLinkValidityTest, RecordingWritesEveryPoseExactly)
{
  const std::string folder = TemporaryFolder();
  const std::string path = folder + "/session.trk";
  EXPECT_EQ(this->Stream->GetRecordingState(), "not recording");
  ASSERT_EQ(this->Stream->StartRecording(path.c_str()), 1);
  EXPECT_EQ(this->Stream->GetRecording(), 1);
  std::vector<std::pair<std::string, Pose>> sent;
  for (int i = 0; i < 30; ++i)
  {
    // The values are chosen to be hard to write as text: 0.1f * i and 1e6 / (i + 3), from about
    // 333333.34 down to 31250, need enough digits to give back the same float.
    const Pose p = MakePose(i, 0.1f * static_cast<float>(i), -3.25f, 1e6f / static_cast<float>(i + 3));
    // Every third pose belongs to a name with a blank in it. Pose 7 also carries a key with '='
    // and a value with a blank, so the format must keep these characters apart from its own.
    const std::string name = i % 3 == 0 ? "Tool A" : "Probe";
    sent.emplace_back(name, p);
    this->SendAndTake(i == 7 ? TransformV2(name, p, { { "TransformStatus", "OUT_OF_VIEW" }, { "k=1", "a b" } })
                             : Transform(name, p));
  }
  // Before it stops, a second later at most, the lines are in the writer's
  // temporary file beside the target: a crash loses at most that second.
  EXPECT_TRUE(vtkTRKIGTLinkWaitUntil(
    [&] {
      // The temporary file's name is not assumed: each poll reads the files in the folder and
      // keeps the highest line count. If the folder cannot be opened the count is 0 and the wait
      // goes on.
      DIR* dir = ::opendir(folder.c_str());
      std::size_t lines = 0;
      while (dirent* e = dir ? ::readdir(dir) : nullptr)
      {
        // Leaves out "." and ".." but keeps longer names that start with a dot, as a temporary
        // file may be hidden.
        if (e->d_name[0] != '.' || std::strlen(e->d_name) > 2)
        {
          lines = std::max(lines, ReadRecording(folder + "/" + e->d_name).size());
        }
      }
      if (dir)
      {
        ::closedir(dir);
      }
      return lines == sent.size();
    },
    1000));
  EXPECT_EQ(this->Stream->GetRecordingState(), "recording " + path);
  this->Stream->StopRecording();
  EXPECT_EQ(this->Stream->GetRecording(), 0);
  EXPECT_EQ(this->Stream->GetRecordingState(), "recorded 30 poses to " + path);
  std::string first;
  const std::vector<Line> lines = ReadRecording(path, &first);
  EXPECT_EQ(first, vtkTRKIGTLinkRecording::FormatLine);
  ASSERT_EQ(lines.size(), sent.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].Device, sent[i].first);
    // The pose marked out of view is recorded with its matrix and a 0, not left out; it is one of
    // the 30 counted.
    EXPECT_EQ(lines[i].Valid, i == 7 ? 0 : 1);
    for (int r = 0; r < 3; ++r)
    {
      for (int c = 0; c < 3; ++c)
      {
        // The recorded matrix has rows of four and R rows of three: for r = 1, c = 2 entry 6 is
        // compared with 5. The translation sits at 3, 7 and 11.
        EXPECT_EQ(lines[i].Matrix[4 * r + c], sent[i].second.R[3 * r + c]);
      }
      EXPECT_EQ(lines[i].Matrix[4 * r + 3], sent[i].second.T[r]);
    }
    EXPECT_GE(lines[i].Seconds, i ? lines[i - 1].Seconds : 0.0);
  }
  EXPECT_EQ(lines[7].Metadata, (std::vector<std::pair<std::string, std::string>>{
                                 { "TransformStatus", "OUT_OF_VIEW" }, { "k=1", "a b" } }));
  // The file has to go first, as rmdir removes only an empty folder.
  std::remove(path.c_str());
  ::rmdir(folder.c_str());
}

TEST_F(IGTLinkValidityTest, RecordingStopsInWordsWhenItsFolderGoesOrTheDiskFills)
{
  // The folder removed while recording.
  std::string folder = TemporaryFolder();
  ASSERT_EQ(this->Stream->StartRecording((folder + "/gone.trk").c_str()), 1);
  this->SendAndTake(Transform("Probe", MakePose(0, 1, 1, 1)));
  ASSERT_EQ(std::system(("rm -rf " + folder).c_str()), 0);
  // Nothing here stops the recording; the stream has to notice the missing folder and end it on
  // its own.
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil([&] { return this->Stream->GetRecording() == 0; }, 5000));
  EXPECT_EQ(this->Stream->GetRecordingState(),
    "error: the folder of " + folder + "/gone.trk was removed");
  this->SendAndTake(Transform("Probe", MakePose(0, 2, 2, 2)));
  EXPECT_EQ(this->Stream->GetDeviceMatrix("Probe")->GetElement(0, 3), 2);

  // A full disk, as a file size limit: what was written stays, in whole lines.
  folder = TemporaryFolder();
  const std::string path = folder + "/full.trk";
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the old value can be set again without privileges. It holds
  // for the whole process. A write past it raises SIGXFSZ, which ends the process unless ignored
  // or caught; otherwise the write fails with "File too large".
  small.rlim_cur = 3000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  ASSERT_EQ(this->Stream->StartRecording(path.c_str()), 1);
  for (int i = 0; i < 40 && this->Stream->GetRecording(); ++i)
  {
    this->SendAndTake(Transform("Probe", MakePose(i, static_cast<float>(i), 0, 0)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil([&] { return this->Stream->GetRecording() == 0; }, 5000));
  // Stopping a recording that has already ended must not replace its error; the state read below
  // still has to be the error.
  this->Stream->StopRecording();
  ::setrlimit(RLIMIT_FSIZE, &old);
  const std::string state = this->Stream->GetRecordingState();
  EXPECT_EQ(state.substr(0, 20), "error: cannot write ") << state;
  EXPECT_NE(state.find("File too large"), std::string::npos) << state;
  const std::vector<Line> lines = ReadRecording(path);
  EXPECT_GT(lines.size(), 0u);
  // The number in the message must match the lines that can be read back, so it counts what was
  // kept and not what was sent.
  EXPECT_NE(state.find(std::to_string(lines.size()) + " poses kept"), std::string::npos) << state;
  for (std::size_t i = 0; i < lines.size(); ++i)
  {
    // Pose i was sent with x = i, so this shows that the kept lines are the first ones, in order
    // and without gaps.
    EXPECT_EQ(lines[i].Matrix[3], static_cast<double>(i));
  }
  // The stream goes on.
  this->SendAndTake(Transform("Probe", MakePose(0, 99, 0, 0)));
  EXPECT_EQ(this->Stream->GetDeviceMatrix("Probe")->GetElement(0, 3), 99);
  EXPECT_EQ(this->Stream->GetConnectionState(), "connected");
  std::remove(path.c_str());
  ::rmdir(folder.c_str());
}
}

namespace
{
// The replay server of the build, playing @a file; stops when destroyed.
class ReplayServer
{
public:
  explicit ReplayServer(const std::string& file)
  {
    const char* lib = std::getenv("OSTREL_BUILD_LIB");
    const std::string program = std::string(lib ? lib : ".") + "/../bin/tracker-replay-server";
    int out[2];
    // On failure Port and Pid stay -1: the test's check of the port fails and the destructor
    // signals nobody.
    if (::pipe(out) != 0)
    {
      return;
    }
    this->Pid = ::fork();
    // The child's standard output becomes the pipe before the program is started. If that fails it
    // leaves with _exit, so the test's exit handlers and buffered output are not run a second
    // time.
    if (this->Pid == 0)
    {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::execl(program.c_str(), program.c_str(), "--port", "0", file.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its write end by now, so a child that dies without a line ends the
    // read below instead of blocking it.
    char line[64] = {};
    std::size_t got = 0;
    // Reading byte by byte stops at the newline without waiting for more output. The bound leaves
    // the last zero of the array in place, which sscanf needs as the end of the string.
    while (got < sizeof(line) - 1 && ::read(out[0], line + got, 1) == 1 && line[got] != '\n')
    {
      ++got;
    }
    ::close(out[0]);
    // "port 40123" sets Port to 40123; other text leaves it at -1.
    std::sscanf(line, "port %d", &this->Port);
  }
  ~ReplayServer()
  {
    // kill with -1 would signal every process the user may signal, so a failed start must not get
    // here. The wait after the signal reaps the child.
    if (this->Pid > 0)
    {
      ::kill(this->Pid, SIGTERM);
      ::waitpid(this->Pid, nullptr, 0);
    }
  }
  int Port = -1;

private:
  pid_t Pid = -1;
};

TEST_F(IGTLinkValidityTest, ARecordingReplayedGivesBackTheSamePoses)
{
  const std::string folder = TemporaryFolder();
  const std::string first = folder + "/first.trk", second = folder + "/second.trk";
  ASSERT_EQ(this->Stream->StartRecording(first.c_str()), 1);
  for (int i = 0; i < 24; ++i)
  {
    const Pose p = MakePose(i, 1.5f * static_cast<float>(i), 1e-3f * static_cast<float>(i), -7);
    const std::string name = i % 2 ? "Ref" : "Probe";
    // Poses 8 to 13 out of view, as the server says.
    this->SendAndTake(i >= 8 && i < 14 ? TransformV2(name, p, { { "TransformStatus", "OUT_OF_VIEW" } })
                                       : Transform(name, p));
    // The pauses spread the poses over at least 24 * 5 = 120 ms, which gives the comparison of
    // times at the end something to measure.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  this->Stream->StopRecording();
  const std::vector<Line> recorded = ReadRecording(first);
  ASSERT_EQ(recorded.size(), 24u);

  ReplayServer replay(first);
  ASSERT_GT(replay.Port, 0);
  vtkNew<vtkTRKIGTLinkStream> again;
  // Recording starts before connecting, so the first replayed pose cannot be missed.
  again->StartRecording(second.c_str());
  again->Connect("127.0.0.1", replay.Port);
  // This stream is never ticked, so the test also shows that recording does not depend on
  // PullRealTime.
  ASSERT_TRUE(vtkTRKIGTLinkWaitUntil([&] { return again->GetNumberOfPoses() >= 24; }, 8000));
  again->StopRecording();
  const std::vector<Line> replayed = ReadRecording(second);
  // More than 24 poses satisfy the wait above; the equal size is what rules out extra ones in the
  // file.
  ASSERT_EQ(replayed.size(), recorded.size());
  for (std::size_t i = 0; i < recorded.size(); ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(replayed[i].Device, recorded[i].Device);
    // Poses 8 to 13 must come back as not valid, so the server's mark has to survive both the
    // recording and the replay.
    EXPECT_EQ(replayed[i].Valid, recorded[i].Valid);
    EXPECT_EQ(replayed[i].Metadata, recorded[i].Metadata);
    for (int k = 0; k < 16; ++k)
    {
      EXPECT_EQ(replayed[i].Matrix[k], recorded[i].Matrix[k]) << k;
    }
  }
  // The times between poses are kept too, within the scheduling of two runs.
  EXPECT_NEAR(replayed.back().Seconds - replayed.front().Seconds,
    recorded.back().Seconds - recorded.front().Seconds, 0.25);
  std::remove(first.c_str());
  std::remove(second.c_str());
  ::rmdir(folder.c_str());
}
}
