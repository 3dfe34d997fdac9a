/**
 * @file vtkOstrelNumPyVolumes.h
 * @brief `_ostrel`'s functions for the scene's scalar volumes, entered in
 * the module's method table by vtkOstrelNumPy.cxx:
 * - vtkXDOCScalarVolumeNodeToArrays(interp, volume) -> (voxels, ijk_to_ras):
 *   a view of the voxels in k, j, i order (no copy) and the 4 x 4 matrix;
 * - ArrayTovtkXDOCScalarVolumeNode(interp, voxels, ijk_to_ras, name='') ->
 *   the ID of a new volume node in the host's scene.
 */
#ifndef vtkOstrelNumPyVolumes_h
#define vtkOstrelNumPyVolumes_h

#include <Python.h>

PyObject* vtkOstrelVolumeToArrays(PyObject* self, PyObject* args);
PyObject* vtkOstrelArrayToVolume(PyObject* self, PyObject* args);
extern const char* const vtkOstrelVolumeToArraysDoc;
extern const char* const vtkOstrelArrayToVolumeDoc;

#endif
