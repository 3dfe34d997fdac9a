# The Registration panel's Register against the fit and its figures alone, in
# the host (run by run.sh: ostrel bench_register.tcl rounds). For 100 and
# 1,000 pairs, in alternating rounds:
#  - fit: logic SetFiducialLists, Fit (every residual and leave-one-out
#    error), WriteTransform and GetPredictedTRE, as Register does them;
#  - Register: the panel's Register and the layout it causes (update
#    idletasks), the table's rows already made (the operator's next press),
#    on patient lists that alternate between two measurements, so that every
#    figure in the table changes;
#  - first Register: the same on a new panel, whose table makes its rows.
# Prints medians (ms) and the ratio Register / fit.
source [file join $env(OSTREL_SOURCE_DIR) Platform Base GUI Testing Tcl ModulePanelWiring.tcl]

set rounds [expr {[llength $argv] ? [lindex $argv 0] : 9}]

# A new object of class $cls under a name of its own.
proc new {cls} {
    set name bench[incr ::benchObjects]
    $cls $name
    return $name
}

proc addList {scene name points} {
    set list [new vtkXDOCFiducialListNode]
    $list SetName $name
    set i 0
    foreach p $points {
        $list AddFiducialWithLabelXYZSelectedVisibility [format F%04d $i] {*}$p 0 1
        incr i
    }
    $scene AddNode $list
    return $list
}

proc makeSession {n} {
    set scene [new vtkXDOCScene]
    set image {}
    set patient {}
    set again {}
    expr {srand(7)}
    set c [expr {cos(0.5)}]
    set s [expr {sin(0.5)}]
    for {set i 0} {$i < $n} {incr i} {
        set p [list [expr {200 * rand() - 100}] [expr {200 * rand() - 100}] [expr {200 * rand() - 100}]]
        lappend image $p
        lassign $p x y z
        foreach var {patient again} {
            lappend $var [list [expr {$c * $x - $s * $y + 20 + 0.5 * rand()}] \
                [expr {$s * $x + $c * $y - 35 + 0.5 * rand()}] [expr {$z + 150 + 0.5 * rand()}]]
        }
    }
    set imageList [addList $scene image$n $image]
    set patientList [addList $scene patient$n $patient]
    set againList [addList $scene again$n $again]
    set gui [new vtkRegistrationGUI]
    set logic [new vtkRegistrationLogic]
    wireModulePanel $gui $logic "Bench $n" $scene
    $gui Enter
    [$gui GetImageListSelector] SetSelected $imageList
    [$gui GetPatientListSelector] SetSelected $patientList
    [[$gui GetTargetEntry] GetWidget] SetValue "12 -18 9"
    update
    return [list $scene $gui $logic $imageList $patientList $againList]
}

proc dropSession {session} {
    lassign $session scene gui logic imageList patientList againList
    $gui TearDownGUI
    foreach o [list $gui $logic $imageList $patientList $againList $scene] { $o Delete }
}

proc ms {script} {
    set t0 [clock microseconds]
    uplevel 1 $script
    return [expr {([clock microseconds] - $t0) / 1000.0}]
}

proc median {values} {
    set s [lsort -real $values]
    return [lindex $s [expr {[llength $s] / 2}]]
}

puts "Register in the Registration panel against the fit and its figures alone; medians of $rounds rounds"
puts [format "%8s %10s %14s %8s %20s %8s" pairs "fit (ms)" "Register (ms)" ratio "first Register (ms)" ratio]
set goal ""
foreach n {100 1000} {
    set session [makeSession $n]
    lassign $session scene gui logic imageList patientList againList
    set out [new vtkXDOCLinearTransformNode]
    $scene AddNode $out
    $gui Register
    update
    set fits {}
    set registers {}
    set firsts {}
    set ratios {}
    set firstRatios {}
    for {set r 0} {$r < $rounds} {incr r} {
        set measured [expr {$r % 2 ? $patientList : $againList}]
        set fit [ms {
            $logic SetFiducialLists $imageList $measured
            $logic Fit
            $logic WriteTransform $out 0
            $logic GetPredictedTRE 12 -18 9 1
            update idletasks
        }]
        [$gui GetPatientListSelector] SetSelected $measured
        set reg [ms { $gui Register; update idletasks }]
        # A fresh panel: the table makes its rows.
        set fresh [makeSession $n]
        set first [ms { [lindex $fresh 1] Register; update idletasks }]
        dropSession $fresh
        lappend fits $fit
        lappend registers $reg
        lappend firsts $first
        lappend ratios [expr {$reg / $fit}]
        lappend firstRatios [expr {$first / $fit}]
    }
    puts [format "%8d %10.3f %14.3f %8.2f %20.3f %8.2f" $n [median $fits] [median $registers] \
        [median $ratios] [median $firsts] [median $firstRatios]]
    if {$n == 1000} {
        set goal [expr {[median $ratios] <= 1.5 ? "met" : "NOT met"}]
    }
    $out Delete
    dropSession $session
}
puts "goal: Register at 1000 pairs <= 1.5 x the fit alone: $goal"
exit 0
