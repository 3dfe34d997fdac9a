// Libraries opened on first use, found beside the scene library: what is
// there is found, and what is not is named in the error.
#include "vtkTclLazyLibrary.h"
#include "vtkXDOCModelIO.h"
#include "vtkXDOCTcl.h"

#include <gtest/gtest.h>

#include <string>

TEST(XDOCLazyLibrary, FindsItsSymbolsBesideTheAnchorOrSaysWhy)
{
  struct Case
  {
    const char* File;
    const char* Name;
    bool Found;
    const char* Error; // part of GetError() when not found
  };
  const Case cases[] = {
    { "libXDOCModelIO.so", VTK_XDOC_MODEL_READER_FACTORY, true, "" },
    { "libXDOCModelIO.so", VTK_XDOC_MODEL_WRITER_WRITE, true, "" },
    { "libXDOCGeometryIO.so", VTK_XDOC_MODEL_WRITER_FACTORY, true, "" },
    { "libXDOCModelIO.so", "vtkXDOCNoSuchFunction", false, "libXDOCModelIO.so lacks vtkXDOCNoSuchFunction" },
    { "libXDOCNoSuchLibrary.so", VTK_XDOC_MODEL_READER_FACTORY, false, "/libXDOCNoSuchLibrary.so" },
  };
  for (const Case& c : cases)
  {
    vtkTclLazyLibrary library(&Xdoc_Init, c.File);
    void* address = library.Symbol(c.Name);
    EXPECT_EQ(address != nullptr, c.Found) << c.File << " " << c.Name << ": " << library.GetError();
    if (!c.Found)
    {
      EXPECT_NE(library.GetError().find(c.Error), std::string::npos) << library.GetError();
    }
  }
}

TEST(XDOCLazyLibrary, AFailedOpenIsReportedAgainOnEveryCall)
{
  vtkTclLazyLibrary library(&Xdoc_Init, "libXDOCNoSuchLibrary.so");
  EXPECT_EQ(library.Symbol("a"), nullptr);
  const std::string first = library.GetError();
  EXPECT_EQ(library.Symbol("b"), nullptr);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(library.GetError(), first);
}
