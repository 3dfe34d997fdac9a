/*
 * Turns the scene and the class filters into a list of entries, mirrors that list in a Tk menu,
 * and turns the words Tk sends back into a selection. BuildEntries fills Entries, RebuildTkMenu
 * copies them to Tk, and HandleCallback leads each choice to Select, the one place that writes
 * SelectedID. GetSelected looks that ID up again on every call, so no node pointer is kept between
 * calls. Tk is addressed only once the widget is created; settings made earlier stay in the
 * members until CreateWidget applies them. A change of scene, classes or flags reaches the menu
 * with the next UpdateMenu.
 */
#include "vtkOstrelNodeSelectorWidget.h"

#include "vtkKWLabel.h"
#include "vtkXDOCNode.h"
#include "vtkXDOCScene.h"

#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <cstring>

vtkStandardNewMacro(vtkOstrelNodeSelectorWidget);

namespace
{
// "vtkXDOCLinearTransformNode" -> "LinearTransform".
std::string ShortClassName(const std::string& className)
{
  std::string name = className;
  // The longer prefix is tried first: "vtkXDOCModelNode" also begins with "vtk", and cutting only
  // that would leave "XDOCModel".
  if (name.compare(0, 7, "vtkXDOC") == 0)
  {
    name = name.substr(7);
  }
  else if (name.compare(0, 3, "vtk") == 0)
  {
    name = name.substr(3);
  }
  // The size test keeps a name that is nothing but "Node": "vtkXDOCNode" gives "Node", not an
  // empty string.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, "Node") == 0)
  {
    name.resize(name.size() - 4);
  }
  // A class name that is only a prefix, such as "vtk", has nothing left and is returned whole.
  return name.empty() ? className : name;
}
}

vtkOstrelNodeSelectorWidget::vtkOstrelNodeSelectorWidget()
{
  this->Label = vtkKWLabel::New();
  this->Label->SetParent(this);
}

vtkOstrelNodeSelectorWidget::~vtkOstrelNodeSelectorWidget()
{
  // The scene is dropped through the setter, which gives back the reference it took. The setter
  // does not use Label, so the label may be released first.
  this->Label->Delete();
  this->SetXDOCScene(nullptr);
}

void vtkOstrelNodeSelectorWidget::SetNodeClass(const char* className, const char* attributeName,
  const char* attributeValue, const char* newNodeName)
{
  // The old classes go before the new name is checked, so a null or empty class name leaves the
  // selector without classes and no node is listed.
  this->NodeClasses.clear();
  this->AddNodeClass(className, attributeName, attributeValue, newNodeName);
}

void vtkOstrelNodeSelectorWidget::AddNodeClass(const char* className, const char* attributeName,
  const char* attributeValue, const char* newNodeName)
{
  if (!className || !*className)
  {
    vtkErrorMacro("AddNodeClass: no class name");
    return;
  }
  NodeClass c;
  c.ClassName = className;
  // A filter exists only with a non-empty attribute name. A null value is then stored as "", which
  // matches nodes whose attribute is present and empty, not nodes that lack it.
  c.HasAttribute = attributeName && *attributeName;
  if (c.HasAttribute)
  {
    c.AttributeName = attributeName;
    c.AttributeValue = attributeValue ? attributeValue : "";
  }
  c.HasNewNodeName = newNodeName && *newNodeName;
  if (c.HasNewNodeName)
  {
    c.NewNodeName = newNodeName;
  }
  this->NodeClasses.push_back(c);
  this->Modified();
}

const char* vtkOstrelNodeSelectorWidget::GetNodeClass(int n)
{
  if (n < 0 || n >= this->GetNumberOfNodeClasses())
  {
    return nullptr;
  }
  return this->NodeClasses[n].ClassName.c_str();
}

void vtkOstrelNodeSelectorWidget::SetXDOCScene(vtkXDOCScene* scene)
{
  if (scene == this->XDOCScene)
  {
    return;
  }
  // The member already points to the new scene, and the new reference is taken, before the old
  // scene is released, so code run by that release never finds the old pointer here.
  vtkXDOCScene* old = this->XDOCScene;
  this->XDOCScene = scene;
  if (scene)
  {
    scene->Register(this);
  }
  if (old)
  {
    old->UnRegister(this);
  }
  // The selection is kept by ID: unbinding and binding the same scene again
  // keeps the operator's choice.
  this->UpdateButtonText();
  // No NodeSelectedEvent is sent here, even though GetSelected may now give another result.
  this->Modified();
}

