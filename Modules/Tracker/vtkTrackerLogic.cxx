#include "vtkTrackerLogic.h"

#include "vtkOstrelTrackedPose.h"
#include "vtkTRKDataManager.h"
#include "vtkTRKPivotCalibration.h"
#include "vtkXDOCTrackerNode.h"
#include "vtkTRKIGTLinkStream.h"
#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkTransform.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
const char* const Revision = "$Revision: 1.0 $";
// Delay between two ticks of the stream, in milliseconds.
const int TickMs = 20;

double Now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}

vtkObjectFactoryNewMacro(vtkTrackerLogic);

vtkTrackerLogic::vtkTrackerLogic()
  : Stream(vtkTRKIGTLinkStream::New())
  , Manager(vtkTRKDataManager::New())
  , TickCommand(vtkCallbackCommand::New())
  , RestoredCommand(vtkCallbackCommand::New())
  , Pivot(vtkTRKPivotCalibration::New())
{
  this->RestoredCommand->SetClientData(this);
  this->RestoredCommand->SetCallback(&vtkTrackerLogic::RestoredCallback);
  this->Stream->SetSpeed(TickMs);
  this->TickCommand->SetClientData(this);
  this->TickCommand->SetCallback(&vtkTrackerLogic::TickCallback);
  this->Stream->AddObserver(vtkCommand::ModifiedEvent, this->TickCommand);
}

vtkTrackerLogic::~vtkTrackerLogic()
{
  this->Stream->RemoveObserver(this->TickCommand);
  this->Stream->SetTracking(0);
  this->Stream->Disconnect();
  this->Stream->SetXDOCScene(nullptr);
  this->Stream->Delete();
  this->Manager->Delete();
  this->TickCommand->Delete();
  this->AdoptParameterNode(nullptr);
  this->RestoredCommand->Delete();
  this->Pivot->Delete();
}

void vtkTrackerLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ShowLocator: " << this->ShowLocator << "\n";
}

void vtkTrackerLogic::CollectRevisions(ostream& os)
{
  this->Superclass::CollectRevisions(os);
  os << "vtkTrackerLogic " << Revision << "\n";
}

std::string vtkTrackerLogic::Connect(const char* host, const char* portText)
{
  std::string h = host ? host : "";
  const auto first = h.find_first_not_of(" \t");
  h = first == std::string::npos ? std::string() : h.substr(first, h.find_last_not_of(" \t") - first + 1);
  if (h.empty())
  {
    return "enter the tracker server's host name or address";
  }
  const std::string p = portText ? portText : "";
  char* end = nullptr;
  const long port = p.empty() ? 0 : std::strtol(p.c_str(), &end, 10);
  if (p.empty() || *end != '\0' || p.find_first_not_of("0123456789") != std::string::npos)
  {
    return "the port \"" + p + "\" is not a number";
  }
  if (port < 1 || port > 65535)
  {
    return "the port " + p + " is not between 1 and 65535";
  }
  this->Stream->SetXDOCScene(this->GetXDOCScene());
  this->Stream->Connect(h.c_str(), static_cast<int>(port));
  this->PoseSamples.clear();
  if (!this->Cycling)
  {
    this->Cycling = true;
    this->Stream->SetTracking(1);
    this->Stream->ProcessTimerEvents();
  }
  return std::string();
}

void vtkTrackerLogic::Disconnect()
{
  this->Stream->Disconnect();
}

