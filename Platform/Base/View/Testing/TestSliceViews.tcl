# The axial, sagittal and coronal views inside the host, checked against an
# independent computation: the voxel each canvas pixel must show is found
# from the volume's own matrix here, and compared with the grey the view drew.
package require tcltest 2.5
namespace import tcltest::*

set scene $::ostrel::scene
set size 200
toplevel .slices
foreach p {0 1 2} {
    canvas .slices.c$p -width $size -height $size -highlightthickness 0 -borderwidth 0
    pack .slices.c$p -side left
}
vtkOstrelSliceViews views
views SetXDOCScene $scene
views Create .slices.c0 .slices.c1 .slices.c2
update

# A 21 x 17 x 13 int16 volume whose voxel (i, j, k) holds i + 21 j + 357 k,
# written as NRRD with the given RAS directions (columns) and origin.
set dims {21 17 13}
proc voxel {i j k} { expr {$i + 21 * $j + 357 * $k} }
proc writeVolume {file directions origin} {
    set f [open $file wb]
    puts -nonewline $f "NRRD0004\ntype: short\ndimension: 3\nspace: right-anterior-superior\nsizes: $::dims\n"
    puts -nonewline $f "space directions: [join [lmap d $directions {format (%s) [join $d ,]}] { }]\n"
    puts -nonewline $f "space origin: ([join $origin ,])\nencoding: raw\nendian: little\n\n"
    lassign $::dims ni nj nk
    for {set k 0} {$k < $nk} {incr k} {
        set row {}
        for {set j 0} {$j < $nj} {incr j} {
            for {set i 0} {$i < $ni} {incr i} { lappend row [voxel $i $j $k] }
        }
        puts -nonewline $f [binary format s* $row]
    }
    close $f
}
# Solves D * ijk = ras - origin for the three direction columns D.
proc toIJK {ras directions origin} {
    lassign $directions a b c
    set m [list [list [lindex $a 0] [lindex $b 0] [lindex $c 0]] \
               [list [lindex $a 1] [lindex $b 1] [lindex $c 1]] \
               [list [lindex $a 2] [lindex $b 2] [lindex $c 2]]]
    set r [lmap x $ras o $origin {expr {$x - $o}}]
    proc det3 {m} {
        lassign $m r0 r1 r2
        lassign $r0 a b c; lassign $r1 d e f; lassign $r2 g h i
        expr {$a * ($e * $i - $f * $h) - $b * ($d * $i - $f * $g) + $c * ($d * $h - $e * $g)}
    }
    set d [det3 $m]
    set out {}
    foreach col {0 1 2} {
        set mc $m
        foreach row {0 1 2} { lset mc $row $col [lindex $r $row] }
        lappend out [expr {[det3 $mc] / $d}]
    }
    return $out
}
proc expectedValue {ras directions origin} {
    set ijk [lmap v [toIJK $ras $directions $origin] {expr {int(floor($v + 0.5))}}]
    foreach v $ijk n $::dims { if {$v < 0 || $v >= $n} { return "" } }
    voxel {*}$ijk
}
proc grey {value window level} {
    set g [expr {($value - ($level - $window / 2.0)) / $window * 255}]
    expr {$g < 0 ? 0 : ($g > 255 ? 255 : $g)}
}
set counter 0
proc loadCase {directions origin} {
    while {[$::scene GetNumberOfNodesByClass vtkXDOCScalarVolumeNode] > 0} {
        $::scene RemoveNode [$::scene GetNthNodeByClass 0 vtkXDOCScalarVolumeNode]
    }
    set file [file join [temporaryDirectory] volume[incr ::counter].nrrd]
    writeVolume $file $directions $origin
    set id [::ostrel::loadVolume $file]
    # Loading shows the host's own slice views; these views are the ones under test.
    $::ostrel::appgui SetLayout "3D only"
    set display [[$::scene GetNodeByID $id] GetNthDisplayNode 0]
    $display SetInterpolate 0
    $display SetWindow 5000
    $display SetLevel 2500
    views Render
    return $id
}
# Every sampled pixel of each view shows the voxel the matrix puts there.
proc checkPixels {directions origin} {
    set bad {}
    set checked 0
    lassign [views GetCrosshair] cx cy cz
    foreach plane {0 1 2} {
        set photo [lindex [lmap i [.slices.c$plane find all] {
            if {[.slices.c$plane type $i] ne "image"} continue
            .slices.c$plane itemcget $i -image
        }] 0]
        for {set y 10} {$y < $::size} {incr y 23} {
            for {set x 10} {$x < $::size} {incr x 23} {
                set ras [views PixelToRAS $plane [expr {$x + 0.5}] [expr {$y + 0.5}]]
                set want [expectedValue $ras $directions $origin]
                if {$want eq ""} { continue }
                # Points near a voxel boundary may round either way.
                set ijk [toIJK $ras $directions $origin]
                set edge 0
                foreach v $ijk { if {abs($v - floor($v) - 0.5) < 0.05} { set edge 1 } }
                if {$edge} { continue }
                set got [lindex [$photo get $x $y] 0]
                set g [grey $want 5000 2500]
                incr checked
                if {abs($got - $g) > 2} { lappend bad [list $plane $x $y $want $g $got] }
            }
        }
    }
    list $checked [lrange $bad 0 4]
}

