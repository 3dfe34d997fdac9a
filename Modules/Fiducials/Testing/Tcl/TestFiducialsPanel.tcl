# The Fiducials panel inside the host, driven as an operator drives it: keys
# typed into its entries, clicks on its buttons and table rows, widgets found
# by the texts beside them. Every edit is one step of the scene's history.
package require tcltest 2.5
namespace import tcltest::*

set gui [::ostrel::module Fiducials]
set scene $::ostrel::scene
set history [$::ostrel::applogic GetSceneHistory]

# The widget of Tk class $class whose -text is $text, below $root.
proc withText {class text {root .}} {
    foreach w [winfo children $root] {
        if {[winfo class $w] eq $class && ![catch {$w cget -text} t] && $t eq $text} {
            return $w
        }
        set found [withText $class $text $w]
        if {$found ne ""} { return $found }
    }
    return ""
}
# The entry (or menu button) beside the label $label.
proc beside {label class} {
    set l [withText TLabel $label]
    if {$l eq ""} { error "no label \"$label\"" }
    foreach c [winfo children [winfo parent $l]] {
        if {[winfo class $c] eq $class} { return $c }
    }
    error "no $class beside \"$label\""
}
# Real key presses: the entry is emptied with the keys an operator uses.
array set keysyms {" " space . period - minus , comma _ underscore}
proc typeInto {label text} {
    set e [beside $label TEntry]
    focus -force $e
    update
    $e selection range 0 end
    event generate $e <KeyPress-Delete> -when tail
    foreach ch [split $text ""] {
        set sym [expr {[info exists ::keysyms($ch)] ? $::keysyms($ch) : $ch}]
        event generate $e <KeyPress> -keysym $sym -when tail
    }
    update
    return $e
}
proc pressKey {w keysym} {
    focus -force $w
    update
    event generate $w <KeyPress-$keysym> -when tail
    update
}
# A real click in the middle of a button.
proc click {text} {
    set b [withText TButton $text]
    if {$b eq ""} { error "no button \"$text\"" }
    update
    set x [expr {[winfo width $b] / 2}]
    set y [expr {[winfo height $b] / 2}]
    event generate $b <Enter> -x $x -y $y
    event generate $b <ButtonPress-1> -x $x -y $y
    event generate $b <ButtonRelease-1> -x $x -y $y
    update
}
set clickTime 0
proc clickRow {row} {
    set tree [[$::gui GetPointTable] GetWidgetName]
    set item [lindex [$tree children {}] $row]
    $tree see $item
    update
    lassign [$tree bbox $item] x y w h
    set at [list -x [expr {$x + 5}] -y [expr {$y + $h / 2}]]
    event generate $tree <ButtonPress-1> {*}$at -time [incr ::clickTime 10000]
    event generate $tree <ButtonRelease-1> {*}$at -time [incr ::clickTime 10]
    update
}
proc chooseIn {label entry} {
    set button [beside $label TMenubutton]
    set menu [$button cget -menu]
    uplevel #0 [$menu cget -postcommand]
    for {set i 0} {$i <= [$menu index end]} {incr i} {
        if {[$menu type $i] ne "separator" && [$menu entrycget $i -label] eq $entry} {
            $menu invoke $i
            update
            return
        }
    }
    error "no entry \"$entry\" beside \"$label\""
}
proc rows {} {
    set tree [[$::gui GetPointTable] GetWidgetName]
    lmap item [$tree children {}] { $tree item $item -values }
}
proc points {list} {
    set out {}
    for {set i 0} {$i < [$list GetNumberOfFiducials]} {incr i} {
        lappend out [list [$list GetNthFiducialLabelText $i] {*}[lmap v [$list GetNthFiducialXYZ $i] {format %g $v}]]
    }
    return $out
}
proc addTyped {label position {how Return}} {
    typeInto "Label: " $label
    set e [typeInto "Position: " $position]
    if {$how eq "Return"} { pressKey $e Return } else { click Add }
}

::ostrel::enter Fiducials
update

test fiducials-1 {the first Enter makes "Image Fiducials"; typed points are added by Return and by Add} -setup {set out {}} -body {
    set list [$gui GetShownList]
    lappend out [$list GetName] [$list GetNumberOfFiducials] [$history HasUnsavedChanges]
    addTyped nasion {0 100 0}
    addTyped left-ear {-80 0 -6.5} Add
    addTyped right-ear {80, 0, -6.5}
    lappend out [points $list] [rows] [$history GetUndoName] [$history HasUnsavedChanges]
} -result {{Image Fiducials} 0 0 {{nasion 0 100 0} {left-ear -80 0 -6.5} {right-ear 80 0 -6.5}} {{nasion 0 100 0 no yes} {left-ear -80 0 -6.5 no yes} {right-ear 80 0 -6.5 no yes}} {Add fiducial} 1}

