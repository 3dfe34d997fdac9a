/**
 * @file vtkXDOCGeometryIO.h
 * @brief The STL and OBJ readers and the STL writer of model storage
 * nodes, in a library of their own (libXDOCGeometryIO.so).
 *
 * VTK's geometry readers bring its rendering core and every image format
 * library; vtkXDOCModelStorageNode opens this library (vtkXDOCLazyLibrary)
 * the first time it reads or writes one of these formats, so that a host
 * that starts without such a file does not load them.
 */
#ifndef vtkXDOCGeometryIO_h
#define vtkXDOCGeometryIO_h

class vtkAbstractPolyDataReader;
class vtkWriter;

extern "C"
{
  /** A new reader for ".stl" or ".obj" (one reference); null for other extensions. */
  typedef vtkAbstractPolyDataReader* (*vtkXDOCGeometryReaderFactory)(const char* extension);
  /** A new binary STL writer of @a fileName (one reference). */
  typedef vtkWriter* (*vtkXDOCSTLWriterFactory)(const char* fileName);
}

#endif
