/*
 * Brings the poses that the receiver thread collects into VTK objects on the GUI thread. Connect,
 * Disconnect and the recording calls steer the receiver, while PullRealTime does the work of a
 * tick: copy the changed poses, decide validity, choose the locator device, write the locator,
 * then the scene nodes, and fire the events last. Internals keeps those copies along with the
 * sequence numbers last written, so a tick writes just what changed. Validity, rate and locator
 * getters answer from the last tick; the pose, time stamp and metadata getters ask the receiver
 * and can be newer.
 */
#include "vtkTRKIGTLinkStream.h"

#include "vtkTRKIGTLinkReceiver.h"
#include "vtkTRKIGTLinkRecorder.h"

#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkWeakPointer.h>
#include <vtkXDOCLinearTransformNode.h>
#include <vtkXDOCScene.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <unordered_map>

namespace
{
using Clock = vtkTRKIGTLinkReceiver::Clock;
// The locator device must appear this long after connecting.
constexpr double MissingAfterSeconds = 1.0;

double Seconds(Clock::time_point a, Clock::time_point b)
{
  return std::chrono::duration<double>(b - a).count();
}

// out = inverse(a) * b for rigid 4x4 matrices (row after row).
void Relative(const double a[16], const double b[16], double out[16])
{
  double inv[16];
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      // The inverse of a rotation is its transpose; this does not hold for a matrix with scale or
      // shear.
      inv[4 * i + j] = a[4 * j + i];
    }
    // The inverse translation is minus the transposed rotation times a's translation. With no
    // rotation, a at (10, 0, 0) and b at (15, 0, 0) give (5, 0, 0).
    inv[4 * i + 3] = -(a[i] * a[3] + a[4 + i] * a[7] + a[8 + i] * a[11]);
  }
  inv[12] = inv[13] = inv[14] = 0;
  inv[15] = 1;
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      // b is read until the last entry is written, so out must not be the same array as b.
      out[4 * i + j] = inv[4 * i] * b[j] + inv[4 * i + 1] * b[4 + j] + inv[4 * i + 2] * b[8 + j] +
        inv[4 * i + 3] * b[12 + j];
    }
  }
}
}

vtkObjectFactoryNewMacro(vtkTRKIGTLinkStream);

// Names, Poses and Devices share one index per device, and Index finds it by name. An index holds
// until ClearCopies, so nothing may keep one across a Connect.
struct vtkTRKIGTLinkStream::Internals
{
  using Pose = vtkTRKIGTLinkReceiver::Pose;

  vtkTRKIGTLinkReceiver Receiver;
  // Kept after StopRecording, so that GetRecordingState can still tell how the recording ended.
  std::shared_ptr<vtkTRKIGTLinkRecorder> Recorder;

  // The GUI thread's copy of the receiver's devices, index-aligned, and
  // where each name stands.
  std::vector<std::string> Names;
  std::unordered_map<std::string, std::size_t> Index;
  std::vector<Pose> Poses;

  // Per device, index-aligned with Names.
  struct Device
  {
    // The scene node and what it last got: the pose's (and the reference's)
    // sequence, and whether it was written as the chosen device (tip frame).
    vtkWeakPointer<vtkXDOCLinearTransformNode> Node;
    std::uint64_t Written = 0;
    std::uint64_t WrittenReference = 0;
    bool WrittenAsChosen = false;
    int MarkedValid = -1; // what the node's attribute says; -1: not yet marked
    bool Valid = false;
    Clock::time_point InvalidSince;
    // Poses per second: the count at the start of the current second.
    std::uint64_t RateCount = 0;
    Clock::time_point RateStart;
    double Rate = 0;
  };
  std::vector<Device> Devices;
  // Nodes of devices of an earlier connection: marked not valid at the next tick.
  std::vector<vtkWeakPointer<vtkXDOCLinearTransformNode>> Left;

