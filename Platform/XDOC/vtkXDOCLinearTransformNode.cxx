#include "vtkXDOCLinearTransformNode.h"
