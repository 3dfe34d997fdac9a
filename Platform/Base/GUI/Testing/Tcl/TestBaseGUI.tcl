# The base GUI under Tk: the node selector (what it lists, selection by the
# operator and by code, event 11000, creating nodes), the collapsible frame,
# the module GUI base (logic member, help and about, logos, event
# bindings) and the application GUI (main window, module menu, Enter/Exit,
# the view's events).
package require tcltest 2.5
namespace import tcltest::*
package require Tk
package require OstrelBaseGUI

proc watchErrors {obj} {
  set ::errors($obj) {}
  $obj AddObserver ErrorEvent [list lappend ::errors($obj) error]
}

# A scene with two visible transforms, one hidden transform, a fiducial list
# and a model; nodes are named after their Tcl names.
proc makeScene {} {
  vtkXDOCScene scene
  foreach {name class} {probe vtkXDOCLinearTransformNode tracker vtkXDOCLinearTransformNode
      locator vtkXDOCLinearTransformNode list1 vtkXDOCFiducialListNode model1 vtkXDOCModelNode} {
    $class $name
    $name SetName $name
    scene AddNode $name
  }
  locator SetHideFromEditors 1
}
proc dropScene {} {
  foreach n {probe tracker locator list1 model1 scene} { catch {$n Delete} }
}

proc entries {sel} {
  set r {}
  for {set i 0} {$i < [$sel GetNumberOfMenuEntries]} {incr i} {
    lappend r [$sel GetMenuEntryLabel $i]
  }
  set r
}

proc makeSelector {args} {
  vtkOstrelNodeSelectorWidget sel
  sel SetNodeClass {*}$args
  sel Create
  pack [sel GetWidgetName]
  sel SetXDOCScene scene
  sel UpdateMenu
  set ::selected 0
  sel AddObserver 11000 {incr ::selected}
}

test selector-1 {what is listed: classes, subclasses, hidden nodes, attributes} -setup {
  makeScene
  tracker SetAttribute role tool
} -body {
  makeSelector vtkXDOCLinearTransformNode "" "" ""
  set r [list [entries sel]]
  sel SetShowHidden 1
  sel UpdateMenu
  lappend r [entries sel]
  sel SetNodeClass vtkXDOCTransformNode "" "" ""
  sel UpdateMenu
  lappend r [entries sel]
  sel SetChildClassesEnabled 0
  sel UpdateMenu
  lappend r [entries sel]
  sel SetChildClassesEnabled 1
  sel SetShowHidden 0
  sel SetNodeClass vtkXDOCLinearTransformNode role tool ""
  sel AddNodeClass vtkXDOCModelNode "" "" ""
  sel UpdateMenu
  lappend r [entries sel] [[sel GetMenuName] entrycget 2 -label]
} -cleanup {
  sel Delete
  dropScene
} -result {{None probe tracker} {None probe tracker locator} {None probe tracker locator} None {None tracker model1} model1}

test selector-2 {the operator's choice fires 11000 and is read back; None selects nothing} -setup {
  makeScene
  makeSelector vtkXDOCLinearTransformNode "" "" ""
} -body {
  set m [sel GetMenuName]
  $m invoke 2
  set r [list $::selected [[sel GetSelected] GetName] [[sel GetMenuButtonName] cget -text]]
  $m invoke 2
  lappend r $::selected
  $m invoke 0
  lappend r $::selected [sel GetSelected] [[sel GetMenuButtonName] cget -text]
} -cleanup {
  sel Delete
  dropScene
} -result {1 tracker tracker 2 3 {} None}

test selector-3 {SetSelected fires 11000 on a change only and refuses nodes it does not list} -setup {
  makeScene
  makeSelector vtkXDOCLinearTransformNode "" "" ""
  watchErrors sel
} -body {
  sel SetSelected probe
  sel SetSelected probe
  set r [list $::selected [[sel GetSelected] GetName]]
  sel SetSelected list1
  sel SetSelected locator
  vtkXDOCLinearTransformNode outside
  sel SetSelected outside
  lappend r $::selected [llength $::errors(sel)] [[sel GetSelected] GetName]
  sel SetSelected ""
  lappend r $::selected [sel GetSelected]
} -cleanup {
  outside Delete
  sel Delete
  dropScene
} -result {1 probe 1 3 probe 2 {}}

test selector-4 {"Create New" adds a named node with the attribute, selects it and fires 11000} -setup {
  makeScene
  vtkOstrelNodeSelectorWidget sel
  sel SetNodeClass vtkXDOCFiducialListNode kind patient ""
  sel AddNodeClass vtkXDOCModelNode "" "" ShapeShifted
  sel SetNewNodeEnabled 1
  sel Create
  sel SetXDOCScene scene
  sel UpdateMenu
  set ::selected 0
  sel AddObserver 11000 {incr ::selected}
} -body {
  set r [list [entries sel]]
  set before [scene GetNumberOfNodes]
  [sel GetMenuName] invoke [expr {[sel GetNumberOfMenuEntries] - 2}]
  [sel GetMenuName] invoke [expr {[sel GetNumberOfMenuEntries] - 1}]
  [sel GetMenuName] invoke [expr {[sel GetNumberOfMenuEntries] - 1}]
  set node [sel GetSelected]
  lappend r [expr {[scene GetNumberOfNodes] - $before}] $::selected [$node GetName] [$node GetClassName]
  lappend r [[scene GetFirstNodeByName FiducialList] GetAttribute kind] [entries sel]
} -cleanup {
  sel Delete
  dropScene
} -result {{None model1 {Create New FiducialList} {Create New Model}} 3 3 ShapeShifted_1 vtkXDOCModelNode patient {None model1 FiducialList ShapeShifted ShapeShifted_1 {Create New FiducialList} {Create New Model}}}

