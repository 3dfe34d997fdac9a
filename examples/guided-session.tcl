# A guided tracking-and-registration session, run in the host:
#
#   build/bin/ostrel examples/guided-session.tcl ?outdir?
#
# A tracker replay server (examples/tracker-replay-server) sends a recorded
# probe path (examples/data) over OpenIGTLink; the Tracker panel connects to
# it, and its stream turns each pose into the needle's transform and the
# "Probe" transform node; the ProbePoints panel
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

# --- 2./3. the tracker: the replay server through the Tracker panel --------

# The replay server runs in step mode: it sends the path's next pose for each
# line written to its pacing channel, so that every pose of the recording is
# a step of the session, however busy the host is. `make demo` starts it and
# names it in OSTREL_TRACKER (host:port) and OSTREL_TRACKER_STEP (a FIFO);
# without them the session starts one of its own on a free local port, which
# ends with the session.
proc ::session::tracker-address {} {
  variable data
  variable pacing
  if {[info exists ::env(OSTREL_TRACKER)] && $::env(OSTREL_TRACKER) ne ""} {
    set pacing [open $::env(OSTREL_TRACKER_STEP) w]
    return [split $::env(OSTREL_TRACKER) :]
  }
  # Beside the host, in the build tree and the installed tree alike.
  set server [file join [file dirname [info nameofexecutable]] tracker-replay-server]
  set pacing [open |[list $server --port 0 --step [file join $data probe-poses.txt]] r+]
  if {[gets $pacing line] < 0 || [lindex $line 0] ne "port"} {
    fail "the tracker replay server did not start"
  }
  return [list 127.0.0.1 [lindex $line 1]]
}

proc ::session::next-pose {} {
  variable pacing
  puts $pacing next
  flush $pacing
}