set cases {
    axial      {{2 0 0} {0 1.5 0} {0 0 3}}           {-10 -8 5}
    oblique    {{1.732 1 0} {-0.75 1.299 0} {0 0.5 2.958}} {3 -12 20}
    lefthanded {{-2 0 0} {0 1.5 0} {0 0 3}}          {30 -8 5}
}

test sliceviews-1 {each view shows the voxels the volume's matrix places there} -body {
    set out {}
    foreach {name directions origin} $cases {
        loadCase $directions $origin
        lassign [checkPixels $directions $origin] checked bad
        lappend out $name [expr {$checked > 40}] $bad
    }
    set out
} -result {axial 1 {} oblique 1 {} lefthanded 1 {}}

test sliceviews-2 {the letters on the edges, the position and window/level texts} -body {
    loadCase {{2 0 0} {0 1.5 0} {0 0 3}} {-10 -8 5}
    set out {}
    foreach plane {0 1 2} {
        set c .slices.c$plane
        lappend out [join [lmap side {left right top bottom} {$c itemcget letter-$side -text}] ""]
        lappend out [$c itemcget position -text] [$c itemcget windowlevel -text]
    }
    set out
} -result {RLAP {Axial S 23.0 mm} {W 5000  L 2500} APSI {Sagittal R 10.0 mm} {W 5000  L 2500} RLSI {Coronal A 4.0 mm} {W 5000  L 2500}}

test sliceviews-3 {wheel, arrow keys and ctrl-click move the slices; the value under the crosshair} -body {
    set directions {{2 0 0} {0 1.5 0} {0 0 3}}
    set origin {-10 -8 5}
    loadCase $directions $origin
    set out {}
    set step [views GetSliceStep 0]
    lassign [views GetCrosshair] x0 y0 z0
    event generate .slices.c0 <Enter> -x 100 -y 100
    focus -force .slices.c0
    update
    event generate .slices.c0 <KeyPress-Up>
    event generate .slices.c0 <ButtonPress-4> -x 100 -y 100
    update
    lappend out [expr {[lindex [views GetCrosshair] 2] - $z0}]
    event generate .slices.c0 <Shift-KeyPress-Down>
    update
    lappend out [expr {[lindex [views GetCrosshair] 2] - $z0}]
    event generate .slices.c0 <Shift-ButtonPress-4> -x 100 -y 100
    update
    lappend out [expr {[lindex [views GetCrosshair] 2] - $z0}]
    # Ctrl-click: all three slices through the clicked point.
    event generate .slices.c0 <Control-ButtonPress-1> -x 60 -y 70
    event generate .slices.c0 <ButtonRelease-1> -x 60 -y 70
    update
    set ras [views GetCrosshair]
    set want [views PixelToRAS 0 60 70]
    lappend out [expr {abs([lindex $ras 0] - [lindex $want 0]) < 1e-9 && abs([lindex $ras 1] - [lindex $want 1]) < 1e-9}]
    lappend out [expr {[views GetValueAt {*}$ras] == [expectedValue $ras $directions $origin]}]
    # The crosshair lines of the axial view cross at the clicked pixel.
    lappend out [lindex [.slices.c0 coords crosshair-vertical] 0] [lindex [.slices.c0 coords crosshair-horizontal] 1]
    lappend out $step
} -result {6.0 -24.0 6.0 1 1 60.0 70.0 3.0}

