# Runs inside the host (ostrel --test): Python started by a script through
# the package OstrelBaseGUIPython, after a startup that has no Python in the
# process. The order matters: the first test requires the package.
package require tcltest 2.5
namespace import tcltest::*

proc pythonMapped {} {
  set f [open /proc/self/maps]
  set maps [read $f]
  close $f
  regexp {/libpython3[.0-9]*\.so} $maps
}

test package-1 {Python is mapped by the first require only; a second require keeps the same Python} -body {
  set before [pythonMapped]
  set version [package require OstrelBaseGUIPython]
  ::ostrel::python::exec {marker = object()}
  set id [::ostrel::python::eval {id(marker)}]
  list $before $version [pythonMapped] [package require OstrelBaseGUIPython] \
    [expr {[::ostrel::python::eval {id(marker)}] eq $id}]
} -result {0 1.0 1 1.0 1}

test package-2 {the same module search path and modules as --python, SIGINT left to the host} -body {
  ::ostrel::python::exec {
import signal, sys
checks = ['/usr/lib/python3/dist-packages' in sys.path,
          any(p.endswith('/lib/python') for p in sys.path),
          sys.path[0] == '',
          'ostreltk' in __import__('importlib.util').util.find_spec('ostreltk').origin,
          signal.getsignal(signal.SIGINT) is not signal.default_int_handler]
try:
    import _ostrel
    checks.append(True)
except ImportError:
    checks.append(False)
}
  ::ostrel::python::eval {checks}
} -result {[True, True, True, True, True, True]}

test roundtrip-1 {exec runs statements in __main__, eval gives str() of a value, source runs a file there} -body {
  ::ostrel::python::exec {
words = {'text': 'h\u00e9llo \u4e16\u754c', 'list': [1, 'a b'], 'none': None}
}
  set file [makeFile {
sourced_name = __file__
total = sum(range(10)) + len(words)
} sourced.py]
  list [::ostrel::python::exec {unused = 1}] [::ostrel::python::eval {words['text']}] \
    [::ostrel::python::eval {words['list']}] [::ostrel::python::eval {words['none']}] \
    [::ostrel::python::source $file] [::ostrel::python::eval total] \
    [expr {[::ostrel::python::eval sourced_name] eq $file}] \
    [::ostrel::python::eval {'__file__' in globals()}]
} -result [list {} "h\u00e9llo \u4e16\u754c" {[1, 'a b']} None {} 48 1 False]

test tkinter-1 {tkinter in that Python works on the host's interpreter: its variables, Tk widgets, callbacks} -body {
  set ::fromTcl 17
  ::ostrel::python::exec {
import tkinter
root = tkinter.Tk()
seen = []
button = tkinter.Button(root, text='press', command=lambda: seen.append(root.getvar('fromTcl')))
button.pack()
root.setvar('fromPython', 'set by Python')
}
  [::ostrel::python::eval {str(button)}] invoke
  list $::fromPython [::ostrel::python::eval seen] [winfo class [::ostrel::python::eval {str(button)}]] \
    [::ostrel::python::eval {root.tk.call('set', 'fromTcl')}]
} -result {{set by Python} {['17']} Button 17}

test threads-1 {other Python threads run while the host's event loop waits} -body {
  # The worker leaves a file, which Tcl sees without calling into Python.
  set flag [file join [temporaryDirectory] worker-ran]
  file delete $flag
  ::ostrel::python::exec [string map [list @flag@ $flag] {
import threading, time
def work():
    time.sleep(0.05)
    open('@flag@', 'w').close()
worker = threading.Thread(target=work)
worker.start()
}]
  for {set i 0} {$i < 200 && ![file exists $flag]} {incr i} {
    after 25 {set ::tick 1}
    vwait ::tick
  }
  list [file exists $flag] [::ostrel::python::eval {worker.join(5) or worker.is_alive()}]
} -cleanup {
  file delete $flag
} -result {1 False}

