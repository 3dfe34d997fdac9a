/**
 * @class vtkShapeShiftGUI
 * @brief The panel of the ShapeShift module: keeps an output model equal to
 * an input model moved by a linear transform.
 *
 * Four node selectors choose the parameter node (vtkXDOCShapeShiftNode), the
 * input model, the linear transform and the output model (existing, or a new
 * one named "ShapeShifted"). The choices live in the parameter node only.
 * While the panel is active, a ModifiedEvent of the parameter node, of the
 * chosen input model or of the chosen transform makes the host write the
 * transformed input into the output (vtkOstrelModelsLogic::TransformModel);
 * an output without display or storage node gets them on the first run.
 *
 * The three held nodes are assigned only through the base's XDOC observer
 * manager, which references and observes them. The panel is built lazily,
 * on the first Enter(), and lists itself in the category "Registration".
 * The module logic (vtkShapeShiftLogic) is held but never called.
 */
#ifndef vtkShapeShiftGUI_h
#define vtkShapeShiftGUI_h

#include "vtkOstrelModuleGUI.h"

class vtkIntArray;
class vtkOstrelLogic;
class vtkOstrelModuleCollapsibleFrame;
class vtkOstrelNodeSelectorWidget;
class vtkShapeShiftLogic;
class vtkXDOCModelNode;
class vtkXDOCShapeShiftNode;
class vtkXDOCTransformNode;

class vtkShapeShiftGUI : public vtkOstrelModuleGUI
{
public:
  static vtkShapeShiftGUI* New();
  vtkTypeMacro(vtkShapeShiftGUI, vtkOstrelModuleGUI);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Base lines, then "vtkShapeShiftGUI $Revision: 1.0 $\n". */
  void CollectRevisions(ostream& os) override;

  /** The selectors; null before the panel is built. */
  vtkGetObjectMacro(ParameterSelector, vtkOstrelNodeSelectorWidget);
  vtkGetObjectMacro(ModelSelector, vtkOstrelNodeSelectorWidget);
  vtkGetObjectMacro(TransformSelector, vtkOstrelNodeSelectorWidget);
  vtkGetObjectMacro(ModelOutSelector, vtkOstrelNodeSelectorWidget);

  /** The module logic (counted reference). */
  vtkGetObjectMacro(Logic, vtkShapeShiftLogic);
  virtual void SetLogic(vtkShapeShiftLogic* logic);

  /** Takes the host's logic as the module logic (see SetLogic). */
  void SetModuleLogic(vtkOstrelLogic* logic) override;

  /** "Registration". */
  const char* GetCategory() const override { return "Registration"; }

  /** Builds the panel, once the module has been entered. */
  void BuildGUI() override;
  /** Unbinds the scene from the selectors and the panel. */
  void TearDownGUI() override;

  /**
   * Describe behavior at module startup and exit.
   */
  void Enter() override;
  /**
   * Describe behavior at module startup and exit.
   */
  void Exit() override;
  /**
   * Describe behavior at module startup and exit.
   */
  void Init() override;

  /**
   * Add obsereves to GUI widgets
   */
  void AddGUIObservers() override;
  /**
   * Remove obsereves to GUI widgets
   */
  void RemoveGUIObservers() override;
  /**
   * Remove obsereves to GUI widgets
   */
  virtual void RemoveXDOCNodeObservers();

  /**
   * Null until the module has been entered; then a new list (the caller
   * releases it) of the scene events 66000, 66001, 66003.
   */
  vtkIntArray* NewObservableEvents() override;

  /** Selector choices: event 11000 of the four selectors. */
  void ProcessGUIEvents(vtkObject* caller, unsigned long event, void* callData) override;
  /** Changes of the parameter node, the held nodes and the scene. */
  void ProcessXDOCEvents(vtkObject* caller, unsigned long event, void* callData) override;

  /** 1 from Enter() to Exit(). */
  bool GetActive() { return this->Active; }

protected:
  vtkShapeShiftGUI();
  ~vtkShapeShiftGUI() override;

  /** Writes the transformed input into the output; adds display and storage nodes. */
  void DoTransformModel();
  /** Takes the scene's first parameter node, or adds a new one without notification. */
  void CreateParameterNode();
  /** Copies the selectors' current nodes into the parameter node. */
  void UpdateParameterNode();
  /** Does nothing: the selectors are never refreshed from the parameter node. */
  void UpdateGUI();
  /** Shows @a text in the main window's status bar, when there is one. */
  void SetOstrelText(const char* text);

  vtkShapeShiftLogic* Logic = nullptr;
  vtkOstrelNodeSelectorWidget* ParameterSelector = nullptr;
  vtkOstrelNodeSelectorWidget* ModelSelector = nullptr;
  vtkOstrelNodeSelectorWidget* TransformSelector = nullptr;
  vtkOstrelNodeSelectorWidget* ModelOutSelector = nullptr;
  vtkOstrelModuleCollapsibleFrame* MainFrame = nullptr;
  vtkXDOCShapeShiftNode* ShapeShiftNode = nullptr;
  vtkXDOCModelNode* ObservedModel = nullptr;
  vtkXDOCTransformNode* ObservedTransform = nullptr;
  bool Active = false;

private:
  vtkShapeShiftGUI(const vtkShapeShiftGUI&) = delete;
  void operator=(const vtkShapeShiftGUI&) = delete;
};

#endif
