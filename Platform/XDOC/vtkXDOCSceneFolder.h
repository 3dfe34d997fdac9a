/**
 * @class vtkXDOCSceneFolder
 * @brief The files a scene save keeps beside the scene file.
 *
 * A save writes its data files under names that no other save uses,
 * "<scene stem>.<save token>.<node ID><extension>", where the token is 16
 * random hexadecimal digits drawn for that save; the scene file that names
 * them is then renamed into place, which commits the save.
 *
 * Two savers of one scene are kept apart by an flock on the lock file
 * ".<scene file name>.lock" in the same folder, opened without following
 * links. While it holds the lock, a save lists in the lock file the data
 * files it is about to write and those of the previous save it is to
 * remove; the lock file goes when the save is done. A lock file still there
 * is the record of a save that did not finish: the next save or open
 * removes the files it lists that the scene file does not name. Nothing is
 * removed on the strength of a name's pattern alone, so the files of
 * another scene in the folder are safe whatever their names.
 */
#ifndef vtkXDOCSceneFolder_h
#define vtkXDOCSceneFolder_h

#include <set>
#include <string>

class vtkXDOCSceneFolder
{
public:
  /** 16 hexadecimal digits from the system's random source; "" with @a error when there is none. */
  static std::string NewSaveToken(std::string& error);

  /** "<stem>.<token>.<name><extension>". */
  static std::string DataFileName(
    const std::string& stem, const std::string& token, const std::string& name, const std::string& extension);

  /**
   * True when @a name is the temporary scene file a save of the scene file
   * @a base writes before its rename: ".<base>.<token>".
   */
  static bool IsSceneTemporaryName(const std::string& base, const std::string& name);

  /**
   * Removes from @a folder the leftovers of the scene file @a sceneBase:
   * the files of @a candidates (plain names in the folder) not in @a keep,
   * and temporary scene files of a save that did not rename its own. Links
   * are removed, never followed. Returns the names removed.
   */
  static std::set<std::string> RemoveLeftovers(const std::string& folder, const std::string& sceneBase,
    const std::set<std::string>& keep, const std::set<std::string>& candidates);

  /** An exclusive lock of one scene file's saves; released when it goes. */
  class Lock
  {
  public:
    Lock() = default;
    ~Lock() { this->Release(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    /**
     * Takes the lock of the scene file @a sceneFile without waiting, and
     * reads what the lock file lists. False
     * with the reason in @a error: another holder ("another save of S is
     * under way"), or a lock file that cannot be made or is not a plain file.
     */
    bool Acquire(const std::string& sceneFile, std::string& error);
    /** Removes the lock file and releases the lock. */
    void Release();

    /**
     * The file names the lock file lists: those an earlier holder listed and
     * did not clear (a save that died), and those Record added.
     */
    const std::set<std::string>& GetRecorded() const { return this->Recorded; }
    /** Empties the list. */
    void ClearRecorded();
    /** Adds @a names to the list (plain names, one per line; not flushed to the disk). */
    void Record(const std::set<std::string>& names);

  private:
    int Descriptor = -1;
    std::string Path;
    std::set<std::string> Recorded;
  };
};

#endif
