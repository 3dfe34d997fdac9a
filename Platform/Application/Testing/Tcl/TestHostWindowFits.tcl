# The main window on a 1280x800 screen, seen from outside: the host runs on
# an X server of that size, with its default modules. Whatever module is
# shown, the window stays inside the work area, the panel keeps its width
# (the 3D view gives way) and a panel taller than the room scrolls; the
# module bar switches modules in one click.
package require tcltest 2.5
namespace import tcltest::*

set lib $env(OSTREL_BUILD_LIB)
set ostrel [file normalize [file join $lib .. bin ostrel]]
set tmp [makeDirectory hostwindowfits]

source [file join [file dirname [info script]] HostRun.tcl]

testConstraint xvfb [expr {[auto_execok xvfb-run] ne ""}]

# What the host reports, one line per module shown.
set probe {
  proc report {label} {
    # A new size settles in a few rounds: panel, canvas, window, canvas.
    update; update
    set top [$::ostrel::mainwindow GetWidgetName]
    lassign [::ostrel::workArea] wx wy ww wh
    regexp {^(\d+)x(\d+)([+-]-?\d+)([+-]-?\d+)$} [wm geometry $top] -> w h x y
    # The window's outer extent: its menu bar (and any frame) included.
    set bottom [expr {[winfo rooty $top] + $h}]
    set right [expr {[winfo rootx $top] + $w}]
    set area [$::ostrel::appgui GetModuleArea]
    set canvas [$area GetWidgetName]
    set inner [[$area GetFrame] GetWidgetName]
    set fits [expr {$right <= $wx + $ww && $bottom <= $wy + $wh}]
    set fullWidth [expr {[winfo width $inner] >= [winfo reqwidth $inner]}]
    set tall [expr {[winfo reqheight $inner] > [winfo height $canvas]}]
    puts [list $label fits $fits fullWidth $fullWidth scrolls [expr {$tall == [$area GetScrolling]}] \
      view [expr {[winfo width [$::ostrel::appgui GetViewWidgetName]] > 0}]]
  }
  foreach m [::ostrel::modules] {
    ::ostrel::enter $m
    report $m
  }
  # A panel much taller than the screen scrolls; the wheel moves it.
  set panel [[[::ostrel::module [lindex [::ostrel::modules] 0]] GetUIPanel] GetWidgetName]
  ::ostrel::enter [lindex [::ostrel::modules] 0]
  frame $panel.tall -width 300 -height 1600
  pack $panel.tall
  report tall
  set canvas [[$::ostrel::appgui GetModuleArea] GetWidgetName]
  event generate $panel.tall <Button-5> -x 5 -y 5
  update
  puts [list wheel [expr {[lindex [$canvas yview] 0] > 0}]]
  # A very wide panel keeps its width: the view shrinks.
  $panel.tall configure -width 1100
  report wide
  destroy $panel.tall
  # The module bar: one button per module, and one click shows it.
  set bar [$::ostrel::appgui GetModuleBarName]
  set buttons [winfo children $bar]
  set shown {}
  foreach b $buttons {
    $b invoke
    lappend shown [expr {[::ostrel::module [::ostrel::current] guiname] eq [$b cget -text]}]
  }
  puts [list bar [llength $buttons] [llength [::ostrel::modules]] $shown]
}

test fits-1 {at 1280x800 every module's panel fits the work area; long ones scroll, the view gives way} -constraints xvfb -body {
  set script [makeFile $probe probe.tcl $tmp]
  set out [file join $tmp fits.txt]
  exec xvfb-run -a -s "-screen 0 1280x800x24" $ostrel -c "source $script" >$out 2>@stderr
  set lines [split [string trim [readFile $out]] \n]
  set bad {}
  foreach line $lines {
    if {[lindex $line 0] in {wheel bar}} {
      continue
    }
    if {[lrange $line 1 end] ne {fits 1 fullWidth 1 scrolls 1 view 1}
        && !([lindex $line 0] eq "wide" && [lrange $line 1 6] eq {fits 1 fullWidth 1 scrolls 1})} {
      lappend bad $line
    }
  }
  set bar [lsearch -inline -index 0 $lines bar]
  # One line per module, then tall, wide, wheel and bar.
  list [expr {[llength $lines] == [lindex $bar 2] + 4}] $bad [lsearch -inline -index 0 $lines wheel] \
    [expr {[lindex $bar 1] == [lindex $bar 2] && [lindex $bar 1] > 0}] \
    [expr {[lsearch [lindex $bar 3] 0] < 0}] [lindex [lsearch -inline -index 0 $lines tall] 6]
} -result {1 {} {wheel 1} 1 1 1}

# Loading a volume shows the four views: the window keeps fitting, whatever
# module is shown, and every view has room.
set fourUp {
  set f [open [file join [file dirname [info script]] tiny.nrrd] wb]
  puts -nonewline $f "NRRD0004\ntype: short\ndimension: 3\nsizes: 4 4 4\nencoding: raw\nendian: little\n\n"
  puts -nonewline $f [binary format s* [lrepeat 64 1]]
  close $f
  ::ostrel::loadVolume [file join [file dirname [info script]] tiny.nrrd]
  foreach m [::ostrel::modules] {
    ::ostrel::enter $m
    update; update
    set top [$::ostrel::mainwindow GetWidgetName]
    lassign [::ostrel::workArea] wx wy ww wh
    regexp {^(\d+)x(\d+)} [wm geometry $top] -> w h
    set fits [expr {[winfo rootx $top] + $w <= $wx + $ww && [winfo rooty $top] + $h <= $wy + $wh}]
    set views [list [$::ostrel::appgui GetViewWidgetName] {*}[lmap p {0 1 2} {$::ostrel::appgui GetSliceWidgetName $p}]]
    set room [expr {[lindex [lsort -integer [lmap v $views {expr {min([winfo width $v], [winfo height $v])}}]] 0] >= 100}]
    puts [list $m [$::ostrel::appgui GetLayout] fits $fits room $room]
  }
}
test fits-four-up {at 1280x800 the four-up layout fits the work area with every module, each view with room} -constraints xvfb -body {
  set script [makeFile $fourUp fourup.tcl $tmp]
  set out [file join $tmp fourup.txt]
  exec xvfb-run -a -s "-screen 0 1280x800x24" $ostrel -c "source $script" >$out 2>@stderr
  set lines [split [string trim [readFile $out]] \n]
  list [expr {[llength $lines] > 0}] [lsort -unique [lmap line $lines {lrange $line 1 end}]]
} -result {1 {{Four-up fits 1 room 1}}}

cleanupTests
