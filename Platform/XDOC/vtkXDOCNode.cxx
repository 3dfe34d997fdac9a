#include "vtkXDOCNode.h"
