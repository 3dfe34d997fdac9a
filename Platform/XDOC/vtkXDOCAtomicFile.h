/**
 * @class vtkXDOCAtomicFile
 * @brief Writes a file so that it is either complete or not there at all.
 *
 * Every file the host writes goes through here. The data goes to a new
 * temporary file in the target's own folder (so the final rename stays on
 * one file system), is flushed to the disk, and only then renamed over the
 * target. A failure at any step (no folder, no permission, a folder or a
 * device as target, a full disk, a file size limit) returns false with the
 * reason in words and removes the temporary file; the previous file, if
 * any, is left exactly as it was.
 *
 * The new file takes the permission bits of the file it replaces, or the
 * process's default ones for a new file. A symbolic link as target is
 * followed: the file it points at is replaced, the link stays.
 *
 * While it writes, SIGXFSZ is held back for the calling thread, so that a
 * file size limit makes the write fail with "File too large" instead of
 * killing the process.
 */
#ifndef vtkXDOCAtomicFile_h
#define vtkXDOCAtomicFile_h

#include <cstddef>
#include <functional>
#include <string>

class vtkXDOCAtomicFile
{
public:
  /** Writes @a size bytes of @a data as the file @a path. */
  static bool WriteBytes(const std::string& path, const void* data, std::size_t size, std::string& error);
  static bool WriteText(const std::string& path, const std::string& text, std::string& error)
  {
    return WriteBytes(path, text.data(), text.size(), error);
  }

  /**
   * For writers that only write to a file name (VTK writers without memory
   * output, Tk): @a write gets the temporary file's name, writes the whole
   * file there and returns true, or false with a reason in its second
   * argument. The file is then flushed and renamed as for WriteBytes.
   */
  using FileWriter = std::function<bool(const std::string& temporaryPath, std::string& error)>;
  static bool WriteWith(const std::string& path, const FileWriter& write, std::string& error);

  /**
   * For a writer that commits many files with one rename of its own (a scene
   * save): while an object of this class lives, every write of the calling
   * thread creates its target as a new file, O_CREAT|O_EXCL|O_NOFOLLOW, and
   * writes it in place: no temporary file, no rename, and the folder is not
   * flushed (SyncFolder does it once). The file itself is flushed to the
   * disk before the write returns. A target that exists already, also as a
   * link, fails the write ("it exists already"); a failed write removes the
   * file it created.
   */
  class NewFilesOnly
  {
  public:
    NewFilesOnly();
    ~NewFilesOnly();
    NewFilesOnly(const NewFilesOnly&) = delete;
    NewFilesOnly& operator=(const NewFilesOnly&) = delete;
  };

  /** Flushes @a folder's entries (new names, renames) to the disk. */
  static bool SyncFolder(const std::string& folder, std::string& error);
};

#endif
