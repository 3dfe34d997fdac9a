#include "vtkXDOCFiducialListNode.h"