void vtkTrackerLogic::SetShowLocator(int on)
{
  on = on ? 1 : 0;
  if (on == this->ShowLocator)
  {
    return;
  }
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (on && scene &&
    (this->LocatorModelID.empty() || !scene->GetNodeByID(this->LocatorModelID.c_str())))
  {
    this->Manager->SetXDOCScene(scene);
    this->LocatorModelID = this->Manager->RegisterStream(0);
    this->Greyed = false;
    if (vtkXDOCTrackerNode* node = this->GetParameterNode())
    {
      node->SetLocatorModelID(this->LocatorModelID.c_str());
    }
  }
  this->ShowLocator = on;
  vtkXDOCModelNode* model = scene
    ? vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID(this->LocatorModelID.c_str()))
    : nullptr;
  if (model && model->GetNthDisplayNode(0))
  {
    model->GetNthDisplayNode(0)->SetVisibility(on);
  }
  if (on)
  {
    this->MoveLocator();
    this->ShowValidity();
  }
  this->Modified();
}

void vtkTrackerLogic::ShowValidity()
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  auto* model = scene && !this->LocatorModelID.empty()
    ? vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID(this->LocatorModelID.c_str()))
    : nullptr;
  vtkXDOCDisplayNode* display = model ? model->GetNthDisplayNode(0) : nullptr;
  if (!display)
  {
    return;
  }
  const bool greyed = !this->Stream->GetLocatorValid();
  if (greyed == this->Greyed)
  {
    return;
  }
  if (greyed)
  {
    display->GetColor(this->ValidColor);
    display->SetColor(OutOfViewColor[0], OutOfViewColor[1], OutOfViewColor[2]);
  }
  else
  {
    display->SetColor(this->ValidColor);
  }
  this->Greyed = greyed;
}

void vtkTrackerLogic::MoveLocator()
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!scene || this->LocatorModelID.empty())
  {
    return;
  }
  auto* model = vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID(this->LocatorModelID.c_str()));
  auto* transform = model ? vtkXDOCLinearTransformNode::SafeDownCast(model->GetParentTransformNode())
                          : nullptr;
  if (!transform)
  {
    return;
  }
  vtkMatrix4x4* locator = this->Stream->GetLocatorNormalTransform()->GetMatrix();
  vtkMatrix4x4* shown = transform->GetMatrixTransformToParent();
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      if (shown->GetElement(i, j) != locator->GetElement(i, j))
      {
        // Only a moved tool is news for the view.
        shown->DeepCopy(locator);
        return;
      }
    }
  }
}

double vtkTrackerLogic::GetPoseRate()
{
  if (this->PoseSamples.size() < 2)
  {
    return 0.0;
  }
  const auto& first = this->PoseSamples.front();
  const auto& last = this->PoseSamples.back();
  const double span = last.first - first.first;
  return span > 0 ? static_cast<double>(last.second - first.second) / span : 0.0;
}

double vtkTrackerLogic::GetNewestPoseAge()
{
  double newest = -1;
  for (const std::string& name : this->Stream->GetDeviceNames())
  {
    double age;
    if (this->Stream->GetDeviceAge(name.c_str(), age) && (newest < 0 || age < newest))
    {
      newest = age;
    }
  }
  return newest;
}

void vtkTrackerLogic::ProcessTick()
{
  const double now = Now();
  this->PoseSamples.emplace_back(now, static_cast<long long>(this->Stream->GetNumberOfPoses()));
  while (this->PoseSamples.size() > 2 && now - this->PoseSamples[1].first >= 1.0)
  {
    this->PoseSamples.pop_front();
  }
  if (this->ShowLocator)
  {
    this->MoveLocator();
    this->ShowValidity();
  }
  this->MirrorTipValidity();
  if (this->PivotRunning)
  {
    this->PivotTick();
  }
}

void vtkTrackerLogic::TickCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  static_cast<vtkTrackerLogic*>(clientData)->ProcessTick();
}

//----------------------------------------------------------------------------
// Parameter node

