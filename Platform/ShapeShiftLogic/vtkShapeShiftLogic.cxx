#include "vtkShapeShiftLogic.h"
