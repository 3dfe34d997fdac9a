#include "vtkObserverManager.h"
