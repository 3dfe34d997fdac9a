# Every rule of the table-driven dispatcher, driven through small test classes.
package require tcltest 2.5
namespace import tcltest::*
package require vtk
package require vtkTclTesting

vtkTclTestObject o
vtkMatrix4x4 m
vtkTransform t

# name script code expected (glob pattern unless it starts with '=' for exact)
set cases {
  few-words            {o}                          1 {=Could not find requested method.}
  int-ok               {o SetValue 7; o GetValue}   0 {=7}
  arity-mismatch       {o SetValue 1 2}             1 {*could not find requested method: SetValue*wrong arguments*}
  bad-int              {o SetValue x}               1 {expected integer but got "x"*could not find requested method: SetValue*}
  int-from-fraction    {o SetValue 2.5}             1 {expected integer but got "2.5"*}
  bad-float            {o SetRatio abc}             1 {expected floating-point number but got "abc"*}
  float-narrowed       {o SetRatio 2.1; o GetRatio} 0 {=2.0999999046325684}
  bad-object           {o SetMatrix nosuch}         1 {no object named "nosuch"*could not find requested method: SetMatrix*}
  wrong-class          {o SetMatrix t}              1 {object "t" is a vtkTransform, not a vtkMatrix4x4*}
  object-ok            {o SetMatrix m; o GetMatrix} 0 {=m}
  null-string          {o GetNullText}              0 {=}
  unknown-method       {o Frobnicate}               1 {Object named: o, could not find requested method: Frobnicate*}
  delete-extra-word    {o Delete now}               1 {*could not find requested method: Delete*}
  superclass-extra     {o GetSuperClassName a b c}  0 {=vtkObject}
  describe-too-many    {o DescribeMethods a b}      1 {=Wrong number of arguments: object DescribeMethods <MethodName>}
  describe-unknown     {o DescribeMethods Nope}     1 {=Could not find method}
  describe-own         {o DescribeMethods SetValue} 0 {=SetValue int {} {void SetValue (int );} vtkTclTestObject}
  describe-kinds       {lindex [o DescribeMethods Mixed] 1} 0 {=int float string vtkMatrix4x4}
  describe-comment     {lindex [o DescribeMethods Describe] 2} 0 "= Says which class answers.\n"
  describe-ancestor    {o DescribeMethods IsA}      0 {=IsA string {} {int IsA (const char *name);} vtkObject}
  describe-builtin-sig {lindex [o DescribeMethods NewInstance] 3} 0 {=vtkObject *NewInstance ();}
  isa-yes              {o IsA vtkObject}            0 {=1}
  isa-no               {o IsA vtkMatrix4x4}         0 {=0}
  classname            {o GetClassName}             0 {=vtkTclTestObject}
  safedowncast-wrong   {o SafeDownCast t}           0 {=}
  safedowncast-right   {o SafeDownCast o}           0 {=o}
  safedowncast-noname  {o SafeDownCast nosuch}      1 {no object named "nosuch"*}
  throws               {o Throw}                    1 "=Uncaught exception: test failure\n"
  typecast-unwrapped   {o LinearClass t}            0 {=vtkTransform}
  typecast-unwrapped-no {o LinearClass m}           1 {object "m" is a vtkMatrix4x4, not a vtkLinearTransform*}
  list-instances       {lsort [vtkTclTestObject ListInstances]} 0 {=o}
  list-instances-obj   {lsort [o ListInstances]}    0 {=o}
  root-method          {o GetReferenceCount}        0 {=1}
}

test dispatch-path {instance commands take Tcl objects, unless this run is the argument-vector one} -body {
  set d [o MakeDerived]
  set r [list [vtkTclTestCommandKind o] [vtkTclTestCommandKind $d]]
  $d Delete
  set r
} -result [lrepeat 2 [expr {[info exists ::vtkTclArgvPath] ? "string" : "object"}]]

foreach {name script code expected} $cases {
  if {[string index $expected 0] eq "="} {
    test dispatch-$name $script -body $script -returnCodes $code -result [string range $expected 1 end]
  } else {
    test dispatch-$name $script -body $script -returnCodes $code -match glob -result $expected
  }
}

test dispatch-failed-conversion-never-calls {all conversions are attempted; none fails silently into a call} -body {
  set before [o GetCalls]
  set r1 [catch {o Mixed x 1.5 text m} m1]
  set r2 [catch {o Mixed 1 y text m} m2]
  set r3 [catch {o Mixed 1 1.5 text nosuch} m3]
  list $r1 $r2 $r3 [expr {[o GetCalls] - $before}] \
    [string match {expected integer*} $m1] [string match {expected floating*} $m2] \
    [string match {no object named*} $m3]
} -result {1 1 1 0 1 1 1}

test dispatch-mixed-ok {a call with every kind converts each argument} -body {
  o Mixed 3 0.5 hello m
  list [o GetValue] [o GetRatio] [o GetText] [o GetMatrix]
} -result {3 0.5 hello m}

