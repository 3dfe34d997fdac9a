# The host seen from outside: the loadable-module protocol in order (with
# the test module's record of the calls, teardown included), the failure
# lines of plug-ins that cannot be loaded, the command line, exit statuses
# and the screenshot.
package require tcltest 2.5
namespace import tcltest::*

set lib $env(OSTREL_BUILD_LIB)
set ostrel [file normalize [file join $lib .. bin ostrel]]
set testModules [file join $lib TestModules]
set brokenModules [file join $lib TestModulesBroken]
set tmp [makeDirectory hostloading]

source [file join [file dirname [info script]] HostRun.tcl]

# Runs ostrel with the test module, recording its trace; returns {status stderr trace}.
proc runTraced {args} {
  global tmp env testModules
  set trace [file join $tmp trace.txt]
  file delete $trace
  set env(OSTREL_TEST_MODULE_TRACE) $trace
  try {
    lassign [run --no-default-modules --modules $testModules {*}$args] status out err
  } finally {
    unset env(OSTREL_TEST_MODULE_TRACE)
  }
  set lines [expr {[file exists $trace] ? [split [string trimright [readFile $trace] \n] \n] : {}}]
  list $status $err $lines
}

test protocol-1 {the whole protocol in order: load, wiring, Enter/Exit on choices, teardown} -body {
  runTraced -c {
    ::ostrel::enter TestModule
    ::ostrel::enter ""
    ::ostrel::enter "Test Module"
  }
} -result [list 0 {} [lrange {
  description
  init
  {gui factory}
  {logic factory}
  {logic SetApplicationLogic}
  {logic SetAndObserveXDOCScene}
  {gui SetModuleLogic vtkOstrelTestModuleLogic}
  {gui SetApplication}
  {gui SetApplicationGUI}
  {gui SetUIPanel}
  {gui SetAndObserveXDOCScene}
  {gui NewObservableEvents}
  {gui SetAndObserveXDOCSceneEvents 66000 66001}
  {gui Init}
  {status Initializing Test Module...}
  {gui BuildGUI}
  {gui AddGUIObservers}
  {gui Enter}
  {gui Exit}
  {gui Enter}
  {gui Exit}
  {gui TearDownGUI}
  {gui destroyed}
  {logic destroyed}
} 0 end]]

test protocol-2 {exit from inside a script still tears the modules down, catch or not} -body {
  lassign [runTraced -c {::ostrel::enter TestModule; catch {exit 3}; exit 9}] status err trace
  list $status $err [lrange $trace end-4 end]
} -result {3 {} {{gui Enter} {gui Exit} {gui TearDownGUI} {gui destroyed} {logic destroyed}}}

test failures-1 {one line per plug-in that cannot be loaded; the others still load} -body {
  set missing [file join $tmp libMissing.so]
  lassign [run --no-default-modules --modules $brokenModules --modules $testModules --modules $missing \
    -c {puts [::ostrel::modules]; puts [llength $::ostrel::failures]}] status out err
  list $status $out [split [string trimright $err \n] \n]
} -result [list 0 "{Test Module}\n4\n" [list \
  "ostrel: cannot load module $brokenModules/libOstrelBadXMLModule.so: bad description: line 4: mismatched tag" \
  "ostrel: cannot load module $brokenModules/libOstrelNoFactoryModule.so: missing export GetLoadableModuleGUI" \
  "ostrel: cannot load module $brokenModules/libOstrelNotALibrary.so: file too short" \
  "ostrel: cannot load module [file join $tmp libMissing.so]: No such file or directory"]]

test failures-3 {plug-ins cut short are refused before they are mapped; the others still load} -setup {
  # Copies of a real plug-in cut inside the program header table and inside
  # its first segment: mapping either would fault (SIGBUS) in the loader.
  set cut [file join $tmp cut]
  file mkdir $cut
  set whole [readFile [file join $testModules libOstrelTestModule.so]]
  foreach {name bytes} {headers.so 200 segment.so 3000} {
    set f [open [file join $cut $name] wb]
    puts -nonewline $f [string range $whole 0 [expr {$bytes - 1}]]
    close $f
  }
} -body {
  lassign [run --no-default-modules --modules $cut --modules $testModules \
    -c {puts [::ostrel::modules]}] status out err
  set lines {}
  foreach line [split [string trimright $err \n] \n] {
    lappend lines [regsub {ends at byte \d+ of} $line {ends at byte N of}]
  }
  list $status $out $lines
} -cleanup {
  file delete -force $cut
} -result [list 0 "{Test Module}\n" [list \
  "ostrel: cannot load module $tmp/cut/headers.so: truncated or damaged ELF file: the program header table ends at byte N of a 200-byte file" \
  "ostrel: cannot load module $tmp/cut/segment.so: truncated or damaged ELF file: segment 0 ends at byte N of a 3000-byte file"]]

test failures-4 {what is no plug-in for this machine, or no regular file, is refused before dlopen; the others still load} -setup {
  # A FIFO would block the loader's open for ever; a library of another
  # machine is otherwise reported as "No such file or directory".
  set odd [file join $tmp odd]
  file mkdir $odd [file join $odd libDir.so]
  exec mkfifo [file join $odd libFifo.so]
  set whole [readFile [file join $testModules libOstrelTestModule.so]]
  foreach {name class machine} {libA64.so 2 183 libI386.so 1 3} {
    set bytes [string replace $whole 4 4 [binary format c $class]]
    set bytes [string replace $bytes 18 19 [binary format s $machine]]
    set f [open [file join $odd $name] wb]
    puts -nonewline $f $bytes
    close $f
  }
} -body {
  lassign [run --no-default-modules --modules $odd --modules $testModules \
    -c {puts [::ostrel::modules]}] status out err
  list $status $out [split [string trimright $err \n] \n]
} -cleanup {
  file delete -force $odd
} -result [list 0 "{Test Module}\n" [list \
  "ostrel: cannot load module $tmp/odd/libA64.so: built for another machine (aarch64)" \
  "ostrel: cannot load module $tmp/odd/libDir.so: it is a folder, not a regular file" \
  "ostrel: cannot load module $tmp/odd/libFifo.so: it is a FIFO, not a regular file" \
  "ostrel: cannot load module $tmp/odd/libI386.so: built for another machine (i386)"]]