# Serves events until the condition (an expression) holds; fails after ms
# milliseconds.
proc ::session::await {condition ms what} {
  set end [expr {[clock milliseconds] + $ms}]
  while {![uplevel #0 [list expr $condition]]} {
    if {[clock milliseconds] > $end} {
      fail "$what (after $ms ms)"
    }
    after 10 {set ::session::awaited 1}
    vwait ::session::awaited
  }
}

proc ::session::start-tracker {} {
  variable data
  variable rows [llength [read-matrix [file join $data probe-poses.txt]]]
  lassign [tracker-address] host port
  step "Tracker: connecting to the tracker server at $host:$port"
  ::ostrel::enter Tracker
  update
  type-into "Host:" $host
  type-into "Port:" $port
  [button "Connect"] invoke
  variable stream [[::ostrel::module Tracker logic] GetStream]
  # Ticks every 5 ms: each pose is taken in soon after it is sent.
  $stream SetSpeed 5
  await {[string match connected* [$::session::stream GetConnectionState]]} 10000 \
    "the Tracker panel did not connect: [$stream GetConnectionState]"
  await {"Probe" in [$::session::stream GetDeviceNames]} 10000 "the tracker sent no Probe"
  # The operator picks the probe as the locator device and shows the needle.
  variable menu [beside "Locator device:" {TCombobox}]
  await {"Probe" in [$::session::menu cget -values]} 2000 \
    "the Tracker panel does not offer the Probe"
  $menu set Probe
  event generate $menu <<ComboboxSelected>>
  foreach w [widgets] {
    if {[winfo class $w] eq "TCheckbutton" && [text-of $w] eq "Show locator"} {
      $w invoke
    }
  }
  update
  if {[[::ostrel::module Tracker logic] GetShowLocator] != 1} {
    fail "the Tracker panel does not show the locator"
  }
  # The stream keeps the Probe's tip frame in the scene's node "Probe".
  await {[$::ostrel::scene GetFirstNodeByName Probe] ne ""} 2000 "no transform node Probe"
  variable probe [$::ostrel::scene GetFirstNodeByName Probe]
}

# Each new pose of the Probe is one step of the path: the stream writes the
# node "Probe" once per pose it takes in.
proc ::session::tick {} {
  variable done
  variable seen
  variable rows
  variable probe
  if {$done} {
    return
  }
  if {[catch {
    incr seen
    set m [$probe GetMatrixTransformToParent]
    watch-dwell [list [$m GetElement 0 3] [$m GetElement 1 3] [$m GetElement 2 3]]
    if {$seen >= $rows} {
      set done 1
    } else {
      next-pose
    }
  } message]} {
    variable failure "tracker pose $seen: $message"
    set done 1
  }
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

  # From here on every pose the tracker sends is a step of the path, from
  # the recording's first row.
  variable seen 0
  variable rows
  variable probe
  set observer [$probe AddObserver ModifiedEvent ::session::tick]
  next-pose
  set limit [expr {100 * $rows + 20000}]
  set watchdog [after $limit {
    set ::session::failure "the tracker sent $::session::seen of $::session::rows poses"
    set ::session::done 1
  }]
  vwait ::session::done
  after cancel $watchdog
  $probe RemoveObserver $observer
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

# The recorded path's noise is 0.25 mm on each axis, and a fiducial is one
# tick's position: an RMS localisation error of 0.25 * sqrt(3) mm.
set ::session::fle 0.433

proc ::session::print-matrix {m} {
  for {set i 0} {$i < 4} {incr i} {
    puts [format "   %10.4f %10.4f %10.4f %10.4f" {*}[lmap j {0 1 2 3} {$m GetElement $i $j}]]
  }
}

# The distance at the target between the fit and the true pose: the target
# as the tracker would see it on the patient, mapped back by the fit.
proc ::session::true-tre {matrix} {
  variable target
  return [distance [apply $matrix [apply ::session::truth $target]] $target]
}

# Clicks the check of the table row that shows $label, as the operator would.
proc ::session::row-check {label} {
  foreach w [widgets] {
    if {[winfo class $w] eq "TLabel" && [text-of $w] eq $label && [winfo ismapped $w]} {
      set row [dict get [grid info $w] -row]
      foreach sibling [grid slaves [winfo parent $w] -row $row] {
        if {[winfo class $sibling] eq "TCheckbutton"} {
          return $sibling
        }
      }
    }
  }
  fail "no table row \"$label\" on screen"
}

proc ::session::check {text} {
  foreach w [widgets] {
    if {[winfo class $w] eq "TCheckbutton" && [text-of $w] eq $text && [winfo ismapped $w]} {
      return $w
    }
  }
  fail "no check button \"$text\" on screen"
}

# The figures of the panel's current fit: {FRE TRE-against-truth predicted-TRE}.
proc ::session::figures {logic gui} {
  if {![$logic GetFitted]} {
    fail "the registration failed: [$gui GetMessageText]"
  }
  list [$logic GetFRE] [true-tre [$logic GetResultMatrix]] [$gui GetPredictedTRE]
}

proc ::session::registration {} {
  variable data
  variable landmarks
  variable target
  variable fle
  variable patientList
  step "Registration: patient to image from the saved fiducials, in the Registration panel"
  vtkMatrix4x4 ::session::truth
  set i 0
  foreach line [read-matrix [file join $data true-pose.txt]] {
    for {set j 0} {$j < 4} {incr j} {
      ::session::truth SetElement $i $j [lindex $line $j]
    }
    incr i
  }
  ::ostrel::enter Registration
  update
  set gui [::ostrel::module Registration]
  set logic [$gui GetLogic]
  choose "Image Fiducials: " [::session::imageFiducials GetName]
  choose "Patient Fiducials: " [$patientList GetName]
  type-into "Target (x y z, image): " $target
  type-into "FLE (mm, RMS): " $fle
  # ShapeShift moves the image-space phantom onto the patient: image to patient.
  [check "Write image to patient (the inverse)"] invoke
  [button "Register"] invoke
  update
  lassign [figures $logic $gui] fre tre predicted
  puts "Registration matrix (patient to image):"
  print-matrix [$logic GetResultMatrix]
  puts [$gui GetPairingText]
  puts "Residual and leave-one-out error of each fiducial. [$gui GetThresholdText]"
  variable flagged {}
  for {set i 0} {$i < [$logic GetNumberOfPairs]} {incr i} {
    set mark ""
    if {[$logic IsPairSuspicious $i]} {
      set mark "   <-- FLAGGED: misplaced?"
      lappend flagged $i
    }
    puts [format "   %-14s %7.3f mm %7.3f mm%s" [lindex $landmarks $i 0] [$logic GetResidual $i] \
      [$logic GetLeaveOneOutError $i] $mark]
  }
  puts "FRE all fiducials: [fmt $fre] mm"
  puts "TRE all fiducials: [fmt $tre] mm (target at [join $target { }], against the true pose); predicted [fmt $predicted] mm (FLE $fle mm)"
  variable fit1 [list $fre $tre $predicted]
  foreach i $flagged {
    [row-check [$logic GetPairLabel $i]] invoke
    update
  }
  lassign [figures $logic $gui] fre2 tre2 predicted2
  set all [$logic GetNumberOfPairs]
  puts "Registration without the flagged fiducial[expr {[llength $flagged] == 1 ? "" : "s"}] ([$logic GetNumberOfUsedPairs] of $all):"
  print-matrix [$logic GetResultMatrix]
  puts "FRE without flagged: [fmt $fre2] mm"
  puts "TRE without flagged: [fmt $tre2] mm; predicted [fmt $predicted2] mm"
  variable fit2 [list $fre2 $tre2 $predicted2]
  # The panel wrote the fit into its new output node "Registration".
  set node [[$gui GetOutputTransformSelector] GetSelected]
  if {$node eq "" || [$node GetName] ne "Registration"} {
    fail "the Registration panel wrote no output transform"
  }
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
  start-tracker
  probe-points
  save-fiducials
  registration
  shape-shift
  update
  variable picture [file join $out session.png]
  variable fit2
  ::ostrel::enter ProbePoints
  # The view framed the first thing drawn; frame the whole session for the picture.
  $::ostrel::view ResetView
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
  puts "  TRE against truth (all / without flagged): [fmt [lindex $fit1 1]] / [fmt [lindex $fit2 1]] mm (predicted [fmt [lindex $fit1 2]] / [fmt [lindex $fit2 2]] mm)"
  puts "  files written: $picture $outputFile $fiducialFile $sceneFile"
}

if {[catch ::session::main message]} {
  ::session::fail "$message\n$::errorInfo"
}
exit 0
