#include "vtkXDOCStorableNode.h"