  // The pose last written into the locator matrix.
  std::uint64_t LocatorSequence = 0;
  std::uint64_t LocatorReferenceSequence = 0;
  // The largest size_t stands for no device: it fails the tests against size(), as an unknown name
  // does in the getters.
  std::size_t LocatorIndex = static_cast<std::size_t>(-1);
  bool LocatorValid = false;
  bool LocatorMissing = false;

  std::uint64_t ConnectionNumber = 0;
  Clock::time_point ConnectedAt;

  // Matrices handed out by GetDeviceMatrix, one per device name.
  std::map<std::string, vtkSmartPointer<vtkMatrix4x4>> Matrices;

  void ClearCopies()
  {
    // The nodes move to Left before Devices is cleared, since the next tick with a scene has to
    // mark them not valid and could not find them otherwise.
    for (Device& d : this->Devices)
    {
      if (d.Node)
      {
        this->Left.push_back(d.Node);
      }
    }
    this->Names.clear();
    this->Index.clear();
    this->Poses.clear();
    this->Devices.clear();
    this->LocatorSequence = 0;
    this->LocatorReferenceSequence = 0;
    this->LocatorIndex = static_cast<std::size_t>(-1);
    this->LocatorValid = false;
    this->LocatorMissing = false;
  }

  void ForgetScene()
  {
    // Names, poses and validity stay. Resetting what was written makes the next tick look the
    // nodes up again and write pose and attribute anew.
    for (Device& d : this->Devices)
    {
      d.Node = nullptr;
      d.Written = 0;
      d.WrittenReference = 0;
      d.WrittenAsChosen = false;
      d.MarkedValid = -1;
    }
    this->Left.clear();
  }

  std::size_t IndexOf(const char* name) const
  {
    // A std::string must not be built from null, and PullRealTime passes a null DeviceName while
    // no device has been seen.
    if (!name)
    {
      return static_cast<std::size_t>(-1);
    }
    auto it = this->Index.find(name);
    return it == this->Index.end() ? static_cast<std::size_t>(-1) : it->second;
  }
};

vtkTRKIGTLinkStream::vtkTRKIGTLinkStream()
  : DeviceName(nullptr)
  , XDOCScene(nullptr)
  , Impl(new Internals)
{
}

vtkTRKIGTLinkStream::~vtkTRKIGTLinkStream()
{
  // The threads must be gone before anything they could reach is.
  this->StopRecording();
  this->Impl->Receiver.Stop();
  this->SetXDOCScene(nullptr);
  this->SetDeviceName(nullptr);
}

void vtkTRKIGTLinkStream::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ConnectionState: " << this->GetConnectionState() << "\n";
  os << indent << "DeviceName: " << (this->DeviceName ? this->DeviceName : "(none)") << "\n";
  os << indent << "ReferenceDevice: " << this->ReferenceDevice << "\n";
  os << indent << "PoseTimeout: " << this->PoseTimeout << "\n";
}

void vtkTRKIGTLinkStream::Connect(const char* host, int port)
{
  this->Impl->Receiver.Stop();
  this->Impl->Receiver.Reset();
  this->Impl->ClearCopies();
  // This releases the matrices GetDeviceMatrix handed out: a pointer kept from before stays valid
  // only if its holder took a reference.
  this->Impl->Matrices.clear();
  if (!host || !*host)
  {
    this->Impl->Receiver.SetIdleState("error: no host given");
    return;
  }
  if (port < 1 || port > 65535)
  {
    this->Impl->Receiver.SetIdleState(
      "error: port " + std::to_string(port) + " is not between 1 and 65535");
    return;
  }
  this->Impl->Receiver.Start(host, port, this->Speed);
}

void vtkTRKIGTLinkStream::Disconnect()
{
  this->Impl->Receiver.Stop();
}

void vtkTRKIGTLinkStream::SetReconnect(int on)
{
  if (this->GetReconnect() != (on != 0))
  {
    this->Impl->Receiver.SetReconnect(on != 0);
    this->Modified();
  }
}