test sliceviews-4 {left drag changes window and level; fiducials near the plane are drawn} -body {
    set id [loadCase {{2 0 0} {0 1.5 0} {0 0 3}} {-10 -8 5}]
    set display [[$scene GetNodeByID $id] GetNthDisplayNode 0]
    event generate .slices.c1 <ButtonPress-1> -x 100 -y 100
    event generate .slices.c1 <Motion> -x 120 -y 90
    event generate .slices.c1 <ButtonRelease-1> -x 120 -y 90
    update
    set out [list [$display GetWindow] [$display GetLevel]]
    lassign [views GetCrosshair] x y z
    vtkXDOCFiducialListNode marks
    marks AddFiducialWithLabelXYZSelectedVisibility near $x $y [expr {$z + 0.4}] 0 1
    marks AddFiducialWithLabelXYZSelectedVisibility far $x $y [expr {$z + 5}] 0 1
    $scene AddNode marks
    views Render
    lappend out [lmap i [.slices.c0 find withtag fiducial] {
        if {[.slices.c0 type $i] ne "text"} continue
        .slices.c0 itemcget $i -text
    }]
    $scene RemoveNode marks
    marks Delete
    set out
} -result {5500.0 2750.0 near}

test sliceviews-5 {removing the volume while shown leaves empty views, no error} -body {
    loadCase {{2 0 0} {0 1.5 0} {0 0 3}} {-10 -8 5}
    $scene RemoveNode [$scene GetNthNodeByClass 0 vtkXDOCScalarVolumeNode]
    views Render
    list [views GetBackgroundVolume] [views GetWindowLevelText 0]
} -result {{} {}}


set history [$::ostrel::applogic GetSceneHistory]
views SetSceneHistory $history
proc click {canvas x y} {
    event generate $canvas <Enter> -x $x -y $y
    event generate $canvas <ButtonPress-1> -x $x -y $y
    event generate $canvas <ButtonRelease-1> -x $x -y $y
    update
}
proc points {list} {
    set out {}
    for {set i 0} {$i < [$list GetNumberOfFiducials]} {incr i} {
        lappend out [list [$list GetNthFiducialLabelText $i] {*}[lmap v [$list GetNthFiducialXYZ $i] {format %.4f $v}]]
    }
    return $out
}

test sliceviews-6 {place mode: a click adds a fiducial at the clicked point; outside the volume nothing} -body {
    loadCase {{2 0 0} {0 1.5 0} {0 0 3}} {-10 -8 5}
    views SetPlaceMode 1
    click .slices.c0 70 90
    set list [$scene GetFirstNodeByName "Image Fiducials"]
    set want [views PixelToRAS 0 70 90]
    lassign [lindex [points $list] 0] label x y z
    set out [list $label [expr {abs($x - [lindex $want 0]) < 1e-3 && abs($y - [lindex $want 1]) < 1e-3 && abs($z - [lindex $want 2]) < 1e-3}]]
    click .slices.c0 2 2
    lappend out [$list GetNumberOfFiducials] [views GetLastMessage] [$history GetUndoName]
    views SetPlaceMode 0
    set out
} -result {F-01 1 1 {Outside the volume: no fiducial placed.} {Place fiducial}}

