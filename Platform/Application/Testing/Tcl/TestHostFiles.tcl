# Runs inside the host (ostrel --test): the file commands under ::ostrel,
# the File menu driven with the dialogs stood in for, and the screenshot's
# failures seen from outside (exit status, message, the old file kept).
package require tcltest 2.5
namespace import tcltest::*

set tmp [makeDirectory hostfiles]
set phantom [file join $env(OSTREL_SOURCE_DIR) examples data phantom.vtp]

proc readFile {name} {
  set f [open $name rb]
  set data [read $f]
  close $f
  return $data
}
proc writeFile {name text} {
  set f [open $name wb]
  puts -nonewline $f $text
  close $f
}
proc nodeNames {} {
  set names {}
  for {set i 0} {$i < [$::ostrel::scene GetNumberOfNodes]} {incr i} {
    lappend names [[$::ostrel::scene GetNthNode $i] GetName]
  }
  return $names
}

test commands-1 {loadModel: any case of a known extension; a bad file is a Tcl error and adds nothing} -setup {
  $::ostrel::scene Clear
  file copy -force $phantom [file join $tmp PHANTOM.VTP]
  writeFile [file join $tmp broken.stl] "solid x\nnonsense\n"
} -body {
  set model [::ostrel::loadModel [file join $tmp PHANTOM.VTP]]
  set n [$::ostrel::scene GetNumberOfNodes]
  list [$model GetName] [[$model GetPolyData] GetNumberOfPoints] $n \
    [catch {::ostrel::loadModel [file join $tmp broken.stl]} m1] [string match "*/broken.stl: the file ends before \"endsolid\"" $m1] \
    [catch {::ostrel::loadModel [file join $tmp none.vtp]} m2] [string match "no such file: *" $m2] \
    [catch {::ostrel::loadModel [file join $tmp notes.txt]} m3] [string match "*unknown model format \".txt\"*" $m3] \
    [$::ostrel::scene GetNumberOfNodes]
} -result {PHANTOM 1682 3 1 1 1 1 1 1 3}

test commands-2 {saveFiducials and loadFiducials: CSV in, CSV out; bad rows named, nothing added} -setup {
  $::ostrel::scene Clear
  vtkXDOCFiducialListNode fl
  fl SetName Points
  fl AddFiducialWithLabelXYZSelectedVisibility "nasion, left" 1.5 -2 3 1 1
  $::ostrel::scene AddNode fl
} -body {
  set csv [file join $tmp points.csv]
  ::ostrel::saveFiducials $csv
  set text [readFile $csv]
  set loaded [::ostrel::loadFiducials $csv]
  writeFile [file join $tmp bad.csv] "label,x,y,z,selected,visible\nA,1,2,3,1,1\nB,1,x,3,1,1\n"
  list $text [$loaded GetName] [$loaded GetNthFiducialLabelText 0] [$loaded GetNthFiducialXYZ 0] \
    [catch {::ostrel::loadFiducials [file join $tmp bad.csv]} m] $m [$::ostrel::scene GetNumberOfNodes] \
    [catch {::ostrel::saveFiducials $csv nothing} m2] $m2
} -cleanup {
  fl Delete
} -result [list "label,x,y,z,selected,visible\r\n\"nasion, left\",1.5,-2,3,1,1\r\n" points {nasion, left} {1.5 -2.0 3.0} \
  1 "$tmp/bad.csv: 1 bad row, nothing read:\n  line 3: y is not a number: \"x\"" 3 1 {no fiducial list "nothing"}]

test commands-3 {saveScene and openScene: the same nodes; a file that is no scene keeps the scene} -setup {
  $::ostrel::scene Clear
  ::ostrel::loadModel $phantom
  vtkXDOCLinearTransformNode tn
  tn SetName Moved
  [tn GetMatrixTransformToParent] SetElement 0 3 12.5
  $::ostrel::scene AddNode tn
  tn Delete
} -body {
  set file [file join $tmp scene.xml]
  ::ostrel::saveScene $file
  set before [nodeNames]
  set n [::ostrel::openScene $file]
  set after [nodeNames]
  set moved [$::ostrel::scene GetFirstNodeByName Moved]
  set x [[$moved GetMatrixTransformToParent] GetElement 0 3]
  writeFile [file join $tmp other.xml] "<html/>"
  list $n [expr {$before eq $after}] $x \
    [catch {::ostrel::openScene [file join $tmp other.xml]} m] [string match "*is not a scene file" $m] \
    [expr {[nodeNames] eq $after}] \
    [catch {::ostrel::saveScene $tmp} m2] [string match "cannot write *: it is a folder" $m2]
} -result {4 1 12.5 1 1 1 1 1}

