# A guided tracking-and-registration session, run in the host:
#
#   build/bin/ostrel examples/guided-session.tcl ?outdir?
#
# A simulated tracker replays a recorded probe path (examples/data). The TRK
# library turns each pose into the needle's transform; the ProbePoints panel
# collects the probe tip on each landmark; the TRK landmark registration fits
# patient to image; the ShapeShift panel moves the phantom by the result.
# The panels are driven through their real widgets, as an operator would.
# Ends with status 0 and a summary, or with a message and status 1.

namespace eval ::session {
  variable here [file dirname [file normalize [info script]]]
  variable data [file join $here data]
  variable out [file normalize [expr {[llength $::argv] ? [lindex $::argv 0] : "demo-output"}]]
  variable rows {}
  variable row 0
  variable recent {}
  variable measured 0
  variable collected 0
  variable done 0
  variable failure ""
}

proc ::session::fail {message} {
  puts stderr "session: $message"
  exit 1
}

proc ::session::step {text} {
  puts "-- $text"
  ::ostrel::status $text
  update
}

# --- finding the panels' widgets the way an operator sees them -------------

proc ::session::widgets {{w .}} {
  set all [list $w]
  foreach child [winfo children $w] {
    lappend all {*}[widgets $child]
  }
  return $all
}

proc ::session::text-of {w} {
  if {[catch {$w cget -text} text]} {
    return ""
  }
  return $text
}

proc ::session::button {text} {
  foreach w [widgets] {
    if {[winfo class $w] in {Button TButton} && [text-of $w] eq $text && [winfo ismapped $w]} {
      return $w
    }
  }
  fail "no button \"$text\" on screen"
}

# The widget of class in $classes packed next to the label showing $text.
proc ::session::beside {text classes} {
  foreach w [widgets] {
    if {[winfo class $w] in {Label TLabel} && [string trim [text-of $w]] eq [string trim $text]
        && [winfo ismapped $w]} {
      foreach sibling [winfo children [winfo parent $w]] {
        if {[winfo class $sibling] in $classes} {
          return $sibling
        }
      }
    }
  }
  fail "nothing next to the label \"$text\""
}

# Chooses an entry of a node selector's menu, as a click on it would.
proc ::session::choose {label entry} {
  set menu [[beside $label {TMenubutton Menubutton}] cget -menu]
  # Opening the menu refreshes its entries from the scene.
  set refresh [$menu cget -postcommand]
  if {$refresh ne ""} {
    uplevel #0 $refresh
  }
  set last [$menu index end]
  for {set i 0} {$last ne "none" && $i <= $last} {incr i} {
    if {[$menu type $i] ne "command"} {
      continue
    }
    set text [$menu entrycget $i -label]
    if {$text eq $entry || ($entry eq "new" && [string match "Create New*" $text])} {
      $menu invoke $i
      update
      return
    }
  }
  fail "the selector \"$label\" offers no \"$entry\""
}

proc ::session::type-into {label value} {
  set e [beside $label {Entry TEntry}]
  $e delete 0 end
  $e insert 0 $value
}

# --- small geometry helpers -------------------------------------------------

proc ::session::distance {a b} {
  set s 0.0
  foreach x $a y $b {
    set s [expr {$s + ($x - $y) ** 2}]
  }
  return [expr {sqrt($s)}]
}

proc ::session::mean {points} {
  set n [llength $points]
  set m {0.0 0.0 0.0}
  foreach p $points {
    set m [lmap a $m b $p {expr {$a + $b / double($n)}}]
  }
  return $m
}

proc ::session::read-matrix {file} {
  set rows {}
  foreach line [split [string trim [read-file $file]] \n] {
    if {[string index $line 0] ne "#"} {
      lappend rows $line
    }
  }
  return $rows
}

proc ::session::read-file {file} {
  set f [open $file]
  set text [read $f]
  close $f
  return $text
}

# Maps a point through a 4x4 matrix given by its Tcl object.
proc ::session::apply {matrix point} {
  vtkTransform ::session::tmp
  ::session::tmp SetMatrix $matrix
  set p [::session::tmp TransformPoint {*}$point]
  ::session::tmp Delete
  return $p
}

proc ::session::fmt {v} {
  return [format %.3f $v]
}

# --- 1. the scene: phantom and its landmarks ----------------------------------

