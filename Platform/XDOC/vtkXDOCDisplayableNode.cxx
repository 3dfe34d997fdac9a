#include "vtkXDOCDisplayableNode.h"