test commands-4 {openScene keeps what it can read and names the problems} -setup {
  $::ostrel::scene Clear
} -body {
  writeFile [file join $tmp partial.xml] {<?xml version="1.0"?>
<XDOCScene version="1">
  <Node class="vtkXDOCFiducialListNode" id="F1" name="kept"/>
  <Node class="vtkNotAClass" id="X1"/>
</XDOCScene>
}
  list [catch {::ostrel::openScene [file join $tmp partial.xml]} m] \
    [string match "*line 4: unknown node class \"vtkNotAClass\"; node \"X1\" skipped*" $m] [nodeNames]
} -result {1 1 kept}

proc fileMenu {} {
  set bar [$::ostrel::mainwindow GetMenuBarName]
  $bar entrycget [$bar index File] -menu
}

# The dialogs stand in for the operator: each returns the next answer.
proc standIns {answers} {
  set ::answers $answers
  set ::boxes {}
  foreach dialog {tk_getOpenFile tk_getSaveFile} {
    proc ::$dialog {args} {
      set ::answers [lassign $::answers answer]
      return $answer
    }
  }
  proc ::tk_messageBox {args} {
    lappend ::boxes [dict get $args -title] [dict get $args -detail]
    return ok
  }
}

test menu-1 {the File menu: the five file entries before Exit, which asks about unsaved changes} -body {
  set file [fileMenu]
  set labels {}
  for {set i 0} {$i <= [$file index end]} {incr i} {
    lappend labels [expr {[$file type $i] eq "separator" ? "--" : [$file entrycget $i -label]}]
  }
  list $labels [$file entrycget end -command]
} -result {{{Open Scene...} {Save Scene...} {Load Model...} {Load Fiducials...} {Save Fiducials...} {Load Volume...} -- Exit} ::ostrel::menuQuit}

test menu-2 {the entries run the file commands; failures reach a message box and the status bar} -setup {
  $::ostrel::scene Clear
  writeFile [file join $tmp menu.csv] "label,x,y,z,selected,visible\nP,1,2,3,0,1\n"
  writeFile [file join $tmp menu-bad.csv] "label,x,y,z\n"
} -body {
  set file [fileMenu]
  standIns [list $phantom [file join $tmp menu.csv] [file join $tmp menu-out.csv] \
    [file join $tmp menu.xml] [file join $tmp menu.xml] [file join $tmp menu-bad.csv] ""]
  set result {}
  foreach entry {2 3 4 1 0} {
    $file invoke $entry
    lappend result [::ostrel::status]
  }
  lappend result [nodeNames] [file exists [file join $tmp menu-out.csv]]
  $file invoke 3
  lappend result [::ostrel::status] $::boxes
  # Cancelled dialogs do nothing.
  set status [::ostrel::status]
  $file invoke 0
  lappend result [expr {[::ostrel::status] eq $status}]
} -result [list {Loaded phantom.vtp.} {Loaded menu.csv.} "Saved the fiducials as $tmp/menu-out.csv." \
  "Saved the scene as $tmp/menu.xml." {Opened menu.xml: 5 nodes.} {{} {} phantom {} menu} 1 \
  "Load Fiducials failed: $tmp/menu-bad.csv, line 1: the header is not \"label,x,y,z,selected,visible\"" \
  [list {Load Fiducials} "$tmp/menu-bad.csv, line 1: the header is not \"label,x,y,z,selected,visible\""] 1]

test menu-3 {Load Volume: a volume file, or any slice of a DICOM series for its folder; a bad file in a message box} -setup {
  $::ostrel::scene Clear
  writeFile [file join $tmp menu-bad.nrrd] "NRRD0004\ntype: block\n\n"
} -body {
  set file [fileMenu]
  set data [file join $env(OSTREL_SOURCE_DIR) examples data]
  standIns [list [file join $data head-ct-dicom slice007.dcm] [file join $data head-ct.nii.gz] \
    [file join $tmp menu-bad.nrrd]]
  set result {}
  foreach n {1 2 3} {
    $file invoke [expr {[$file index end] - 2}]
    lappend result [regsub {vtkXDOCScalarVolumeNode[0-9]+} [::ostrel::status] ID]
  }
  lappend result [nodeNames] [llength $::boxes]
} -result [list {Loaded head-ct-dicom as ID.} {Loaded head-ct.nii.gz as ID.} \
  "Load Volume failed: $tmp/menu-bad.nrrd: no dimension" \
  {{} {} head-ct-dicom {} {} head-ct} 2]

# The question about unsaved changes, answered by pressing one of its
# buttons (0 Save, 1 Discard, 2 Cancel) once it is up.
proc answerQuestion {button} {
  set dialog [$::ostrel::mainwindow GetWidgetName].saveChanges
  if {[winfo exists $dialog.button$button] && [winfo ismapped $dialog]} {
    $dialog.button$button invoke
  } else {
    after 20 [list answerQuestion $button]
  }
}
proc asked {} {
  return [expr {[winfo exists [$::ostrel::mainwindow GetWidgetName].saveChanges]}]
}

