#include "vtkOstrelModelsLogic.h"
