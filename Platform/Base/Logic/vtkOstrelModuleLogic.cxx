#include "vtkOstrelModuleLogic.h"
