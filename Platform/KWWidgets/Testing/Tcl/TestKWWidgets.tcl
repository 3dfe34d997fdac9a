# The KW widgets on Tk: creation, settings read back from Tk, the push
# button's event 10000, the multi-column list's cells and selection (by code
# and by the operator's click), the panel's pages, the main window, marks in
# texts, tooltips, enabling, and who owns which Tk window.
package require tcltest 2.5
namespace import tcltest::*
package require Tk
package require KWWidgets

# VTK errors of an object, captured instead of printed.
proc watchErrors {obj} {
  set ::errors($obj) {}
  $obj AddObserver ErrorEvent [list lappend ::errors($obj) error]
}

test pushbutton-1 {a press fires 10000 once, by Invoke and by the operator's click} -setup {
  vtkKWPushButton btn
  btn SetText "Press"
  btn SetWidth 12
  btn Create
  pack [btn GetWidgetName]
  update
  set ::presses 0
  btn AddObserver 10000 {incr ::presses}
} -body {
  set w [btn GetWidgetName]
  set r [list [$w cget -text] [$w cget -width]]
  btn Invoke
  lappend r $::presses
  event generate $w <Enter> -x 5 -y 5
  event generate $w <ButtonPress-1> -x 5 -y 5
  event generate $w <ButtonRelease-1> -x 5 -y 5
  update
  lappend r $::presses
} -cleanup {
  btn Delete
} -result {Press 12 1 2}

test pushbutton-2 {a disabled button fires nothing; enabling it again works} -setup {
  vtkKWPushButton btn
  btn Create
  set ::presses 0
  btn AddObserver 10000 {incr ::presses}
} -body {
  btn SetEnabled 0
  btn Invoke
  set r [list $::presses [[btn GetWidgetName] instate disabled]]
  btn SetEnabled 1
  btn Invoke
  lappend r $::presses
} -cleanup {
  btn Delete
} -result {0 1 1}

test entry-1 {values set before and after Create, and what the operator types, read back} -setup {
  vtkKWEntryWithLabel field
  [field GetWidget] SetValue "8"
  field Create
} -body {
  field SetLabelText "Input Number of Fiducials:"
  field SetLabelWidth 30
  [field GetWidget] SetWidth 40
  set e [[field GetWidget] GetWidgetName]
  set l [[field GetLabel] GetWidgetName]
  set r [list [[field GetWidget] GetValue] [$l cget -text] [$l cget -width] [$e cget -width]]
  $e insert end 5
  lappend r [[field GetWidget] GetValue]
  [field GetWidget] SetValue {a [b] $c}
  lappend r [$e get]
} -cleanup {
  field Delete
} -result {8 {Input Number of Fiducials:} 30 40 85 {a [b] $c}}

test frame-1 {a labelled frame holds its children in the inner frame} -setup {
  vtkKWFrameWithLabel section
  section Create
  vtkKWLabel lbl
  lbl SetParent [section GetFrame]
  lbl SetText "inside"
  lbl Create
} -body {
  section SetLabelText "Tracker Information"
  list [[section GetWidgetName] cget -text] \
    [expr {[winfo parent [lbl GetWidgetName]] eq [[section GetFrame] GetWidgetName]}]
} -cleanup {
  lbl Delete
  section Delete
} -result {{Tracker Information} 1}

test table-1 {columns, rows and cells; columns added after rows keep the cells} -setup {
  vtkKWMultiColumnListWithScrollbars table
  set t [table GetWidget]
  $t AddColumn X
  $t SetColumnWidth 0 10
  table Create
} -body {
  $t AddColumn Y
  set rows [list [$t AddRow] [$t AddRow]]
  $t SetCellText 1 0 "a b"
  $t SetCellText 1 1 {[x]}
  $t AddColumn Z
  $t SetCellText 0 2 last
  set tv [$t GetWidgetName]
  list $rows [$t GetNumberOfColumns] [$t GetColumnTitle 2] [$t GetColumnWidth 0] \
    [$t GetCellText 1 0] [$tv item [$t GetRowItem 1] -values] [$tv set [$t GetRowItem 0] c2] \
    [$tv heading c1 -text]
} -cleanup {
  table Delete
} -result {{0 1} 3 Z 10 {a b} {{a b} {[x]} {}} last Y}

