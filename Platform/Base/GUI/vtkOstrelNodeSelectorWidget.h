/**
 * @class vtkOstrelNodeSelectorWidget
 * @brief Chooses one node of given classes from the scene: a label and a menu button.
 *
 * The menu lists, in this order:
 * - the empty entry "None" (when NoneEnabled, the default), choosing no node;
 * - the scene's nodes of the selector's classes, in scene order, by name
 *   (the ID when a node has no name). A class entry made with an attribute
 *   name and value lists only nodes whose attribute has that value. With
 *   ChildClassesEnabled (default) nodes of subclasses count; nodes with
 *   HideFromEditors set are listed only with ShowHidden;
 * - with NewNodeEnabled, one "Create New <class>" entry per class (the class
 *   name without its "vtkXDOC" prefix and "Node" suffix, e.g. "Create New
 *   Model"): choosing it makes a node of the class through the scene, named
 *   after the class entry's new-node name (or after the class), with the
 *   entry's attribute, adds it to the scene and selects it.
 *
 * The menu is rebuilt by UpdateMenu() and whenever the operator opens it, so
 * it always shows the scene as it is. The selection is kept by node ID and
 * looked up again in the scene: a node removed from the scene is no longer
 * selected.
 *
 * NodeSelectedEvent (11000; call data: the node, or null) is fired when the
 * operator chooses an entry, when SetSelected() changes the selection, and
 * when UpdateMenu() replaces a selection that became invalid. Without
 * NoneEnabled, UpdateMenu() selects the first listed node when nothing is
 * selected.
 */
#ifndef vtkOstrelNodeSelectorWidget_h
#define vtkOstrelNodeSelectorWidget_h

#include "vtkKWWidget.h"

class vtkKWLabel;
class vtkXDOCNode;
class vtkXDOCScene;

class vtkOstrelNodeSelectorWidget : public vtkKWWidget
{
public:
  static vtkOstrelNodeSelectorWidget* New();
  vtkTypeMacro(vtkOstrelNodeSelectorWidget, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    NodeSelectedEvent = 11000
  };

  /**
   * Makes @a className the only class listed; @a attributeName and
   * @a attributeValue filter (and are given to new nodes), @a newNodeName
   * names new nodes. Every argument but the class may be null.
   */
  void SetNodeClass(const char* className, const char* attributeName, const char* attributeValue,
    const char* newNodeName);
  /** Adds one more class, as SetNodeClass does for the first. */
  void AddNodeClass(const char* className, const char* attributeName, const char* attributeValue,
    const char* newNodeName);
  int GetNumberOfNodeClasses() { return static_cast<int>(this->NodeClasses.size()); }
  /** The n-th class name, or null. */
  const char* GetNodeClass(int n);

  /** Offer "Create New ..." entries (default 0). */
  vtkSetMacro(NewNodeEnabled, int);
  vtkGetMacro(NewNodeEnabled, int);
  vtkBooleanMacro(NewNodeEnabled, int);
  /** Offer the empty entry (default 1). */
  vtkSetMacro(NoneEnabled, int);
  vtkGetMacro(NoneEnabled, int);
  vtkBooleanMacro(NoneEnabled, int);
  /** List nodes hidden from editors (default 0). */
  vtkSetMacro(ShowHidden, int);
  vtkGetMacro(ShowHidden, int);
  vtkBooleanMacro(ShowHidden, int);
  /** Nodes of subclasses count (default 1). */
  vtkSetMacro(ChildClassesEnabled, int);
  vtkGetMacro(ChildClassesEnabled, int);
  vtkBooleanMacro(ChildClassesEnabled, int);

  /** The scene listed (counted reference; null lists nothing). */
  virtual void SetXDOCScene(vtkXDOCScene* scene);
  vtkXDOCScene* GetXDOCScene() { return this->XDOCScene; }

  /** Rebuilds the menu from the scene (see the class comment). */
  void UpdateMenu();

  /** The selected node, or null. */
  vtkXDOCNode* GetSelected();
  /**
   * Selects @a node (null: the empty entry); fires NodeSelectedEvent when
   * the selection changes. A node that is not in the scene or not of the
   * selector's classes is reported and not selected.
   */
  void SetSelected(vtkXDOCNode* node);

  /** The label's text. */
  virtual void SetLabelText(const char* text);
  const char* GetLabelText();
  vtkKWLabel* GetLabel() { return this->Label; }
  /** Width of the label in characters (0 fits the text). */
  void SetLabelWidth(int width);
  /** Width of the menu button in characters (default 20). */
  void SetMenuButtonWidth(int width);
  vtkGetMacro(MenuButtonWidth, int);

  /** Border width of the selector's frame in pixels (default 0). */
  virtual void SetBorderWidth(int width);
  vtkGetMacro(BorderWidth, int);
  /** Padding around the label and the menu button in pixels (default 0). */
  virtual void SetPadX(int pad);
  vtkGetMacro(PadX, int);
  virtual void SetPadY(int pad);
  vtkGetMacro(PadY, int);

  void SetBalloonHelpString(const char* text) override;

  /** The Tk names of the menu button and of its menu (for tests). */
  std::string GetMenuButtonName() { return this->PartName("mb"); }
  std::string GetMenuName() { return this->PartName("mb.menu"); }
  /** The number of entries in the menu and the label of the n-th one. */
  int GetNumberOfMenuEntries() { return static_cast<int>(this->Entries.size()); }
  const char* GetMenuEntryLabel(int n);

protected:
  vtkOstrelNodeSelectorWidget();
  ~vtkOstrelNodeSelectorWidget() override;
  void CreateWidget() override;
  void UpdateEnableState() override;
  void HandleCallback(int objc, Tcl_Obj* const objv[]) override;

  struct NodeClass
  {
    std::string ClassName;
    std::string AttributeName;
    std::string AttributeValue;
    std::string NewNodeName;
    bool HasAttribute = false;
    bool HasNewNodeName = false;
  };
  struct Entry
  {
    enum Kind
    {
      None,
      Node,
      Create
    } Type;
    std::string Label;
    std::string NodeID; ///< for Node
    int ClassIndex;     ///< for Create
  };

  bool Lists(vtkXDOCNode* node);
  void BuildEntries();
  void ChooseNode(const std::string& id);
  void RebuildTkMenu();
  void CreateNode(int classIndex);
  void Select(const std::string& id, bool notify);
  void UpdateButtonText();
  void ApplyFrameOptions();

  std::vector<NodeClass> NodeClasses;
  std::vector<Entry> Entries;
  vtkXDOCScene* XDOCScene = nullptr;
  std::string SelectedID;
  vtkKWLabel* Label;
  int NewNodeEnabled = 0;
  int NoneEnabled = 1;
  int ShowHidden = 0;
  int ChildClassesEnabled = 1;
  int MenuButtonWidth = 20;
  int BorderWidth = 0;
  int PadX = 0;
  int PadY = 0;

private:
  vtkOstrelNodeSelectorWidget(const vtkOstrelNodeSelectorWidget&) = delete;
  void operator=(const vtkOstrelNodeSelectorWidget&) = delete;
};

#endif
