# Runs a test file of this folder (the first argument) again with every
# instance command made as a string command that calls the exported
# argument-vector procedures (...Command, ...CppCommand), so that the same
# rules are checked on both paths.
package require vtk
package require vtkTclTesting
vtkTclTestUseArgvCommands 1
set ::vtkTclArgvPath 1
set argv0 [file join [file dirname [info script]] [lindex $argv 0]]
# tcltest reads its options from argv.
set argv [lrange $argv 1 end]
source $argv0
