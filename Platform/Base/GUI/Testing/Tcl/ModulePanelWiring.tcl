# Sourced by the module panel tests that run inside the host: a panel of the
# module's own, wired the way the host wires a loaded module.

set ::modulePanelCount 0

# Wires $gui to $logic, the application and the main window, gives it a new
# module panel ("$title N", a fresh one per call), observes $scene (none
# when it is empty), then Init, BuildGUI and AddGUIObservers.
proc wireModulePanel {gui logic title scene} {
    $gui SetModuleLogic $logic
    $gui SetApplication $::ostrel::app
    $gui SetApplicationGUI $::ostrel::appgui
    set panel [$::ostrel::appgui CreateModulePanel "$title [incr ::modulePanelCount]"]
    $gui SetUIPanel $panel
    $panel Delete
    if {$scene ne ""} {
        $gui SetAndObserveXDOCScene $scene
    }
    $gui Init
    $gui BuildGUI
    $gui AddGUIObservers
}