proc ::session::load-phantom {} {
  variable data
  set scene $::ostrel::scene
  vtkXDOCModelNode ::session::phantom
  ::session::phantom SetName "Phantom"
  $scene AddNode ::session::phantom
  vtkXDOCModelStorageNode ::session::phantomStorage
  ::session::phantomStorage SetFileName [file join $data phantom.vtp]
  $scene AddNode ::session::phantomStorage
  ::session::phantom SetAndObserveStorageNodeID [::session::phantomStorage GetID]
  if {![::session::phantomStorage ReadData ::session::phantom]} {
    fail "cannot read the phantom [file join $data phantom.vtp]"
  }
  vtkXDOCModelDisplayNode ::session::phantomDisplay
  $scene AddNode ::session::phantomDisplay
  ::session::phantomDisplay SetAndObservePolyData [::session::phantom GetPolyData]
  ::session::phantomDisplay SetVisibility 0
  ::session::phantom SetAndObserveDisplayNodeID [::session::phantomDisplay GetID]

  variable landmarks {}
  variable target {}
  vtkXDOCFiducialListNode ::session::imageFiducials
  ::session::imageFiducials SetName "Image Fiducials"
  $scene AddNode ::session::imageFiducials
  foreach line [split [string trim [read-file [file join $data landmarks.txt]]] \n] {
    if {[string index $line 0] eq "#"} {
      continue
    }
    lassign $line name x y z
    if {$name eq "target"} {
      set target [list $x $y $z]
      continue
    }
    lappend landmarks [list $name [list $x $y $z]]
    # Image space: not drawn in the view, which shows the patient's side.
    ::session::imageFiducials AddFiducialWithLabelXYZSelectedVisibility $name $x $y $z 0 0
  }
  if {[llength $landmarks] < 6 || $target eq ""} {
    fail "examples/data/landmarks.txt needs six landmarks or more and a target"
  }
}

# --- 2./3. the simulated tracker and the TRK stream ---------------------------

proc ::session::start-tracker {} {
  variable data
  variable rows [read-matrix [file join $data probe-poses.txt]]
  set scene $::ostrel::scene

  vtkTRKDataManager ::session::manager
  ::session::manager SetXDOCScene $scene
  set needleID [::session::manager RegisterStream 0]
  if {$needleID eq ""} {
    fail "the data manager registered no stream"
  }
  variable needle [$scene GetNodeByID $needleID]
  variable needleTransform [$needle GetParentTransformNode]
  [$scene GetNodeByID [[$needle GetNthDisplayNode 0] GetID]] SetVisibility 1

  vtkXDOCLinearTransformNode ::session::probe
  ::session::probe SetName "Probe"
  $scene AddNode ::session::probe

  # The probe's tip frame: the locator transform moved onto the sphere that
  # marks the tip, so its translation column is the tip position.
  vtkTransform ::session::tip

  vtkTRKDataStream ::session::stream
  ::session::stream SetSpeed 20
  ::session::stream SetTracking 1
  ::session::stream AddObserver ModifiedEvent ::session::tick
}

proc ::session::tick {} {
  variable rows
  variable row
  variable done
  if {$done} {
    return
  }
  if {[catch {tick-body} message]} {
    variable failure "tracker tick $row: $message"
    ::session::stream SetTracking 0
    set done 1
  }
}

proc ::session::tick-body {} {
  variable rows
  variable row
  variable needleTransform
  if {$row >= [llength $rows]} {
    ::session::stream SetTracking 0
    variable done 1
    return
  }
  set values [lrange [lindex $rows $row] 1 end]
  incr row
  set locator [::session::stream GetLocatorMatrix]
  for {set i 0} {$i < 4} {incr i} {
    for {set j 0} {$j < 4} {incr j} {
      $locator SetElement $i $j [lindex $values [expr {4 * $i + $j}]]
    }
  }
  ::session::stream SetLocatorTransforms
  set needleMatrix [[::session::stream GetLocatorNormalTransform] GetMatrix]
  [$needleTransform GetMatrixTransformToParent] DeepCopy $needleMatrix
  $needleTransform Modified
  ::session::tip Identity
  ::session::tip PostMultiply
  ::session::tip Translate 0 -50 0
  ::session::tip Concatenate $needleMatrix
  [::session::probe GetMatrixTransformToParent] DeepCopy [::session::tip GetMatrix]
  ::session::probe Modified
  watch-dwell [::session::tip TransformPoint 0 0 0]
}

# The operator presses "Get New Measure" once per dwell: when the tip has
# stayed within 1 mm for the last eight ticks.
proc ::session::watch-dwell {tip} {
  variable recent
  variable measured
  variable collected
  variable landmarks
  lappend recent $tip
  if {[llength $recent] > 8} {
    set recent [lrange $recent end-7 end]
  }
  if {[llength $recent] < 8} {
    return
  }
  set centre [mean $recent]
  set spread 0.0
  foreach p $recent {
    set spread [expr {max($spread, [distance $p $centre])}]
  }
  if {$spread > 3.0} {
    set measured 0
  } elseif {$spread < 1.0 && !$measured && $collected < [llength $landmarks]} {
    [button "Get New Measure"] invoke
    set measured 1
    incr collected
  }
}

