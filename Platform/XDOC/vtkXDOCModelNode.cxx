#include "vtkXDOCModelNode.h"
