#include "vtkXDOCStorageNode.h"
