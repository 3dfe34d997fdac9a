# Ours: three 256 x 256 slice views of a 512 x 512 x 300 int16 volume made
# in memory, ticks that move the crosshair and render. Prints one line per
# round: "ticks <per-tick seconds ...>".
lassign $argv ticks rounds
set size 256
toplevel .s
foreach p {0 1 2} { canvas .s.c$p -width $size -height $size -highlightthickness 0; pack .s.c$p -side left }
update
vtkImageData voxels
voxels SetDimensions 512 512 300
voxels AllocateScalars 4 1
vtkXDOCScalarVolumeNode volume
volume SetAndObserveImageData voxels
vtkMatrix4x4 ijk
ijk SetElement 0 0 0.5
ijk SetElement 1 1 0.5
ijk SetElement 2 2 0.8
volume SetIJKToRASMatrix ijk
vtkXDOCScalarVolumeDisplayNode display
$::ostrel::scene AddNode display
volume SetAndObserveDisplayNodeID [display GetID]
$::ostrel::scene AddNode volume
vtkOstrelSliceViews views
views SetXDOCScene $::ostrel::scene
views Create .s.c0 .s.c1 .s.c2
views Render
for {set r 0} {$r < $rounds} {incr r} {
    set times {}
    for {set t 0} {$t < $ticks} {incr t} {
        set a [expr {$t * 0.01}]
        set x [expr {128 + 60 * cos($a)}]
        set y [expr {128 + 60 * sin($a)}]
        set z [expr {120 + 40 * sin(2 * $a)}]
        set t0 [clock microseconds]
        views SetCrosshair $x $y $z
        views Render
        lappend times [expr {([clock microseconds] - $t0) * 1e-6}]
    }
    puts "ticks $times"
    flush stdout
}
exit
