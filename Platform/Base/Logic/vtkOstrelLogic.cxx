#include "vtkOstrelLogic.h"
