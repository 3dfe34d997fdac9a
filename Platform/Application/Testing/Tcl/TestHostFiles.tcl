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

test menu-1 {the File menu: the file entries before Exit} -body {
  set file [fileMenu]
  set labels {}
  for {set i 0} {$i <= [$file index end]} {incr i} {
    lappend labels [expr {[$file type $i] eq "separator" ? "--" : [$file entrycget $i -label]}]
  }
  list $labels [$file entrycget end -command]
} -result {{{Open Scene...} {Save Scene...} {Load Model...} {Load Fiducials...} {Save Fiducials...} {Load Volume...} -- Exit} exit}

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
