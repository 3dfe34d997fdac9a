# The TRK classes as scripts see them: the package, the method tables, the
# conversions at the edges, and the stream's timer cycle on the event loop.
package require tcltest 2.5
namespace import tcltest::*

package require KWWidgets
package require vtk
package require XDOC
package require TRK 5.6

# A tick that reached a dead object, or an observer script that failed,
# would end up here.
set ::bgerrors {}
proc bgerror {msg} { lappend ::bgerrors $msg }

# Waits until the variable named by the caller is set, or gives up.
proc waitFor {varName ms} {
    set id [after $ms [list set $varName timeout]]
    vwait $varName
    after cancel $id
    return [set $varName]
}

# Serves events for ms milliseconds.
proc serve {ms} {
    set ::served 0
    after $ms {set ::served 1}
    vwait ::served
}

# Setters fire ModifiedEvent too; tick observers ignore what fires inside this.
set ::setting 0
proc quietly {script} {
    incr ::setting
    uplevel 1 $script
    incr ::setting -1
}

proc notFound {object method} {
    return "*Object named: $object, could not find requested method: $method\nor it was called with wrong arguments.*"
}

test package-1 {the package provides the four class commands} -body {
    list [package present TRK] [lsort [info commands vtkTRK*]]
} -result {5.6 {vtkTRKDataManager vtkTRKDataStream vtkTRKMatrixState vtkTRKPat2ImgRegistration}}

test builtins-1 {IsA, GetClassName and GetSuperClassName of every class} -body {
    set out {}
    foreach cls {vtkTRKDataManager vtkTRKDataStream vtkTRKMatrixState vtkTRKPat2ImgRegistration} {
        set o [$cls obj]
        lappend out [$o GetClassName] [$o IsA vtkObject] [$o IsA $cls] \
            [$o GetSuperClassName] [$o GetSuperClassName with extra words]
        $o Delete
    }
    set out
} -result [list \
    vtkTRKDataManager 1 1 vtkObject vtkObject \
    vtkTRKDataStream 1 1 vtkObject vtkObject \
    vtkTRKMatrixState 1 1 vtkObject vtkObject \
    vtkTRKPat2ImgRegistration 1 1 vtkObject vtkObject]

test builtins-2 {a manager is no stream, and cannot be cast into one} -setup {
    vtkTRKDataManager mgr
    vtkTRKDataStream str
} -body {
    list [mgr IsA vtkTRKDataStream] [catch {mgr SafeDownCast str} r] $r \
        [str SafeDownCast str]
} -cleanup {
    mgr Delete
    str Delete
} -result {0 0 {} str}

test builtins-3 {New and NewInstance give fresh objects of the class} -setup {
    vtkTRKMatrixState ms
} -body {
    set a [ms New]
    set b [ms NewInstance]
    set r [list [$a GetClassName] [$b GetClassName] [expr {$a ne $b && $a ne "ms"}]]
    $a Delete
    $b Delete
    set r
} -cleanup {
    ms Delete
} -result {vtkTRKMatrixState vtkTRKMatrixState 1}

test delete-1 {Delete with an extra word is not the delete shortcut} -setup {
    vtkTRKDataStream str
} -body {
    list [catch {str Delete now} msg] [string match [notFound str Delete] $msg] \
        [llength [info commands str]]
} -cleanup {
    str Delete
} -result {1 1 1}

test dispatch-1 {one word is not enough} -setup {
    vtkTRKDataStream str
} -body {
    list [catch {str} msg] $msg
} -cleanup {
    str Delete
} -result {1 {Could not find requested method.}}

test manager-1 {RegisterStream 0 returns the new model's ID, 1 returns nothing} -setup {
    vtkXDOCScene scene
    vtkTRKDataManager mgr
    mgr SetXDOCScene scene
} -body {
    set id [mgr RegisterStream 0]
    set model [scene GetNodeByID $id]
    set other [list [catch {mgr RegisterStream 1} r] $r]
    list [expr {$id ne ""}] [$model GetName] [$model GetClassName] \
        [scene GetNumberOfNodes] $other [scene GetNumberOfNodes] \
        [expr {[mgr GetXDOCScene] eq "scene"}]
} -cleanup {
    mgr Delete
    scene Delete
} -result {1 trk_matrix_0 vtkXDOCModelNode 3 {0 {}} 3 1}