vtkXDOCTrackerNode* vtkTrackerLogic::GetParameterNode()
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!scene)
  {
    return this->ParameterNode;
  }
  if (this->ParameterNode && this->ParameterNode->GetScene() == scene)
  {
    return this->ParameterNode;
  }
  auto* node = vtkXDOCTrackerNode::SafeDownCast(scene->GetNthNodeByClass(0, "vtkXDOCTrackerNode"));
  if (!node)
  {
    vtkNew<vtkXDOCTrackerNode> created;
    created->SetName("Tracker");
    created->SetHideFromEditors(1);
    created->SetReconnect(this->Stream->GetReconnect());
    scene->AddNodeNoNotify(created);
    node = created; // the scene keeps it
  }
  this->AdoptParameterNode(node);
  return node;
}

void vtkTrackerLogic::AdoptParameterNode(vtkXDOCTrackerNode* node)
{
  if (node == this->ParameterNode)
  {
    return;
  }
  if (this->ParameterNode)
  {
    this->ParameterNode->RemoveObserver(this->RestoredCommand);
    this->ParameterNode->UnRegister(this);
  }
  this->ParameterNode = node;
  if (node)
  {
    node->Register(this);
    node->AddObserver(vtkXDOCTrackerNode::RestoredEvent, this->RestoredCommand);
  }
}

void vtkTrackerLogic::SetAndObserveXDOCScene(vtkXDOCScene* scene)
{
  if (scene)
  {
    scene->RegisterNodeClass(vtkNew<vtkXDOCTrackerNode>());
  }
  this->Superclass::SetAndObserveXDOCScene(scene);
  this->AdoptParameterNode(nullptr);
}

void vtkTrackerLogic::ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData)
{
  if (caller != this->GetXDOCScene())
  {
    return;
  }
  if (event == vtkXDOCScene::SceneClosedEvent)
  {
    this->StopPivotCalibration();
    this->AdoptParameterNode(nullptr);
    this->TipNodeID.clear();
    this->TipNodeIDs.clear();
  }
  else if (event == vtkXDOCScene::NodeAddedEvent)
  {
    // A scene file's parameter node: it is the module's from now on.
    auto* node = vtkXDOCTrackerNode::SafeDownCast(static_cast<vtkObject*>(callData));
    if (node && node != this->ParameterNode)
    {
      vtkXDOCTrackerNode* old = this->ParameterNode;
      if (old && old->GetScene() == this->GetXDOCScene())
      {
        vtkXDOCScene* scene = this->GetXDOCScene();
        this->AdoptParameterNode(node);
        scene->RemoveNode(old);
      }
      this->AdoptParameterNode(node);
    }
  }
}

void vtkTrackerLogic::RestoredCallback(vtkObject* caller, unsigned long, void* clientData, void*)
{
  auto* self = static_cast<vtkTrackerLogic*>(clientData);
  self->AdoptParameterNode(vtkXDOCTrackerNode::SafeDownCast(caller));
  self->RestoreParameters();
}

void vtkTrackerLogic::RestoreParameters()
{
  vtkXDOCTrackerNode* node = this->ParameterNode;
  if (!node)
  {
    return;
  }
  const char* locator = node->GetLocatorDevice();
  const char* reference = node->GetReferenceDevice();
  this->Stream->SetDeviceName(locator ? locator : "");
  this->Stream->SetReferenceDevice(reference ? reference : "");
  this->Stream->SetReconnect(node->GetReconnect());
  // The needle of the scene file stands where the tool was when it was
  // saved: greyed, as out of view, until the locator device sends again.
  vtkXDOCScene* scene = this->GetXDOCScene();
  auto* model = scene && node->GetLocatorModelID()
    ? vtkXDOCModelNode::SafeDownCast(scene->GetNodeByID(node->GetLocatorModelID()))
    : nullptr;
  if (model)
  {
    this->LocatorModelID = model->GetID();
    this->Greyed = false;
    vtkXDOCDisplayNode* display = model->GetNthDisplayNode(0);
    this->ShowLocator = display && display->GetVisibility() ? 1 : 0;
    this->ShowValidity();
    this->Modified();
  }
  this->InvokeEvent(ParametersRestoredEvent);
}

//----------------------------------------------------------------------------
// Pivot calibration

