# The panel's error reports as the host shows them on standard error: each
# case runs in a host of its own with only the ShapeShift plug-in loaded.
package require tcltest 2.5
namespace import tcltest::*

set ostrel [file join $env(OSTREL_BUILD_LIB) .. bin ostrel]
set plugin [file join $env(OSTREL_BUILD_LIB) Modules libShapeShift.so]

# Runs $code in a new host after making a panel "gui" (no wiring) and a
# scene "scene"; returns what the host printed on both streams.
proc inHost {code} {
    set script "vtkShapeShiftGUI gui; vtkXDOCScene scene; $code; gui Delete; scene Delete"
    exec -keepnewline $::ostrel --no-default-modules --modules $::plugin -c $script 2>@1
}

# The classic block: source, line, class, address, message, two line breaks.
proc reported {output message} {
    set pattern {ERROR: In Modules/ShapeShift/vtkShapeShiftGUI\.cxx, line [0-9]+\n}
    append pattern {vtkShapeShiftGUI \(0x[0-9a-f]+\): } [string map [list . {\.}] $message] {\n\n}
    regexp $pattern $output
}

# name, script, the message looked for, the number of reports in all.
foreach {name code message count} {
    no-application {
        vtkKWApplication kw
        gui SetApplication kw
        gui SetApplicationGUI $::ostrel::appgui
        gui SetAndObserveXDOCScene scene
        gui Enter
        kw Delete
    } {BuildGUI: got Null OstrelApplication} 1
    no-application-gui {
        gui SetApplication $::ostrel::app
        gui SetAndObserveXDOCScene scene
        gui Enter
    } {BuildGUI: got Null OstrelApplicationGUI} 1
    no-main-window {
        vtkOstrelApplicationGUI unbuilt
        gui SetApplication $::ostrel::app
        gui SetApplicationGUI unbuilt
        gui SetAndObserveXDOCScene scene
        gui Enter
        unbuilt Delete
    } {BuildGUI: got NULL MainOstrelWindow} 1
    no-scene {
        gui SetApplication $::ostrel::app
        gui SetApplicationGUI $::ostrel::appgui
        gui Enter
    } {GUI is being built before XDOC Scene is set} 1
    events-without-application-gui {
        gui SetApplication $::ostrel::app
        gui SetAndObserveXDOCScene scene
        gui Enter
        vtkXDOCModelNode m
        scene AddNode m
        m Delete
    } {ProcessXDOCEvents: ApplicationGUI is null} 2
} {
    test report-$name "the report: $message" -body {
        set output [inHost $code]
        list [reported $output $message] [regexp -all {ERROR: In } $output]
    } -result [list 1 $count]
}

test report-status "without a scene the status text is shown and nothing is built" -body {
    inHost {
        gui SetApplication $::ostrel::app
        gui SetApplicationGUI $::ostrel::appgui
        set panel [$::ostrel::appgui CreateModulePanel Reports]
        gui SetUIPanel $panel
        gui Enter
        puts "built [gui GetBuilt] pages [$panel GetNumberOfPages] status [::ostrel::status]"
    }
} -match glob -result "*built 0 pages 0 status Building Interface for ShapeShift Module....*"

cleanupTests