test table-2 {numbers: the shortest text that reads back as the same value} -setup {
  vtkKWMultiColumnList mcl
  mcl AddColumn V
  mcl Create
} -body {
  set r {}
  foreach value {0 2.5 -3 0.1 1e-07 123.4567 1e+300 0.3333333333333333 -0.0 12345678.5} {
    set row [mcl AddRow]
    mcl SetCellTextAsDouble $row 0 $value
    set back [mcl GetCellTextAsDouble $row 0]
    lappend r [list [mcl GetCellText $row 0] [expr {$back == double($value)}]]
  }
  set r
} -cleanup {
  mcl Delete
} -result {{0 1} {2.5 1} {-3 1} {0.1 1} {1e-07 1} {123.4567 1} {1e+300 1} {0.3333333333333333 1} {-0 1} {12345678.5 1}}

test table-3 {out of range cells and rows change nothing and read as empty} -setup {
  vtkKWMultiColumnList mcl
  mcl AddColumn X
  mcl AddRow
  mcl Create
} -body {
  mcl SetCellText 5 0 x
  mcl SetCellText 0 3 x
  mcl SelectRow 7
  mcl SelectRow -1
  list [mcl GetCellText 5 0] [mcl GetCellTextAsDouble 0 4] [mcl GetIndexOfFirstSelectedRow] \
    [mcl GetCellText 0 0] [mcl GetNumberOfRows]
} -cleanup {
  mcl Delete
} -result {{} 0.0 -1 {} 1}

test table-4 {selection by code: first selected row, single selection, clearing} -setup {
  vtkKWMultiColumnList mcl
  mcl AddColumn X
  mcl Create
  foreach i {0 1 2 3} { mcl AddRow }
} -body {
  set r [mcl GetIndexOfFirstSelectedRow]
  mcl SelectRow 2
  mcl SelectRow 1
  lappend r [mcl GetIndexOfFirstSelectedRow] [mcl GetNumberOfSelectedRows]
  mcl DeselectRow 1
  lappend r [mcl GetIndexOfFirstSelectedRow]
  mcl SelectSingleRow 3
  lappend r [mcl GetIndexOfFirstSelectedRow] [mcl GetNumberOfSelectedRows] [mcl IsRowSelected 2]
  mcl ClearSelection
  lappend r [mcl GetIndexOfFirstSelectedRow]
  mcl SelectRow 0
  mcl DeleteAllRows
  lappend r [mcl GetIndexOfFirstSelectedRow] [mcl GetNumberOfRows]
} -cleanup {
  mcl Delete
} -result {-1 1 2 2 3 1 0 -1 -1 0}

test table-5 {the operator's click selects the row clicked, one at a time} -setup {
  vtkKWMultiColumnListWithScrollbars table
  set t [table GetWidget]
  $t AddColumn X
  table SetHeight 5
  table Create
  pack [table GetWidgetName]
  foreach i {0 1 2} { $t SetCellTextAsDouble [$t AddRow] 0 $i }
  update
} -body {
  set tv [$t GetWidgetName]
  set r {}
  foreach row {2 0} {
    lassign [$tv bbox [$t GetRowItem $row]] x y w h
    event generate $tv <ButtonPress-1> -x [expr {$x + 5}] -y [expr {$y + $h / 2}]
    event generate $tv <ButtonRelease-1> -x [expr {$x + 5}] -y [expr {$y + $h / 2}]
    update
    lappend r [$t GetIndexOfFirstSelectedRow] [$t GetNumberOfSelectedRows]
  }
  set r
} -cleanup {
  table Delete
} -result {2 1 0 1}

test panel-1 {pages: ids, widgets by title, raising; a second page of the same title is refused} -setup {
  vtkKWUserInterfacePanel panel
  panel Create
  pack [panel GetWidgetName]
  watchErrors panel
} -body {
  set r [list [panel AddPage ProbePoints ProbePoints ""] [panel AddPage Second "second page" ""]]
  lappend r [panel AddPage ProbePoints again ""] [llength $::errors(panel)]
  set page [panel GetPageWidget ProbePoints]
  lappend r [expr {[winfo parent [$page GetWidgetName]] eq [panel GetWidgetName]}]
  lappend r [panel GetRaisedPageId]
  panel RaisePage Second
  lappend r [panel GetRaisedPageId] [panel GetPageWidget Nothing] [panel GetNumberOfPages]
  lappend r [set ::kw::tabballoon([panel GetWidgetName],1)]
} -cleanup {
  panel Delete
} -result {0 1 -1 1 1 0 1 {} 2 {second page}}

