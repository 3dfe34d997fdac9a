/*
 * Turns a node's file names into the form a scene file stores and back; writing makes them
 * absolute first, because the folder prefix is compared as plain text.
 */
#include "vtkXDOCSceneFileFields.h"

#include "vtkXDOCSceneXMLPaths.h"

#include <vtksys/SystemTools.hxx>

std::string vtkXDOCSceneFileWriteContext::FilePath(const char* file) const
{
  if (!file || !*file)
  {
    return std::string();
  }
  return vtkXDOCSceneXMLPaths::Relative(this->SceneFolder, vtksys::SystemTools::CollapseFullPath(file));
}

std::string vtkXDOCSceneFileReadContext::FilePath(const std::string& file) const
{
  return vtkXDOCSceneXMLPaths::Resolve(this->SceneFolder, file);
}
