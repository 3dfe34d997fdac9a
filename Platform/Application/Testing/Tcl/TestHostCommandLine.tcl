# The host's command line seen from outside: --version, --help, --module,
# the module shown when the event loop starts, unreadable scripts, and VTK
# errors reaching the status bar.
package require tcltest 2.5
namespace import tcltest::*

set lib $env(OSTREL_BUILD_LIB)
set ostrel [file normalize [file join $lib .. bin ostrel]]
set testModules [file join $lib TestModules]
set tmp [makeDirectory hostcommandline]

source [file join [file dirname [info script]] HostRun.tcl]

# The host's outputs here are compared without their last line ends.
proc runTrimmed {args} {
  lassign [run {*}$args] status out err
  list $status [string trimright $out \n] [string trimright $err \n]
}

test version-1 {--version prints the version and ends} -body {
  lassign [runTrimmed --version] status out err
  list $status [regexp {^ostrel 5\.6 \(VTK 9\.[0-9.]+, Tcl/Tk 8\.6\.[0-9]+\)$} $out] $err
} -result {0 1 {}}

test help-1 {--help lists every option the host takes, Python's included} -body {
  lassign [runTrimmed --help] status out err
  set missing {}
  foreach option {--modules --no-default-modules --screenshot --test --module --version --help -c
    --python --private-tcl -m} {
    if {![regexp "(^|\[ ,(\])[string map {- \\-} $option](\[ ,)\]|$)" $out]} { lappend missing $option }
  }
  list $status $missing
} -result {0 {}}

test script-1 {a script that cannot be read is named with the reason, status 1} -body {
  set r {}
  foreach {file why} [list [file join $tmp missing.tcl] {No such file or directory} $tmp {Is a directory}] {
    lassign [runTrimmed --no-default-modules $file] status out err
    lappend r [list $status [expr {$err eq "ostrel: cannot read script $file: $why"}] $out]
  }
  set r
} -result {{1 1 {}} {1 1 {}}}

test module-1 {--module shows a module before the script; an unknown one is refused} -body {
  lassign [runTrimmed --no-default-modules --modules $testModules --module TestModule -c {puts [::ostrel::current]}] s1 o1 e1
  lassign [runTrimmed --no-default-modules --modules $testModules --module Nothing -c {puts unreached}] s2 o2 e2
  list $s1 $o1 $s2 $o2 $e2
} -result {0 {Test Module} 1 {} {ostrel: no module named "Nothing" (loaded: Test Module)}}

test module-2 {the event loop starts on the first module; -c, which ends at once, shows none} -body {
  set script [makeFile {after idle {puts "shown: [::ostrel::current]"; exit 0}} showncurrent.tcl $tmp]
  lassign [runTrimmed --no-default-modules --modules $testModules $script] s1 o1
  lassign [runTrimmed --no-default-modules --modules $testModules -c {puts "shown: [::ostrel::current]"}] s2 o2
  list $s1 $o1 $s2 $o2
} -result {0 {shown: Test Module} 0 {shown: }}

test screenshot-1 {--screenshot writes the format its extension names; no name or another extension is refused} -body {
  set r {}
  foreach {name magic} {shot.png "\x89PNG" shot.PPM P6 shot.jpg {} {} {}} {
    set file [expr {$name eq "" ? "" : [file join $tmp $name]}]
    file delete -force [file join $tmp shot.jpg]
    lassign [runTrimmed --no-default-modules --screenshot $file -c {puts ran}] status out err
    set written [expr {$file ne "" && [file exists $file]}]
    set head [expr {$written ? [string range [readFile $file] 0 [string length $magic]-1] : ""}]
    lappend r [list $status $out [expr {$head eq $magic}] [lindex [split $err \n] 0]]
  }
  # The script command takes the same rule.
  lassign [runTrimmed --no-default-modules -c {
    puts [catch {::ostrel::screenshot [file join [pwd] shot.gif]} m]; puts $m
  }] status out
  lappend r $status $out
} -result [list {0 ran 1 {}} {0 ran 1 {}} [list 2 {} 1 "ostrel: --screenshot: \"$tmp/shot.jpg\" names no picture format the host writes (.png or .ppm)"] \
  {2 {} 1 {ostrel: --screenshot: no file name}} 0 "1\n\"[pwd]/shot.gif\" names no picture format the host writes (.png or .ppm)"]

test bgerror-1 {background errors go to stderr, or to a bgerror the script defines, which break ends} -body {
  set r {}
  foreach define {
    {}
    {proc bgerror {message} {puts "handled: $message"}}
    {proc bgerror {message} {error "broken"}}
    {proc bgerror {message} {puts "handled: $message"; return -code break}}
  } {
    lassign [runTrimmed --no-default-modules -c "$define
      after 0 {error first}
      after 0 {error second}
      update
      puts done"] status out err
    lappend r [list $status $out [string map [list \n |] [regsub -all {\n    (while executing|invoked from within)\n"error [a-z]+"} $err {}]]]
  }
  join $r \n
} -result [join {
  {0 done {first|    ("after" script)|second|    ("after" script)}}
  {0 {handled: first
handled: second
done} {}}
  {0 done {bgerror failed to handle background error.|    Original error: first|    Error in bgerror: broken|bgerror failed to handle background error.|    Original error: second|    Error in bgerror: broken}}
  {0 {handled: first
done} {}}
} \n]

test status-1 {a VTK error shows its message in the status bar's error field and its block on stderr} -body {
  lassign [runTrimmed --no-default-modules -c {
    vtkTransformPolyDataFilter f
    f Update
    puts [::ostrel::status]
    puts [$::ostrel::mainwindow GetErrorText]
  }] status out err
  set out [split $out \n]
  list $status [lindex $out 0] [regexp {^Error: Input port 0 of algorithm vtkTransformPolyDataFilter\(0x[0-9a-f]+\) has 0 connections but is not optional\.$} [lindex $out 1]] \
    [regexp {^ERROR: In [^\n]+, line [0-9]+\nvtkCompositeDataPipeline \(0x[0-9a-f]+\): Input port 0} $err]
} -result {0 {0 modules loaded.} 1 1}

cleanupTests