test window-1 {the main window shows its title, menu bar and status text} -setup {
  vtkKWWindow window
  window SetTitle "Ostrel"
  window Create
} -body {
  window SetStatusText "Building Interface for ShapeShift Module...."
  set w [window GetWidgetName]
  list [wm title $w] [[window GetMenuBarName] cget -tearoff] \
    [expr {[$w cget -menu] eq [window GetMenuBarName]}] [$w.status cget -text] [winfo class $w] \
    [expr {[winfo parent [[window GetMainPanelFrame] GetWidgetName]] eq $w}]
} -cleanup {
  window Delete
} -result {Ostrel 0 1 {Building Interface for ShapeShift Module....} Toplevel 1}

test text-1 {bold and link marks become tags; unclosed marks stay as they are} -setup {
  vtkKWText txt
  txt Create
} -body {
  txt SetText "a **b** <a>http://x.org</a> <a href=\"http://y.org\">site</a> **open"
  set t [txt GetTextWidgetName]
  list [$t get 1.0 "end - 1 chars"] [$t tag ranges bold] [$t tag ranges link] \
    [$t tag ranges link:1] [$t cget -state] [txt GetText]
} -cleanup {
  txt Delete
} -result [list "a b http://x.org site **open" {1.2 1.3} {1.4 1.16 1.17 1.21} {1.17 1.21} disabled \
  "a **b** <a>http://x.org</a> <a href=\"http://y.org\">site</a> **open"]

test balloon-1 {tooltips: set before Create, shown for the widget, removed} -setup {
  vtkKWPushButton btn
  btn SetBalloonHelpString "Press here"
  btn Create
  pack [btn GetWidgetName]
  update
} -body {
  set w [btn GetWidgetName]
  set r [list [lsearch [bindtags $w] KWBalloon] [set ::kw::balloon(text,$w)]]
  ::kw::BalloonShow $w
  lappend r [.kwballoon.l cget -text]
  ::kw::BalloonCancel
  btn SetBalloonHelpString ""
  lappend r [lsearch [bindtags $w] KWBalloon] [info exists ::kw::balloon(text,$w)] [winfo exists .kwballoon]
} -cleanup {
  btn Delete
} -result {0 {Press here} {Press here} -1 0 0}

test ownership-1 {a parent keeps its children; deleting a widget destroys its Tk window} -setup {
  vtkKWFrame parent
  parent Create
  vtkKWPushButton child
  child SetParent parent
  child Create
} -body {
  set w [child GetWidgetName]
  set r [list [parent GetNumberOfChildren] [string match "[parent GetWidgetName].kw*" $w]]
  child Delete
  lappend r [winfo exists $w]
  parent Delete
  lappend r [winfo exists $w]
} -result {1 1 1 0}

test ownership-2 {detaching a child; a created widget cannot move} -setup {
  vtkKWFrame a
  vtkKWFrame b
  a Create
  b Create
  vtkKWLabel child
  child SetParent a
  child Create
  watchErrors child
} -body {
  child SetParent b
  set r [list [llength $::errors(child)] [a GetNumberOfChildren] [b GetNumberOfChildren]]
  child SetParent ""
  lappend r [a GetNumberOfChildren] [child GetParent]
} -cleanup {
  child Delete
  a Delete
  b Delete
} -result {1 1 0 0 {}}

test create-1 {Create fails cleanly without a created parent and twice; a destroyed window can be made again} -setup {
  vtkKWFrame parent
  vtkKWLabel child
  child SetParent parent
  watchErrors child
} -body {
  child Create
  set r [list [child IsCreated] [child GetWidgetName] [llength $::errors(child)]]
  parent Create
  child Create
  child Create
  lappend r [child IsCreated] [llength $::errors(child)]
  set old [child GetWidgetName]
  destroy $old
  lappend r [child IsCreated]
  child Create
  lappend r [child IsCreated] [expr {[child GetWidgetName] ne $old}] [llength $::errors(child)]
} -cleanup {
  child Delete
  parent Delete
} -result {0 {} 1 1 2 0 1 1 2}

test enable-1 {disabling a frame disables what it holds} -setup {
  vtkKWFrame frm
  frm Create
  vtkKWEntryWithLabel field
  field SetParent frm
  field Create
} -body {
  frm SetEnabled 0
  set e [[field GetWidget] GetWidgetName]
  set r [list [field GetEnabled] [$e instate disabled]]
  frm SetEnabled 1
  lappend r [$e instate disabled]
} -cleanup {
  field Delete
  frm Delete
} -result {0 1 0}

cleanupTests
