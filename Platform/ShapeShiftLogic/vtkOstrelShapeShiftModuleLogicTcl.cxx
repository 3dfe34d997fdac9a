#include "vtkOstrelShapeShiftModuleLogicTcl.h"