// Decides for the menu, the selection and SetSelected alike whether a node counts. The class
// entries are alternatives: a node passes when one of them matches in both class and attribute.
bool vtkOstrelNodeSelectorWidget::Lists(vtkXDOCNode* node)
{
  if (!node || (node->GetHideFromEditors() && !this->ShowHidden))
  {
    return false;
  }
  for (const NodeClass& c : this->NodeClasses)
  {
    // With the class vtkXDOCTransformNode, a vtkXDOCLinearTransformNode passes the IsA test but
    // fails the exact comparison of names.
    bool classMatches = this->ChildClassesEnabled ? node->IsA(c.ClassName.c_str()) != 0
                                                  : c.ClassName == node->GetClassName();
    if (!classMatches)
    {
      continue;
    }
    if (c.HasAttribute)
    {
      const char* value = node->GetAttribute(c.AttributeName.c_str());
      if (!value || c.AttributeValue != value)
      {
        continue;
      }
    }
    return true;
  }
  return false;
}

// Fills Entries in menu order. With "None", two listed nodes and one class offered for creation,
// entry 0 is "None", 1 and 2 are the nodes and 3 is the creation entry with ClassIndex 0. Without
// a scene only "None" can appear.
void vtkOstrelNodeSelectorWidget::BuildEntries()
{
  this->Entries.clear();
  if (this->NoneEnabled)
  {
    this->Entries.push_back(Entry{ Entry::None, "None", std::string(), -1 });
  }
  if (this->XDOCScene)
  {
    int n = this->XDOCScene->GetNumberOfNodes();
    for (int i = 0; i < n; ++i)
    {
      vtkXDOCNode* node = this->XDOCScene->GetNthNode(i);
      // A node without an ID is left out, because a choice is passed on and stored by ID.
      if (node && node->GetID() && this->Lists(node))
      {
        std::string label = node->GetName() && *node->GetName() ? node->GetName() : node->GetID();
        this->Entries.push_back(Entry{ Entry::Node, label, node->GetID(), -1 });
      }
    }
    if (this->NewNodeEnabled)
    {
      for (size_t c = 0; c < this->NodeClasses.size(); ++c)
      {
        this->Entries.push_back(Entry{ Entry::Create,
          "Create New " + ShortClassName(this->NodeClasses[c].ClassName), std::string(),
          static_cast<int>(c) });
      }
    }
  }
}

void vtkOstrelNodeSelectorWidget::UpdateMenu()
{
  // Keep this object alive through the events fired below.
  vtkSmartPointer<vtkOstrelNodeSelectorWidget> keep(this);
  // Entries must be fresh before the selection is checked, as the fallback below takes its node
  // from them.
  this->BuildEntries();
  // Without a scene the stored ID is neither checked nor cleared, so it can apply again when a
  // scene returns.
  if (this->XDOCScene)
  {
    if (!this->SelectedID.empty())
    {
      vtkXDOCNode* node = this->XDOCScene->GetNodeByID(this->SelectedID.c_str());
      if (!node || !this->Lists(node))
      {
        // Without NoneEnabled, losing the selected node can send two events: one with null from
        // here, then one with the first listed node from the loop below.
        this->Select(std::string(), true);
      }
    }
    if (this->SelectedID.empty() && !this->NoneEnabled)
    {
      for (const Entry& e : this->Entries)
      {
        if (e.Type == Entry::Node)
        {
          this->Select(e.NodeID, true);
          // Leaving the loop at once matters: an observer of the event may call UpdateMenu, which
          // refills Entries and makes e invalid.
          break;
        }
      }
    }
  }
  this->RebuildTkMenu();
  this->UpdateButtonText();
}