vtkXDOCLinearTransformNode* vtkTrackerLogic::FindTipNode(vtkXDOCNode* tool)
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!scene || !tool || !tool->GetName() || !tool->GetID())
  {
    return nullptr;
  }
  const std::string tipName = std::string(tool->GetName()) + " tip";
  for (int i = 0; i < scene->GetNumberOfNodesByClass("vtkXDOCLinearTransformNode"); ++i)
  {
    auto* node =
      vtkXDOCLinearTransformNode::SafeDownCast(scene->GetNthNodeByClass(i, "vtkXDOCLinearTransformNode"));
    const char* parent = node ? node->GetTransformNodeID() : nullptr;
    if (node && node->GetName() && tipName == node->GetName() && parent && std::string(parent) == tool->GetID())
    {
      return node;
    }
  }
  return nullptr;
}

void vtkTrackerLogic::MirrorTipValidity()
{
  vtkXDOCScene* scene = this->GetXDOCScene();
  if (!scene || !this->ParameterNode)
  {
    return;
  }
  for (const auto& entry : this->ParameterNode->GetCalibrations())
  {
    vtkXDOCNode* tool = scene->GetFirstNodeByName(entry.first.c_str());
    const char* valid = tool ? tool->GetAttribute(vtkOstrelTrackedPose::ValidAttribute) : nullptr;
    if (!valid)
    {
      continue;
    }
    std::string& id = this->TipNodeIDs[entry.first];
    auto* tip = id.empty() ? nullptr : vtkXDOCLinearTransformNode::SafeDownCast(scene->GetNodeByID(id.c_str()));
    if (!tip || !tip->GetTransformNodeID() || std::string(tip->GetTransformNodeID()) != tool->GetID())
    {
      tip = this->FindTipNode(tool);
      id = tip && tip->GetID() ? tip->GetID() : "";
    }
    const char* shown = tip ? tip->GetAttribute(vtkOstrelTrackedPose::ValidAttribute) : nullptr;
    if (tip && (!shown || std::string(shown) != valid))
    {
      tip->SetAttribute(vtkOstrelTrackedPose::ValidAttribute, valid);
    }
  }
}

std::string vtkTrackerLogic::StartPivotCalibration(const char* tool, double seconds)
{
  const std::string name = tool ? tool : "";
  if (this->PivotRunning)
  {
    return "a pivot calibration of " + this->PivotTool + " is running";
  }
  if (name.empty())
  {
    return "choose the tool to calibrate";
  }
  if (!(seconds > 0) || seconds > 600)
  {
    return "the pivot time must be more than 0 and at most 600 s";
  }
  vtkXDOCScene* scene = this->GetXDOCScene();
  vtkXDOCNode* node = scene ? scene->GetFirstNodeByName(name.c_str()) : nullptr;
  std::string why;
  if (!node || !node->GetAttribute(vtkOstrelTrackedPose::DeviceAttribute))
  {
    return name + " is not a tracked tool";
  }
  if (!vtkOstrelTrackedPose::CanMeasure(node, why))
  {
    return why;
  }
  if (!this->Stream->GetDeviceValid(name.c_str()))
  {
    return name + " out of view: no measure taken";
  }
  this->Pivot->RemoveAllPoses();
  this->PivotTool = name;
  this->PivotSeconds = seconds;
  this->PivotStart = Now();
  this->PivotLastStamp = -1;
  this->PivotRunning = true;
  this->PivotResultValid = false;
  this->SetPivotState("pivoting " + name + " about its tip");
  this->PivotTick();
  return std::string();
}

void vtkTrackerLogic::StopPivotCalibration()
{
  if (!this->PivotRunning)
  {
    return;
  }
  this->PivotRunning = false;
  this->SetPivotState("stopped: no calibration");
}

