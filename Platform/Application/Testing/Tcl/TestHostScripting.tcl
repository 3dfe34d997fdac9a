# Runs inside the host (ostrel --test) with the test module loaded: the
# script-visible names, choosing modules, the module's widgets driven like
# an operator drives them, scene events routed to the module, and the
# view's events reaching the module shown only.
package require tcltest 2.5
namespace import tcltest::*

set gui [::ostrel::module TestModule gui]

proc traceSince {mark} {
  lrange [::ostreltest::trace] $mark end
}

test names-1 {the host's objects and modules under ::ostrel} -body {
  list [$::ostrel::app IsA vtkOstrelApplication] [$::ostrel::scene GetClassName] \
    [$::ostrel::appgui GetClassName] [$::ostrel::mainwindow GetClassName] \
    [$::ostrel::applogic GetClassName] [::ostrel::modules] [$gui GetClassName] \
    [[::ostrel::module "Test Module" logic] GetClassName] \
    [::ostrel::module TestModule shortname] [::ostrel::module TestModule message] \
    [::ostrel::module TestModule category] [file tail [::ostrel::module TestModule file]] \
    [::ostrel::status] [expr {[[$gui GetLogic] GetXDOCScene] eq $::ostrel::scene}] \
    [expr {[$gui GetXDOCScene] eq $::ostrel::scene}]
} -result {1 vtkXDOCScene vtkOstrelApplicationGUI vtkKWWindow vtkOstrelApplicationLogic {{Test Module}} vtkOstrelTestModuleGUI vtkOstrelTestModuleLogic TestModule {Initializing Test Module...} Testing libOstrelTestModule.so {1 module loaded.} 1 1}

testConstraint trkBuilt [file exists [file join $env(OSTREL_BUILD_LIB) TRK pkgIndex.tcl]]

test names-3 {build/lib is on auto_path and the TRK package is loaded when it is built} -constraints trkBuilt -body {
  list [expr {[file normalize $::ostrel::libdir] in [lmap d $::auto_path {file normalize $d}]}] \
    $::ostrel::trk [package present TRK]
} -result {1 1 5.6}

test names-2 {unknown modules are Tcl errors} -body {
  list [catch {::ostrel::module Nothing} m1] $m1 [catch {::ostrel::enter Nothing} m2] $m2
} -result {1 {no module named "Nothing"} 1 {no module named "Nothing"}}

test enter-1 {the Modules menu (category cascade) enters the module and shows its panel} -body {
  set menu [$::ostrel::appgui GetModuleMenuName]
  set cascade [$menu entrycget 0 -menu]
  set mark [llength [::ostreltest::trace]]
  $cascade invoke 0
  update
  list [$menu entrycget 0 -label] [::ostrel::current] [$gui GetVisited] \
    [winfo ismapped [[$gui GetUIPanel] GetWidgetName]] [traceSince $mark]
} -result {Testing {Test Module} 1 1 {{gui Enter}}}

test widgets-1 {pressing the module's button reaches ProcessGUIEvents with 10000} -setup {
  ::ostrel::enter TestModule
  update
} -body {
  set mark [llength [::ostreltest::trace]]
  [[$gui GetEntry] GetWidget] SetValue 2
  set w [[$gui GetButton] GetWidgetName]
  event generate $w <Enter> -x 4 -y 4
  event generate $w <ButtonPress-1> -x 4 -y 4
  event generate $w <ButtonRelease-1> -x 4 -y 4
  update
  set table [[$gui GetTable] GetWidget]
  list [traceSince $mark] [$table GetNumberOfRows] [$table GetCellText 1 1] \
    [$table GetIndexOfFirstSelectedRow]
} -result {{{gui ProcessGUIEvents vtkKWPushButton 10000}} 2 0.5 0}

test widgets-2 {choosing and creating nodes in the selector: 11000 to the GUI, 66000 through the scene} -setup {
  ::ostrel::enter TestModule
  vtkXDOCModelNode skull
  skull SetName Skull
  $::ostrel::scene AddNode skull
} -body {
  set mark [llength [::ostreltest::trace]]
  set sel [$gui GetSelector]
  set m [$sel GetMenuName]
  $m post 0 0
  $m unpost
  set labels {}
  for {set i 0} {$i < [$sel GetNumberOfMenuEntries]} {incr i} { lappend labels [$sel GetMenuEntryLabel $i] }
  $m invoke [lsearch $labels Skull]
  set picked [[$sel GetSelected] GetName]
  $m invoke [lsearch $labels "Create New Model"]
  list $labels $picked [[$sel GetSelected] GetName] [traceSince $mark]
} -cleanup {
  skull Delete
} -result {{None Skull {Create New Model}} Skull TestModel {{gui ProcessGUIEvents vtkOstrelNodeSelectorWidget 11000} {gui ProcessXDOCEvents vtkXDOCScene 66000} {gui ProcessGUIEvents vtkOstrelNodeSelectorWidget 11000}}}

test view-1 {the view's clicks reach the module shown, and stop when it is left} -body {
  ::ostrel::enter TestModule
  set view [$::ostrel::appgui GetViewWidgetName]
  set mark [llength [::ostreltest::trace]]
  event generate $view <ButtonPress-1> -x 10 -y 10
  event generate $view <ButtonRelease-1> -x 10 -y 10
  ::ostrel::enter ""
  event generate $view <ButtonPress-3> -x 10 -y 10
  update
  traceSince $mark
} -result {{gui ProcessGUIEvents vtkOstrelInteractorStyle LeftButtonPressEvent} {gui ProcessGUIEvents vtkOstrelInteractorStyle LeftButtonReleaseEvent} {gui Exit}}

test screenshot-1 {::ostrel::screenshot writes a PNG} -body {
  ::ostrel::enter TestModule
  set png [file join [temporaryDirectory] scripting-shot.png]
  ::ostrel::screenshot $png
  set f [open $png rb]
  set magic [read $f 8]
  close $f
  file delete $png
  expr {$magic eq "\x89PNG\r\n\x1a\n"}
} -result 1

cleanupTests