void vtkOstrelNodeSelectorWidget::RebuildTkMenu()
{
  // Entries stay usable without Tk, so the entry count and labels can be read before the widget is
  // created.
  if (!this->IsCreated())
  {
    return;
  }
  // Menu indices are entry indices (no separators), so scripts can invoke
  // them; each command names what it chooses, so a menu left open while the
  // scene changes still chooses what it shows.
  std::string menu = this->GetMenuName();
  this->Call({ menu, "delete", "0", "end" });
  for (const Entry& e : this->Entries)
  {
    std::string command = this->CallbackName + " choose ";
    if (e.Type == Entry::None)
    {
      command += "none";
    }
    else if (e.Type == Entry::Create)
    {
      command += "create " + std::to_string(e.ClassIndex);
    }
    else
    {
      // IDs are words made by the scene; quote them as a list element anyway.
      Tcl_Obj* word = Tcl_NewStringObj(e.NodeID.c_str(), -1);
      // The string form of a one-element list carries Tcl's quoting: an ID "a b" becomes "{a b}"
      // and stays one word when the command runs. The text belongs to the list object, so it is
      // copied before the reference is dropped.
      Tcl_Obj* list = Tcl_NewListObj(1, &word);
      Tcl_IncrRefCount(list);
      command += std::string("node ") + Tcl_GetString(list);
      Tcl_DecrRefCount(list);
    }
    this->Call({ menu, "add", "command", "-label", e.Label, "-command", command });
  }
}

const char* vtkOstrelNodeSelectorWidget::GetMenuEntryLabel(int n)
{
  if (n < 0 || n >= this->GetNumberOfMenuEntries())
  {
    return nullptr;
  }
  // The pointer lasts until the entries are next rebuilt.
  return this->Entries[n].Label.c_str();
}

// The words start after the callback name, so "choose node X" arrives with objc 3 and X in
// objv[2]. Unknown or incomplete commands are ignored.
void vtkOstrelNodeSelectorWidget::HandleCallback(int objc, Tcl_Obj* const objv[])
{
  if (objc < 1)
  {
    return;
  }
  std::string what = Tcl_GetString(objv[0]);
  if (what == "post")
  {
    // The operator opens the menu: show the scene as it is now.
    this->UpdateMenu();
  }
  else if (what == "choose" && objc >= 2)
  {
    std::string kind = Tcl_GetString(objv[1]);
    if (kind == "none")
    {
      this->Select(std::string(), true);
    }
    else if (kind == "node" && objc >= 3)
    {
      this->ChooseNode(Tcl_GetString(objv[2]));
    }
    else if (kind == "create" && objc >= 3)
    {
      int index = -1;
      // With a null interpreter a word that is not an integer leaves no error message behind; the
      // choice is just dropped.
      if (Tcl_GetIntFromObj(nullptr, objv[2], &index) == TCL_OK)
      {
        this->CreateNode(index);
      }
    }
  }
}

void vtkOstrelNodeSelectorWidget::ChooseNode(const std::string& id)
{
  // The menu may be older than the scene, so the node is looked up and tested again. It may also
  // have been hidden or have lost its attribute since the menu was built.
  vtkXDOCNode* node = this->XDOCScene ? this->XDOCScene->GetNodeByID(id.c_str()) : nullptr;
  if (node && this->Lists(node))
  {
    this->Select(id, true);
  }
  else
  {
    // The node went away while the menu was open.
    this->UpdateMenu();
  }
}

