# Run by the installed host: every Tcl package of its library folder loads,
# each from that folder, and the default plug-ins are loaded from there.
# Prints one line per package and "packages ok"; exits 1 on the first fault.
set prefix [file normalize [lindex $argv 0]]
proc fail {message} {
  puts "FAIL: $message"
  exit 1
}
proc inside {path} {
  global prefix
  string match $prefix/* [file normalize $path]
}

if {![inside $::ostrel::libdir]} {
  fail "libdir $::ostrel::libdir is not under $prefix"
}
set packages {}
foreach index [lsort [glob -directory $::ostrel::libdir */pkgIndex.tcl]] {
  set f [open $index]
  set text [read $f]
  close $f
  if {[string match *$prefix* $text] || [string match */build/* $text]} {
    fail "$index names a folder: $text"
  }
  if {![regexp {package ifneeded (\S+) (\S+)} $text -> name version]} {
    fail "$index announces no package"
  }
  lappend packages $name $version
}
foreach {name version} $packages {
  if {[catch {package require $name $version} got]} {
    fail "package require $name $version: $got"
  }
  puts "package $name $got"
}
foreach entry [info loaded] {
  lassign $entry file prefixName
  if {$file ne "" && ![inside $file]} {
    fail "$prefixName was loaded from $file"
  }
}
puts "modules [::ostrel::modules]"
foreach name [::ostrel::modules] {
  if {![inside [::ostrel::module $name file]]} {
    fail "module $name was loaded from [::ostrel::module $name file]"
  }
}
puts "packages ok"
exit 0
