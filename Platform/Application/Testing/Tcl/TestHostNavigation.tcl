# Navigation in the host with its default modules: the layouts of the View
# menu, placing fiducials in the slice views with the pointer and `p`, the
# active list, following the locator, and the tracker in image space after
# a fit of the Registration module.
package require tcltest 2.5
namespace import tcltest::*

set scene $::ostrel::scene
set gui $::ostrel::appgui
set views $::ostrel::sliceviews
set menu [$gui GetViewMenuName]
set tmp [makeDirectory hostnavigation]
set slices [lmap p {0 1 2} {$gui GetSliceWidgetName $p}]

proc mapped {} {
    update
    lmap w [list [$::gui GetViewWidgetName] {*}$::slices] {winfo ismapped $w}
}
# A 21 x 17 x 13 int16 volume, 1 mm voxels, origin (-10, -8, -6): RAS = ijk + origin.
# Every voxel holds 100, or with @ramp voxel (i, j, k) holds i + 21 j + 357 k.
proc writeVolume {file {ramp 0}} {
    set f [open $file wb]
    puts -nonewline $f "NRRD0004\ntype: short\ndimension: 3\nspace: right-anterior-superior\nsizes: 21 17 13\n"
    puts -nonewline $f "space directions: (1,0,0) (0,1,0) (0,0,1)\nspace origin: (-10,-8,-6)\nencoding: raw\nendian: little\n\n"
    set n [expr {21 * 17 * 13}]
    if {$ramp} {
        set values {}
        for {set v 0} {$v < $n} {incr v} { lappend values $v }
    } else {
        set values [lrepeat $n 100]
    }
    puts -nonewline $f [binary format s* $values]
    close $f
}
proc near {a b tol} {
    foreach x $a y $b { if {abs($x - $y) > $tol} { return 0 } }
    return 1
}
# A real click of button 1 on view @plane at the pixel that shows @ras.
proc clickAt {plane ras} {
    set c [lindex $::slices $plane]
    lassign [$::views RASToPixel $plane {*}$ras] x y
    set x [expr {round($x)}]; set y [expr {round($y)}]
    event generate $c <Motion> -x $x -y $y -warp 0
    event generate $c <ButtonPress-1> -x $x -y $y
    event generate $c <ButtonRelease-1> -x $x -y $y
    update
}
test layout-menu {the View menu switches between the 3D view alone and four-up} -body {
    set before [list [$gui GetLayout] [mapped]]
    $menu invoke "Four-up"
    set four [list [$gui GetLayout] [mapped]]
    $menu invoke "3D only"
    list $before $four [$gui GetLayout] [mapped] [$gui SetLayout Nine-up]
} -result {{{3D only} {1 0 0 0}} {Four-up {1 1 1 1}} {3D only} {1 0 0 0} 0}

set volumeFile [file join $tmp small.nrrd]
writeVolume $volumeFile
test load-volume-four-up {loading a volume shows the four-up layout with the volume in the slices} -body {
    set id [::ostrel::loadVolume $volumeFile]
    update
    list [$gui GetLayout] [mapped] [expr {[$views GetBackgroundVolume] eq [$scene GetNodeByID $id]}] \
        [expr {[catch {::ostrel::loadVolume [file join $tmp missing.nrrd]}] && [$gui GetLayout] eq "Four-up"}]
} -result {Four-up {1 1 1 1} 1 1}

test slices-in-3d {"Slices in 3D view" draws the volume on three planes through the crosshair, which move with it} -body {
    set view $::ostrel::view
    set volume [$views GetBackgroundVolume]
    set display [$volume GetNthDisplayNode 0]
    # Every voxel holds 100: window 200, level 50 shows it as 3/4 grey.
    $display SetWindow 200
    $display SetLevel 50
    $view ResetView
    $view Render
    set image [$view GetImageName]
    set w [image width $image]; set h [image height $image]
    set centre [list [expr {$w / 2}] [expr {$h / 2}]]
    set off [$image get {*}$centre]
    $menu invoke "Slices in 3D view"
    $views SetCrosshair 1 2 3
    $view Render
    set on [$image get {*}$centre]
    set changes [$view GetNumberOfDataChanges]
    set props [$view GetNumberOfProps]
    $views SetCrosshair 4 -2 0
    $view Render
    set moved [list [$display GetAttribute SlicePlanes] [expr {[$view GetNumberOfDataChanges] - $changes}] \
        [expr {[$view GetNumberOfProps] - $props}]]
    $menu invoke "Slices in 3D view"
    $view Render
    list [expr {[lindex $off 0] < 150}] [near $on {191 191 191} 3] $moved [$display GetAttribute SlicePlanes] \
        [near [$image get {*}$centre] $off 0]
} -result {1 1 {{4 -2 0} 0 0} {} 1}

test place-with-p {`p` in a view turns placing on; a click adds to "Image Fiducials" at the clicked point} -body {
    set c [lindex $slices 0]
    focus -force $c
    # Keys go to the focus; other programs on the display may take it between steps.
    focus -force $c
    event generate $c <KeyPress> -keysym p
    update
    set on [list $::ostrel::placeFiducial [$views GetPlaceMode]]
    $views SetCrosshair 0 0 2
    update
    clickAt 0 {3 -4 2}
    set list [$scene GetFirstNodeByName "Image Fiducials"]
    set n [$list GetNumberOfFiducials]
    set p [$list GetNthFiducialXYZ [expr {$n - 1}]]
    focus -force $c
    event generate $c <KeyPress> -keysym p
    update
    list $on $n [near $p {3 -4 2} 0.5] $::ostrel::placeFiducial [$views GetPlaceMode]
} -result {{1 1} 1 1 0 0}

