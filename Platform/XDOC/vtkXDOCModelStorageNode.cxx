#include "vtkXDOCModelStorageNode.h"