void vtkOstrelNodeSelectorWidget::CreateNode(int classIndex)
{
  if (!this->XDOCScene || classIndex < 0 || classIndex >= this->GetNumberOfNodeClasses())
  {
    return;
  }
  const NodeClass& c = this->NodeClasses[classIndex];
  vtkXDOCNode* node = this->XDOCScene->CreateNodeByClass(c.ClassName.c_str());
  if (!node)
  {
    vtkErrorMacro("Cannot create a node of class " << c.ClassName);
    return;
  }
  std::string base = c.HasNewNodeName ? c.NewNodeName : ShortClassName(c.ClassName);
  std::string name = base;
  // Tries the plain name, then numbered ones, until no node has it: with "Model" and "Model_1"
  // taken, the new node becomes "Model_2".
  for (int i = 1; this->XDOCScene->GetFirstNodeByName(name.c_str()); ++i)
  {
    name = base + "_" + std::to_string(i);
  }
  node->SetName(name.c_str());
  if (c.HasAttribute)
  {
    // Name and attribute are set before AddNode, so observers of the addition see the finished
    // node and the filter accepts it. This is also the last use of c, a reference into NodeClasses
    // that such observers could invalidate.
    node->SetAttribute(c.AttributeName.c_str(), c.AttributeValue.c_str());
  }
  this->XDOCScene->AddNode(node);
  // Read after AddNode and copied, so nothing below relies on the node pointer once this method's
  // reference is gone.
  std::string id = node->GetID() ? node->GetID() : "";
  node->Delete();
  // Selecting comes before UpdateMenu. In the other order, without NoneEnabled and with nothing
  // selected, UpdateMenu would first choose the first listed node and send an event for it.
  this->Select(id, true);
  this->UpdateMenu();
}

void vtkOstrelNodeSelectorWidget::Select(const std::string& id, bool notify)
{
  // ID, button text and modification time are all updated before the event, so an observer that
  // asks the selector finds the new state.
  this->SelectedID = id;
  this->UpdateButtonText();
  this->Modified();
  if (notify)
  {
    this->InvokeEvent(NodeSelectedEvent, this->GetSelected());
  }
}

vtkXDOCNode* vtkOstrelNodeSelectorWidget::GetSelected()
{
  if (this->SelectedID.empty() || !this->XDOCScene)
  {
    return nullptr;
  }
  vtkXDOCNode* node = this->XDOCScene->GetNodeByID(this->SelectedID.c_str());
  // A node that is gone or no longer listed gives null, but SelectedID is left alone; UpdateMenu
  // is what clears it.
  return (node && this->Lists(node)) ? node : nullptr;
}

void vtkOstrelNodeSelectorWidget::SetSelected(vtkXDOCNode* node)
{
  vtkSmartPointer<vtkOstrelNodeSelectorWidget> keep(this);
  if (!node)
  {
    // The stored ID is compared, not the node: an ID whose node has vanished still counts as a
    // selection, and clearing it sends the event.
    if (!this->SelectedID.empty())
    {
      this->Select(std::string(), true);
    }
    return;
  }
  if (!this->XDOCScene || !this->XDOCScene->IsNodePresent(node) || !node->GetID())
  {
    vtkErrorMacro("SetSelected: the node is not in the selector's scene");
    return;
  }
  if (!this->Lists(node))
  {
    vtkErrorMacro("SetSelected: the selector does not list " << node->GetClassName() << " "
                                                              << node->GetID());
    return;
  }
  if (this->SelectedID != node->GetID())
  {
    this->Select(node->GetID(), true);
  }
}

// Shows the name, else the ID, else "None"; without NoneEnabled an empty selection gives an empty
// button.
void vtkOstrelNodeSelectorWidget::UpdateButtonText()
{
  if (!this->IsCreated())
  {
    return;
  }
  vtkXDOCNode* node = this->GetSelected();
  std::string text;
  if (node)
  {
    text = node->GetName() && *node->GetName() ? node->GetName() : node->GetID();
  }
  else if (this->NoneEnabled)
  {
    text = "None";
  }
  this->Call({ this->GetMenuButtonName(), "configure", "-text", text });
}

void vtkOstrelNodeSelectorWidget::CreateWidget()
{
  // The frame comes first because Tk needs a parent window before its children; likewise the menu
  // button comes before its menu.
  this->Call({ "frame", this->WidgetName, "-borderwidth", std::to_string(this->BorderWidth),
    "-relief", this->BorderWidth > 0 ? "groove" : "flat" });
  this->Label->Create();
  std::string mb = this->GetMenuButtonName();
  this->Call({ "ttk::menubutton", mb, "-menu", this->GetMenuName(), "-width",
    std::to_string(this->MenuButtonWidth), "-direction", "below" });
  // Tk runs the post command before showing the menu, which lets UpdateMenu refill it in time.
  this->Call({ "menu", this->GetMenuName(), "-tearoff", "0", "-postcommand", this->CallbackName + " post" });
  this->Call({ "pack", this->Label->GetWidgetName(), "-side", "left", "-anchor", "w" });
  this->Call({ "pack", mb, "-side", "left", "-fill", "x", "-expand", "1" });
  // Must follow the two pack calls: a later "pack configure" changes only the padding and keeps
  // the side and fill set above.
  this->ApplyFrameOptions();
  this->UpdateMenu();
}

