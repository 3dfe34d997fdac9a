# The Tracker panel in the host, driven through its Tk windows, against the
# tracker replay server (examples/tracker-replay-server) on 127.0.0.1.
package require tcltest 2.5
namespace import tcltest::*

set ::bgerrors {}
proc bgerror {msg} { lappend ::bgerrors $msg }

set gui [::ostrel::module Tracker gui]
set logic [::ostrel::module Tracker logic]
set stream [$logic GetStream]
set scene $::ostrel::scene
::ostrel::enter Tracker
update

set replayServer [file join [file dirname $env(OSTREL_BUILD_LIB)] bin tracker-replay-server]

# A replay server looping the session's path at 50 poses a second; returns
# {channel port}. Closing the channel ends it.
proc startServer {{port 0}} {
    set ch [open |[list $::replayServer --port $port --rate 50 --loop --until-stdin-closes] r+]
    gets $ch line
    return [list $ch [lindex $line 1]]
}

# Serves events until the expression holds or ms milliseconds have passed.
proc serveUntil {condition ms} {
    set end [expr {[clock milliseconds] + $ms}]
    while {![uplevel #0 [list expr $condition]] && [clock milliseconds] < $end} {
        after 10 {set ::tick 1}
        vwait ::tick
    }
    return [uplevel #0 [list expr $condition]]
}

proc tk {widget} { $widget GetWidgetName }
proc type {entry text} {
    set e [tk [$entry GetWidget]]
    $e delete 0 end
    $e insert 0 $text
}
proc press {button} { [tk $button] invoke; update }
proc stateLine {} { [tk [$::gui GetStateLabel]] cget -text }
proc rows {} {
    set l [$::gui GetToolsList]
    set out {}
    for {set r 0} {$r < [$l GetNumberOfRows]} {incr r} {
        set row {}
        for {set c 0} {$c < 5} {incr c} { lappend row [$l GetCellText $r $c] }
        lappend out $row
    }
    return $out
}
# The entries of the node selector menu packed beside the label $text.
proc selectorEntries {text} {
    set stack [list .]
    while {[llength $stack]} {
        set w [lindex $stack 0]
        set stack [lrange $stack 1 end]
        lappend stack {*}[winfo children $w]
        if {[winfo class $w] eq "TLabel" && [$w cget -text] eq $text} {
            foreach s [winfo children [winfo parent $w]] {
                if {[winfo class $s] eq "TMenubutton"} {
                    set menu [$s cget -menu]
                    if {[$menu cget -postcommand] ne ""} { uplevel #0 [$menu cget -postcommand] }
                    set out {}
                    for {set i 0} {$i <= [$menu index end]} {incr i} {
                        if {[$menu type $i] eq "command"} { lappend out [$menu entrycget $i -label] }
                    }
                    return $out
                }
            }
        }
    }
    return {}
}

proc translation {node} {
    set m [$node GetMatrixTransformToParent]
    list [$m GetElement 0 3] [$m GetElement 1 3] [$m GetElement 2 3]
}

test build-1 {defaults, sections and the table's columns} -body {
    set l [$gui GetToolsList]
    list [[$gui GetHostEntry] GetLabelText] [[[$gui GetHostEntry] GetWidget] GetValue] \
        [[[$gui GetPortEntry] GetWidget] GetValue] [stateLine] \
        [lmap c {0 1 2 3 4} {$l GetColumnTitle $c}] [rows] \
        [[tk [$gui GetConnectButton]] cget -text] [[tk [$gui GetDisconnectButton]] cget -text] \
        [[$gui GetDeviceMenu] GetValue] [[tk [$gui GetShowLocatorButton]] cget -text] \
        [$gui GetCategory]
} -result {Host: 127.0.0.1 18944 disconnected {Name X Y Z {Age (ms)}} {} Connect Disconnect {(first device)} {Show locator} IGT}

test entries-1 {bad entries: shown in the state line and the status bar, nothing attempted} -body {
    set out {}
    foreach {host port} {"" 18944 "   " 18944 127.0.0.1 abc 127.0.0.1 "" 127.0.0.1 0 127.0.0.1 70000 127.0.0.1 -5} {
        type [$gui GetHostEntry] $host
        type [$gui GetPortEntry] $port
        press [$gui GetConnectButton]
        lappend out [list [stateLine] [expr {[::ostrel::status] eq "Tracker: [string range [stateLine] 7 end]"}] \
            [$stream GetConnectionState]]
    }
    join $out \n
} -result [join {
    {{error: enter the tracker server's host name or address} 1 disconnected}
    {{error: enter the tracker server's host name or address} 1 disconnected}
    {{error: the port "abc" is not a number} 1 disconnected}
    {{error: the port "" is not a number} 1 disconnected}
    {{error: the port 0 is not between 1 and 65535} 1 disconnected}
    {{error: the port 70000 is not between 1 and 65535} 1 disconnected}
    {{error: the port "-5" is not a number} 1 disconnected}
} \n]

lassign [startServer] server port

test connect-1 {Connect: the state reaches connected, the table fills with the tool} -body {
    type [$gui GetHostEntry] 127.0.0.1
    type [$gui GetPortEntry] $port
    press [$gui GetConnectButton]
    serveUntil {[llength [rows]] == 1 && [string match "connected*newest pose*" [stateLine]]} 5000
    set row [lindex [rows] 0]
    set m [$stream GetDeviceMatrix Probe]
    list [string match "connected, * Hz, newest pose * ms ago" [stateLine]] [lindex $row 0] \
        [expr {abs([lindex $row 1] - [$m GetElement 0 3]) < 20}] \
        [expr {[lindex $row 4] >= 0 && [lindex $row 4] < 1000}] \
        [[$gui GetDeviceMenu] GetValues] [::ostrel::status] \
        [expr {[$logic GetPoseRate] > 20 && [$logic GetPoseRate] < 100}]
} -result {1 Probe 1 1 {{(first device)} Probe} {Tracker: connected} 1}

test tools-1 {the chosen device moves the needle model and its transform node} -body {
    [$gui GetDeviceMenu] Select Probe
    [tk [$gui GetShowLocatorButton]] invoke
    update
    set needle [$scene GetNodeByID [$logic GetLocatorModelID]]
    set needleTransform [$needle GetParentTransformNode]
    set before [translation $needleTransform]
    serveUntil {[translation $::needleTransform] ne $::before} 3000
    set locator [[$stream GetLocatorNormalTransform] GetMatrix]
    set same 1
    for {set i 0} {$i < 4} {incr i} {
        for {set j 0} {$j < 4} {incr j} {
            if {[[$needleTransform GetMatrixTransformToParent] GetElement $i $j] != [$locator GetElement $i $j]} {
                set same 0
            }
        }
    }
    list [$stream GetDeviceName] [$logic GetShowLocator] [[$needle GetNthDisplayNode 0] GetVisibility] \
        [expr {[translation $needleTransform] ne $before}] $same
} -result {Probe 1 1 1 1}

test tools-2 {the tool's transform node follows and the ProbePoints probe selector offers it} -body {
    set probe [$scene GetFirstNodeByName Probe]
    set a [translation $probe]
    serveUntil {[translation $::probe] ne $::a} 3000
    ::ostrel::enter ProbePoints
    update
    set offered [selectorEntries "Probe Transform: "]
    ::ostrel::enter Tracker
    update
    list [$probe GetClassName] [expr {[translation $probe] ne $a}] [expr {"Probe" in $offered}]
} -result {vtkXDOCLinearTransformNode 1 1}

test disconnect-1 {Disconnect stops the updates} -body {
    press [$gui GetDisconnectButton]
    # A pose taken in just before the press still shows on the next tick.
    serveUntil 0 200
    set probe [$scene GetFirstNodeByName Probe]
    set a [translation $probe]
    set x [lindex [rows] 0 1]
    serveUntil 0 500
    list [string range [stateLine] 0 11] [expr {[translation $probe] eq $a}] \
        [expr {[lindex [rows] 0 1] eq $x}] [$stream GetConnectionState]
} -result {disconnected 1 1 disconnected}

test killed-1 {the server killed while connected: the error shows, the panel works, reconnect when it is back} -body {
    press [$gui GetConnectButton]
    serveUntil {[string match connected* [stateLine]]} 5000
    close $server
    serveUntil {[string match lost* [stateLine]]} 5000
    set error [stateLine]
    set status [::ostrel::status]
    # The panel keeps working: bad entries are still refused in words.
    type [$gui GetPortEntry] nope
    press [$gui GetConnectButton]
    set refused [stateLine]
    type [$gui GetPortEntry] $port
    press [$gui GetConnectButton]
    lassign [startServer $port] ::server
    set back [serveUntil {[string match connected* [stateLine]]} 8000]
    list [string range $error 0 [string length "lost: connection"]-1] [regexp {retrying in \d+ s} $error] \
        [string match "Tracker: lost: *" $status] \
        $refused $back $::bgerrors
} -result {{lost: connection} 1 1 {error: the port "nope" is not a number} 1 {}}

press [$gui GetDisconnectButton]
close $server
cleanupTests
