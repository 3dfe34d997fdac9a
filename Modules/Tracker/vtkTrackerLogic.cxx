/*
 * Checks a server's host and port texts, hands them to a stream object, and reacts to each
 * ModifiedEvent of that stream. Every tick passes through TickCallback to ProcessTick, which
 * samples the pose count for the rate and, with the locator shown, copies the stream's locator
 * matrix and validity onto a model in the scene. The model is found again by its stored ID on each
 * use, so a node removed from the scene leaves no dangling pointer here.
 */
#include "vtkTrackerLogic.h"

#include "vtkTRKDataManager.h"
#include "vtkTRKIGTLinkStream.h"
#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkTransform.h>

#include <chrono>
#include <cstdlib>

namespace
{
const char* const Revision = "$Revision: 1.0 $";
// Delay between two ticks of the stream, in milliseconds.
const int TickMs = 20;

// The steady clock never steps back when the system time is changed, so differences between
// samples stay usable as durations.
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
{
  this->Stream->SetSpeed(TickMs);
  this->TickCommand->SetClientData(this);
  this->TickCommand->SetCallback(&vtkTrackerLogic::TickCallback);
  this->Stream->AddObserver(vtkCommand::ModifiedEvent, this->TickCommand);
}

vtkTrackerLogic::~vtkTrackerLogic()
{
  // The callback holds a plain pointer to this object, so it is detached before the calls below
  // can raise further events on the stream.
  this->Stream->RemoveObserver(this->TickCommand);
  this->Stream->SetTracking(0);
  this->Stream->Disconnect();
  this->Stream->SetXDOCScene(nullptr);
  this->Stream->Delete();
  this->Manager->Delete();
  this->TickCommand->Delete();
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
  // An all-blank text is caught first, because substr with npos as its start would throw.
  h = first == std::string::npos ? std::string() : h.substr(first, h.find_last_not_of(" \t") - first + 1);
  if (h.empty())
  {
    return "enter the tracker server's host name or address";
  }
  const std::string p = portText ? portText : "";
  char* end = nullptr;
  const long port = p.empty() ? 0 : std::strtol(p.c_str(), &end, 10);
  // The empty test must come first, since end is still null then. The digit test refuses what
  // strtol would accept, such as "+80" or " 80"; the port is not trimmed as the host is.
  if (p.empty() || *end != '\0' || p.find_first_not_of("0123456789") != std::string::npos)
  {
    return "the port \"" + p + "\" is not a number";
  }
  // A number too long for strtol comes back as LONG_MAX and is refused here too.
  if (port < 1 || port > 65535)
  {
    return "the port " + p + " is not between 1 and 65535";
  }
  this->Stream->SetXDOCScene(this->GetXDOCScene());
  this->Stream->Connect(h.c_str(), static_cast<int>(port));
  this->PoseSamples.clear();
  // Disconnect leaves Cycling set, so a later Connect does not start the tick cycle a second time.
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
  // Registers on first showing, and again if the model has since left the scene. The new model
  // carries its own colour, hence the reset of Greyed.
  if (on && scene &&
    (this->LocatorModelID.empty() || !scene->GetNodeByID(this->LocatorModelID.c_str())))
  {
    this->Manager->SetXDOCScene(scene);
    this->LocatorModelID = this->Manager->RegisterStream(0);
    this->Greyed = false;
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
  // Only a change of validity passes. Without this return, a second invalid tick would save the
  // grey as ValidColor and the needle's own colour would be lost.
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
      // One differing element is enough to copy the whole matrix and leave both loops; an unmoved
      // tool causes no write.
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
  // For example, 30 poses over a span of 1.2 s give 25 per second; a zero span gives 0 instead of
  // a division by zero.
  return span > 0 ? static_cast<double>(last.second - first.second) / span : 0.0;
}

double vtkTrackerLogic::GetNewestPoseAge()
{
  double newest = -1;
  for (const std::string& name : this->Stream->GetDeviceNames())
  {
    double age;
    // A negative newest means no age found yet, so ages 40, 15 and 90 give 15.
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
  // Drops the front only while the next sample is itself at least a second old, so the span stays
  // at or just above one second. With samples at 0, 0.5, 1.0 and 1.5 s, the one at 0 goes and 0.5
  // becomes the front. Two samples always remain after a long pause, enough for a rate.
  while (this->PoseSamples.size() > 2 && now - this->PoseSamples[1].first >= 1.0)
  {
    this->PoseSamples.pop_front();
  }
  if (this->ShowLocator)
  {
    this->MoveLocator();
    this->ShowValidity();
  }
}

void vtkTrackerLogic::TickCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  static_cast<vtkTrackerLogic*>(clientData)->ProcessTick();
}
