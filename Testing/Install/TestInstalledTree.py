"""Installs the build into a temporary prefix, moves the prefix, and uses the
moved tree as a user would: the host loads every Tcl package and its
plug-ins from there, the probes and the tracker replay server run, `ostrel --python` imports tkinter and
_ostrel, and the module template builds against the moved tree with
find_package(Ostrel) and is loaded by the moved host, from a build folder
and once installed into the host's modules folder.

usage: TestInstalledTree.py BUILD_DIR

Works in a temporary folder outside the build tree, removed at the end
unless a check failed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def fail(message, output=""):
    print("FAIL:", message)
    if output:
        print(output)
    sys.exit(1)


def run(args, timeout=300, status=0, **kw):
    print("$", " ".join(args), flush=True)
    p = subprocess.run(args, capture_output=True, text=True, timeout=timeout,
                       stdin=subprocess.DEVNULL, **kw)
    out = p.stdout + p.stderr
    if p.returncode != status:
        fail("exit status %d" % p.returncode, out)
    return out


def clean_environment(build):
    # Nothing may point back into the build tree.
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("OSTREL_") and k not in ("TCLLIBPATH", "LD_LIBRARY_PATH", "PYTHONPATH")}
    for k, v in env.items():
        if build in v and k != "PWD":
            fail("environment variable %s names the build tree" % k)
    return env


def main():
    build = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="ostrel-install-")
    first = os.path.join(work, "first")
    run(["cmake", "--install", build, "--prefix", first])
    prefix = os.path.join(work, "moved", "ostrel")
    os.makedirs(os.path.dirname(prefix))
    os.rename(first, prefix)
    env = clean_environment(build)
    ostrel = os.path.join(prefix, "bin", "ostrel")

    # FlopsProbe runs for half a minute: it runs beside the other checks.
    flops = subprocess.Popen([os.path.join(prefix, "bin", "FlopsProbe")], env=env,
                             stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

    libdir = run([ostrel, "-c", "puts $::ostrel::libdir"], env=env).strip()
    if not libdir.startswith(prefix + "/lib"):
        fail("the moved host's library folder is " + libdir)
    out = run([ostrel, os.path.join(HERE, "InstalledHost.tcl"), prefix], env=env)
    print(out)
    if "packages ok" not in out or "modules Fiducials ProbePoints Registration {Shape Shift} Tracker" not in out:
        fail("the installed host did not load its packages and plug-ins", out)
    loaded = set(re.findall(r"^package (\S+) ", out, re.M))
    missing = {"vtk", "KWWidgets", "XDOC", "TRK", "TRKIGTLink", "TRKAnalysis", "OstrelBase",
               "OstrelBaseGUI", "OstrelSceneView", "ProbePoints", "ShapeShift", "Tracker",
               "Registration", "Fiducials"} - loaded
    if missing:
        fail("packages not installed: %s" % sorted(missing), out)

    # The installed examples: the replay server finds the session's poses
    # beside itself, the live tracker script starts (and wants its address).
    out = run([os.path.join(prefix, "bin", "tracker-replay-server"), "--port", "0",
               "--until-stdin-closes"], env=env)
    if not re.match(r"port [0-9]+", out):
        fail("the installed tracker replay server did not serve its poses", out)
    # ... and only there: no path of the source tree is left in it.
    with open(os.path.join(prefix, "bin", "tracker-replay-server"), "rb") as f:
        source = os.path.dirname(os.path.dirname(HERE))
        if (source + "/examples/data").encode() in f.read():
            fail("the installed tracker replay server names the source tree's poses")
    live = os.path.join(prefix, "share", "ostrel", "examples", "live-tracker.tcl")
    out = run([ostrel, live], env=env, status=2)
    if "usage: ostrel examples/live-tracker.tcl HOST PORT" not in out:
        fail("live-tracker.tcl did not run in the moved host", out)

    for probe, key in (("CPUProbe", "CPU_SPEED_MHZ="), ("MemoryProbe", "PHYSICAL_MEMORY_MB=")):
        # The probes end with status 1 after their last line, by convention.
        out = run([os.path.join(prefix, "bin", probe)], env=env, status=1)
        if key not in out:
            fail(probe + " printed no " + key, out)

    out = run([ostrel, "--python", "-c",
               "import tkinter, _ostrel, numpy\n"
               "t = tkinter.Tcl()\n"
               "print('python', t.eval('set ::ostrel::libdir'), _ostrel.__name__)\n"], env=env)
    if "python %s _ostrel" % libdir not in out:
        fail("--python did not run in the moved host", out)

    # The module template, built against the moved tree only.
    template = os.path.join(prefix, "share", "ostrel", "examples", "module-template")
    example = os.path.join(work, "example-build")
    out = run(["cmake", "-S", template, "-B", example, "-DCMAKE_PREFIX_PATH=" + prefix,
               "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], env=env)
    cache = open(os.path.join(example, "CMakeCache.txt")).read()
    if "Ostrel_DIR:PATH=" + prefix not in cache:
        fail("find_package(Ostrel) did not find the moved tree", cache)
    run(["cmake", "--build", example, "-j", "4"], env=env)
    plugin_dir = os.path.join(example, "lib", "Modules")
    out = run([ostrel, "--modules", plugin_dir, os.path.join(HERE, "ExampleModule.tcl")], env=env)
    print(out)
    if "example ok" not in out:
        fail("the example module did not work in the host", out)

    # A description the host could not use stops the configuration, naming
    # what is missing.
    broken = os.path.join(work, "broken-template")
    shutil.copytree(template, broken)
    xml = os.path.join(broken, "FiducialButton.xml")
    text = open(xml).read()
    open(xml, "w").write(re.sub(r"\s*<tclinitname>.*</tclinitname>", "", text))
    p = subprocess.run(["cmake", "-S", broken, "-B", os.path.join(work, "broken-build"),
                        "-DCMAKE_PREFIX_PATH=" + prefix], capture_output=True, text=True, env=env)
    if p.returncode == 0 or "has no <tclinitname> element" not in p.stderr:
        fail("a description without <tclinitname> was accepted", p.stdout + p.stderr)

    # Installed into the host's own modules folder, it is loaded by default.
    run(["cmake", "--install", example, "--prefix", prefix], env=env)
    out = run([ostrel, os.path.join(HERE, "ExampleModule.tcl")], env=env)
    if "example ok" not in out or "module file %s/" % prefix not in out:
        fail("the installed example module was not loaded from the host's folder", out)
    out = run([ostrel, "-c", "puts [package require FiducialButton]"], env=env)
    if out.strip() != "1.0":
        fail("the example's Tcl package is not found in the installed tree", out)

    # Without the bridge the host still starts; --python says why it cannot run.
    os.remove(os.path.join(libdir, "libOstrelBaseGUIPython.so"))
    run([ostrel, "-c", "exit"], env=env)
    out = run([ostrel, "--python", "-c", "pass"], env=env, status=2)
    if "ostrel: cannot load the Python bridge: " not in out:
        fail("no clear line for the missing bridge", out)

    # Without the renderer the host starts too; the view's first render
    # reports why it draws nothing.
    os.remove(os.path.join(libdir, "libOstrelSceneRenderer.so"))
    out = run([ostrel, "-c", "$::ostrel::view Render"], env=env)
    if "Render: cannot load the renderer: " not in out:
        fail("no clear report for the missing renderer", out)

    # Without a library that waits for its first use the host starts too,
    # and that use says why it cannot be done: a library, a script that uses
    # it, what the script prints with it, and what it prints without it.
    stl = os.path.join(work, "triangle.stl")
    with open(stl, "w") as f:
        f.write("solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                "vertex 0 1 0\nendloop\nendfacet\nendsolid t\n")
    phantom = os.path.join(prefix, "share", "ostrel", "examples", "data", "phantom.vtp")
    read = ("vtkXDOCModelNode m; vtkXDOCModelStorageNode s; s SetFileName {%s}; "
            "puts \"read [s ReadData m] [s GetErrorText]\"")
    transform = (read % phantom + "; vtkXDOCLinearTransformNode t; vtkXDOCModelNode o; "
                 "vtkOstrelModelsLogic l; l TransformModel t m 0 o; "
                 "puts \"out [expr {[o GetPolyData] eq {} ? 0 : [[o GetPolyData] GetNumberOfPoints]}]\"")
    register = ("vtkXDOCScene sc; vtkTRKDataManager dm; dm SetXDOCScene sc; "
                "puts \"id {[dm RegisterStream 0]} nodes [sc GetNumberOfNodes]\"")
    data = os.path.join(prefix, "share", "ostrel", "examples", "data")
    volume = ("vtkXDOCScalarVolumeNode v; vtkXDOCVolumeStorageNode vs; vs SetFileName {%s}; "
              "puts \"volume [vs ReadData v] [vs GetErrorText]\"")
    lazy = [
        ("libXDOCVolumeIO.so", volume % os.path.join(data, "head-ct.nii.gz"), r"volume 1",
         [r"volume 0 cannot read \S+head-ct.nii.gz: .*libXDOCVolumeIO"]),
        ("libXDOCDicomIO.so", volume % os.path.join(data, "head-ct-dicom"), r"volume 1",
         [r"volume 0 cannot read \S+head-ct-dicom: .*libXDOCDicomIO"]),
        ("libOstrelModelsFilters.so", transform, r"out 1682",
         [r"TransformModel: cannot transform: \S*libOstrelModelsFilters.so", r"out 0"]),
        ("libTRKLocatorGeometry.so", register, r"id \{vtk\S+\} nodes 3",
         [r"RegisterStream: cannot build the locator model: \S*libTRKLocatorGeometry.so",
          r"id \{\} nodes 0"]),
        ("libXDOCGeometryIO.so", read % stl, r"read 1",
         [r"read 0 cannot read \S+triangle.stl: .*libXDOCGeometryIO"]),
        ("libXDOCModelIO.so", read % phantom, r"read 1",
         [r"read 0 cannot read \S+phantom.vtp: .*libXDOCModelIO"]),
    ]
    for library, script, works, without in lazy:
        out = run([ostrel, "-c", script], env=env)
        if not re.search(works, out):
            fail("the moved host's first use of %s failed" % library, out)
        os.remove(os.path.join(libdir, library))
        out = run([ostrel, "-c", script], env=env)
        if not all(re.search(r, out) for r in without):
            fail("no clear report for the missing %s" % library, out)

    out, _ = flops.communicate(timeout=240)
    if flops.returncode != 1 or "CPU_MFLOPS=" not in out:
        fail("FlopsProbe failed", out)
    shutil.rmtree(work)
    print("installed tree ok")


if __name__ == "__main__":
    main()
