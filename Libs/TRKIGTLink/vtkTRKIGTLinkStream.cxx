/*
 * Carries poses from the receiver thread's store into the locator and the scene, working on the
 * GUI thread. Each tick refreshes index-aligned copies of names and poses, picks the chosen
 * device, updates the locator from it and then updates the transform nodes. Remembered sequence
 * numbers tell what is new, so an unchanged pose is not written again. The getters that take a
 * device name skip these copies and ask the receiver directly, so they may be ahead of the last
 * tick.
 */
#include "vtkTRKIGTLinkStream.h"

#include "vtkTRKIGTLinkReceiver.h"

#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkXDOCLinearTransformNode.h>
#include <vtkXDOCScene.h>

#include <map>

vtkObjectFactoryNewMacro(vtkTRKIGTLinkStream);

struct vtkTRKIGTLinkStream::Internals
{
  using Pose = vtkTRKIGTLinkReceiver::Pose;

  vtkTRKIGTLinkReceiver Receiver;

  // The GUI thread's copy of the receiver's devices, index-aligned.
  std::vector<std::string> Names;
  std::vector<Pose> Poses;
  // What each device's scene node last got: the pose's sequence, whether
  // it was written as the chosen device (tip frame), and the node's ID.
  std::vector<std::uint64_t> Written;
  std::vector<char> WrittenAsChosen;
  std::vector<std::string> NodeIDs;

  // The pose last written into the locator matrix.
  std::uint64_t LocatorSequence = 0;
  // The largest size_t stands for no device: it fails every "index < Names.size()" test, so no
  // separate flag is needed.
  std::size_t LocatorIndex = static_cast<std::size_t>(-1);

  // Matrices handed out by GetDeviceMatrix, one per device name.
  std::map<std::string, vtkSmartPointer<vtkMatrix4x4>> Matrices;

  // Goes together with Receiver.Reset(): copies kept from an earlier connection would no longer
  // line up by index with the receiver's new device list.
  void ClearCopies()
  {
    this->Names.clear();
    this->Poses.clear();
    this->ForgetScene();
    this->LocatorSequence = 0;
    this->LocatorIndex = static_cast<std::size_t>(-1);
  }

  // Empty lists make the next PullRealTime start from sequence 0 and no node ID, so each device's
  // node is looked up and written again even without a new pose. The locator fields stay, as they
  // do not depend on the scene.
  void ForgetScene()
  {
    this->Written.clear();
    this->WrittenAsChosen.clear();
    this->NodeIDs.clear();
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
  // The thread must be gone before anything it could reach is.
  this->Impl->Receiver.Stop();
  // Releases the reference taken by the setter. The setter also uses Impl, which still exists here
  // because members are destroyed after the destructor body.
  this->SetXDOCScene(nullptr);
  this->SetDeviceName(nullptr);
}

void vtkTRKIGTLinkStream::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ConnectionState: " << this->GetConnectionState() << "\n";
  os << indent << "DeviceName: " << (this->DeviceName ? this->DeviceName : "(none)") << "\n";
}

void vtkTRKIGTLinkStream::Connect(const char* host, int port)
{
  // The old thread has to end before the reset, or it could add poses to the cleared store. This
  // comes before the argument checks, so a refused host or port also ends the old connection and
  // forgets its devices.
  this->Impl->Receiver.Stop();
  this->Impl->Receiver.Reset();
  this->Impl->ClearCopies();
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
  // Speed is passed by value as the resolution, so a later change takes effect at the next
  // Connect.
  this->Impl->Receiver.Start(host, port, this->Speed);
}

void vtkTRKIGTLinkStream::Disconnect()
{
  this->Impl->Receiver.Stop();
}