test manager-2 {RegisterStream without a scene reports an error and gives nothing} -setup {
    vtkTRKDataManager mgr
    set ::errors 0
    mgr AddObserver ErrorEvent {incr ::errors}
} -body {
    list [mgr RegisterStream 0] $::errors [mgr GetXDOCScene]
} -cleanup {
    mgr Delete
} -result {{} 1 {}}

test manager-3 {SetXDOCScene takes a scene, not just any object} -setup {
    vtkTRKDataManager mgr
    vtkMatrix4x4 m
} -body {
    list [catch {mgr SetXDOCScene m} msg] [string match [notFound mgr SetXDOCScene] $msg] \
        [mgr GetXDOCScene]
} -cleanup {
    mgr Delete
    m Delete
} -result {1 1 {}}

test registration-1 {AddPoint calls the method with seven words only} -setup {
    # A call on a fresh object reports an error, so the count shows whether
    # the method ran.
    vtkTRKPat2ImgRegistration reg
    set ::errors 0
    reg AddObserver ErrorEvent {incr ::errors}
} -body {
    set wrongArity [catch {reg AddPoint 0 1 2 3} arityMsg]
    set badInt [catch {reg AddPoint x 1 2 3 4 5 6} intMsg]
    set before $::errors
    set seven [catch {reg AddPoint 0 1 2 3 4 5 6}]
    list $wrongArity [string match [notFound reg AddPoint] $arityMsg] \
        $badInt [string match "expected integer but got \"x\"*" $intMsg] \
        [string match [notFound reg AddPoint] $intMsg] $before $seven $::errors
} -cleanup {
    reg Delete
} -result {1 1 1 1 1 0 0 1}

test registration-2 {DoRegistration answers 1 before any points, 0 after a fit} -setup {
    vtkTRKPat2ImgRegistration reg
    reg AddObserver ErrorEvent {set ::reported 1}
    set ::reported 0
} -body {
    set first [reg DoRegistration]
    set reportedFirst $::reported
    reg SetNumberOfPoints 4
    set i 0
    foreach {x y z} {0 0 0  10 0 0  0 20 0  0 0 30} {
        reg AddPoint $i [expr {$x + 10}] $y $z $x $y $z
        incr i
    }
    set m [reg GetLandmarkTransformMatrix]
    list $first $reportedFirst [reg DoRegistration] [reg GetNumberOfPoints] \
        [format %.3f [$m GetElement 0 3]] [format %.3f [$m GetElement 1 3]] \
        [format %.3f [$m GetElement 0 0]] [expr {$m eq [reg GetLandmarkTransformMatrix]}]
} -cleanup {
    reg Delete
} -result {1 1 0 4 10.000 0.000 1.000 1}

test stream-1 {SetMultiFactor takes a float and keeps it in single precision} -setup {
    vtkTRKDataStream str
} -body {
    str SetMultiFactor 2.5
    set t [str GetMTime]
    # 2.5 + 1e-9 is 2.5 as a float: no change, so no modification.
    str SetMultiFactor 2.500000001
    set same [expr {[str GetMTime] == $t}]
    str SetMultiFactor 2.6
    list $same [expr {[str GetMTime] > $t}]
} -cleanup {
    str Delete
} -result {1 1}

test stream-2 {SetSpeed 2.5 is a conversion failure} -setup {
    vtkTRKDataStream str
} -body {
    set t [str GetMTime]
    list [catch {str SetSpeed 2.5} msg] [string match "expected integer but got \"2.5\"*" $msg] \
        [string match [notFound str SetSpeed] $msg] [expr {[str GetMTime] == $t}]
} -cleanup {
    str Delete
} -result {1 1 1 1}

test stream-3 {the registration matrix goes in and out by name} -setup {
    vtkTRKDataStream str
    vtkMatrix4x4 m
    vtkTransform t
} -body {
    set none [str GetRegMatrix]
    str SetRegMatrix m
    set wrong [catch {str SetRegMatrix t}]
    list $none [str GetRegMatrix] $wrong [m GetReferenceCount]
} -cleanup {
    str Delete
    m Delete
    t Delete
} -result {{} m 1 2}