test dispatch-listmethods-text {ListMethods: ancestors first, then the class's own block} -body {
  set text [o ListMethods]
  list [string first "Methods from vtkObject:\n" $text] \
    [string range $text [string first "Methods from vtkTclTestObject:" $text] end]
} -result [list 0 "Methods from vtkTclTestObject:
  GetSuperClassName
  New
  GetClassName
  IsA\t with 1 arg
  NewInstance
  SafeDownCast\t with 1 arg
  SetValue\t with 1 arg
  GetValue
  SetRatio\t with 1 arg
  GetRatio
  SetText\t with 1 arg
  GetText
  GetNullText
  SetMatrix\t with 1 arg
  GetMatrix
  Mixed\t with 4 args
  Throw
  Describe
  MakeDerived
  LinearClass\t with 1 arg
  GetCalls
"]

test dispatch-describemethods-list {DescribeMethods without a name: one flat list, ancestors first} -body {
  set all [o DescribeMethods]
  list [lindex $all 0] [lrange $all end-19 end]
} -result {New {New GetClassName IsA NewInstance SafeDownCast SetValue GetValue SetRatio GetRatio SetText GetText GetNullText SetMatrix GetMatrix Mixed Throw Describe MakeDerived LinearClass GetCalls}}

test dispatch-virtual-override {a C++ subclass answers through the base class's table} -body {
  set d [o MakeDerived]
  set r [list [$d GetClassName] [$d Describe] [$d IsA vtkTclTestObject] [$d GetReferenceCount]]
  $d Delete
  set r
} -result {vtkTclTestDerived derived 1 1}

test dispatch-new-and-newinstance {New and NewInstance give owned objects with fresh names} -body {
  set n [o New]
  set i [o NewInstance]
  set r [list [$n GetClassName] [$n GetReferenceCount] [$i GetClassName] [$i GetReferenceCount] \
    [expr {$n ne $i}]]
  $n Delete
  $i Delete
  list {*}$r [info commands $n] [info commands $i]
} -result {vtkTclTestObject 1 vtkTclTestObject 1 1 {} {}}

test dispatch-new-after {a class may place New after one of its own methods} -body {
  vtkTclTestLate late
  set text [late ListMethods]
  set block [string range $text [string first "Methods from vtkTclTestLate:" $text] end]
  set names [lrange [late DescribeMethods] end-9 end]
  set n [late New]
  set cls [$n GetClassName]
  $n Delete
  late Delete
  list $block $names $cls
} -result [list "Methods from vtkTclTestLate:
  GetSuperClassName
  GetClassName
  IsA\t with 1 arg
  NewInstance
  SafeDownCast\t with 1 arg
  First
  Second
  New
  Third\t with 2 args
  Pick\t with 1 arg
  Pick\t with 1 arg
" {GetClassName IsA NewInstance SafeDownCast First Second New Third Pick Pick} vtkTclTestLate]

test dispatch-overload-after-failed-conversion {the overload that matches gives its own result, not the failure's message} -body {
  vtkTclTestLate late3
  set r [list [late3 Pick 5] [late3 Pick abc] [late3 Pick 6]]
  late3 Delete
  set r
} -result {5 {} 6}

test dispatch-late-falls-through {a subclass passes unknown calls to its superclass's dispatcher} -body {
  vtkTclTestLate late2
  late2 SetValue 11
  set r [list [late2 GetValue] [late2 GetSuperClassName] [catch {late2 Nothing} msg]]
  late2 Delete
  set r
} -result {11 vtkTclTestObject 1}

test dispatch-observer-script {AddObserver runs a script at global level; errors go to bgerror} -setup {
  set ::seen {}
  proc ::bgerror {msg} { lappend ::seen "bg:$msg" }
} -body {
  set tag [o AddObserver ModifiedEvent {lappend ::seen [info level]}]
  set bad [o AddObserver ModifiedEvent {error boom}]
  o Modified
  update
  o RemoveObserver $tag
  o RemoveObserver $bad
  o Modified
  update
  set ::seen
} -cleanup {
  rename ::bgerror {}
} -result {0 bg:boom}

test dispatch-observer-event-number {events by number; unknown names are errors} -body {
  set tag [o AddObserver 33 {set ::fired 1}]
  set ::fired 0
  o InvokeEvent ModifiedEvent
  o RemoveObserver $tag
  list $::fired [catch {o AddObserver NoSuchEvent {}} msg] $msg [o HasObserver ModifiedEvent] \
    [catch {o InvokeEvent DeleteEvent} msg2] $msg2 [o GetClassName]
} -result {1 1 {unknown VTK event "NoSuchEvent"} 0 1 {DeleteEvent is fired only by the object's destruction} vtkTclTestObject}

test lifetime-delete-from-tcl {Delete releases the object; the name is gone} -body {
  vtkMatrix4x4 gone
  gone Delete
  list [info commands gone] [catch {gone GetClassName}]
} -result {{} 1}

test lifetime-name-of-held-object {a C++-held object outlives its Tcl name and gets a new one} -body {
  vtkMatrix4x4 held
  o SetMatrix held
  held SetElement 1 2 5
  held Delete
  set name [o GetMatrix]
  list [expr {$name ne "held"}] [$name GetElement 1 2] [$name GetReferenceCount]
} -result {1 5.0 1}

test lifetime-cpp-destroys {an object destroyed from C++ loses its Tcl name} -body {
  vtkMatrix4x4 inner
  o SetMatrix inner
  inner Delete
  set name [o GetMatrix]
  o SetMatrix m
  list [info commands $name] [catch {$name GetClassName}]
} -result {{} 1}

test class-command-errors {the class command checks its words} -body {
  list [catch {vtkMatrix4x4} a] [catch {vtkMatrix4x4 m} b] [catch {vtkDataArray x} c] $b $c
} -result {1 1 1 {cannot create vtkMatrix4x4 "m": a command of that name exists} {cannot create vtkDataArray: the class is abstract}}

cleanupTests
