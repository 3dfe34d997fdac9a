// Structural checks of surface files, done before VTK's readers see them.
// VTK's PLY reader trusts the counts in the header and fails badly (invalid
// frees) on a file cut short, and its STL reader returns what it found in a
// truncated file without a word. The PLY writer, for its part, does not
// notice failed writes, so what it wrote is checked the same way.
#ifndef vtkXDOCSurfaceFileChecks_h
#define vtkXDOCSurfaceFileChecks_h

#include <string>

/**
 * True when @a file has a well-formed PLY header and holds all the data
 * that the header announces (binary: every record within the file; ASCII:
 * enough values for every record), and its faces name only points it holds.
 * Else false, with the reason in @a why.
 */
bool vtkXDOCPLYFileIsComplete(const std::string& file, std::string& why);

/**
 * True when the STL file @a file is complete: a binary file holds all the
 * triangles its count announces, a text file ends with "endsolid". Else
 * false, with the reason in @a why.
 */
bool vtkXDOCSTLFileIsComplete(const std::string& file, std::string& why);

#endif