int vtkTRKIGTLinkStream::GetReconnect()
{
  return this->Impl->Receiver.GetReconnect() ? 1 : 0;
}

std::string vtkTRKIGTLinkStream::GetConnectionState()
{
  return this->Impl->Receiver.GetState();
}

void vtkTRKIGTLinkStream::SetPoseTimeout(int ms)
{
  ms = std::max(1, ms);
  if (ms != this->PoseTimeout)
  {
    this->PoseTimeout = ms;
    this->Modified();
  }
}

int vtkTRKIGTLinkStream::GetDeviceValid(const char* name)
{
  const std::size_t i = this->Impl->IndexOf(name);
  return i < this->Impl->Devices.size() && this->Impl->Devices[i].Valid ? 1 : 0;
}

double vtkTRKIGTLinkStream::GetDeviceInvalidSeconds(const char* name)
{
  const std::size_t i = this->Impl->IndexOf(name);
  if (i >= this->Impl->Devices.size() || this->Impl->Devices[i].Valid)
  {
    return 0;
  }
  // Validity dates from the last tick, but the time runs up to this call. A device that was never
  // valid counts from the tick that first saw it.
  return Seconds(this->Impl->Devices[i].InvalidSince, Clock::now());
}

double vtkTRKIGTLinkStream::GetDeviceRate(const char* name)
{
  const std::size_t i = this->Impl->IndexOf(name);
  return i < this->Impl->Devices.size() ? this->Impl->Devices[i].Rate : 0;
}

bool vtkTRKIGTLinkStream::GetDeviceMetadata(const char* name, const char* key, std::string& value)
{
  return name && key && this->Impl->Receiver.GetMetadata(name, key, value);
}

std::vector<std::string> vtkTRKIGTLinkStream::GetDeviceMetadataKeys(const char* name)
{
  return name ? this->Impl->Receiver.GetMetadataKeys(name) : std::vector<std::string>();
}

int vtkTRKIGTLinkStream::GetLocatorValid()
{
  return this->Impl->LocatorValid ? 1 : 0;
}

int vtkTRKIGTLinkStream::GetLocatorDeviceMissing()
{
  return this->Impl->LocatorMissing ? 1 : 0;
}

void vtkTRKIGTLinkStream::SetReferenceDevice(const char* name)
{
  const std::string value = name ? name : "";
  if (value != this->ReferenceDevice)
  {
    this->ReferenceDevice = value;
    this->Modified();
  }
}

int vtkTRKIGTLinkStream::StartRecording(const char* path)
{
  // Runs before the path is checked, so an empty path also ends an open recording.
  this->StopRecording();
  if (!path || !*path)
  {
    return 0;
  }
  this->Impl->Recorder = std::make_shared<vtkTRKIGTLinkRecorder>(path);
  this->Impl->Receiver.SetRecorder(this->Impl->Recorder);
  // The file is opened on the recorder's thread, so 1 does not mean that it could be; a failure
  // shows in GetRecordingState.
  return 1;
}

void vtkTRKIGTLinkStream::StopRecording()
{
  if (this->Impl->Recorder)
  {
    // The receiver lets go of the recorder first, because poses added after the writer's last
    // batch would not reach the file.
    this->Impl->Receiver.SetRecorder(nullptr);
    this->Impl->Recorder->Stop();
  }
}

std::string vtkTRKIGTLinkStream::GetRecordingState()
{
  return this->Impl->Recorder ? this->Impl->Recorder->GetState() : std::string("not recording");
}

int vtkTRKIGTLinkStream::GetRecording()
{
  return this->Impl->Recorder && this->Impl->Recorder->IsRecording() ? 1 : 0;
}

std::vector<std::string> vtkTRKIGTLinkStream::GetDeviceNames()
{
  return this->Impl->Receiver.GetDeviceNames();
}

