"""Inspects what the guided session left behind, from Python inside the host.

    build/bin/ostrel --python examples/session_companion.py [demo-output] [--keep]

tkinter runs on the host's own Tcl interpreter, so the host's Tcl commands
(scene, nodes, VTK objects) are one `tk.eval` away. The saved fiducials
(probe-fiducials.csv, read with Python's csv module) go into a fiducial list
node and are listed in a panel that ostreltk puts into the host's module area;
the moved phantom is read into a model node and its points are viewed as a
NumPy array, without copying, through _ostrel.
"""
import csv
import os
import sys
import tkinter
from tkinter import ttk

import _ostrel
import ostreltk

args = [a for a in sys.argv[1:] if not a.startswith("--")]
out = os.path.abspath(args[0] if args else "demo-output")
keep = "--keep" in sys.argv

root = tkinter.Tk()
root.withdraw()  # the table goes into the host's own window
tcl = root.tk.eval
scene = tcl("set ::ostrel::scene")

# The fiducials collected through the ProbePoints panel, saved as CSV
# (header label,x,y,z,selected,visible).
tcl("vtkXDOCFiducialListNode inspectFiducials")
tcl("inspectFiducials SetName {Probe Fiducials}")
tcl("%s AddNode inspectFiducials" % scene)
with open(os.path.join(out, "probe-fiducials.csv"), newline="", encoding="utf-8") as f:
    for row in csv.DictReader(f):
        root.tk.call("inspectFiducials", "AddFiducialWithLabelXYZSelectedVisibility", row["label"],
                     float(row["x"]), float(row["y"]), float(row["z"]), int(row["selected"]),
                     int(row["visible"]))

# The phantom moved by the registration, read back by a storage node.
tcl("vtkXDOCModelNode inspectModel")
tcl("inspectModel SetName ShapeShifted")
tcl("%s AddNode inspectModel" % scene)
tcl("vtkXDOCModelStorageNode inspectStorage")
tcl("inspectStorage SetFileName {%s}" % os.path.join(out, "shapeshifted.vtp"))
if tcl("inspectStorage ReadData inspectModel") != "1":
    sys.exit("inspect: cannot read %s" % os.path.join(out, "shapeshifted.vtp"))

# The model's points as a NumPy array viewing VTK's memory.
points = tcl("[[inspectModel GetPolyData] GetPoints] GetData")
xyz = _ostrel.vtkDataArrayToArray(root.tk.interpaddr(), points)
centroid = xyz.mean(axis=0)
print("ShapeShifted: %d points, centroid %.3f %.3f %.3f mm" % ((xyz.shape[0],) + tuple(centroid)))

# A panel in the host's module area listing the fiducials, read back from the node.
window = ttk.Labelframe(ostreltk.module_area(root), text="Collected fiducials", padding=4)
window.pack(side="top", fill="both", expand=True)
table = ttk.Treeview(window, columns=("x", "y", "z"), height=10)
table.heading("#0", text="Label")
for column in ("x", "y", "z"):
    table.heading(column, text=column.upper())
    table.column(column, width=90, anchor="e")
count = int(tcl("inspectFiducials GetNumberOfFiducials"))
for i in range(count):
    label = tcl("inspectFiducials GetNthFiducialLabelText %d" % i)
    x, y, z = (float(v) for v in tcl("inspectFiducials GetNthFiducialXYZ %d" % i).split())
    table.insert("", "end", text=label, values=("%.2f" % x, "%.2f" % y, "%.2f" % z))
    print("%s %8.3f %8.3f %8.3f" % (label, x, y, z))
table.pack(fill="both", expand=True)
ttk.Label(window, text="Centroid of ShapeShifted: %.1f, %.1f, %.1f mm" % tuple(centroid)).pack(pady=4)

if not keep:
    root.after(1000, root.quit)
root.mainloop()
root.update()
window.destroy()