test undo-1 {Undo and Redo of loading a model and a fiducial list; a new change ends the redo} -setup {
  $::ostrel::scene Clear
  file copy -force $phantom [file join $tmp undo.vtp]
  writeFile [file join $tmp undo.csv] "label,x,y,z,selected,visible\nP,1,2,3,1,1\n"
} -body {
  set r [list [::ostrel::canUndo] [::ostrel::undo]]
  set model [::ostrel::loadModel [file join $tmp undo.vtp]]
  set id [$model GetID]
  ::ostrel::loadFiducials [file join $tmp undo.csv]
  lappend r [nodeNames]
  # A load that fails adds nothing, and undo passes over it.
  catch {::ostrel::loadModel [file join $tmp none.vtp]}
  lappend r [::ostrel::undo] [nodeNames] [::ostrel::undo] [nodeNames] [::ostrel::canRedo]
  lappend r [::ostrel::redo] [nodeNames] [expr {[$::ostrel::scene GetNodeByID $id] eq $model}]
  lappend r [::ostrel::redo] [nodeNames] [::ostrel::redo]
  # Undone again, then a change: nothing to redo any more.
  ::ostrel::undo
  ::ostrel::loadModel [file join $tmp undo.vtp]
  lappend r [::ostrel::canRedo] [::ostrel::redo] [nodeNames]
} -result {0 0 {{} {} undo {} undo} 1 {{} {} undo} 1 {} 1 1 {{} {} undo} 1 1 {{} {} undo {} undo} 0 0 0 {{} {} undo {} {} undo}}

test undo-2 {the Edit menu after File: Undo and Redo with their keys, enabled when they can act} -setup {
  $::ostrel::scene Clear
} -body {
  set bar [$::ostrel::mainwindow GetMenuBarName]
  set edit [$bar entrycget [$bar index Edit] -menu]
  set r [list [$bar entrycget 1 -label]]
  foreach i {0 1} {
    lappend r [$edit entrycget $i -label] [$edit entrycget $i -accelerator]
  }
  ::ostrel::updateEditMenu $edit
  lappend r [$edit entrycget 0 -state] [$edit entrycget 1 -state]
  ::ostrel::loadModel $phantom
  ::ostrel::updateEditMenu $edit
  lappend r [$edit entrycget 0 -state]
  # The keys, on a widget of the main window: its bindings see them without
  # the display's focus, which other tests on the same display may hold.
  set widget [$::ostrel::appgui GetViewWidgetName]
  event generate $widget <Control-Key-z>
  update
  lappend r [nodeNames] [::ostrel::status]
  event generate $widget <Control-Key-Z>
  update
  lappend r [nodeNames] [::ostrel::status]
} -result {Edit Undo Ctrl+Z Redo Ctrl+Shift+Z disabled disabled normal {} {Undone: Load model.} {{} {} phantom} {Redone: Load model.}}

test changes-1 {the scene's changes: none after open or save; loading and editing a list are changes} -setup {
  $::ostrel::scene Clear
} -body {
  set file [file join $tmp changes.xml]
  set r [list [::ostrel::sceneFile]]
  set list [::ostrel::loadFiducials [file join $tmp undo.csv]]
  lappend r [::ostrel::sceneChanged]
  ::ostrel::saveScene $file
  lappend r [::ostrel::sceneChanged] [expr {[::ostrel::sceneFile] eq $file}]
  $list AddFiducialWithLabelXYZSelectedVisibility Q 4 5 6 1 1
  lappend r [::ostrel::sceneChanged]
  ::ostrel::openScene $file
  lappend r [::ostrel::sceneChanged]
  # A transform moved by a tracker is no change to ask about.
  vtkXDOCLinearTransformNode moving
  $::ostrel::scene AddNode moving
  ::ostrel::sceneChanged 0
  [moving GetMatrixTransformToParent] SetElement 0 3 5
  moving Modified
  lappend r [::ostrel::sceneChanged]
  $::ostrel::scene Clear
  lappend r [::ostrel::sceneFile]
} -cleanup {
  moving Delete
} -result {{} 1 0 1 1 0 0 {}}