double vtkTrackerLogic::GetPivotProgress()
{
  if (!this->PivotRunning)
  {
    return this->PivotResultValid ? 1.0 : 0.0;
  }
  return std::min(1.0, (Now() - this->PivotStart) / this->PivotSeconds);
}

int vtkTrackerLogic::GetPivotNumberOfPoses()
{
  return this->Pivot->GetNumberOfPoses();
}

void vtkTrackerLogic::SetPivotState(const std::string& state)
{
  this->PivotState = state;
  this->InvokeEvent(PivotStateChangedEvent);
}

void vtkTrackerLogic::PivotTick()
{
  const char* tool = this->PivotTool.c_str();
  if (!this->Stream->GetDeviceValid(tool))
  {
    this->PivotRunning = false;
    this->SetPivotState(this->PivotTool + " went out of view after " +
      std::to_string(this->Pivot->GetNumberOfPoses()) + " poses: calibration stopped");
    return;
  }
  // A pose is taken once, however many ticks show it.
  double stamp = 0;
  if (this->Stream->GetDeviceTimestamp(tool, stamp) && stamp != this->PivotLastStamp)
  {
    if (vtkMatrix4x4* pose = this->Stream->GetDeviceMatrix(tool))
    {
      this->Pivot->AddPose(pose);
      this->PivotLastStamp = stamp;
    }
  }
  if (Now() - this->PivotStart < this->PivotSeconds)
  {
    return;
  }
  this->PivotRunning = false;
  if (this->Pivot->Calibrate() != 0)
  {
    this->SetPivotState(std::string("failed: ") + this->Pivot->GetCalibrationError());
    return;
  }
  this->PivotResultValid = true;
  char text[96];
  std::snprintf(text, sizeof(text), "done: %d poses, RMS error %.2f mm", this->Pivot->GetNumberOfPoses(),
    this->Pivot->GetRMSError());
  this->SetPivotState(text);
}

std::string vtkTrackerLogic::ApplyPivotCalibration()
{
  if (!this->PivotResultValid)
  {
    return "no pivot calibration to apply";
  }
  vtkXDOCScene* scene = this->GetXDOCScene();
  vtkXDOCNode* tool = scene ? scene->GetFirstNodeByName(this->PivotTool.c_str()) : nullptr;
  if (!tool)
  {
    return this->PivotTool + " is no longer in the scene";
  }
  const std::string tipName = this->PivotTool + " tip";
  vtkXDOCLinearTransformNode* tip = this->FindTipNode(tool);
  if (!tip)
  {
    vtkNew<vtkXDOCLinearTransformNode> created;
    created->SetName(tipName.c_str());
    scene->AddNode(created);
    created->SetAndObserveTransformNodeID(tool->GetID());
    tip = created;
  }
  // The tip is as valid as its tool, for modules that check the node they read.
  tip->SetAttribute(vtkOstrelTrackedPose::DeviceAttribute, this->PivotTool.c_str());
  const char* valid = tool->GetAttribute(vtkOstrelTrackedPose::ValidAttribute);
  tip->SetAttribute(vtkOstrelTrackedPose::ValidAttribute, valid ? valid : "0");
  vtkNew<vtkMatrix4x4> offset;
  double t[3];
  this->Pivot->GetTipOffset(t);
  for (int i = 0; i < 3; ++i)
  {
    offset->SetElement(i, 3, t[i]);
  }
  tip->GetMatrixTransformToParent()->DeepCopy(offset);
  this->TipNodeID = tip->GetID() ? tip->GetID() : "";

  vtkXDOCTrackerNode::Calibration c;
  this->Pivot->GetTipOffset(c.TipOffset);
  this->Pivot->GetPivotPoint(c.PivotPoint);
  c.RMSError = this->Pivot->GetRMSError();
  c.NumberOfPoses = this->Pivot->GetNumberOfPoses();
  if (vtkXDOCTrackerNode* node = this->GetParameterNode())
  {
    node->SetCalibration(this->PivotTool, c);
  }
  return std::string();
}
