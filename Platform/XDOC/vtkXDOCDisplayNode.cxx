#include "vtkXDOCDisplayNode.h"