test failures-2 {the same module twice is loaded once} -body {
  lassign [run --no-default-modules --modules $testModules --modules $testModules \
    -c {puts [::ostrel::modules]}] status out err
  list $status $out $err
} -result [list 0 "{Test Module}\n" \
  "ostrel: cannot load module $testModules/libOstrelTestModule.so: a module named \"Test Module\" is already loaded\n"]

test modulepath-1 {OSTREL_MODULE_PATH folders are loaded too} -body {
  set env(OSTREL_MODULE_PATH) "/nonexistent-folder:$testModules"
  try {
    run --no-default-modules -c {puts [::ostrel::modules]}
  } finally {
    unset env(OSTREL_MODULE_PATH)
  }
} -result {0 {{Test Module}
} {ostrel: cannot load module /nonexistent-folder: No such file or directory
}}

test commandline-1 {scripts get argv; -c code; exit statuses; errors} -setup {
  set script [makeFile {puts [list [file tail $argv0] $argc $argv]; after 10 {exit 5}} args.tcl $tmp]
} -body {
  set r {}
  lappend r [run --no-default-modules $script a {b c}]
  lappend r [lrange [run --no-default-modules -c {puts $argv} x y] 0 1]
  lappend r [lindex [run --no-default-modules -c {error boom}] 0]
  lappend r [string match "*boom*" [lindex [run --no-default-modules -c {error boom}] 2]]
  lappend r [lindex [run --no-default-modules --frobnicate] 0]
  lappend r [lindex [run --help] 0] [string match "usage: ostrel*" [lindex [run --help] 1]]
} -result [list [list 5 "args.tcl 2 {a {b c}}\n" {}] [list 0 "x y\n"] 1 1 2 0 1]

test commandline-2 {--test ends after a tcltest script with status 1 when a test failed} -setup {
  set passing [makeFile {
    package require tcltest 2.5
    tcltest::test ok {} -body {expr {1 + 1}} -result 2
    tcltest::cleanupTests
  } passing.tcl $tmp]
  set failing [makeFile {
    package require tcltest 2.5
    tcltest::test broken {} -body {expr {1 + 1}} -result 3
    tcltest::cleanupTests
  } failing.tcl $tmp]
} -body {
  list [lindex [run --no-default-modules --test $passing] 0] [lindex [run --no-default-modules --test $failing] 0]
} -result {0 1}

test commandline-3 {without a display the host says why and ends with status 1} -body {
  set display $env(DISPLAY)
  unset env(DISPLAY)
  try {
    run --no-default-modules -c {puts never}
  } finally {
    set env(DISPLAY) $display
  }
} -result {1 {} {ostrel: cannot start Tk: no display name and no $DISPLAY environment variable
}}

test errors-1 {a VTK error shows once, as the classic block, on standard error} -body {
  lassign [run --no-default-modules -c {vtkKWUserInterfacePanel p; puts [p AddPage Title Title ""]}] status out err
  list $status $out [regexp {^ERROR: In Platform/KWWidgets/vtkKWUserInterfacePanel\.cxx, line [0-9]+\nvtkKWUserInterfacePanel \(0x[0-9a-f]+\): AddPage: the panel is not created\n\n$} $err]
} -result [list 0 "-1\n" 1]

testConstraint python [expr {[lindex [run --no-default-modules --python -c pass] 0] == 0}]

test python-1 {--python runs Python after the host started, with the words after it and its status} -constraints python -body {
  run --no-default-modules --modules $testModules --python -c {
import sys, tkinter
root = tkinter.Tk()
print(root.tk.eval("::ostrel::modules"), sys.argv[1:])
sys.exit(3)
} a b
} -result {3 {{Test Module} ['a', 'b']
} {}}

test python-2 {Python that a script started ends with the host, its widgets, commands and timers still there; exit's status kept} -constraints python -body {
  run --no-default-modules --modules $testModules -c {
package require OstrelBaseGUIPython
::ostrel::python::exec {
import tkinter
root = tkinter.Tk()
tkinter.Button(root, text='bye', command=lambda: print('pressed', flush=True)).pack()
root.createcommand('from_python', lambda *words: '+'.join(words))
root.after(60000, lambda: None)
}
.!button invoke
puts [from_python a b]
exit 4
}
} -result {4 {pressed
a+b
} {}}

test screenshot-1 {--screenshot writes a PNG of the main window, menu bar included} -body {
  set png [file join $tmp shot.png]
  file delete $png
  lassign [run --no-default-modules --modules $testModules --screenshot $png -c {
    ::ostrel::enter TestModule
    set top [$::ostrel::mainwindow GetWidgetName]
    update
    puts [list [winfo width $top] [winfo height $top]]
  }] status out err
  set data [readFile $png]
  binary scan $data a8x8IIcc magic width height depth type
  lassign $out topWidth topHeight
  list $status $err [expr {$magic eq "\x89PNG\r\n\x1a\n"}] [expr {$width == $topWidth}] \
    [expr {$height > $topHeight}] $depth $type
} -result {0 {} 1 1 1 8 2}

cleanupTests
