/**
 * @file vtkXDOCModelIO.h
 * @brief The readers and writers of model files, in two libraries that
 * vtkXDOCModelStorageNode opens on first use (vtkTclLazyLibrary).
 *
 * libXDOCModelIO.so holds VTK's XML (.vtp) and legacy (.vtk) poly data
 * formats and PLY; libXDOCGeometryIO.so holds STL and OBJ, whose VTK
 * classes bring VTK's rendering core and every image format library. A host
 * that starts without a model file loads neither. Both libraries export the
 * factories below under the same names, so the storage node only picks the
 * library by extension.
 */
#ifndef vtkXDOCModelIO_h
#define vtkXDOCModelIO_h

class vtkAlgorithm;

extern "C"
{
  /**
   * A new reader of @a fileName (one reference) for the lower-case
   * @a extension; null when the library does not read that format. When the
   * file is plainly not of the format (a check that reads no data), the
   * reader is still made and @a notThisFormat points at the reason.
   */
  typedef vtkAlgorithm* (*vtkXDOCModelReaderFactory)(
    const char* extension, const char* fileName, const char** notThisFormat);

  /**
   * A new binary writer (one reference) for the lower-case @a extension,
   * writing @a fileName; null when the library does not write that format.
   * Its input is set with SetInputDataObject.
   */
  typedef vtkAlgorithm* (*vtkXDOCModelWriterFactory)(const char* extension, const char* fileName);

  /**
   * Runs a writer from the factory of the same library; returns its Write
   * result (1 when it wrote).
   */
  typedef int (*vtkXDOCModelWriterWrite)(vtkAlgorithm* writer);
}

/** The names under which the libraries export the functions above. */
#define VTK_XDOC_MODEL_READER_FACTORY "vtkXDOCNewModelReader"
#define VTK_XDOC_MODEL_WRITER_FACTORY "vtkXDOCNewModelWriter"
#define VTK_XDOC_MODEL_WRITER_WRITE "vtkXDOCModelWrite"

#endif
