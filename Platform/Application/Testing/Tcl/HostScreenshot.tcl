# Fills the test module's panel for the host's picture in the README:
#   build/bin/ostrel --no-default-modules --modules build/lib/TestModules \
#     --screenshot docs/host.png Platform/Application/Testing/Tcl/HostScreenshot.tcl
::ostrel::enter TestModule
set gui [::ostrel::module TestModule gui]
[[$gui GetEntry] GetWidget] SetValue 4
[$gui GetButton] Invoke
vtkXDOCModelNode skull
skull SetName Skull
$::ostrel::scene AddNode skull
[$gui GetSelector] SetSelected skull
update
# This script is over before the X server has drawn a new window: wait
# until the window is on screen and has had its first redraw.
set top [$::ostrel::mainwindow GetWidgetName]
for {set i 0} {$i < 300 && ![winfo viewable $top]} {incr i} {
  after 10
  update
}
after 100
update
