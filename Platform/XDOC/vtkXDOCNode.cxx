#include "vtkXDOCNode.h"

#include "vtkXDOCScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>

#include <vtkObjectFactory.h>

#include <cstring>

vtkObjectFactoryNewMacro(vtkXDOCNode);

namespace
{
bool SameText(const char* a, const char* b)
{
  return a == b || (a && b && std::strcmp(a, b) == 0);
}
}

vtkXDOCNode::vtkXDOCNode() = default;

vtkXDOCNode::~vtkXDOCNode()
{
  this->SetScene(nullptr);
  this->SetID(nullptr);
  this->SetName(nullptr);
  if (this->ContentCallback)
  {
    this->ContentCallback->Delete();
  }
}

void vtkXDOCNode::SetID(const char* id)
{
  if (!SameText(this->ID, id))
  {
    for (vtkXDOCScene* scene : this->IndexingScenes)
    {
      scene->NodeIDChanging(this, id);
    }
  }
  vtkSetStringBodyMacro(ID, id);
}

void vtkXDOCNode::SetName(const char* name)
{
  if (!SameText(this->Name, name))
  {
    for (vtkXDOCScene* scene : this->IndexingScenes)
    {
      scene->NodeNameChanging(this, name);
    }
  }
  vtkSetStringBodyMacro(Name, name);
}

void vtkXDOCNode::SetScene(vtkXDOCScene* scene)
{
  if (this->Scene == scene)
  {
    return;
  }
  if (this->Scene)
  {
    this->Scene->PointingNodes.erase(this);
  }
  this->Scene = scene;
  if (scene)
  {
    scene->PointingNodes.insert(this);
  }
}

vtkXDOCScene* vtkXDOCNode::GetScene()
{
  return this->Scene;
}

void vtkXDOCNode::ContentModified(vtkObject*, unsigned long, void* clientData, void*)
{
  static_cast<vtkXDOCNode*>(clientData)->Modified();
}

void vtkXDOCNode::ReplaceObservedContent(vtkObject* old, vtkObject* next)
{
  if (!this->ContentCallback)
  {
    this->ContentCallback = vtkCallbackCommand::New();
    this->ContentCallback->SetClientData(this);
    this->ContentCallback->SetCallback(&vtkXDOCNode::ContentModified);
  }
  if (next)
  {
    next->Register(this);
    next->AddObserver(vtkCommand::ModifiedEvent, this->ContentCallback);
  }
  if (old)
  {
    old->RemoveObserver(this->ContentCallback);
    old->UnRegister(this);
  }
}

void vtkXDOCNode::Copy(vtkXDOCNode* node)
{
  if (!node || node == this || !node->IsA(this->GetClassName()))
  {
    return;
  }
  this->SetName(node->GetName());
  this->SetHideFromEditors(node->GetHideFromEditors());
  if (this->Attributes != node->Attributes)
  {
    this->Attributes = node->Attributes;
    this->Modified();
  }
}

void vtkXDOCNode::SetAttribute(const char* name, const char* value)
{
  if (!name)
  {
    return;
  }
  auto it = this->Attributes.find(name);
  if (!value)
  {
    if (it != this->Attributes.end())
    {
      this->Attributes.erase(it);
      this->Modified();
    }
    return;
  }
  if (it != this->Attributes.end() && it->second == value)
  {
    return;
  }
  this->Attributes[name] = value;
  this->Modified();
}

const char* vtkXDOCNode::GetAttribute(const char* name)
{
  if (!name)
  {
    return nullptr;
  }
  auto it = this->Attributes.find(name);
  return it == this->Attributes.end() ? nullptr : it->second.c_str();
}

void vtkXDOCNode::GetAttributeNames(std::vector<std::string>& names)
{
  names.clear();
  for (const auto& a : this->Attributes)
  {
    names.push_back(a.first);
  }
}

void vtkXDOCNode::GetSceneFileProperties(std::vector<std::pair<std::string, std::string>>& properties)
{
  properties.clear();
}

int vtkXDOCNode::SetSceneFileProperty(const char*, const char*)
{
  return 0;
}

void vtkXDOCNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ID: " << (this->ID ? this->ID : "(none)") << "\n";
  os << indent << "Name: " << (this->Name ? this->Name : "(none)") << "\n";
  os << indent << "HideFromEditors: " << this->HideFromEditors << "\n";
  os << indent << "Scene: " << static_cast<void*>(this->Scene) << "\n";
  for (const auto& a : this->Attributes)
  {
    os << indent << "Attribute " << a.first << ": " << a.second << "\n";
  }
}
