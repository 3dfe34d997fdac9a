"""VTK's side of bench/models: the same calls as bench_models, made with
VTK's own readers, writers and vtkTransformPolyDataFilter from Python
(Debian's python3-vtk9); one line of seconds per call.

    peer.py read FILE CALLS | write FILE OUT CALLS | transform FILE CALLS
"""
import os
import sys
import time

from vtkmodules.vtkCommonTransforms import vtkTransform
from vtkmodules.vtkFiltersGeneral import vtkTransformPolyDataFilter
from vtkmodules.vtkIOGeometry import vtkSTLReader, vtkSTLWriter
from vtkmodules.vtkIOLegacy import vtkPolyDataReader, vtkPolyDataWriter
from vtkmodules.vtkIOPLY import vtkPLYReader, vtkPLYWriter
from vtkmodules.vtkIOXML import vtkXMLPolyDataReader, vtkXMLPolyDataWriter

READERS = {".vtp": vtkXMLPolyDataReader, ".vtk": vtkPolyDataReader, ".stl": vtkSTLReader, ".ply": vtkPLYReader}


def read(name):
    reader = READERS[os.path.splitext(name)[1]]()
    reader.SetFileName(name)
    reader.Update()
    data = reader.GetOutput()
    if data.GetNumberOfPoints() == 0:
        sys.exit("peer.py: nothing read from %s" % name)
    return data


def writer_of(name):
    """A writer with the settings the storage node uses: XML as VTK's
    default, the others binary."""
    ext = os.path.splitext(name)[1]
    if ext == ".vtp":
        return vtkXMLPolyDataWriter()
    writer = {".vtk": vtkPolyDataWriter, ".stl": vtkSTLWriter, ".ply": vtkPLYWriter}[ext]()
    writer.SetFileTypeToBinary()
    return writer


def main():
    mode, name, calls = sys.argv[1], sys.argv[2], int(sys.argv[-1])
    if mode == "read":
        read(name)
        for _ in range(calls):
            start = time.perf_counter()
            read(name)
            print("%.6f" % (time.perf_counter() - start))
        return
    data = read(name)
    if mode == "write":
        out = sys.argv[3]
        for i in range(calls + 1):
            start = time.perf_counter()
            writer = writer_of(out)
            writer.SetFileName(out)
            writer.SetInputData(data)
            if writer.Write() != 1:
                sys.exit("peer.py: cannot write %s" % out)
            if i:
                print("%.6f" % (time.perf_counter() - start))
        return
    if mode == "transform":
        matrix = (0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1)
        for i in range(calls + 1):
            start = time.perf_counter()
            transform = vtkTransform()
            transform.SetMatrix(matrix)
            mapped = vtkTransformPolyDataFilter()
            mapped.SetInputData(data)
            mapped.SetTransform(transform)
            mapped.Update()
            out = mapped.GetOutput()
            if out.GetNumberOfPoints() != data.GetNumberOfPoints():
                sys.exit("peer.py: the filter gave no result")
            if i:
                print("%.6f" % (time.perf_counter() - start))
        return
    sys.exit("peer.py: unknown mode %s" % mode)


main()
