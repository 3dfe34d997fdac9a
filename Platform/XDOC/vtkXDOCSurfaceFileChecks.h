// Structural checks of model files, done before VTK's readers see them, and
// of the surface a reader made, before anything draws or filters it.
//
// VTK's readers trust what a file declares: they allocate every count a
// header states, index with every id a face names, and some free memory
// they do not own on a file cut short. Each check below reads only what it
// needs of a file opened once through vtkXDOCInputFile (the header and the
// file's size, seeking past data whose size the header fixes), bounds every
// declared count by the bytes that would hold it, and says what is wrong
// with the file in words. The PLY writer, for its part, does not notice
// failed writes, so what it wrote is checked the same way.
#ifndef vtkXDOCSurfaceFileChecks_h
#define vtkXDOCSurfaceFileChecks_h

#include <cstdint>
#include <string>

class vtkPolyData;
class vtkXDOCInputFile;

/**
 * True when @a file has a well-formed PLY header and holds all the data
 * that the header announces (binary: every record within the file; ASCII:
 * enough values for every record), and its faces name only points it holds.
 * Else false, with the reason in @a why.
 */
bool vtkXDOCPLYFileIsComplete(vtkXDOCInputFile& file, std::string& why);

/**
 * True when the binary PLY file @a path, as a writer made it from @a data,
 * has the size that its header and @a data fix; only the header is read
 * (the whole file when its lists are of another kind).
 */
bool vtkXDOCPLYFileHoldsItsData(const std::string& path, vtkPolyData* data, std::string& why);

/**
 * True when the STL file @a file is complete: a binary file holds exactly
 * the triangles its count announces, a text file ends with "endsolid". Else
 * false, with the reason in @a why.
 */
bool vtkXDOCSTLFileIsComplete(vtkXDOCInputFile& file, std::string& why);

/**
 * True when the Wavefront OBJ file @a file is one VTK's reader can be given:
 * every coordinate finite, every index of a face, line or point a whole
 * number that names a vertex, texture coordinate or normal the file holds.
 * (vtkXDOCOBJFileChecks.cxx)
 */
bool vtkXDOCOBJFileIsSound(vtkXDOCInputFile& file, std::string& why);

/**
 * True when the VTK legacy poly data file @a file holds the data of every
 * section it declares, in a known section and data type.
 * (vtkXDOCLegacyFileChecks.cxx)
 */
bool vtkXDOCLegacyFileIsSound(vtkXDOCInputFile& file, std::string& why);

/**
 * True when the VTK XML poly data file @a file declares no more points and
 * cells than its bytes can hold, and the blocks of its appended data lie
 * within the file. (vtkXDOCXMLFileChecks.cxx)
 */
bool vtkXDOCXMLPolyDataFileIsSound(vtkXDOCInputFile& file, std::string& why);

/**
 * True when the surface @a data, as a reader made it, can be used: its
 * points are finite, its cell arrays are consistent and name only points it
 * holds, and it has cells when it has points. Else false, with the reason.
 */
bool vtkXDOCPolyDataIsSound(vtkPolyData* data, std::string& why);

/** "declares N <what> but the file holds at most M". */
std::string vtkXDOCDeclaresTooMany(std::uint64_t declared, const char* what, std::uint64_t most);

#endif
