#include "vtkXDOCScene.h"