# --- 4. ProbePoints ---------------------------------------------------------

proc ::session::probe-points {} {
  variable landmarks
  variable collected
  step "ProbePoints: collecting [llength $landmarks] fiducials with the tracked probe"
  ::ostrel::enter ProbePoints
  update
  choose "Probe Transform: " "Probe"
  choose "Fiducial List: " "new"
  type-into "Input Number of Fiducials:" [llength $landmarks]
  [button "Initialize/Reset"] invoke
  update

  ::session::stream ProcessTimerEvents
  vwait ::session::done
  variable failure
  if {$failure ne ""} {
    fail $failure
  }
  if {$collected != [llength $landmarks]} {
    fail "the probe dwelt on $collected landmarks, not [llength $landmarks]"
  }
  [button "Save Fiducials"] invoke
  update

  set list ""
  foreach candidate [scene-nodes vtkXDOCFiducialListNode] {
    if {[$candidate GetID] ne [::session::imageFiducials GetID]} {
      set list $candidate
    }
  }
  if {$list eq ""} {
    fail "ProbePoints saved no fiducial list"
  }
  if {[$list GetNumberOfFiducials] != [llength $landmarks]} {
    fail "the saved list holds [$list GetNumberOfFiducials] fiducials"
  }
  variable patientList $list
}

proc ::session::scene-nodes {class} {
  set scene $::ostrel::scene
  set nodes {}
  for {set i 0} {$i < [$scene GetNumberOfNodesByClass $class]} {incr i} {
    lappend nodes [$scene GetNthNodeByClass $i $class]
  }
  return $nodes
}

# --- 5. registration -----------------------------------------------------------

# Fits patient to image with the fiducials whose indices are given; returns
# {matrix-values residuals fre tre}.
proc ::session::register {indices} {
  variable landmarks
  variable patientList
  variable target
  vtkTRKPat2ImgRegistration ::session::reg
  ::session::reg SetNumberOfPoints [llength $indices]
  set k 0
  foreach i $indices {
    set image [lindex $landmarks $i 1]
    set patient [$patientList GetNthFiducialXYZ $i]
    ::session::reg AddPoint $k {*}$image {*}$patient
    incr k
  }
  if {[::session::reg DoRegistration] != 0} {
    ::session::reg Delete
    fail "the registration failed"
  }
  set m [::session::reg GetLandmarkTransformMatrix]
  set values {}
  for {set i 0} {$i < 4} {incr i} {
    for {set j 0} {$j < 4} {incr j} {
      lappend values [$m GetElement $i $j]
    }
  }
  set residuals {}
  foreach i [lsearch -all $landmarks *] {
    set image [lindex $landmarks $i 1]
    lappend residuals [distance [apply $m [$patientList GetNthFiducialXYZ $i]] $image]
  }
  set sum 0.0
  foreach i $indices {
    set sum [expr {$sum + [lindex $residuals $i] ** 2}]
  }
  set fre [expr {sqrt($sum / [llength $indices])}]
  # The target as the tracker would see it on the patient, mapped back.
  set truePatient [apply ::session::truth $target]
  set tre [distance [apply $m $truePatient] $target]
  ::session::reg Delete
  return [list $values $residuals $fre $tre]
}

proc ::session::print-matrix {values} {
  for {set i 0} {$i < 4} {incr i} {
    puts [format "   %10.4f %10.4f %10.4f %10.4f" {*}[lrange $values [expr {4 * $i}] [expr {4 * $i + 3}]]]
  }
}