test question-1 {unsaved changes: Open Scene and the keys ask first; Save, Discard and Cancel do what they say} -setup {
  $::ostrel::scene Clear
} -body {
  set file [file join $tmp question.xml]
  set r {}
  # Nothing changed: no question.
  ::ostrel::sceneChanged 0
  lappend r [::ostrel::confirmDiscard] [asked]
  # Cancel keeps the changes; Discard lets them go.
  ::ostrel::loadModel $phantom
  answerQuestion 2
  lappend r [::ostrel::confirmDiscard] [::ostrel::sceneChanged]
  answerQuestion 1
  lappend r [::ostrel::confirmDiscard] [::ostrel::sceneChanged]
  # Save with no file asks for one (here: cancelled, so nothing goes).
  standIns [list ""]
  answerQuestion 0
  lappend r [::ostrel::confirmDiscard] [::ostrel::sceneChanged]
  # Save into the file asked for, then Open Scene goes on to its dialog.
  standIns [list $file ""]
  answerQuestion 0
  ::ostrel::menuOpenScene
  lappend r [::ostrel::sceneChanged] [file exists $file] [llength $::answers]
  # Ctrl+S saves into the scene's file without asking; Ctrl+Q with changes
  # asks (Cancel: the host goes on).
  ::ostrel::loadModel $phantom
  file delete $file
  # The keys on a widget of the main window, whose bindings see them; the
  # question's dialog gave the focus back elsewhere, so it comes here first.
  set widget [$::ostrel::appgui GetViewWidgetName]
  focus -force $widget
  update
  event generate $widget <Control-Key-s>
  update
  lappend r [::ostrel::sceneChanged] [file exists $file]
  ::ostrel::loadModel $phantom
  answerQuestion 2
  event generate $widget <Control-Key-q>
  update
  lappend r [::ostrel::sceneChanged]
} -result {1 0 0 1 1 1 0 1 0 1 0 0 1 1}

test progress-1 {opening a scene and loading a large model show progress, the busy pointer, and then nothing} -setup {
  $::ostrel::scene Clear
  ::ostrel::loadModel $phantom
  ::ostrel::loadModel $phantom
  ::ostrel::saveScene [file join $tmp progress.xml]
  set top [$::ostrel::mainwindow GetWidgetName]
  set bar $top.progress
  update
  set ::painted {}
  proc seeProgress {args} {
    global top bar
    lappend ::painted [winfo ismapped $bar]
    lappend ::seen [list [expr {round($::kw::progress($top))}] [tk busy status $top] [winfo manager $bar]]
  }
  trace add variable ::kw::progress($top) write seeProgress
} -body {
  set ::seen {}
  ::ostrel::openScene [file join $tmp progress.xml]
  set r [list [lindex $::seen 0] [lindex $::seen end-1] [lindex $::seen end] [llength $::seen]]
  # Each step goes forward.
  set values [lmap s [lrange $::seen 0 end-1] {lindex $s 0}]
  lappend r [expr {$values eq [lsort -integer $values]}]
  # A model below the limit loads without; from the limit on with.
  set ::seen {}
  ::ostrel::loadModel $phantom
  lappend r $::seen
  set ::ostrel::progressAbove [file size $phantom]
  ::ostrel::loadModel $phantom
  lappend r $::seen [tk busy status $top] [winfo ismapped $bar] [::ostrel::status]
  # The window was painted between the steps: the bar was on the screen.
  lappend r [expr {[lsearch -exact $::painted 1] >= 0}]
} -cleanup {
  trace remove variable ::kw::progress($top) write seeProgress
  unset -nocomplain ::ostrel::progressAbove
} -result {{0 1 pack} {100 1 pack} {0 0 {}} 8 1 {} {{0 1 pack} {100 1 pack} {0 0 {}}} 0 0 {Loading phantom.vtp (0 MB)...} 1}

# A second host writes the screenshots, so that its exit status can be seen.
proc screenshotRun {target {limit ""}} {
  set ostrel [info nameofexecutable]
  set command [list $ostrel --no-default-modules --screenshot $target -c {puts ok}]
  if {$limit ne ""} {
    set command [list /bin/sh -c "ulimit -f $limit; exec \"\$@\"" sh {*}$command]
  }
  set status 0
  if {[catch {exec {*}$command 2>@1} out options]} {
    set code [dict get $options -errorcode]
    set status [expr {[lindex $code 0] eq "CHILDSTATUS" ? [lindex $code 2] : $code}]
  }
  # exec's message ends with a line of its own about the status.
  regsub {\nchild process exited abnormally$} $out {} out
  list $status [string trim [lindex [split $out \n] end]]
}

test screenshot-1 {a screenshot that cannot be written: exit status 1, the reason, the old file kept} -body {
  set folder [file join $tmp shot-folder.png]
  file mkdir $folder
  set old [file join $tmp shot-old.png]
  writeFile $old "old contents\n"
  list [screenshotRun $folder] [screenshotRun $old 2] [readFile $old] [glob -nocomplain -directory $tmp .shot*]
} -result [list [list 1 "ostrel: screenshot: cannot write $tmp/shot-folder.png: it is a folder"] \
  [list 1 "ostrel: screenshot: cannot write $tmp/shot-old.png: File too large"] "old contents\n" {}]

cleanupTests
