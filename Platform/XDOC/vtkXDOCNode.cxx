/*
 * Keeps a node's ID, name, free attributes and scene pointer, and carries them to and from scene
 * files. A new ID or name is announced to the scenes in IndexingScenes before the stored text
 * changes. The Scene pointer and that scene's PointingNodes set are changed together, so each side
 * can find the other. Content held for a subclass reports its changes through one callback, which
 * marks the node modified.
 */
#include "vtkXDOCNode.h"

#include "vtkXDOCScene.h"
#include "vtkXDOCSceneFileFields.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>

#include <vtkObjectFactory.h>

#include <cstring>

vtkObjectFactoryNewMacro(vtkXDOCNode);

namespace
{
// Two nulls are equal, but null and "" differ, so going from no name to an empty one counts as a
// change.
bool SameText(const char* a, const char* b)
{
  return a == b || (a && b && std::strcmp(a, b) == 0);
}
}

vtkXDOCNode::vtkXDOCNode() = default;

vtkXDOCNode::~vtkXDOCNode()
{
  // Takes the node out of the scene's PointingNodes, which would otherwise keep a pointer to a
  // destroyed node.
  this->SetScene(nullptr);
  this->SetID(nullptr);
  this->SetName(nullptr);
  // The callback holds a bare pointer to this node, and observed content keeps its own reference
  // to the callback. A subclass must therefore release its content through ReplaceObservedContent
  // before this point, or a later change of that content would call a dead node.
  if (this->ContentCallback)
  {
    this->ContentCallback->Delete();
  }
}

void vtkXDOCNode::SetID(const char* id)
{
  if (!SameText(this->ID, id))
  {
    // Runs while this->ID is still the old text, so a scene can see both the old and the new ID.
    // NodeIDChanging must not add or remove entries of IndexingScenes during this loop.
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

// The new object is taken before the old one is released, so it survives even if the old one held
// its last other reference. The two must be different objects: RemoveObserver drops every
// observation made with this callback, including one just added.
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
  // The source must be of this node's class or derived from it; a plain base node cannot be copied
  // into a subclass.
  if (!node || node == this || !node->IsA(this->GetClassName()))
  {
    return;
  }
  this->SetName(node->GetName());
  this->SetHideFromEditors(node->GetHideFromEditors());
  // The map is replaced as a whole, so attributes that only this node had are lost.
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
  // Only null removes; an empty string is stored as a value.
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
  // The pointer stays valid only until this attribute is changed or removed.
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

void vtkXDOCNode::WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out)
{
  // A null name is left out rather than written as empty text, so it stays null when read back.
  if (this->Name)
  {
    out.Attribute("name", this->Name);
  }
  out.Attribute("hideFromEditors", std::to_string(this->HideFromEditors));
  for (const auto& a : this->Attributes)
  {
    out.Element("Attribute", { { "name", a.first }, { "value", a.second } });
  }
  std::vector<std::pair<std::string, std::string>> properties;
  this->GetSceneFileProperties(properties);
  for (const auto& p : properties)
  {
    out.Element("Property", { { "name", p.first }, { "value", p.second } });
  }
}

int vtkXDOCNode::ReadSceneFileAttribute(const std::string& name, const std::string& value,
  vtkXDOCSceneFileReadContext& in)
{
  if (name == "name")
  {
    this->SetName(value.c_str());
    return 1;
  }
  if (name == "hideFromEditors")
  {
    if (value == "0" || value == "1")
    {
      this->SetHideFromEditors(value == "1");
    }
    else if (!value.empty())
    {
      // The flag keeps its value, and 1 is still returned because the name is known. An empty
      // value is passed over without a problem.
      in.Problem(in.NodeLine, "hideFromEditors is not 0 or 1: \"" + value + "\"");
    }
    return 1;
  }
  return 0;
}

int vtkXDOCNode::ReadSceneFileElement(const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in)
{
  if (element.Name == "Attribute")
  {
    this->SetAttribute(element.Get("name").c_str(), element.Get("value").c_str());
    return 1;
  }
  if (element.Name == "Property")
  {
    const std::string name = element.Get("name");
    const std::string value = element.Get("value");
    // A refused setting is reported here and the element still counts as taken, so it is not also
    // reported as unknown.
    if (!this->SetSceneFileProperty(name.c_str(), value.c_str()))
    {
      in.Problem(element.Line, "the " + std::string(this->GetClassName()) + " setting \"" + name +
          "\" does not take \"" + value + "\"; ignored");
    }
    return 1;
  }
  if (element.Name == "Reference")
  {
    in.DeferReference(element);
    return 1;
  }
  return 0;
}

int vtkXDOCNode::SetSceneFileReference(const std::string&, vtkXDOCNode*, std::string&)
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
