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