vtkMatrix4x4* vtkTRKIGTLinkStream::GetDeviceMatrix(const char* name)
{
  Internals::Pose pose, reference;
  if (!name || !this->Impl->Receiver.GetPose(name, pose))
  {
    return nullptr;
  }
  auto& matrix = this->Impl->Matrices[name];
  if (!matrix)
  {
    matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  }
  // Until the reference has a pose, the tool's tracker pose is returned, whereas PullRealTime then
  // leaves the locator and nodes as they are.
  if (!this->ReferenceDevice.empty() && this->ReferenceDevice != name &&
    this->Impl->Receiver.GetPose(this->ReferenceDevice, reference))
  {
    double relative[16];
    Relative(reference.Matrix, pose.Matrix, relative);
    matrix->DeepCopy(relative);
  }
  else
  {
    matrix->DeepCopy(pose.Matrix);
  }
  return matrix;
}

bool vtkTRKIGTLinkStream::GetDeviceTimestamp(const char* name, double& seconds)
{
  Internals::Pose pose;
  if (!name || !this->Impl->Receiver.GetPose(name, pose))
  {
    return false;
  }
  seconds = pose.Timestamp;
  return true;
}

bool vtkTRKIGTLinkStream::GetDeviceAge(const char* name, double& milliseconds)
{
  Internals::Pose pose;
  if (!name || !this->Impl->Receiver.GetPose(name, pose))
  {
    return false;
  }
  // Arrival is a time of the local clock, so the server's clock has no part in the age.
  milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - pose.Arrival).count();
  return true;
}

vtkIdType vtkTRKIGTLinkStream::GetNumberOfMessages()
{
  return static_cast<vtkIdType>(this->Impl->Receiver.GetNumberOfMessages());
}

vtkIdType vtkTRKIGTLinkStream::GetNumberOfRejectedMessages()
{
  return static_cast<vtkIdType>(this->Impl->Receiver.GetNumberOfRejectedMessages());
}

vtkIdType vtkTRKIGTLinkStream::GetNumberOfPoses()
{
  return static_cast<vtkIdType>(this->Impl->Receiver.GetNumberOfPoses());
}

void vtkTRKIGTLinkStream::SetXDOCScene(vtkXDOCScene* scene)
{
  // Setting the same scene again must do nothing: UnRegister could otherwise delete it before
  // Register takes it back.
  if (this->XDOCScene == scene)
  {
    return;
  }
  if (this->XDOCScene)
  {
    this->XDOCScene->UnRegister(this);
  }
  this->XDOCScene = scene;
  if (scene)
  {
    scene->Register(this);
  }
  // Nodes of another scene mean nothing here: find or create them afresh.
  this->Impl->ForgetScene();
  this->Modified();
}

void vtkTRKIGTLinkStream::StopPulling()
{
  // The connection stays; the receiver keeps the poses for the next cycle.
}