void vtkTRKIGTLinkStream::SetReconnect(int on)
{
  // Both sides are reduced to 0 or 1 first: SetReconnect(5) while reconnecting is on compares 1
  // with 1 and leaves the modification time alone.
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

std::vector<std::string> vtkTRKIGTLinkStream::GetDeviceNames()
{
  return this->Impl->Receiver.GetDeviceNames();
}

vtkMatrix4x4* vtkTRKIGTLinkStream::GetDeviceMatrix(const char* name)
{
  Internals::Pose pose;
  if (!name || !this->Impl->Receiver.GetPose(name, pose))
  {
    return nullptr;
  }
  // Reached only for a known name, so unknown names add no map entry. A second call for the same
  // name returns the same matrix and overwrites what the first call showed.
  auto& matrix = this->Impl->Matrices[name];
  if (!matrix)
  {
    matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  }
  matrix->DeepCopy(pose.Matrix);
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
  // Uses the local steady clock on both ends, so neither the server's clock nor a change of system
  // time affects the age.
  milliseconds = std::chrono::duration<double, std::milli>(
    vtkTRKIGTLinkReceiver::Clock::now() - pose.Arrival)
                   .count();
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
  if (in.Names.empty())
  {
    return;
  }

  // Stays at this value when DeviceName has not been seen yet: the locator then keeps its last
  // pose and every node gets its plain device pose.
  std::size_t chosen = static_cast<std::size_t>(-1);
  if (!this->DeviceName || !*this->DeviceName)
  {
    chosen = 0;
  }
  else if (in.LocatorIndex < in.Names.size() && in.Names[in.LocatorIndex] == this->DeviceName)
  {
    // The index of the last tick is tried first, which saves the search until DeviceName changes.
    chosen = in.LocatorIndex;
  }
  else
  {
    for (std::size_t i = 0; i < in.Names.size(); ++i)
    {
      if (in.Names[i] == this->DeviceName)
      {
        chosen = i;
        break;
      }
    }
  }

  if (chosen < in.Names.size() &&
    (in.Poses[chosen].Sequence != in.LocatorSequence || chosen != in.LocatorIndex))
  {
    // The pose is stored row after row, so row 1 takes m[7] (translation), m[6] (z axis) and m[4]
    // (x axis).
    const double* m = in.Poses[chosen].Matrix;
    for (int row = 0; row < 3; ++row)
    {
      this->LocatorMatrix->SetElement(row, 0, m[4 * row + 3]);
      this->LocatorMatrix->SetElement(row, 1, m[4 * row + 2]);
      this->LocatorMatrix->SetElement(row, 2, m[4 * row + 0]);
    }
    // Must run before the node loop, which reads LocatorNormalTransform for the chosen device.
    this->SetLocatorTransforms();
    in.LocatorSequence = in.Poses[chosen].Sequence;
    in.LocatorIndex = chosen;
  }

  vtkXDOCScene* scene = this->XDOCScene;
  if (!scene)
  {
    return;
  }
  // New devices start at 0, while kept poses count from 1, so a new device always looks unwritten.
  in.Written.resize(in.Names.size(), 0);
  in.WrittenAsChosen.resize(in.Names.size(), 0);
  in.NodeIDs.resize(in.Names.size());
  for (std::size_t i = 0; i < in.Names.size(); ++i)
  {
    const bool isChosen = i == chosen;
    // The second test catches a change of choice without new poses: going from device A to B
    // rewrites both nodes, A with its plain pose and B with the tip frame.
    if (in.Written[i] == in.Poses[i].Sequence && (in.WrittenAsChosen[i] != 0) == isChosen)
    {
      continue;
    }
    vtkXDOCLinearTransformNode* node = nullptr;
    if (!in.NodeIDs[i].empty())
    {
      // Yields null if the node has left the scene or is of another type; the search by name then
      // takes over.
      node = vtkXDOCLinearTransformNode::SafeDownCast(scene->GetNodeByID(in.NodeIDs[i].c_str()));
    }
    if (!node)
    {
      node = vtkXDOCLinearTransformNode::SafeDownCast(scene->GetFirstNodeByName(in.Names[i].c_str()));
    }
    if (!node)
    {
      vtkNew<vtkXDOCLinearTransformNode> created;
      created->SetName(in.Names[i].c_str());
      scene->AddNode(created);
      // vtkNew drops its reference at the end of this block, so from there on the node lives on
      // the scene's reference.
      node = created;
    }
    // A null ID becomes an empty string, which sends the next write to the search by name.
    in.NodeIDs[i] = node->GetID() ? node->GetID() : "";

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
        // Moves the origin 50 back along column 1: origin (10, 20, 30) with normal (0, 0, 1) gives
        // (10, 20, -20). In the last row column 1 is 0, so the 1 is kept.
        values[4 * row + 3] = l->GetElement(row, 3) - 50.0 * l->GetElement(row, 1);
      }
    }
    else
    {
      std::copy(in.Poses[i].Matrix, in.Poses[i].Matrix + 16, values);
    }
    node->GetMatrixTransformToParent()->DeepCopy(values);
    in.Written[i] = in.Poses[i].Sequence;
    in.WrittenAsChosen[i] = isChosen ? 1 : 0;
  }
}
