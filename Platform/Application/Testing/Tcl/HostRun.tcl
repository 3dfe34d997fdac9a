# What the tests that see the host from outside share, sourced after they set
# $ostrel (the program) and $tmp (their scratch folder).

proc readFile {name} {
  set f [open $name rb]
  set data [read $f]
  close $f
  return $data
}

# Runs ostrel with the words; returns {status stdout stderr}. A host that
# did not end by itself (a signal, a crash) fails the test with its stderr.
proc run {args} {
  global ostrel tmp
  set out [file join $tmp out.txt]
  set err [file join $tmp err.txt]
  set status 0
  if {[catch {exec $ostrel {*}$args >$out 2>$err} message options]} {
    set code [dict get $options -errorcode]
    if {[lindex $code 0] ne "CHILDSTATUS"} {
      error "ostrel did not end normally: $code [readFile $err]"
    }
    set status [lindex $code 2]
  }
  list $status [readFile $out] [readFile $err]
}
