"""Builds the Debian package with cpack and checks it with dpkg-deb: the
files a user and a module developer need are in it under /usr, nothing of
the build or test trees is, the package indexes name no folder, and the
dependencies come from dpkg-shlibdeps (VTK, Tcl/Tk, Python, OpenIGTLink) plus the
Python packages no linker sees.

usage: TestDebianPackage.py BUILD_DIR
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile


def fail(message, output=""):
    print("FAIL:", message)
    if output:
        print(output)
    sys.exit(1)


def run(args, **kw):
    print("$", " ".join(args), flush=True)
    p = subprocess.run(args, capture_output=True, text=True, timeout=500, **kw)
    if p.returncode != 0:
        fail("exit status %d" % p.returncode, p.stdout + p.stderr)
    return p.stdout


def main():
    build = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="ostrel-deb-")
    run(["cpack", "-G", "DEB", "-B", work, "--config", os.path.join(build, "CPackConfig.cmake")])
    debs = glob.glob(os.path.join(work, "*.deb"))
    if len(debs) != 1:
        fail("cpack made %r" % debs)
    deb = debs[0]

    files = set()
    for line in run(["dpkg-deb", "-c", deb]).splitlines():
        path = line.split()[-1]
        files.add(path[1:].rstrip("/") if path.startswith("./") else path)
    expected = [
        "/usr/bin/ostrel", "/usr/bin/CPUProbe", "/usr/bin/MemoryProbe", "/usr/bin/FlopsProbe",
        "/usr/bin/tracker-replay-server",
        "/usr/lib/ostrel/libvtkTcl.so", "/usr/lib/ostrel/libXDOC.so", "/usr/lib/ostrel/libTRK.so",
        "/usr/lib/ostrel/libTRKIGTLink.so", "/usr/lib/ostrel/libTRKAnalysis.so",
        "/usr/lib/ostrel/libOstrelBaseGUI.so", "/usr/lib/ostrel/libOstrelBaseGUIPython.so",
        "/usr/lib/ostrel/libOstrelSceneView.so", "/usr/lib/ostrel/libOstrelSceneRenderer.so",
        "/usr/lib/ostrel/libXDOCGeometryIO.so", "/usr/lib/ostrel/libXDOCModelIO.so",
        "/usr/lib/ostrel/libOstrelModelsFilters.so", "/usr/lib/ostrel/libTRKLocatorGeometry.so",
        "/usr/lib/ostrel/Modules/libProbePoints.so", "/usr/lib/ostrel/Modules/libShapeShift.so",
        "/usr/lib/ostrel/Modules/libTracker.so", "/usr/lib/ostrel/Modules/libRegistration.so",
        "/usr/lib/ostrel/Modules/libFiducials.so", "/usr/lib/ostrel/Fiducials/pkgIndex.tcl",
        "/usr/lib/ostrel/TRK/pkgIndex.tcl", "/usr/lib/ostrel/ProbePoints/pkgIndex.tcl",
        "/usr/lib/ostrel/TRKIGTLink/pkgIndex.tcl", "/usr/lib/ostrel/TRKAnalysis/pkgIndex.tcl",
        "/usr/lib/ostrel/Tracker/pkgIndex.tcl", "/usr/lib/ostrel/Registration/pkgIndex.tcl",
        "/usr/lib/cmake/Ostrel/OstrelConfig.cmake", "/usr/lib/cmake/Ostrel/OstrelTargets.cmake",
        "/usr/lib/cmake/Ostrel/OstrelModule.cmake", "/usr/include/ostrel/vtkOstrelModuleGUI.h",
        "/usr/include/ostrel/vtkOstrelLoadableModule.h",
        "/usr/include/ostrel/vtkTRKDataStream.h", "/usr/include/ostrel/vtkTRKIGTLinkStream.h",
        "/usr/include/ostrel/vtkTRKRegistrationQuality.h",
        "/usr/share/ostrel/examples/guided-session.tcl", "/usr/share/ostrel/examples/live-tracker.tcl",
        "/usr/share/ostrel/examples/data/phantom.vtp", "/usr/share/ostrel/examples/data/probe-poses.txt",
        "/usr/share/ostrel/examples/module-template/CMakeLists.txt",
        "/usr/share/ostrel/examples/module-template/FiducialButton.xml",
    ]
    missing = [f for f in expected if f not in files]
    if missing:
        fail("missing from the package: %s" % missing, "\n".join(sorted(files)))
    stray = [f for f in files if not f.startswith("/usr") or re.search(r"Test|/tests?/|CMakeFiles", f)]
    if stray:
        fail("files that do not belong in the package: %s" % stray)

    # The package indexes load relative to their own folder.
    unpacked = os.path.join(work, "root")
    run(["dpkg-deb", "-x", deb, unpacked])
    for index in glob.glob(os.path.join(unpacked, "usr/lib/ostrel/*/pkgIndex.tcl")):
        text = open(index).read()
        if build in text or "/usr" in text or "$dir .." not in text:
            fail("%s loads by a fixed path" % index, text)

    depends = run(["dpkg-deb", "-f", deb, "Depends"]).strip()
    print("Depends:", depends)
    names = {d.strip().split()[0] for d in depends.split(",")}
    for needed in ("libvtk9.1", "libtcl8.6", "libtk8.6", "libpython3.11", "libc6", "libstdc++6",
                   "libopenigtlink1.11", "python3-tk", "python3-numpy"):
        if needed not in names:
            fail("Depends lacks %s" % needed, depends)
    if not re.search(r"libvtk9\.1 \(>= [^)]+\)", depends):
        fail("Depends has no version from dpkg-shlibdeps for VTK", depends)
    shutil.rmtree(work)
    print("debian package ok")


if __name__ == "__main__":
    main()
