#include "vtkOstrelBaseLogicTcl.h"