void vtkTRKIGTLinkStream::PullRealTime()
{
  Internals& in = *this->Impl;
  in.Receiver.CopyChanged(in.Names, in.Poses);
  // Index.size() is the number of names already entered, which relies on names being unique and
  // new ones going to the end. With 2 entered and 3 names, just the one at index 2 is added.
  for (std::size_t i = in.Index.size(); i < in.Names.size(); ++i)
  {
    in.Index.emplace(in.Names[i], i);
  }
  const auto now = Clock::now();
  // A device appears not valid until its first tick says otherwise.
  in.Devices.resize(in.Names.size());
  for (Internals::Device& d : in.Devices)
  {
    if (d.InvalidSince == Clock::time_point())
    {
      d.InvalidSince = now;
    }
  }
  const bool connected = in.Receiver.IsConnected();
  const std::uint64_t connection = in.Receiver.GetConnectionNumber();
  if (connection != in.ConnectionNumber)
  {
    in.ConnectionNumber = connection;
    in.ConnectedAt = now;
  }

  // Validity: each device's own, then the reference's on top.
  const std::size_t none = static_cast<std::size_t>(-1);
  const bool referenced = !this->ReferenceDevice.empty();
  const std::size_t ref = referenced ? in.IndexOf(this->ReferenceDevice.c_str()) : none;
  auto own = [&](std::size_t i) {
    const Internals::Pose& pose = in.Poses[i];
    if (!connected || pose.Sequence == 0 || pose.Mark == vtkTRKIGTLinkMessage::Mark::Invalid)
    {
      return false;
    }
    // At the default 250 ms, a device sending every 20 ms keeps 250 ms, as 3 * 20 is less; one
    // sending every 200 ms gets 600 ms.
    const double limit = std::max(static_cast<double>(this->PoseTimeout), 3 * pose.PeriodMs);
    return std::chrono::duration<double, std::milli>(now - pose.Arrival).count() <= limit;
  };
  // A reference that is set but not yet seen makes all devices not valid.
  const bool referenceValid = !referenced || (ref != none && own(ref));
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < in.Names.size(); ++i)
  {
    Internals::Device& d = in.Devices[i];
    const bool valid = own(i) && (i == ref || referenceValid);
    if (valid != d.Valid)
    {
      changed.push_back(i);
      d.Valid = valid;
      if (!valid)
      {
        d.InvalidSince = now;
      }
    }
    if (d.RateStart == Clock::time_point())
    {
      d.RateStart = now;
      d.RateCount = in.Poses[i].Count;
    }
    else if (Seconds(d.RateStart, now) >= 1.0)
    {
      // Divides by the real length of the window: 33 poses in 1.1 s give 30 per second.
      d.Rate = static_cast<double>(in.Poses[i].Count - d.RateCount) / Seconds(d.RateStart, now);
      d.RateStart = now;
      d.RateCount = in.Poses[i].Count;
    }
  }

  std::size_t chosen = none;
  if (!in.Names.empty() && (!this->DeviceName || !*this->DeviceName))
  {
    chosen = 0;
  }
  else if (in.LocatorIndex < in.Names.size() && in.Names[in.LocatorIndex] == this->DeviceName)
  {
    chosen = in.LocatorIndex;
  }
  else
  {
    chosen = in.IndexOf(this->DeviceName);
  }
  in.LocatorValid = chosen != none && in.Devices[chosen].Valid;
  in.LocatorMissing = chosen == none && this->DeviceName && *this->DeviceName && connected &&
    Seconds(in.ConnectedAt, now) >= MissingAfterSeconds;

  // With a reference that has not been seen, the relative poses are
  // unknown: the locator and the nodes keep what they had.
  const bool posesKnown = !referenced || ref != none;
  // Clearing the reference turns this to 0, which differs from a sequence recorded with one, so
  // the locator and nodes are written again without waiting for a new pose.
  const std::uint64_t refSequence = ref != none ? in.Poses[ref].Sequence : 0;
  auto poseOf = [&](std::size_t i, double out[16]) {
    if (ref != none && i != ref)
    {
      Relative(in.Poses[ref].Matrix, in.Poses[i].Matrix, out);
    }
    else
    {
      std::copy(in.Poses[i].Matrix, in.Poses[i].Matrix + 16, out);
    }
  };

  if (posesKnown && chosen != none &&
    (in.Poses[chosen].Sequence != in.LocatorSequence || chosen != in.LocatorIndex ||
      refSequence != in.LocatorReferenceSequence))
  {
    double m[16];
    poseOf(chosen, m);
    for (int row = 0; row < 3; ++row)
    {
      // For an unrotated tool at (1, 2, 3) the columns become (1, 2, 3), (0, 0, 1) and (1, 0, 0).
      this->LocatorMatrix->SetElement(row, 0, m[4 * row + 3]);
      this->LocatorMatrix->SetElement(row, 1, m[4 * row + 2]);
      this->LocatorMatrix->SetElement(row, 2, m[4 * row + 0]);
    }
    // Has to run before the nodes are written: the chosen device's node is taken from
    // LocatorNormalTransform, which follows LocatorMatrix.
    this->SetLocatorTransforms();
    in.LocatorSequence = in.Poses[chosen].Sequence;
    in.LocatorReferenceSequence = refSequence;
    in.LocatorIndex = chosen;
  }

  vtkXDOCScene* scene = this->XDOCScene;
  if (scene)
  {
    // Nodes of the server left behind are out of view.
    for (auto& left : in.Left)
    {
      if (left && left->GetScene() == scene)
      {
        left->SetAttribute(ValidAttribute, "0");
      }
    }
    in.Left.clear();
    for (std::size_t i = 0; i < in.Names.size(); ++i)
    {
      Internals::Device& d = in.Devices[i];
      const bool isChosen = i == chosen;
      vtkXDOCLinearTransformNode* node = d.Node;
      if (!node || node->GetScene() != scene)
      {
        // Looked up only when the node is new or gone: the ticks between
        // cost nothing that grows with the scene.
        node = vtkXDOCLinearTransformNode::SafeDownCast(scene->GetFirstNodeByName(in.Names[i].c_str()));
        if (!node)
        {
          vtkNew<vtkXDOCLinearTransformNode> created;
          created->SetName(in.Names[i].c_str());
          scene->AddNode(created);
          node = created;
        }
        node->SetAttribute(DeviceAttribute, in.Names[i].c_str());
        d.Node = node;
        // These values match no pose and no validity, so the node is marked in this tick and gets
        // its pose as soon as that is known. A device the new server shares with the old one is
        // thus marked again after the loop over Left set it to "0".
        d.Written = 0;
        d.MarkedValid = -1;
      }
      // WrittenAsChosen makes a node change between tip frame and plain pose when the choice
      // changes. The reference's own node ignores refSequence because its pose is relative to
      // nothing.
      if (posesKnown && in.Poses[i].Sequence != 0 &&
        (d.Written != in.Poses[i].Sequence || d.WrittenAsChosen != isChosen ||
          (i != ref && d.WrittenReference != refSequence)))
      {
        double values[16];
        if (isChosen)
        {
          // The tip frame: the locator transform with the model's tip sphere
          // (0, -50, 0) as origin.
          vtkMatrix4x4* l = this->LocatorNormalTransform->GetMatrix();
          for (int row = 0; row < 4; ++row)
          {
            for (int col = 0; col < 3; ++col)
            {
              values[4 * row + col] = l->GetElement(row, col);
            }
            // Column 1 is the direction of the model's y axis, so the origin moves 50 back along
            // it: unrotated, (10, 60, 5) becomes (10, 10, 5).
            values[4 * row + 3] = l->GetElement(row, 3) - 50.0 * l->GetElement(row, 1);
          }
        }
        else
        {
          poseOf(i, values);
        }
        node->GetMatrixTransformToParent()->DeepCopy(values);
        d.Written = in.Poses[i].Sequence;
        d.WrittenReference = refSequence;
        d.WrittenAsChosen = isChosen;
      }
      // -1 equals neither value, so a fresh node is marked at once; after that the attribute is
      // set on a change, not at each tick.
      if (d.MarkedValid != (d.Valid ? 1 : 0))
      {
        d.MarkedValid = d.Valid ? 1 : 0;
        node->SetAttribute(ValidAttribute, d.Valid ? "1" : "0");
      }
    }
  }

  if (!changed.empty())
  {
    // The names are copied because an observer may call Connect, which clears Names and makes the
    // indexes stale. Firing comes last so that observers find getters, locator and nodes up to
    // date.
    std::vector<std::string> names;
    for (std::size_t i : changed)
    {
      names.push_back(in.Names[i]);
    }
    for (const std::string& name : names)
    {
      this->InvokeEvent(DeviceValidityChangedEvent, const_cast<char*>(name.c_str()));
    }
  }
}
