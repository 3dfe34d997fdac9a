/*
 * vtkParseData.h includes this header, which the installed wrapping tools
 * lack. Nothing of it is needed to compile: the attribute bits of a value
 * (new instance, zero copy, file path) are learned at run time by parsing a
 * small header that uses the attribute macros (see vtkTclWrapGenerator.cxx).
 */
#ifndef vtkParseAttributes_h
#define vtkParseAttributes_h
#endif