test active-list {the list chosen in the View menu is the one clicks add to} -body {
    set other [vtkXDOCFiducialListNode New]
    $other SetName "Planning"
    $scene AddNode $other
    $other Delete
    set other [$scene GetFirstNodeByName "Planning"]
    set sub [$menu entrycget "Active fiducial list" -menu]
    $gui UpdateFiducialListMenu
    $sub invoke "Planning"
    $menu invoke "Place fiducial"
    clickAt 1 {0 1 3}
    $menu invoke "Place fiducial"
    set image [$scene GetFirstNodeByName "Image Fiducials"]
    set result [list [expr {[$views GetActiveFiducialListID] eq [$other GetID]}] [$other GetNumberOfFiducials] \
        [near [$other GetNthFiducialXYZ 0] {0 1 3} 0.5] [$image GetNumberOfFiducials]]
    $sub invoke "Image Fiducials"
    lappend result [expr {[$views GetActiveFiducialListID] ne [$other GetID]}]
} -result {1 1 1 1 1}

# The locator device's node, as the tracker's stream makes it.
set stream [[::ostrel::module Tracker logic] GetStream]
$stream SetDeviceName Probe
proc probeNode {} {
    set node [$::scene GetFirstNodeByName Probe]
    if {$node eq ""} {
        set node [vtkXDOCLinearTransformNode New]
        $node SetName Probe
        $::scene AddNode $node
        $node Delete
        set node [$::scene GetFirstNodeByName Probe]
    }
    return $node
}
proc moveProbe {x y z} {
    set m [[probeNode] GetMatrixTransformToParent]
    $m SetElement 0 3 $x; $m SetElement 1 3 $y; $m SetElement 2 3 $z
    [probeNode] Modified
    update
}

test follow-locator {"Follow locator" waits for the device's node, then moves the slices with its tip} -body {
    $menu invoke "Follow locator"
    update
    set waiting [$views GetFollowTransformNodeID]
    set node [probeNode]
    after 400 {set ::waited 1}; vwait ::waited
    set following [expr {[$views GetFollowTransformNodeID] eq [$node GetID]}]
    moveProbe 4 -3 1
    set at [$views GetCrosshair]
    $menu invoke "Follow locator"
    moveProbe 0 0 0
    list $waiting $following [near $at {4 -3 1} 1e-6] [$views GetFollowTransformNodeID] [near [$views GetCrosshair] {4 -3 1} 1e-6]
} -result {{} 1 1 {} 1}

test tracker-panel-follow {the Tracker panel's "Follow locator" is the View menu's} -body {
    ::ostrel::enter Tracker
    update
    set panel [[[::ostrel::module Tracker gui] GetUIPanel] GetWidgetName]
    proc find {w text} {
        foreach c [winfo children $w] {
            if {[winfo class $c] eq "TCheckbutton" && [$c cget -text] eq $text} { return $c }
            set f [find $c $text]
            if {$f ne ""} { return $f }
        }
        return ""
    }
    set check [find . "Follow locator"]
    $check invoke
    update
    set on [list $::ostrel::followLocator [expr {[$views GetFollowTransformNodeID] eq [[probeNode] GetID]}]]
    $check invoke
    update
    list $on $::ostrel::followLocator
} -result {{1 1} 0}

test volume-in-patient-space {after a fit the volume is shown in patient space: the probe's tip lies on the image where it lies on the patient} -body {
    set rampFile [file join $tmp ramp.nrrd]
    writeVolume $rampFile 1
    set volume [$scene GetNodeByID [::ostrel::loadVolume $rampFile]]
    $views SetBackgroundVolumeID [$volume GetID]
    # Image fiducials and the same points on the patient, moved by a known rigid motion:
    # 90 degrees about S, then +(20, 5, -3): (x, y, z) -> (-y + 20, x + 5, z - 3).
    set image [vtkXDOCFiducialListNode New]; $image SetName "Reg Image"; $scene AddNode $image; $image Delete
    set patient [vtkXDOCFiducialListNode New]; $patient SetName "Reg Patient"; $scene AddNode $patient; $patient Delete
    set image [$scene GetFirstNodeByName "Reg Image"]
    set patient [$scene GetFirstNodeByName "Reg Patient"]
    set i 0
    foreach p {{0 0 0} {8 0 0} {0 6 0} {0 0 5} {4 -3 2}} {
        lassign $p x y z
        incr i
        $image AddFiducialWithLabelXYZSelectedVisibility F-$i $x $y $z 1 1
        $patient AddFiducialWithLabelXYZSelectedVisibility F-$i [expr {-$y + 20}] [expr {$x + 5}] [expr {$z - 3}] 1 1
    }
    set logic [::ostrel::module Registration logic]
    $logic SetFiducialLists $image $patient
    set fit [$logic Fit]
    set reg [$scene GetFirstNodeByName "Image to Patient (registration)"]
    set under [expr {$reg ne "" && [$volume GetTransformNodeID] eq [$reg GetID]}]
    # The probe on the patient where image point (4, -3, 2) lies: voxel (14, 5, 8).
    moveProbe 23 9 -1
    $menu invoke "Follow locator"
    after 300 {set ::waited 1}; vwait ::waited
    set at [$views GetCrosshair]
    set value [$views GetValueAt {*}$at]
    $menu invoke "Follow locator"
    list $fit $under [near $at {23 9 -1} 1e-6] [expr {int($value)}] [expr {14 + 21 * 5 + 357 * 8}] \
        [expr {[[probeNode] GetTransformNodeID] eq ""}] [::ostrel::imageToPatient]
} -result {0 1 1 2975 2975 1 2}

cleanupTests
