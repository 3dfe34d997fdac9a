# Run by the installed host with the example module: it is in the Modules
# menu (under its category), and its button adds a fiducial at the probe tip.
# Prints "example ok"; exits 1 on the first fault.
proc fail {message} {
  puts "FAIL: $message"
  exit 1
}
set name "Fiducial Button"
if {$name ni [::ostrel::modules]} {
  fail "not loaded: [::ostrel::modules] $::ostrel::failures"
}
puts "module file [::ostrel::module $name file]"
# The description compiled in from FiducialButton.xml, as the host read it.
set described [lmap key {shortname guiname message category} {::ostrel::module $name $key}]
if {$described ne {FiducialButton {Fiducial Button} {Initializing Fiducial Button Module...} Examples}} {
  fail "description $described"
}

set menu [$::ostrel::appgui GetModuleMenuName]
set found 0
for {set i 0} {$i <= [$menu index end]} {incr i} {
  if {[$menu type $i] ne "cascade" || [$menu entrycget $i -label] ne "Examples"} continue
  set cascade [$menu entrycget $i -menu]
  for {set j 0} {$j <= [$cascade index end]} {incr j} {
    if {[$cascade entrycget $j -label] eq $name} {
      # Entering through the menu, as the operator does.
      $cascade invoke $j
      set found 1
    }
  }
}
if {!$found} {
  fail "no entry \"$name\" under Examples in the Modules menu"
}
update
if {[::ostrel::current] ne $name} {
  fail "the menu entry showed [::ostrel::current]"
}

# The tracked probe: the locator transform of the tracking library, turned
# a quarter about z. The needle's tip, 50 mm from the model's centre along
# its -y, lands 50 mm along +x from the translation.
vtkMatrix4x4 pose
pose SetElement 0 0 0
pose SetElement 0 1 -1
pose SetElement 1 0 1
pose SetElement 1 1 0
pose SetElement 0 3 12.5
pose SetElement 1 3 -4
pose SetElement 2 3 30
vtkXDOCLinearTransformNode probe
probe SetName TRKDataManagerTransform
probe SetAndObserveMatrixTransformToParent pose
$::ostrel::scene AddNode probe

set gui [::ostrel::module $name gui]
set button [[$gui GetAddButton] GetWidgetName]
if {![winfo ismapped $button]} {
  fail "the button is not on screen"
}
$button invoke
$button invoke
update
set list [$::ostrel::scene GetFirstNodeByName ProbeTipFiducials]
if {$list eq ""} {
  fail "no fiducial list after the presses"
}
set points {}
for {set i 0} {$i < [$list GetNumberOfFiducials]} {incr i} {
  lappend points [$list GetNthFiducialLabelText $i] [$list GetNthFiducialXYZ $i]
}
if {$points ne {P1 {62.5 -4.0 30.0} P2 {62.5 -4.0 30.0}}} {
  fail "points $points"
}
puts "points $points"
if {[::ostrel::status] ne "2 fiducials at the probe tip."} {
  fail "status line [::ostrel::status]"
}
puts "example ok"
exit 0
