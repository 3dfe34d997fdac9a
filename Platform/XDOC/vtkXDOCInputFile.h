/**
 * @class vtkXDOCInputFile
 * @brief Opens a file the host reads: regular files only, bounded reads.
 *
 * Every file the host reads is opened here once. The open itself cannot
 * block: it is made with O_NONBLOCK, so a FIFO without a writer or a device
 * that waits does not hang the host; the opened descriptor is then checked
 * with fstat and refused unless it is a regular file ("is a FIFO, not a
 * regular file"). Nothing is read past the limit the caller states, so a
 * file that grows while it is read, or a link to an endless device, cannot
 * exhaust memory.
 *
 * Readers that must hand a path to a library (VTK's readers open by name)
 * call Check first and keep the returned size to bound every count the
 * file declares.
 */
#ifndef vtkXDOCInputFile_h
#define vtkXDOCInputFile_h

#include <cstdint>
#include <string>

class vtkXDOCInputFile
{
public:
  /** The default limit of ReadAll: 1 GiB. */
  static constexpr std::uint64_t DefaultLimit = std::uint64_t(1) << 30;

  vtkXDOCInputFile() = default;
  ~vtkXDOCInputFile() { this->Close(); }
  vtkXDOCInputFile(const vtkXDOCInputFile&) = delete;
  vtkXDOCInputFile& operator=(const vtkXDOCInputFile&) = delete;

  /**
   * Opens @a path for reading; false with the reason in @a error ("cannot
   * open P: No such file or directory", "P is a folder, not a regular
   * file"). The descriptor is blocking again once the file is known to be
   * regular.
   */
  bool Open(const std::string& path, std::string& error);
  void Close();
  int GetDescriptor() const { return this->Descriptor; }
  /** The size fstat gave at the open. */
  std::uint64_t GetSize() const { return this->Size; }

  /**
   * Reads the whole open file into @a data; refuses a file larger than
   * @a limit bytes ("P is N bytes, above the limit of M bytes"), also one
   * that grew past it after the open.
   */
  bool ReadAll(std::string& data, std::uint64_t limit, std::string& error);

  /** Open and ReadAll in one call. */
  static bool ReadFile(const std::string& path, std::string& data, std::string& error,
    std::uint64_t limit = DefaultLimit);

  /**
   * Whether @a path names a regular file that can be opened, without
   * reading it; its size in @a size when given.
   */
  static bool Check(const std::string& path, std::string& error, std::uint64_t* size = nullptr);

private:
  std::string Path;
  int Descriptor = -1;
  std::uint64_t Size = 0;
};

#endif