test fiducials-2 {mistakes are shown in words and change nothing} -setup {set out {}} -body {
    set list [$gui GetShownList]
    set before [points $list]
    set steps [$history GetNumberOfUndoSteps]
    foreach {label position} {
        {} {1 2 3}
        inion {1 2}
        inion {1 2 3 4}
        inion {1 nan 3}
        inion {a b c}
        nasion {1 2 3}
    } {
        addTyped $label $position
        lappend out [$gui GetMessageText]
    }
    lappend out [expr {[points $list] eq $before}] [expr {[$history GetNumberOfUndoSteps] == $steps}]
    join $out \n
} -result {Type a label for the point.
The position must be three numbers (x y z in mm).
The position must be three numbers (x y z in mm).
The position must be three numbers (x y z in mm).
The position must be three numbers (x y z in mm).
Add: the list already has a fiducial "nasion".
1
1}

test fiducials-3 {a clicked row fills the entries; Apply, Up, Down and the Delete key edit it} -setup {set out {}} -body {
    set list [$gui GetShownList]
    clickRow 1
    lappend out [[beside "Label: " TEntry] get] [[beside "Position: " TEntry] get]
    typeInto "Position: " {-81 1 -6}
    click Apply
    lappend out [lindex [points $list] 1]
    click Up
    lappend out [lmap p [points $list] {lindex $p 0}]
    click Down
    click Down
    lappend out [lmap p [points $list] {lindex $p 0}]
    pressKey [[$gui GetPointTable] GetWidgetName] Delete
    lappend out [lmap p [points $list] {lindex $p 0}]
} -result {left-ear {-80 0 -6.5} {left-ear -81 1 -6} {left-ear nasion right-ear} {nasion right-ear left-ear} {nasion right-ear}}

test fiducials-4 {lists: new, rename, move a point across, delete; undo brings each back} -setup {set out {}} -body {
    set image [$gui GetShownList]
    set imageID [$image GetID]
    typeInto "Name: " planning
    click "New List"
    set planning [$gui GetShownList]
    lappend out [$planning GetName] [$planning GetNumberOfFiducials]
    chooseIn "List: " "Image Fiducials"
    clickRow 0
    chooseIn "Move to: " planning
    click Move
    lappend out [points $image] [points $planning]
    chooseIn "List: " planning
    typeInto "Name: " targets
    click Rename
    lappend out [$planning GetName]
    click "Delete List"
    lappend out [$scene IsNodePresent $planning] [$gui GetMessageText]
    # Undo: the list back, its old name, the point back in its first list.
    foreach step {1 2 3} {
        $history Undo
        update
    }
    lappend out [$scene IsNodePresent $planning] [$planning GetName] [points $image] [points $planning]
    $history Redo
    $history Redo
    lappend out [$planning GetName] [points $planning]
    lappend out [expr {[$scene GetNodeByID $imageID] eq $image}]
} -result {planning 0 {{right-ear 80 0 -6.5}} {{nasion 0 100 0}} targets 0 {Deleted the fiducial list "targets" (Edit > Undo brings it back).} 1 planning {{nasion 0 100 0} {right-ear 80 0 -6.5}} {} targets {{nasion 0 100 0}} 1}

test fiducials-5 {every typed edit undoes back to the empty list and redoes forward} -setup {set out {}} -body {
    while {[$history Undo]} {}
    update
    set image [$scene GetNthNodeByClass 0 vtkXDOCFiducialListNode]
    lappend out [$scene GetNumberOfNodesByClass vtkXDOCFiducialListNode] [points $image] [rows]
    while {[$history Redo]} {}
    update
    lappend out [points $image] [llength [rows]]
} -result {1 {} {} {{right-ear 80 0 -6.5}} 1}

test fiducials-6 {the Edit menu's keys undo and redo a typed point} -setup {set out {}} -body {
    set list [$gui GetShownList]
    set before [points $list]
    addTyped vertex {1 2 3}
    lappend out [expr {[llength [points $list]] - [llength $before]}]
    set widget [[$gui GetPointTable] GetWidgetName]
    event generate $widget <Control-Key-z>
    update
    lappend out [expr {[points $list] eq $before}] [::ostrel::status]
    event generate $widget <Control-Key-Z>
    update
    lappend out [lindex [points $list] end] [::ostrel::status]
} -result {1 1 {Undone: Add fiducial.} {vertex 1 2 3} {Redone: Add fiducial.}}

cleanupTests