test selector-5 {the selection follows the scene: removed nodes, rebinding, opening the menu} -setup {
  makeScene
  makeSelector vtkXDOCLinearTransformNode "" "" ""
} -body {
  sel SetSelected tracker
  sel SetXDOCScene ""
  set r [list [sel GetSelected]]
  sel SetXDOCScene scene
  lappend r [[sel GetSelected] GetName]
  scene RemoveNode tracker
  lappend r [sel GetSelected] $::selected
  sel UpdateMenu
  lappend r $::selected
  vtkXDOCLinearTransformNode late
  late SetName late
  scene AddNode late
  # Opening the menu rebuilds it.
  [sel GetMenuName] post 0 0
  [sel GetMenuName] unpost
  lappend r [entries sel]
} -cleanup {
  late Delete
  sel Delete
  dropScene
} -result {{} tracker {} 1 2 {None probe late}}

test selector-6 {without the empty entry the first node is selected} -setup {
  makeScene
  vtkOstrelNodeSelectorWidget sel
  sel SetNodeClass vtkXDOCLinearTransformNode "" "" ""
  sel SetNoneEnabled 0
  sel Create
  set ::selected 0
  sel AddObserver 11000 {incr ::selected}
} -body {
  sel SetXDOCScene scene
  sel UpdateMenu
  list [entries sel] [[sel GetSelected] GetName] $::selected
} -cleanup {
  sel Delete
  dropScene
} -result {{probe tracker} probe 1}

test selector-7 {label, border, padding, width and tooltip reach Tk} -setup {
  makeScene
  makeSelector vtkXDOCLinearTransformNode "" "" ""
} -body {
  sel SetBorderWidth 2
  sel SetLabelText "Probe Transform: "
  sel SetBalloonHelpString "Input probe transform."
  sel SetMenuButtonWidth 24
  sel SetPadX 2
  set w [sel GetWidgetName]
  list [[[sel GetLabel] GetWidgetName] cget -text] [$w cget -borderwidth] \
    [[sel GetMenuButtonName] cget -width] [dict get [pack info [sel GetMenuButtonName]] -padx] \
    [set ::kw::balloon(text,[sel GetMenuButtonName])]
} -cleanup {
  sel Delete
  dropScene
} -result {{Probe Transform: } 2 24 2 {Input probe transform.}}

test collapsible-1 {label, inner frame, collapsing by code and by the header} -setup {
  vtkOstrelModuleCollapsibleFrame section
  section Create
  pack [section GetWidgetName]
} -body {
  section SetLabelText "Transform Surface Models"
  set inner [[section GetFrame] GetWidgetName]
  set r [list [string trim [[section GetHeaderButtonName] cget -text]] [winfo manager $inner]]
  section CollapseFrame
  lappend r [section IsFrameCollapsed] [winfo manager $inner]
  [section GetHeaderButtonName] invoke
  lappend r [section IsFrameCollapsed] [winfo manager $inner]
} -cleanup {
  section Delete
} -result {{Transform Surface Models} pack 1 {} 0 pack}

test moduleGUI-1 {the logic member: the right class is held, another class is refused} -setup {
  vtkOstrelModuleGUI gui
  vtkOstrelModuleLogic logic
  vtkOstrelApplicationLogic applogic
  watchErrors gui
} -body {
  gui SetModuleLogic logic
  set r [list [expr {[gui GetModuleLogic] eq "logic"}] [llength $::errors(gui)]]
  gui SetModuleLogic applogic
  lappend r [gui GetModuleLogic] [llength $::errors(gui)]
} -cleanup {
  gui Delete
  logic Delete
  applogic Delete
} -result {1 0 {} 1}