test sliceviews-7 {a marker is dragged within the plane and deleted with Delete; each is one undo step} -body {
    set list [$scene GetFirstNodeByName "Image Fiducials"]
    views Render
    lassign [views RASToPixel 0 {*}[$list GetNthFiducialXYZ 0]] mx my
    set mx [expr {int(round($mx))}]
    set my [expr {int(round($my))}]
    set z [lindex [$list GetNthFiducialXYZ 0] 2]
    event generate .slices.c0 <ButtonPress-1> -x $mx -y $my
    event generate .slices.c0 <Motion> -x [expr {$mx + 10}] -y [expr {$my + 5}]
    event generate .slices.c0 <Motion> -x [expr {$mx + 20}] -y [expr {$my + 10}]
    event generate .slices.c0 <ButtonRelease-1> -x [expr {$mx + 20}] -y [expr {$my + 10}]
    update
    set want [views PixelToRAS 0 [expr {$mx + 20}] [expr {$my + 10}]]
    lassign [lindex [points $list] 0] label x y z2
    set out [list [expr {abs($x - [lindex $want 0]) < 1e-3 && abs($y - [lindex $want 1]) < 1e-3}] [expr {abs($z2 - $z) < 1e-4}] [$history GetUndoName]]
    focus -force .slices.c0
    event generate .slices.c0 <KeyPress-Delete>
    update
    lappend out [$list GetNumberOfFiducials] [$history GetUndoName]
    $history Undo
    lappend out [$list GetNumberOfFiducials]
    $history Undo
    views Render
    lassign [views RASToPixel 0 {*}[$list GetNthFiducialXYZ 0]] bx by
    lappend out [expr {abs($bx - $mx) < 0.6 && abs($by - $my) < 0.6}]
} -result {1 1 {Move fiducial} 0 {Delete fiducial} 1 1}

test sliceviews-8 {follow: every change of the tool's transform moves the slices to its tip, one render per idle} -body {
    loadCase {{2 0 0} {0 1.5 0} {0 0 3}} {-10 -8 5}
    vtkXDOCLinearTransformNode tool
    $scene AddNode tool
    views SetFollowTransformNodeID [tool GetID]
    set m [tool GetMatrixTransformToParent]
    set renders [views GetNumberOfRenders]
    foreach t {1 2 3 4 5} {
        $m SetElement 0 3 [expr {$t * 1.0}]
        $m SetElement 1 3 [expr {$t * 2.0}]
        $m SetElement 2 3 [expr {10 + $t}]
        tool Modified
    }
    set crosshair [views GetCrosshair]
    update
    set out [list $crosshair [expr {[views GetNumberOfRenders] - $renders}] [llength [.slices.c0 find withtag tip]]]
    views SetFollowTransformNodeID ""
    $scene RemoveNode tool
    tool Delete
    set out
} -result {{5.0 10.0 15.0} 1 2}

test sliceviews-9 {a one-slice volume still shows; deleting the followed tool or a shown list while shown is harmless} -body {
    set saved $::dims
    set ::dims {21 17 1}
    set id [loadCase {{2 0 0} {0 1.5 0} {0 0 3}} {-10 -8 5}]
    set out [list [views GetSliceStep 0] [expr {[views GetValueAt {*}[views GetCrosshair]] ne "NaN"}]]
    lassign [checkPixels {{2 0 0} {0 1.5 0} {0 0 3}} {-10 -8 5}] checked bad
    set ::dims $saved
    lappend out [expr {$checked > 10}] $bad
    vtkXDOCLinearTransformNode gone
    $scene AddNode gone
    views SetFollowTransformNodeID [gone GetID]
    vtkXDOCFiducialListNode shown
    lassign [views GetCrosshair] x y z
    shown AddFiducialWithLabelXYZSelectedVisibility here $x $y $z 0 1
    $scene AddNode shown
    views Render
    lappend out [views GetNumberOfMarkers]
    $scene RemoveNode gone
    gone Delete
    $scene RemoveNode shown
    shown Delete
    views Render
    lappend out [views GetNumberOfMarkers] [llength [.slices.c0 find withtag tip]]
    views SetFollowTransformNodeID ""
    set out
} -result {3.0 1 1 {} 3 0 0}

views Delete
destroy .slices
foreach f [glob -nocomplain -directory [temporaryDirectory] volume*.nrrd] { file delete $f }
cleanupTests
