#include "vtkXDOCModelDisplayNode.h"
