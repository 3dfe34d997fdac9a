#include "vtkOstrelApplicationLogic.h"
