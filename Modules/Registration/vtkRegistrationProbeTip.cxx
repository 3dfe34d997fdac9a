/*
 * Reads a probe tip as the world translation of a transform chain, once or as a mean over several
 * matrix changes. Start reads the tip once as a check, holds the chain's nodes and hooks one
 * shared callback onto them; their ModifiedEvent then runs through OnTick to Tick. Tick checks the
 * tip again and adds a sample only when the newest matrix time in the chain has moved on. A
 * non-empty Nodes list is what marks a collection as running, so Stop ends it by unhooking and
 * clearing that list.
 */
#include "vtkRegistrationProbeTip.h"

#include "vtkOstrelTrackedPose.h"
#include "vtkXDOCLinearTransformNode.h"

#include <vtkCallbackCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkRegistrationProbeTip);

namespace
{
// Scene files cannot make a cycle of transforms, but a chain is walked with
// a bound all the same.
const int MaximumDepth = 64;

// Lists the node first and then its parents upwards; null gives an empty list, and a node met
// twice ends the walk.
std::vector<vtkXDOCTransformNode*> Chain(vtkXDOCTransformNode* node)
{
  std::vector<vtkXDOCTransformNode*> chain;
  for (; node && static_cast<int>(chain.size()) < MaximumDepth; node = node->GetParentTransformNode())
  {
    if (std::find(chain.begin(), chain.end(), node) != chain.end())
    {
      break;
    }
    chain.push_back(node);
  }
  return chain;
}
}

vtkRegistrationProbeTip::vtkRegistrationProbeTip()
  : TickCommand(vtkCallbackCommand::New())
{
  this->TickCommand->SetCallback(&vtkRegistrationProbeTip::OnTick);
  this->TickCommand->SetClientData(this);
}

vtkRegistrationProbeTip::~vtkRegistrationProbeTip()
{
  // The callback holds a bare pointer to this object, so it must be off the nodes before the
  // object goes.
  this->Stop();
  this->TickCommand->Delete();
}

void vtkRegistrationProbeTip::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Active: " << this->GetActive() << "\n";
  os << indent << "Samples: " << this->Count << " of " << this->NumberOfSamplesWanted << "\n";
}

bool vtkRegistrationProbeTip::ReadTip(vtkXDOCTransformNode* node, double tip[3], std::string& why)
{
  if (!node)
  {
    why = "choose the probe's transform node";
    return false;
  }
  for (vtkXDOCTransformNode* n : Chain(node))
  {
    if (!vtkOstrelTrackedPose::CanMeasure(n, why))
    {
      return false;
    }
  }
  vtkNew<vtkMatrix4x4> toWorld;
  if (!node->GetMatrixTransformToWorld(toWorld))
  {
    why = std::string("the transform of ") + (node->GetName() ? node->GetName() : node->GetID()) +
      " cannot be read";
    return false;
  }
  for (int i = 0; i < 3; ++i)
  {
    // Column 3 is the translation, which is where the origin (0, 0, 0, 1) lands in world
    // coordinates.
    tip[i] = toWorld->GetElement(i, 3);
    if (!std::isfinite(tip[i]))
    {
      why = "the probe's position is not finite";
      return false;
    }
  }
  why.clear();
  return true;
}

bool vtkRegistrationProbeTip::Start(vtkXDOCTransformNode* node, int count, std::string& why)
{
  // Runs before the check, so a refused Start also ends a collection already in progress.
  this->Stop();
  double now[3];
  if (!ReadTip(node, now, why))
  {
    return false;
  }
  for (vtkXDOCTransformNode* n : Chain(node))
  {
    this->Nodes.emplace_back(n);
    // A linear transform node fires ModifiedEvent when its matrix changes.
    n->AddObserver(vtkCommand::ModifiedEvent, this->TickCommand);
  }
  this->NumberOfSamplesWanted = std::max(1, count);
  this->Count = 0;
  this->Sum[0] = this->Sum[1] = this->Sum[2] = 0.0;
  // The present matrix is the baseline and not a sample; only a later one counts.
  this->LastMatrixTime = this->ChainMatrixTime();
  this->Refusal.clear();
  return true;
}

void vtkRegistrationProbeTip::Stop()
{
  for (auto& n : this->Nodes)
  {
    n->RemoveObserver(this->TickCommand);
  }
  this->Nodes.clear();
}

vtkMTimeType vtkRegistrationProbeTip::ChainMatrixTime()
{
  vtkMTimeType latest = 0;
  for (auto& n : this->Nodes)
  {
    if (auto* linear = vtkXDOCLinearTransformNode::SafeDownCast(n))
    {
      latest = std::max(latest, linear->GetMatrixTransformToParent()->GetMTime());
    }
  }
  return latest;
}

void vtkRegistrationProbeTip::OnTick(vtkObject*, unsigned long, void* clientData, void*)
{
  static_cast<vtkRegistrationProbeTip*>(clientData)->Tick();
}

void vtkRegistrationProbeTip::Tick()
{
  if (this->Nodes.empty())
  {
    return;
  }
  // Keep this object alive through observers that may stop or delete it.
  vtkSmartPointer<vtkRegistrationProbeTip> self = this;
  double tip[3];
  std::string why;
  if (!ReadTip(this->Nodes.front(), tip, why))
  {
    // Checked on every tick, a new matrix or not: the mark may change alone.
    this->Stop();
    // Set before the event, so an observer can read the reason.
    this->Refusal = why;
    this->InvokeEvent(RefusedEvent);
    return;
  }
  const vtkMTimeType time = this->ChainMatrixTime();
  // ModifiedEvent can also fire without a new matrix, and then nothing is added.
  if (time <= this->LastMatrixTime)
  {
    return;
  }
  this->LastMatrixTime = time;
  for (int i = 0; i < 3; ++i)
  {
    this->Sum[i] += tip[i];
  }
  ++this->Count;
  this->InvokeEvent(vtkCommand::ProgressEvent);
  if (this->Count >= this->NumberOfSamplesWanted)
  {
    // Stopping first lets an EndEvent observer find the object idle and call Start again.
    this->Stop();
    for (int i = 0; i < 3; ++i)
    {
      // Samples with x = 1, 2 and 6 sum to 9 and give 9 / 3 = 3.
      this->Tip[i] = this->Sum[i] / this->Count;
    }
    this->Modified();
    this->InvokeEvent(vtkCommand::EndEvent);
  }
}
