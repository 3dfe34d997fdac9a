/*
 * Turns a run of matrix changes of a transform node into one averaged position. Start attaches
 * TickCommand to the node, OnTick passes each event to TakeSample, and the sample that reaches the
 * wanted count calls Finish. Node doubles as the running state: it is set while a collection runs
 * and null otherwise. Finish writes the mean and spread before it fires EndEvent, so a handler can
 * read them at once.
 */
#include "vtkProbePointsAverager.h"

#include "vtkXDOCLinearTransformNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkProbePointsAverager);

vtkProbePointsAverager::vtkProbePointsAverager()
  : TickCommand(vtkCallbackCommand::New())
{
  this->TickCommand->SetClientData(this);
  this->TickCommand->SetCallback(&vtkProbePointsAverager::OnTick);
}

vtkProbePointsAverager::~vtkProbePointsAverager()
{
  this->Stop();
  this->TickCommand->Delete();
}

void vtkProbePointsAverager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Active: " << this->GetActive() << "\n";
  os << indent << "NumberOfSamples: " << this->Samples.size() << " of "
     << this->NumberOfSamplesWanted << "\n";
  os << indent << "Spread: " << this->Spread << "\n";
}

void vtkProbePointsAverager::Start(vtkXDOCLinearTransformNode* node, int count)
{
  // A running collection ends even when the new arguments are then refused.
  this->Stop();
  if (!node || count < 1)
  {
    vtkErrorMacro(<< "Start: needs a transform node and a count of 1 or more, not " << count);
    return;
  }
  this->Samples.clear();
  this->NumberOfSamplesWanted = count;
  this->Node = node;
  // The pose standing now was there before the press: only the next ticks count.
  this->LastMatrixTime = node->GetMatrixTransformToParent()->GetMTime();
  node->AddObserver(vtkCommand::ModifiedEvent, this->TickCommand);
  this->Modified();
}

void vtkProbePointsAverager::Stop()
{
  if (this->Node)
  {
    this->Node->RemoveObserver(this->TickCommand);
    this->Node = nullptr;
  }
}

void vtkProbePointsAverager::OnTick(vtkObject*, unsigned long, void* clientData, void*)
{
  static_cast<vtkProbePointsAverager*>(clientData)->TakeSample();
}

void vtkProbePointsAverager::TakeSample()
{
  if (!this->Node)
  {
    return;
  }
  vtkMatrix4x4* m = this->Node->GetMatrixTransformToParent();
  if (m->GetMTime() == this->LastMatrixTime)
  {
    return;
  }
  this->LastMatrixTime = m->GetMTime();
  this->Samples.push_back({ m->GetElement(0, 3), m->GetElement(1, 3), m->GetElement(2, 3) });
  this->InvokeEvent(vtkCommand::ProgressEvent, nullptr);
  if (static_cast<int>(this->Samples.size()) >= this->NumberOfSamplesWanted)
  {
    this->Finish();
  }
}

void vtkProbePointsAverager::Finish()
{
  // Stopping first lets an EndEvent handler see GetActive() as 0 and start the next collection.
  this->Stop();
  const double n = static_cast<double>(this->Samples.size());
  std::fill(this->Mean, this->Mean + 3, 0.0);
  for (const auto& s : this->Samples)
  {
    for (int i = 0; i < 3; ++i)
    {
      this->Mean[i] += s[i] / n;
    }
  }
  double sum = 0.0;
  for (const auto& s : this->Samples)
  {
    for (int i = 0; i < 3; ++i)
    {
      sum += (s[i] - this->Mean[i]) * (s[i] - this->Mean[i]);
    }
  }
  // The sum runs over all three axes but is divided by the samples alone: X values 0 and 2 give
  // mean 1, sum 2 and spread 1.
  this->Spread = std::sqrt(sum / n);
  this->Modified();
  this->InvokeEvent(vtkCommand::EndEvent, nullptr);
}
