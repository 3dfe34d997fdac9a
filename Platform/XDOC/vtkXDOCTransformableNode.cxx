#include "vtkXDOCTransformableNode.h"
