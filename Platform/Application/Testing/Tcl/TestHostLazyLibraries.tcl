# Runs inside the host (ostrel --test) with its default plug-ins: the
# libraries a started host has not mapped yet, each mapped by its first use.
# Add a row to firstUses to keep another library out of the startup.
package require tcltest 2.5
namespace import tcltest::*

set tmp [makeDirectory lazylibraries]
set phantom [file join $env(OSTREL_SOURCE_DIR) examples data phantom.vtp]
set volume [makeFile "NRRD0004\ntype: uint8\ndimension: 3\nsizes: 2 1 1\nencoding: raw\n\nab" volume.nrrd $tmp]
set dicomFolder [file join $tmp dicom]
file mkdir $dicomFolder
set triangle [makeFile "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid t\n" triangle.stl $tmp]

# A pattern of library file names that a started host does not map, a
# script that uses such a library, a pattern that this use then maps, and
# the script's result.
set firstUses {
    libvtkIO* {
        [[::ostrel::loadModel $::phantom] GetPolyData] GetNumberOfPoints
    } libvtkIOXML-* 1682
    libXDOCGeometryIO.so {
        [[::ostrel::loadModel $::triangle] GetPolyData] GetNumberOfPoints
    } libXDOCGeometryIO.so 3
    libXDOCVolumeIO.so {
        [[$::ostrel::scene GetNodeByID [::ostrel::loadVolume $::volume]] GetImageData] GetNumberOfPoints
    } libXDOCVolumeIO.so 2
    libgdcm* {
        catch {::ostrel::loadVolume $::dicomFolder} m
        string match "*is an empty folder*" $m
    } libgdcmMSFF* 1
    libOstrelModelsFilters.so {
        vtkXDOCLinearTransformNode lazyMove
        vtkXDOCModelNode lazyOut
        vtkOstrelModelsLogic lazyLogic
        lazyLogic TransformModel lazyMove [::ostrel::loadModel $::phantom] 1 lazyOut
        [lazyOut GetPolyData] GetNumberOfPoints
    } libOstrelModelsFilters.so 1682
    libTRKLocatorGeometry.so {
        vtkXDOCScene lazyScene
        vtkTRKDataManager lazyManager
        lazyManager SetXDOCScene lazyScene
        [[lazyScene GetNodeByID [lazyManager RegisterStream 0]] GetPolyData] GetNumberOfPoints
    } libTRKLocatorGeometry.so 74
    libvtkFilters* {
        vtkSphereSource lazySphere
        lazySphere Update
        [lazySphere GetOutput] GetNumberOfPoints
    } libvtkTclFilters.so 50
}

# The file names of the mapped libraries that match one of @a patterns.
proc mapped {patterns} {
    set f [open /proc/self/maps]
    set maps [read $f]
    close $f
    set found {}
    foreach line [split $maps \n] {
        set name [file tail [lindex $line 5]]
        foreach pattern $patterns {
            if {[string match $pattern $name]} {
                lappend found $name
            }
        }
    }
    return [lsort -unique $found]
}

test lazy-1 "a started host has mapped none of the libraries that wait for their first use" -body {
    mapped [lmap {pattern use after result} $firstUses {set pattern}]
} -result {}

test lazy-2 "each first use maps its library and works" -body {
    set out {}
    foreach {pattern use after result} $firstUses {
        catch {uplevel #0 $use} got
        lappend out [list $pattern [expr {$got eq $result ? "ok" : $got}] [llength [mapped [list $after]]]]
    }
    join $out \n
} -cleanup {
    foreach o {lazyMove lazyOut lazyLogic lazyManager lazyScene lazySphere} { catch {$o Delete} }
} -result [join [lmap {pattern use after result} $firstUses {
    list $pattern ok 1
}] \n]

cleanupTests
