/**
 * @class vtkXDOCSceneFolder
 * @brief The files a scene save keeps beside the scene file.
 *
 * A save writes its data files under names that no other save uses,
 * "<scene stem>.<save token>.<node ID><extension>", where the token is 16
 * random hexadecimal digits drawn for that save; the scene file that names
 * them is then renamed into place, which commits the save. Files of this
 * pattern that the scene file does not name are leftovers of a save that
 * did not finish (or of the one before it), and can go.
 *
 * Two savers of one scene are kept apart by an flock on the lock file
 * ".<scene file name>.lock" in the same folder, opened without following
 * links.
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

  /** True when @a name has the pattern of a save's data file of the scene stem @a stem. */
  static bool IsSaveDataFileName(const std::string& stem, const std::string& name);

  /**
   * True when @a name is the temporary scene file a save of the scene file
   * @a base writes before its rename: ".<base>.<token>".
   */
  static bool IsSceneTemporaryName(const std::string& base, const std::string& name);

  /**
   * Removes from @a folder the leftovers of the scene file @a sceneBase:
   * save data files and temporary scene files not in @a keep, and the files
   * of @a alsoRemove (names in the folder, such as those the previous scene
   * file named) not in @a keep. Only plain names in the folder are touched,
   * and links are removed, never followed. Returns the names removed.
   */
  static std::set<std::string> RemoveLeftovers(const std::string& folder, const std::string& sceneBase,
    const std::set<std::string>& keep, const std::set<std::string>& alsoRemove = {});

  /** An exclusive lock of one scene file's saves; released when it goes. */
  class Lock
  {
  public:
    Lock() = default;
    ~Lock() { this->Release(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    /**
     * Takes the lock of the scene file @a sceneFile without waiting. False
     * with the reason in @a error: another holder ("another save of S is
     * under way"), or a lock file that cannot be made or is not a plain file.
     */
    bool Acquire(const std::string& sceneFile, std::string& error);
    /** Removes the lock file and releases the lock. */
    void Release();

  private:
    int Descriptor = -1;
    std::string Path;
  };
};

#endif
