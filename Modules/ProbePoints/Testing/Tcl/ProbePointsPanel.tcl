# Helpers of the ProbePoints panel tests, sourced inside the host: they find
# the panel's Tk windows and drive them as the operator does (typing into
# the entry, pressing buttons, clicking table rows, choosing menu entries).
namespace eval ::pp {
    variable gui [::ostrel::module ProbePoints gui]
    variable logic [::ostrel::module ProbePoints logic]
    ::ostrel::enter ProbePoints
    update
    variable page [[[$gui GetUIPanel] GetPageWidget ProbePoints] GetWidgetName]

    proc descendants {w} {
        set out {}
        foreach c [winfo children $w] {
            lappend out $c {*}[descendants $c]
        }
        return $out
    }
    proc ofClass {class} {
        variable page
        set out {}
        foreach w [descendants $page] {
            if {[winfo class $w] eq $class} { lappend out $w }
        }
        return $out
    }
    proc withText {class text} {
        foreach w [ofClass $class] {
            if {![catch {$w cget -text} t] && $t eq $text} { return $w }
        }
        error "no $class showing \"$text\""
    }

    variable resetButton [withText TButton Initialize/Reset]
    variable measureButton [withText TButton "Get New Measure"]
    variable saveButton [withText TButton "Save Fiducials"]
    variable entry [lindex [ofClass TEntry] 0]
    variable tree [lindex [ofClass Treeview] 0]
    # A node selector is the frame holding its label and its menu button.
    proc selectorButton {label} {
        set frame [winfo parent [withText TLabel $label]]
        foreach c [winfo children $frame] {
            if {[winfo class $c] eq "TMenubutton"} { return $c }
        }
        error "no menu button next to \"$label\""
    }
    variable probeSelector [selectorButton "Probe Transform: "]
    variable listSelector [selectorButton "Fiducial List: "]

    proc type {text} {
        variable entry
        $entry delete 0 end
        $entry insert 0 $text
    }
    proc press {button} {
        variable $button
        [set $button] invoke
        update idletasks
    }
    # Opens the selector's menu (which lists the scene as it is) and picks an entry.
    proc choose {selector label} {
        variable $selector
        set menu [[set $selector] cget -menu]
        uplevel #0 [$menu cget -postcommand]
        for {set i 0} {$i <= [$menu index end]} {incr i} {
            if {[$menu entrycget $i -label] eq $label} {
                $menu invoke $i
                update idletasks
                return
            }
        }
        error "no menu entry \"$label\""
    }
    proc rows {} {
        variable tree
        set out {}
        foreach item [$tree children {}] { lappend out [$tree item $item -values] }
        return $out
    }
    proc selected {} {
        variable tree
        set items [$tree children {}]
        return [lsort -integer [lmap item [$tree selection] {lsearch $items $item}]]
    }
    # A mouse click on row @a row, scrolled into view first. The event times
    # lie far apart, so that two clicks never make a double click.
    variable clickTime 0
    proc click {row} {
        variable tree
        variable clickTime
        set item [lindex [$tree children {}] $row]
        $tree see $item
        update
        lassign [$tree bbox $item] x y w h
        set at [list -x [expr {$x + 5}] -y [expr {$y + $h / 2}]]
        event generate $tree <ButtonPress-1> {*}$at -time [incr clickTime 10000]
        event generate $tree <ButtonRelease-1> {*}$at -time [incr clickTime 10]
        update
    }
    # The labels and positions of a fiducial list node.
    proc points {node} {
        set out {}
        for {set i 0} {$i < [$node GetNumberOfFiducials]} {incr i} {
            lappend out [list [$node GetNthFiducialLabelText $i] {*}[$node GetNthFiducialXYZ $i]]
        }
        return $out
    }
    # The probe transform ::probe and the fiducial list ::fids, named
    # "Probe" and "Fids" unless told otherwise, in the host's scene.
    proc addProbeAndList {{probeName Probe} {listName Fids}} {
        vtkXDOCLinearTransformNode ::probe
        ::probe SetName $probeName
        $::ostrel::scene AddNode ::probe
        vtkXDOCFiducialListNode ::fids
        ::fids SetName $listName
        $::ostrel::scene AddNode ::fids
    }
    proc setProbe {node x y z} {
        set m [$node GetMatrixTransformToParent]
        $m SetElement 0 3 $x
        $m SetElement 1 3 $y
        $m SetElement 2 3 $z
    }
}