test threads-2 {a thread's createcommand and deletecommand run while the host's event loop waits} -body {
  ::ostrel::python::exec {
import threading, tkinter
main = threading.get_ident()
tk = tkinter.Tcl().tk
outcome = []
def make():
    try:
        tk.createcommand('madeByThread', lambda: str(threading.get_ident() == main))
        outcome.append('made')
    except Exception as error:
        outcome.append(repr(error))
maker = threading.Thread(target=make)
maker.start()
}
  for {set i 0} {$i < 400 && [info commands madeByThread] eq ""} {incr i} {
    after 25 {set ::tick 1}
    vwait ::tick
  }
  set made [list [info commands madeByThread] [madeByThread]]
  ::ostrel::python::exec {
maker.join(5)
remover = threading.Thread(target=lambda: tk.deletecommand('madeByThread'))
remover.start()
}
  for {set i 0} {$i < 400 && [info commands madeByThread] ne ""} {incr i} {
    after 25 {set ::tick 1}
    vwait ::tick
  }
  list {*}$made [info commands madeByThread] [::ostrel::python::eval {remover.join(5) or outcome}]
} -result {madeByThread True {} {['made']}}

# Python errors as Tcl errors: the message is the exception's last line.
foreach {name command code message errorCode} {
  zero exec {1/0} {ZeroDivisionError: division by zero} {PYTHON ZeroDivisionError}
  name eval nope {NameError: name 'nope' is not defined} {PYTHON NameError}
  syntax eval {1 +} {SyntaxError: invalid syntax} {PYTHON SyntaxError}
  exit exec {raise SystemExit(3)} {SystemExit: 3} {PYTHON SystemExit}
  sysexit exec {import sys; sys.exit()} SystemExit {PYTHON SystemExit}
  tcl exec {root.tk.eval('error boom')} {_tkinter.TclError: boom} {PYTHON TclError}
  missing source /nonexistent/script.py
    {FileNotFoundError: [Errno 2] No such file or directory: '/nonexistent/script.py'}
    {PYTHON FileNotFoundError}
  nul exec "x = 1\0" {ValueError: source code string cannot contain null bytes} {PYTHON ValueError}
  folder source / {IsADirectoryError: [Errno 21] Is a directory: '/'} {PYTHON IsADirectoryError}
} {
  test error-$name "a Python exception from $command is a Tcl error; the host lives on" -body {
    list [catch {::ostrel::python::$command $code} m options] $m [dict get $options -errorcode] \
      [::ostrel::python::eval {6 * 7}]
  } -result [list 1 $message $errorCode 42]
}

test error-traceback {-errorinfo holds Python's traceback, innermost frame last} -body {
  ::ostrel::python::exec {
def inner():
    return 1 / 0
def outer():
    return inner()
}
  catch {::ostrel::python::exec outer()} m options
  regexp {^ZeroDivisionError: division by zero
Traceback \(most recent call last\):
  File "<string>", line 1, in <module>
  File "<string>", line 5, in outer
  File "<string>", line 3, in inner
ZeroDivisionError: division by zero
    (while executing|invoked from within)
"::ostrel::python::exec outer\(\)"} [dict get $options -errorinfo]
} -result 1

test usage-1 {wrong numbers of words} -body {
  lmap command {exec eval source} {
    catch {::ostrel::python::$command} m
    set m
  }
} -result {{wrong # args: should be "::ostrel::python::exec code"} {wrong # args: should be "::ostrel::python::eval expression"} {wrong # args: should be "::ostrel::python::source fileName"}}

test child-1 {a child interpreter gets the commands on the running Python} -body {
  interp create child
  child eval [list set auto_path $::auto_path]
  child eval {package require OstrelBaseGUIPython}
  set answer [child eval {::ostrel::python::eval {marker is not None}}]
  interp delete child
  set answer
} -result True

cleanupTests