void vtkOstrelNodeSelectorWidget::ApplyFrameOptions()
{
  if (!this->IsCreated())
  {
    return;
  }
  this->Call({ this->WidgetName, "configure", "-borderwidth", std::to_string(this->BorderWidth),
    "-relief", this->BorderWidth > 0 ? "groove" : "flat" });
  std::string padx = std::to_string(this->PadX);
  std::string pady = std::to_string(this->PadY);
  this->Call({ "pack", "configure", this->Label->GetWidgetName(), "-padx", padx, "-pady", pady });
  this->Call({ "pack", "configure", this->GetMenuButtonName(), "-padx", padx, "-pady", pady });
  this->Call({ this->GetMenuButtonName(), "configure", "-width", std::to_string(this->MenuButtonWidth) });
}

void vtkOstrelNodeSelectorWidget::UpdateEnableState()
{
  this->Superclass::UpdateEnableState();
  if (this->IsCreated())
  {
    // A ttk widget holds a set of state flags; "!disabled" clears the flag that "disabled" sets.
    this->Call({ this->GetMenuButtonName(), "state", this->Enabled ? "!disabled" : "disabled" });
  }
}

void vtkOstrelNodeSelectorWidget::SetLabelText(const char* text)
{
  this->Label->SetText(text);
}

const char* vtkOstrelNodeSelectorWidget::GetLabelText()
{
  return this->Label->GetText();
}

void vtkOstrelNodeSelectorWidget::SetLabelWidth(int width)
{
  this->Label->SetWidth(width);
}

void vtkOstrelNodeSelectorWidget::SetMenuButtonWidth(int width)
{
  if (width != this->MenuButtonWidth)
  {
    this->MenuButtonWidth = width;
    this->ApplyFrameOptions();
    this->Modified();
  }
}

void vtkOstrelNodeSelectorWidget::SetBorderWidth(int width)
{
  if (width != this->BorderWidth)
  {
    // Negative values are stored as 0, here and in the two padding setters.
    this->BorderWidth = width < 0 ? 0 : width;
    this->ApplyFrameOptions();
    this->Modified();
  }
}

void vtkOstrelNodeSelectorWidget::SetPadX(int pad)
{
  if (pad != this->PadX)
  {
    this->PadX = pad < 0 ? 0 : pad;
    this->ApplyFrameOptions();
    this->Modified();
  }
}

void vtkOstrelNodeSelectorWidget::SetPadY(int pad)
{
  if (pad != this->PadY)
  {
    this->PadY = pad < 0 ? 0 : pad;
    this->ApplyFrameOptions();
    this->Modified();
  }
}

void vtkOstrelNodeSelectorWidget::SetBalloonHelpString(const char* text)
{
  this->Superclass::SetBalloonHelpString(text);
  this->Label->SetBalloonHelpString(text);
  if (this->IsCreated())
  {
    // The menu button exists only as a Tk window without a widget object, so the help is attached
    // by its Tk name.
    this->ApplyBalloonHelp(this->GetMenuButtonName());
  }
}

void vtkOstrelNodeSelectorWidget::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  for (const NodeClass& c : this->NodeClasses)
  {
    os << indent << "NodeClass: " << c.ClassName << "\n";
  }
  os << indent << "NewNodeEnabled: " << this->NewNodeEnabled << "\n";
  os << indent << "NoneEnabled: " << this->NoneEnabled << "\n";
  os << indent << "ShowHidden: " << this->ShowHidden << "\n";
  os << indent << "ChildClassesEnabled: " << this->ChildClassesEnabled << "\n";
  os << indent << "XDOCScene: " << this->XDOCScene << "\n";
  os << indent << "SelectedID: " << this->SelectedID << "\n";
}