test stream-4 {the locator transform follows the pose written into the locator matrix} -setup {
    vtkTRKDataStream str
} -body {
    set lm [str GetLocatorMatrix]
    set xf [str GetLocatorNormalTransform]
    # Tip (10, 20, 30), normal (0, 0, -2), transverse (0, 1, 0).
    foreach {r c v} {0 0 10  1 0 20  2 0 30  1 1 0  2 1 -2  1 2 1  2 2 0} {
        $lm SetElement $r $c $v
    }
    str SetLocatorTransforms
    set tip [lmap v [$xf TransformPoint 0 -50 0] {format %.3f $v}]
    set end [lmap v [$xf TransformPoint 0 50 0] {format %.3f $v}]
    list $tip $end [expr {$xf eq [str GetLocatorNormalTransform]}]
} -cleanup {
    str Delete
} -result {{10.000 20.000 30.000} {10.000 20.000 130.000} 1}

test matrixstate-1 {a matrix state holds its matrix} -setup {
    vtkTRKMatrixState ms
    vtkMatrix4x4 m
} -body {
    ms Init
    set initial [ms GetMatrix]
    set identity [$initial Determinant]
    ms SetMatrix m
    list $identity [expr {[ms GetMatrix] eq "m"}] [m GetReferenceCount]
} -cleanup {
    ms Delete
    m Delete
} -result {1.0 1 2}

test listmethods-1 {ListMethods on a stream: ancestors first, own entries last} -setup {
    vtkTRKDataStream str
} -body {
    set text [str ListMethods]
    set own [string first "Methods from vtkTRKDataStream:\n" $text]
    list [expr {[string first "Methods from vtkObject:\n" $text] >= 0 && \
                [string first "Methods from vtkObject:\n" $text] < $own}] \
         [string range $text $own end]
} -cleanup {
    str Delete
} -result [list 1 "Methods from vtkTRKDataStream:\n  GetSuperClassName\n  New\n  GetClassName\n  IsA\t with 1 arg\n  NewInstance\n  SafeDownCast\t with 1 arg\n  SetSpeed\t with 1 arg\n  SetMultiFactor\t with 1 arg\n  SetTracking\t with 1 arg\n  SetRegMatrix\t with 1 arg\n  GetRegMatrix\n  GetLocatorMatrix\n  GetLocatorNormalTransform\n  StopPulling\n  PullRealTime\n  SetLocatorTransforms\n  ProcessTimerEvents\n"]

test listmethods-2 {ListMethods counts arguments of the other tables} -body {
    set out {}
    foreach {cls} {vtkTRKDataManager vtkTRKMatrixState vtkTRKPat2ImgRegistration} {
        set o [$cls obj]
        set text [$o ListMethods]
        lappend out [string range $text [string first "Methods from $cls:" $text] end]
        $o Delete
    }
    set out
} -result [list \
    "Methods from vtkTRKDataManager:\n  GetSuperClassName\n  New\n  GetClassName\n  IsA\t with 1 arg\n  NewInstance\n  SafeDownCast\t with 1 arg\n  SetXDOCScene\t with 1 arg\n  GetXDOCScene\n  RegisterStream\t with 1 arg\n" \
    "Methods from vtkTRKMatrixState:\n  GetSuperClassName\n  New\n  GetClassName\n  IsA\t with 1 arg\n  NewInstance\n  SafeDownCast\t with 1 arg\n  Init\n  SetMatrix\t with 1 arg\n  GetMatrix\n" \
    "Methods from vtkTRKPat2ImgRegistration:\n  GetSuperClassName\n  New\n  GetClassName\n  IsA\t with 1 arg\n  NewInstance\n  SafeDownCast\t with 1 arg\n  GetLandmarkTransformMatrix\n  GetNumberOfPoints\n  AddPoint\t with 7 args\n  DoRegistration\n  SetNumberOfPoints\t with 1 arg\n"]

test describemethods-1 {DescribeMethods without argument ends with the stream's own entries} -setup {
    vtkTRKDataStream str
} -body {
    set all [str DescribeMethods]
    list [expr {[lsearch $all AddObserver] >= 0}] [lrange $all end-15 end]
} -cleanup {
    str Delete
} -result {1 {New GetClassName IsA NewInstance SafeDownCast SetSpeed SetMultiFactor SetTracking SetRegMatrix GetRegMatrix GetLocatorMatrix GetLocatorNormalTransform StopPulling PullRealTime SetLocatorTransforms ProcessTimerEvents}}

