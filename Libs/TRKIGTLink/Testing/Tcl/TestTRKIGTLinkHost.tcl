# The TRKIGTLink package inside the host: a stream connected to a pose
# server on 127.0.0.1, ticking on the real event loop, writing the host's
# scene. The server sends "Probe" at (k, 20, 30) and "Ref", turned 90
# degrees about z, at (-1, -2, -3), every 20 ms.
package require tcltest 2.5
namespace import tcltest::*

package require TRKIGTLink 1.0

set ::bgerrors {}
proc bgerror {msg} { lappend ::bgerrors $msg }

set serverPath [file join [file dirname $env(OSTREL_BUILD_LIB)] bin trkigtlink-test-server]
set server [open |[list $serverPath] r+]
gets $server line
set port [lindex $line 1]

# Serves events until the script is true, or ms milliseconds have passed.
proc serveUntil {script ms} {
    set end [expr {[clock milliseconds] + $ms}]
    while {![uplevel #0 $script] && [clock milliseconds] < $end} {
        after 10 {set ::tick 1}
        vwait ::tick
    }
    return [uplevel #0 $script]
}

proc elements {m} {
    set out {}
    for {set i 0} {$i < 4} {incr i} {
        for {set j 0} {$j < 4} {incr j} {
            lappend out [expr {double([$m GetElement $i $j])}]
        }
    }
    return $out
}

set scene $::ostrel::scene
vtkTRKIGTLinkStream stream
stream SetSpeed 10
stream SetXDOCScene $scene
set ::ticks 0
stream AddObserver ModifiedEvent {incr ::ticks}

test package-1 {the package, its class and its methods beside the TRK stream's} -body {
    list [package present TRKIGTLink] [stream IsA vtkTRKDataStream] [stream GetSuperClassName] \
        [lmap m {Connect Disconnect SetReconnect GetConnectionState SetDeviceName GetDeviceName
            GetDeviceNames GetDeviceMatrix GetDeviceTimestamp GetDeviceAge GetNumberOfMessages
            GetNumberOfRejectedMessages SetXDOCScene} {expr {$m in [stream ListMethods]}}] \
        [string match "*Connect*const char \\*host, int port*" [stream DescribeMethods Connect]] \
        [stream GetConnectionState] [stream GetReconnect] [stream GetDeviceNames]
} -result {1.0 1 vtkTRKDataStream {1 1 1 1 1 1 1 1 1 1 1 1 1} 1 disconnected 1 {}}

test connect-1 {connect; ticks on the event loop bring both devices} -body {
    stream Connect 127.0.0.1 $port
    stream SetTracking 1
    stream ProcessTimerEvents
    serveUntil {expr {[llength [stream GetDeviceNames]] == 2 && $::ticks > 5}} 5000
    list [stream GetConnectionState] [stream GetDeviceNames] [expr {[stream GetNumberOfMessages] > 0}] \
        [stream GetNumberOfRejectedMessages]
} -result {connected {Probe Ref} 1 0}

test devices-1 {device matrices, time stamps, ages, and an unknown name} -body {
    set ref [elements [stream GetDeviceMatrix Ref]]
    set probe [stream GetDeviceMatrix Probe]
    list $ref [$probe GetElement 1 3] [$probe GetElement 2 3] [expr {[$probe GetElement 0 3] >= 1}] \
        [expr {[stream GetDeviceTimestamp Probe] > 0}] \
        [expr {[stream GetDeviceAge Probe] >= 0 && [stream GetDeviceAge Probe] < 2000}] \
        [catch {stream GetDeviceMatrix Nobody} msg] $msg
} -result {{0.0 -1.0 0.0 -1.0 1.0 0.0 0.0 -2.0 0.0 0.0 1.0 -3.0 0.0 0.0 0.0 1.0} 20.0 30.0 1 1 1 1 {no device named "Nobody"}}

test scene-1 {one transform node per device; they follow the server} -body {
    set refNode [$scene GetFirstNodeByName Ref]
    set probeNode [$scene GetFirstNodeByName Probe]
    set x1 [[$probeNode GetMatrixTransformToParent] GetElement 0 3]
    serveUntil [list expr "\[\[$probeNode GetMatrixTransformToParent\] GetElement 0 3\] > $x1 + 3"] 3000
    set x2 [[$probeNode GetMatrixTransformToParent] GetElement 0 3]
    # The chosen device (the first seen) drives the locator: its node holds
    # the tip, the locator matrix's column 0.
    list [$refNode GetClassName] [elements [$refNode GetMatrixTransformToParent]] \
        [expr {$x2 > $x1 + 3}] \
        [expr {abs($x2 - [[stream GetLocatorMatrix] GetElement 0 0]) < 1e-9}] \
        [expr {abs([[$probeNode GetMatrixTransformToParent] GetElement 1 3] - 20) < 1e-9}]
} -result {vtkXDOCLinearTransformNode {0.0 -1.0 0.0 -1.0 1.0 0.0 0.0 -2.0 0.0 0.0 1.0 -3.0 0.0 0.0 0.0 1.0} 1 1 1}

test choose-1 {choosing Ref moves the locator onto Ref's tip} -body {
    stream SetDeviceName Ref
    serveUntil {expr {abs([[stream GetLocatorMatrix] GetElement 0 0] + 1) < 1e-9}} 2000
    set l [stream GetLocatorMatrix]
    list [stream GetDeviceName] [$l GetElement 0 0] [$l GetElement 1 0] [$l GetElement 2 0] \
        [$l GetElement 0 2] [$l GetElement 1 2]
} -result {Ref -1.0 -2.0 -3.0 0.0 1.0}

test disconnect-1 {Disconnect: the state says so and the nodes stop moving} -body {
    stream SetDeviceName ""
    stream Disconnect
    # Poses that arrived before the end are still copied by the next tick.
    set ticks $::ticks
    serveUntil {expr {$::ticks > $ticks}} 2000
    set probeNode [$scene GetFirstNodeByName Probe]
    set before [[$probeNode GetMatrixTransformToParent] GetElement 0 3]
    set ticks $::ticks
    serveUntil {expr {$::ticks > $ticks + 10}} 2000
    list [stream GetConnectionState] \
        [expr {[[$probeNode GetMatrixTransformToParent] GetElement 0 3] == $before}] \
        [stream GetDeviceNames]
} -result {disconnected 1 {Probe Ref}}

test errors-1 {bad arguments: a state or a Tcl error, nothing attempted} -body {
    stream Connect 127.0.0.1 0
    set a [stream GetConnectionState]
    stream Connect "" 18944
    list $a [stream GetConnectionState] [catch {stream Connect 127.0.0.1 notaport}]
} -result {{error: port 0 is not between 1 and 65535} {error: no host given} 1}

test delete-1 {deleting a connected stream from a tick ends its thread; no background error} -body {
    vtkTRKIGTLinkStream other
    other Connect 127.0.0.1 $port
    serveUntil {expr {[other GetConnectionState] eq "connected"}} 3000
    other Delete
    stream SetTracking 0
    serveUntil {expr 0} 100
    list [info commands other] $::bgerrors
} -result {{} {}}

stream Delete
close $server
cleanupTests
