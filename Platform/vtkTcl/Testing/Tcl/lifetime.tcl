# Objects deleted or renamed while scripts use them: every call finishes on
# a live object, and an object keeps exactly one name, its latest.
package require tcltest 2.5
namespace import tcltest::*
package require vtk
package require vtkTclTesting

# Counts destructions through a DeleteEvent observer of a C++ holder-free object.
proc watch {name} {
  set ::gone($name) 0
  $name AddObserver DeleteEvent [list incr ::gone($name)]
}

# name script expected-result
set cases {
  observer-deletes-during-modified
    {vtkPoints p; watch p; p AddObserver ModifiedEvent {p Delete}; p Modified
     list [info commands p] $::gone(p)}
    {{} 1}
  observer-deletes-during-own-method
    {vtkTclTestObject p; watch p; p AddObserver ModifiedEvent {p Delete}; p SetValue 3
     list [info commands p] $::gone(p)}
    {{} 1}
  observer-deletes-during-inherited-method
    {vtkTclTestLate p; watch p; p AddObserver ModifiedEvent {p Delete}; p SetRatio 0.5
     list [info commands p] $::gone(p)}
    {{} 1}
  observer-deletes-during-invoked-event
    {vtkMatrix4x4 p; watch p; p AddObserver 5000 {p Delete}; list [p InvokeEvent 5000] [info commands p] $::gone(p)}
    {0 {} 1}
  observer-renames-then-deletes
    {vtkMatrix4x4 p; watch p; p AddObserver ModifiedEvent {rename p q; q Delete}; p SetElement 1 2 3
     list [info commands p] [info commands q] $::gone(p)}
    {{} {} 1}
  observer-deletes-and-reuses-name
    {vtkPoints p; watch p; p AddObserver ModifiedEvent {p Delete; vtkMatrix4x4 p}; p Modified
     list [p GetClassName] $::gone(p)}
    {vtkMatrix4x4 1}
  observer-deletes-other-as-object-goes
    {vtkPoints p; vtkPoints q; p AddObserver DeleteEvent {q Delete}
     p AddObserver ModifiedEvent {p Delete}; p Modified
     info commands q}
    {}
  reference-count-during-own-call
    {vtkMatrix4x4 p; p AddObserver ModifiedEvent {set ::rc [p GetReferenceCount]}; p SetElement 0 0 5
     set ::rc}
    1
  observer-deletes-held-object
    {vtkMatrix4x4 p; vtkTclTestObject h; h SetMatrix p; p AddObserver ModifiedEvent {p Delete}; p SetElement 0 0 4
     set r [list [info commands p] [[h GetMatrix] GetElement 0 0] [[h GetMatrix] GetReferenceCount]]
     h Delete; set r}
    {{} 4.0 1}
  observer-deletes-argument
    {vtkDataSetAttributes p; vtkDoubleArray q; q SetNumberOfTuples 2; watch q
     p AddObserver ModifiedEvent {q Delete}; p SetScalars q
     set r [list [info commands q] $::gone(q) [[p GetScalars] GetNumberOfTuples]]
     p Delete; lappend r $::gone(q)}
    {{} 0 2 1}
  rename-argument-takes-new-name
    {vtkPoints p5; vtkPolyData pd; rename p5 q5
     set r [list [catch {pd SetPoints p5} m] [string match {no object named "p5"*} $m] [pd SetPoints q5] [pd GetPoints]]
     pd Delete; q5 Delete; set r}
    {1 1 {} q5}
  rename-result-answers-new-name
    {vtkPoints p5; vtkPolyData pd; pd SetPoints p5; rename p5 q5
     set r [list [pd GetPoints] [[pd GetPoints] GetNumberOfPoints] [vtkPoints ListInstances]]
     pd Delete; q5 Delete; set r}
    {q5 0 q5}
  rename-into-namespace
    {namespace eval ::ns {}; vtkMatrix4x4 m1; vtkTclTestObject h; h SetMatrix m1; rename m1 ::ns::m2
     set r [list [h GetMatrix] [ns::m2 GetClassName] [h SetMatrix ::ns::m2]]
     h Delete; ::ns::m2 Delete; set r}
    {::ns::m2 vtkMatrix4x4 {}}
  rename-old-name-reusable
    {vtkMatrix4x4 p; rename p q; vtkMatrix4x4 p; q SetElement 0 0 2
     set r [list [p GetElement 0 0] [q GetElement 0 0] [lsort [vtkMatrix4x4 ListInstances]]]
     p Delete; q Delete; set r}
    {1.0 2.0 {p q}}
  rename-to-empty-is-delete
    {vtkPoints p; watch p; rename p {}; list [info commands p] $::gone(p)}
    {{} 1}
  rename-to-empty-of-held-object
    {vtkMatrix4x4 p; vtkTclTestObject h; h SetMatrix p; rename p {}
     set r [list [info commands p] [[h GetMatrix] GetReferenceCount]]
     h Delete; set r}
    {{} 1}
  rename-then-delete-shortcut
    {vtkPoints p; watch p; rename p q; q Delete; list [info commands q] $::gone(p)}
    {{} 1}
}

foreach {name script expected} $cases {
  test lifetime-$name $script -body $script -cleanup {
    foreach n {p q p5 q5 pd h ::ns::m2} {
      catch {$n Delete}
    }
  } -result $expected
}

cleanupTests
