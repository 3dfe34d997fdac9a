# The TRKAnalysis package in a plain Tcl shell: loading brings TRK with it,
# and the classes take only the objects they are declared for.
package require tcltest 2.5
namespace import tcltest::*

test load-1 {the package loads with TRK and registers both classes} -body {
    list [package require TRKAnalysis 1.0] [package present TRK] \
        [llength [info commands vtkTRKRegistrationQuality]] \
        [llength [info commands vtkTRKPivotCalibration]]
} -result {1.0 5.6 1 1}

test binding-1 {SetRegistration refuses an object of another class} -setup {
    package require TRKAnalysis 1.0
    vtkTRKRegistrationQuality q
    vtkTRKMatrixState m
} -body {
    list [catch {q SetRegistration m}] [q GetRegistration]
} -cleanup {
    q Delete
    m Delete
} -result {1 {}}

test binding-2 {a registration set from Tcl is followed and released} -setup {
    package require TRKAnalysis 1.0
    vtkTRKRegistrationQuality q
    vtkTRKPat2ImgRegistration r
} -body {
    r SetNumberOfPoints 3
    r AddPoint 0 0 0 0 1 0 0
    r AddPoint 1 10 0 0 11 0 0
    r AddPoint 2 0 10 0 1 10 0
    r DoRegistration
    q SetRegistration r
    set fre [format %.4f [q GetFRE]]
    r Delete
    # The quality keeps its own reference: the figures stay available.
    list $fre [q GetNumberOfPairs] [[q GetRegistration] GetClassName]
} -cleanup {
    q Delete
} -result {0.0000 3 vtkTRKPat2ImgRegistration}

cleanupTests
