#include "vtkXDOCShapeShiftNode.h"
