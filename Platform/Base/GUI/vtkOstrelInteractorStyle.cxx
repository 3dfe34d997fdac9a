/*
 * Relays view input as VTK events: FireEvent filters by IsStyleEvent, stores position and key,
 * then notifies the observers.
 */
#include "vtkOstrelInteractorStyle.h"

#include <vtkCommand.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkOstrelInteractorStyle);

vtkOstrelInteractorStyle::vtkOstrelInteractorStyle() = default;
vtkOstrelInteractorStyle::~vtkOstrelInteractorStyle() = default;

int vtkOstrelInteractorStyle::IsStyleEvent(unsigned long event)
{
  // Events outside this list, such as MouseMoveEvent, give 0 and leave the stored position and key
  // untouched.
  switch (event)
  {
    case vtkCommand::LeftButtonPressEvent:
    case vtkCommand::LeftButtonReleaseEvent:
    case vtkCommand::MiddleButtonPressEvent:
    case vtkCommand::MiddleButtonReleaseEvent:
    case vtkCommand::RightButtonPressEvent:
    case vtkCommand::RightButtonReleaseEvent:
    case vtkCommand::MouseWheelForwardEvent:
    case vtkCommand::MouseWheelBackwardEvent:
    case vtkCommand::KeyPressEvent:
      return 1;
    default:
      return 0;
  }
}

void vtkOstrelInteractorStyle::FireEvent(unsigned long event, int x, int y, const char* key)
{
  if (!IsStyleEvent(event))
  {
    return;
  }
  // State is stored before the event goes out, because observers get null call data and read it
  // from the style. A null key clears the previous one: after "a", a button press leaves "".
  this->EventPosition[0] = x;
  this->EventPosition[1] = y;
  this->KeySym = key ? key : "";
  this->InvokeEvent(event, nullptr);
}

void vtkOstrelInteractorStyle::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "EventPosition: " << this->EventPosition[0] << " " << this->EventPosition[1] << "\n";
  os << indent << "KeySym: " << this->KeySym << "\n";
}
