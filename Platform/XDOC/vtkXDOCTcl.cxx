#include "vtkXDOCTcl.h"
