// The one opening helper: what is not a regular file is refused at once,
// without blocking, and no read goes past the caller's limit.
#include "vtkXDOCFileTestUtilities.h"

#include "vtkXDOCInputFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// Tests vtkXDOCInputFile through its one-call ReadFile(), its Check(), and an Open() followed by
// ReadAll(). Paths of the wrong kind come first, then the byte limit at its exact edge, then a
// file whose size changes between the open and the read. A refusal is judged by the returned false
// and by words in the error. Where ReadFile() refuses, the caller's string must also still hold
// its old text.
TEST(InputFile, RefusesWhatIsNotARegularFile)
{
  TempFolder folder;
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
  // /dev/zero has no end, so a read that followed the link without a check would not finish.
  ASSERT_EQ(symlink("/dev/zero", folder.File("zero-link").c_str()), 0);
  ASSERT_EQ(mkdir(folder.File("sub").c_str(), 0700), 0);
  struct Case
  {
    std::string Path;
    std::string Words;
  };
  const Case cases[] = {
    { folder.File("fifo"), "is a FIFO, not a regular file" },
    { folder.File("zero-link"), "is a device, not a regular file" },
    { "/dev/null", "is a device, not a regular file" },
    { folder.File("sub"), "is a folder, not a regular file" },
    { folder.File("missing"), "cannot open " + folder.File("missing") + ": No such file or directory" },
    { "", "no file name" },
  };
  for (const Case& c : cases)
  {
    std::string data = "untouched";
    std::string error;
    // A FIFO without a writer would block a plain open() for ever.
    EXPECT_FALSE(vtkXDOCInputFile::ReadFile(c.Path, data, error)) << c.Path;
    EXPECT_NE(error.find(c.Words), std::string::npos) << c.Path << ": " << error;
    EXPECT_EQ(data, "untouched") << c.Path;
    EXPECT_FALSE(vtkXDOCInputFile::Check(c.Path, error)) << c.Path;
  }
}

TEST(InputFile, ReadsWithinTheLimit)
{
  TempFolder folder;
  const std::string path = folder.File("f.txt");
  const std::string text(70000, 'x');
  WriteWholeFile(path, text);

  std::string data;
  std::string error;
  // The limit is inclusive: 70000 bytes pass with a limit of 70000 and fail below with 69999.
  ASSERT_TRUE(vtkXDOCInputFile::ReadFile(path, data, error, text.size())) << error;
  EXPECT_EQ(data, text);
  std::uint64_t size = 0;
  ASSERT_TRUE(vtkXDOCInputFile::Check(path, error, &size));
  EXPECT_EQ(size, text.size());

  data = "untouched";
  EXPECT_FALSE(vtkXDOCInputFile::ReadFile(path, data, error, text.size() - 1));
  EXPECT_EQ(error, path + " is 70000 bytes, above the limit of 69999 bytes");
  EXPECT_EQ(data, "untouched");

  WriteWholeFile(path, "");
  ASSERT_TRUE(vtkXDOCInputFile::ReadFile(path, data, error)) << error;
  EXPECT_EQ(data, "");
}

TEST(InputFile, AFileThatGrowsAfterTheOpenIsBoundedToo)
{
  TempFolder folder;
  const std::string path = folder.File("grows");
  WriteWholeFile(path, "12345");
  vtkXDOCInputFile file;
  std::string error;
  ASSERT_TRUE(file.Open(path, error)) << error;
  EXPECT_EQ(file.GetSize(), 5u);
  // This refills the file already open above. Its size at the open, 5, is under the limit of
  // 100000, so a check of that size alone would let 200000 bytes in.
  WriteWholeFile(path, std::string(200000, 'y'));
  std::string data;
  EXPECT_FALSE(file.ReadAll(data, 100000, error));
  EXPECT_NE(error.find("above the limit of 100000 bytes"), std::string::npos) << error;
}