proc ::session::registration {} {
  variable data
  variable landmarks
  step "Registration: patient to image from the saved fiducials"
  vtkMatrix4x4 ::session::truth
  set i 0
  foreach line [read-matrix [file join $data true-pose.txt]] {
    for {set j 0} {$j < 4} {incr j} {
      ::session::truth SetElement $i $j [lindex $line $j]
    }
    incr i
  }
  set all [lsearch -all $landmarks *]
  lassign [register $all] values residuals fre tre
  puts "Registration matrix (patient to image):"
  print-matrix $values
  set sorted [lsort -real $residuals]
  set median [expr {([lindex $sorted [expr {([llength $sorted] - 1) / 2}]] + [lindex $sorted [expr {[llength $sorted] / 2}]]) / 2.0}]
  set limit [expr {max(1.5, 3.0 * $median)}]
  variable flagged {}
  puts "Residual of each fiducial (flagged above [fmt $limit] mm):"
  foreach r $residuals lm $landmarks {
    set mark ""
    if {$r > $limit} {
      set mark "   <-- FLAGGED: misplaced?"
      lappend flagged [lsearch -exact $landmarks $lm]
    }
    puts [format "   %-14s %7.3f mm%s" [lindex $lm 0] $r $mark]
  }
  puts "FRE all fiducials: [fmt $fre] mm"
  puts "TRE all fiducials: [fmt $tre] mm (target at [lindex [set ::session::target] 0] [lindex $::session::target 1] [lindex $::session::target 2], against the true pose)"
  variable fit1 [list $fre $tre]
  set kept [lmap i $all {expr {$i in $flagged ? [continue] : $i}}]
  lassign [register $kept] values2 residuals2 fre2 tre2
  puts "Registration without the flagged fiducial[expr {[llength $flagged] == 1 ? "" : "s"}] ([llength $kept] of [llength $all]):"
  print-matrix $values2
  puts "FRE without flagged: [fmt $fre2] mm"
  puts "TRE without flagged: [fmt $tre2] mm"
  variable fit2 [list $fre2 $tre2]
  # Image to patient, for moving the phantom onto the patient.
  vtkXDOCLinearTransformNode ::session::registrationNode
  ::session::registrationNode SetName "Registration"
  $::ostrel::scene AddNode ::session::registrationNode
  set m [::session::registrationNode GetMatrixTransformToParent]
  for {set i 0} {$i < 4} {incr i} {
    for {set j 0} {$j < 4} {incr j} {
      $m SetElement $i $j [lindex $values2 [expr {4 * $i + $j}]]
    }
  }
  $m Invert
  ::session::registrationNode Modified
}

# --- 6. ShapeShift -------------------------------------------------------------

proc ::session::shape-shift {} {
  variable out
  step "ShapeShift: the phantom moved onto the patient by the registration"
  ::ostrel::enter "Shape Shift"
  update
  choose "Input Model " "Phantom"
  choose "Linear transform " "Registration"
  choose "Output Model" "new"
  set output ""
  foreach node [scene-nodes vtkXDOCModelNode] {
    if {[$node GetName] eq "ShapeShifted"} {
      set output $node
    }
  }
  if {$output eq "" || [$output GetPolyData] eq ""} {
    fail "ShapeShift made no output model"
  }
  set storage [$output GetNthStorageNode 0]
  if {$storage eq "" || [$output GetNthDisplayNode 0] eq ""} {
    fail "the output model has no display or storage node"
  }
  set display [$output GetNthDisplayNode 0]
  $display SetColor 0.95 0.8 0.7
  $display SetAttribute ViewOpacity 0.45
  variable outputFile [file join $out shapeshifted.vtp]
  $storage SetFileName $outputFile
  if {![$storage WriteData $output]} {
    fail "cannot write $outputFile"
  }
  variable outputModel $output
}

# --- 7. picture and summary ----------------------------------------------------

proc ::session::save-fiducials {} {
  variable out
  variable patientList
  variable fiducialFile [::ostrel::saveFiducials [file join $out probe-fiducials.csv] $patientList]
}

proc ::session::main {} {
  variable out
  variable landmarks
  file mkdir $out
  step "Scene: phantom and its image landmarks"
  load-phantom
  step "Tracker: stream registered, needle in the scene"
  start-tracker
  probe-points
  save-fiducials
  registration
  shape-shift
  update
  variable picture [file join $out session.png]
  variable fit2
  ::ostrel::enter ProbePoints
  ::ostrel::status "Session complete: FRE [fmt [lindex $fit2 0]] mm, TRE [fmt [lindex $fit2 1]] mm"
  update
  after 200
  update
  ::ostrel::screenshot $picture
  variable sceneFile [::ostrel::saveScene [file join $out session.xml]]
  variable fit1
  variable fit2
  variable flagged
  variable outputFile
  variable fiducialFile
  puts ""
  puts "Summary"
  puts "  landmarks collected: [llength $landmarks]"
  puts "  flagged fiducials:   [join [lmap i $flagged {lindex $landmarks $i 0}] {, }]"
  puts "  FRE (all / without flagged): [fmt [lindex $fit1 0]] / [fmt [lindex $fit2 0]] mm"
  puts "  TRE against truth (all / without flagged): [fmt [lindex $fit1 1]] / [fmt [lindex $fit2 1]] mm"
  puts "  files written: $picture $outputFile $fiducialFile $sceneFile"
}

if {[catch ::session::main message]} {
  ::session::fail "$message\n$::errorInfo"
}
exit 0
