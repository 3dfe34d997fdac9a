#include "vtkXDOCTransformNode.h"