test describemethods-2 {DescribeMethods of one method} -setup {
    vtkTRKDataStream str
    vtkTRKPat2ImgRegistration reg
    vtkTRKDataManager mgr
} -body {
    list [str DescribeMethods SetSpeed] [reg DescribeMethods AddPoint] \
        [mgr DescribeMethods RegisterStream] \
        [str DescribeMethods GetLocatorNormalTransform]
} -cleanup {
    str Delete
    reg Delete
    mgr Delete
} -result [list \
    {SetSpeed int {} {void SetSpeed (int );} vtkTRKDataStream} \
    {AddPoint {int float float float float float float} {} {void AddPoint (int id, float t1, float t2, float t3, float s1, float s2, float s3);} vtkTRKPat2ImgRegistration} \
    {RegisterStream int {} {const char *RegisterStream (int streamType);} vtkTRKDataManager} \
    {GetLocatorNormalTransform {} {} {vtkTransform *GetLocatorNormalTransform ();} vtkTRKDataStream}]

test describemethods-3 {DescribeMethods errors} -setup {
    vtkTRKDataStream str
} -body {
    list [catch {str DescribeMethods SetSpeed SetTracking} a] $a [catch {str DescribeMethods Nope} b] $b
} -cleanup {
    str Delete
} -result {1 {Wrong number of arguments: object DescribeMethods <MethodName>} 1 {Could not find method}}

test timer-1 {a script observes the ticks and stops the cycle} -setup {
    vtkTRKDataStream str
    str SetSpeed 2
    str SetTracking 1
    set ::ticks 0
    set ::done ""
    set ::tips {}
} -body {
    # The typical tick handler: write a pose, rebuild the transform, use it.
    str AddObserver ModifiedEvent {
        if {$::setting} return
        incr ::ticks
        # A tick does not modify the stream.
        if {[str GetMTime] != $::t0} { set ::modified 1 }
        [str GetLocatorMatrix] SetElement 0 0 $::ticks
        str SetLocatorTransforms
        lappend ::tips [lindex [[str GetLocatorNormalTransform] TransformPoint 0 -50 0] 0]
        if {$::ticks == 5} { quietly {str SetTracking 0}; set ::done stopped }
    }
    set ::t0 [str GetMTime]
    set ::modified 0
    str ProcessTimerEvents
    set first $::ticks
    set how [waitFor ::done 5000]
    serve 30
    list $first $how $::ticks [lmap v $::tips {expr {round($v)}}] \
        $::modified $::bgerrors
} -cleanup {
    str Delete
} -result {1 stopped 5 {1 2 3 4 5} 0 {}}

test timer-2 {two calls start two chains} -setup {
    vtkTRKDataStream str
    str SetSpeed 3
    str SetTracking 1
    set ::ticks 0
    set ::done ""
    str AddObserver ModifiedEvent {
        if {$::setting} return
        if {[incr ::ticks] >= 10} { set ::done yes }
    }
} -body {
    str ProcessTimerEvents
    str ProcessTimerEvents
    set how [waitFor ::done 5000]
    quietly {str SetTracking 0}
    set stopped $::ticks
    serve 30
    list $how [expr {$::ticks - $stopped}] $::bgerrors
} -cleanup {
    str Delete
} -result {yes 0 {}}

test timer-3 {deleting a stream with ticks pending, or from its own tick, is safe} -setup {
    set ::ticks 0
} -body {
    vtkTRKDataStream a
    a SetSpeed 1
    a SetTracking 1
    a ProcessTimerEvents
    a Delete
    vtkTRKDataStream b
    b SetSpeed 1
    b SetTracking 1
    b AddObserver ModifiedEvent { incr ::ticks; b Delete }
    b ProcessTimerEvents
    serve 30
    list $::ticks [info commands a] [info commands b] $::bgerrors
} -result {1 {} {} {}}

# ctest looks for this marker: the summary line alone does not fail the run.
if {$tcltest::numTests(Failed) > 0} {
    puts "tcltest-failure"
}
cleanupTests