test moduleGUI-2 {help and about: a section at the top of the page with both texts, marks and logos} -setup {
  vtkOstrelModuleGUI gui
  vtkKWUserInterfacePanel ui
  ui Create
  ui AddPage ProbePoints ProbePoints ""
  set page [ui GetPageWidget ProbePoints]
  vtkKWLabel first
  first SetParent $page
  first Create
  pack [first GetWidgetName]
} -body {
  gui BuildHelpAndAboutFrame $page "**ShapeShift** is a module. See <a>http://h.org</a>" "By us. See <a>http://a.org</a> for details.\n"
  set section [[gui GetHelpAndAboutFrame] GetWidgetName]
  set help [[gui GetHelpText] GetTextWidgetName]
  set about [[gui GetAboutText] GetTextWidgetName]
  set icons [gui GetAcknowledgementIcons]
  set sizes {}
  foreach logo {GetCommunityLogo GetImagingCenterLogo GetResearchNetworkLogo GetTherapyCenterLogo GetHostLogo} {
    lappend sizes [[$icons $logo] GetWidth]x[[$icons $logo] GetHeight]
  }
  vtkKWLabel logo
  logo SetParent [gui GetLogoFrame]
  logo Create
  logo SetImageToIcon [$icons GetHostLogo]
  list [expr {[lindex [pack slaves [$page GetWidgetName]] 0] eq $section}] \
    [$help get 1.0 "end - 1 chars"] [$help tag ranges bold] [$help tag ranges link] \
    [$about get 1.0 "end - 1 chars"] $sizes [image width [logo GetImageName]]
} -cleanup {
  logo Delete
  first Delete
  gui Delete
  ui Delete
} -result [list 1 "ShapeShift is a module. See http://h.org" {1.0 1.10} {1.28 1.40} \
  "By us. See http://a.org for details.\n" {72x40 72x40 72x40 72x40 72x40} 72]

test moduleGUI-3 {revision lines, base classes first} -setup {
  vtkOstrelModuleGUI gui
} -body {
  gui CollectRevisions
} -cleanup {
  gui Delete
} -result "vtkOstrelComponentGUI \$Revision: 1.0 \$\nvtkOstrelModuleGUI \$Revision: 1.0 \$\n"

# An application GUI with two base module GUIs, A and B (category "Tools").
proc makeApplication {} {
  vtkOstrelApplication app
  vtkOstrelApplicationGUI appgui
  appgui SetApplication app
  appgui BuildGUI
  foreach name {A B} {
    vtkOstrelModuleGUI gui$name
    gui$name SetApplicationGUI appgui
    set p [appgui CreateModulePanel $name]
    gui$name SetUIPanel $p
    $p AddPage $name $name ""
    $p Delete
    appgui AddModule gui$name "Module $name"
  }
}
proc dropApplication {} {
  foreach o {guiA guiB appgui app} { catch {$o Delete} }
}

test appGUI-1 {the main window, its menus and the module panels} -setup {
  makeApplication
} -body {
  set w [[appgui GetMainOstrelWindow] GetWidgetName]
  set bar [[appgui GetMainOstrelWindow] GetMenuBarName]
  set menu [appgui GetModuleMenuName]
  appgui SetStatusText "Ready"
  list [wm title $w] [$bar entrycget 0 -label] [$bar entrycget 1 -label] \
    [$menu entrycget 0 -label] [$menu entrycget 1 -label] [$w.status cget -text] \
    [appgui GetNumberOfModules] [appgui GetNthModuleLabel 1] [expr {[appgui GetModule "Module B"] eq "guiB"}]
} -cleanup {
  dropApplication
} -result {Ostrel File Modules {Module A} {Module B} Ready 2 {Module B} 1}

test appGUI-2 {choosing modules: Exit on the previous one, Enter on the new one, one panel shown} -setup {
  makeApplication
  watchErrors appgui
} -body {
  set pa [[guiA GetUIPanel] GetWidgetName]
  set pb [[guiB GetUIPanel] GetWidgetName]
  set r [list [appgui SelectModule "Module A"] [guiA GetVisited] [guiB GetVisited]]
  lappend r [guiA GetModuleEventBindingsActive] [winfo manager $pa] [winfo manager $pb]
  # The operator's menu choice.
  [appgui GetModuleMenuName] invoke 1
  lappend r [appgui GetSelectedModuleLabel] [guiA GetModuleEventBindingsActive] \
    [guiB GetModuleEventBindingsActive] [winfo manager $pa] [winfo manager $pb]
  lappend r [appgui SelectModule Nothing] [llength $::errors(appgui)]
  appgui SelectModule ""
  lappend r [appgui GetSelectedModule] [guiB GetModuleEventBindingsActive] [winfo manager $pb]
} -cleanup {
  dropApplication
} -result {1 1 0 1 pack {} {Module B} 0 1 {} pack 0 1 {} 0 {}}

test appGUI-3 {the view's mouse and key events reach the module shown, through its bindings only} -setup {
  makeApplication
  pack forget [[appgui GetMainOstrelWindow] GetMainPanelFrame]
  update
  set style [appgui GetInteractorStyle]
  set ::seen {}
  $style AddObserver LeftButtonPressEvent {lappend ::seen [concat left [$::style GetEventPosition]]}
  $style AddObserver KeyPressEvent {lappend ::seen [list key [$::style GetKeySym]]}
  $style AddObserver MouseWheelForwardEvent {lappend ::seen wheel}
} -body {
  set view [appgui GetViewWidgetName]
  event generate $view <ButtonPress-1> -x 15 -y 25
  event generate $view <ButtonPress-4> -x 1 -y 1
  focus -force $view
  event generate $view <KeyPress-a>
  update
  set ::seen
} -cleanup {
  dropApplication
} -result {{left 15 25} wheel {key a}}

cleanupTests
