/*
 * Names, locks and tidies the files a scene save puts beside the scene file. The lock file doubles
 * as the list of a save's data files, so one descriptor carries both the flock and the list.
 * Acquire loads what an earlier holder left listed, which can then go to RemoveLeftovers as
 * candidates; ClearRecorded and Record change the list while the lock is held. Release ends both,
 * taking the lock file away.
 */
#include "vtkXDOCSceneFolder.h"

#include "vtkXDOCSceneXMLPaths.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Counted in hexadecimal digits, two to a random byte, so it has to stay even: 16 digits come from
// 8 bytes.
const size_t TokenLength = 16;

// Accepts lower case only, as NewSaveToken writes it: "0a1f" passes, "0a1F" does not. A range
// running past the end of the string is false.
bool IsHex(const std::string& s, size_t at, size_t n)
{
  if (at + n > s.size())
  {
    return false;
  }
  for (size_t i = at; i < at + n; ++i)
  {
    if (!std::isxdigit(static_cast<unsigned char>(s[i])) || std::isupper(static_cast<unsigned char>(s[i])))
    {
      return false;
    }
  }
  return true;
}
}

std::string vtkXDOCSceneFolder::NewSaveToken(std::string& error)
{
  unsigned char bytes[TokenLength / 2];
  size_t have = 0;
  while (have < sizeof(bytes))
  {
    // getrandom may be interrupted or return fewer bytes than asked, so the loop goes on from the
    // bytes it already has.
    ssize_t n = getrandom(bytes + have, sizeof(bytes) - have, 0);
    if (n < 0 && errno == EINTR)
    {
      continue;
    }
    if (n <= 0)
    {
      error = std::string("no random numbers for the save's file names: ") + std::strerror(errno);
      return std::string();
    }
    have += static_cast<size_t>(n);
  }
  static const char digits[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes)
  {
    // High half first: the byte 0xa7 becomes "a7".
    token += digits[b >> 4];
    token += digits[b & 15];
  }
  return token;
}

std::string vtkXDOCSceneFolder::DataFileName(
  const std::string& stem, const std::string& token, const std::string& name, const std::string& extension)
{
  // The parts are joined as given, so the extension has to bring its own dot.
  return stem + "." + token + "." + name + extension;
}

bool vtkXDOCSceneFolder::IsSceneTemporaryName(const std::string& base, const std::string& name)
{
  const std::string prefix = "." + base + ".";
  // For the base "s.xml" the prefix ".s.xml." has 7 characters, so only names of 23 can match; the
  // lock file ".s.xml.lock" has 11 and is never taken for a temporary.
  return name.size() == prefix.size() + TokenLength && name.compare(0, prefix.size(), prefix) == 0 &&
    IsHex(name, prefix.size(), TokenLength);
}

std::set<std::string> vtkXDOCSceneFolder::RemoveLeftovers(const std::string& folder, const std::string& sceneBase,
  const std::set<std::string>& keep, const std::set<std::string>& candidates)
{
  std::set<std::string> removed;
  DIR* dir = opendir(folder.c_str());
  if (!dir)
  {
    // A folder that cannot be opened gives the same empty result as one with nothing to remove.
    return removed;
  }
  while (dirent* e = readdir(dir))
  {
    const std::string name = e->d_name;
    const bool ours = candidates.count(name) != 0 || IsSceneTemporaryName(sceneBase, name);
    // The names to keep and the scene file itself win over both reasons for removal.
    if (!ours || keep.count(name) || name == sceneBase || name == "." || name == "..")
    {
      continue;
    }
    // unlink removes a link itself, never what it points at.
    if (unlinkat(dirfd(dir), name.c_str(), 0) == 0)
    {
      // Only names really unlinked are reported; a directory, for one, fails here and stays.
      removed.insert(name);
    }
  }
  closedir(dir);
  return removed;
}

bool vtkXDOCSceneFolder::Lock::Acquire(const std::string& sceneFile, std::string& error)
{
  // An object that already holds a lock gives it up first, even if the new one then cannot be had.
  this->Release();
  const std::string path =
    vtkXDOCSceneXMLPaths::Folder(sceneFile) + "/." + vtkXDOCSceneXMLPaths::Base(sceneFile) + ".lock";
  // The lock file may be removed by the holder as we open it: then the lock
  // taken is on a file no one else sees, and it is taken again.
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    // There is no O_TRUNC, because the content is the list an earlier holder left. O_NOFOLLOW
    // turns a symbolic link into ELOOP, and O_CLOEXEC keeps programs started meanwhile from
    // sharing the lock.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
    {
      error = "cannot lock " + sceneFile + " for saving: " + path + ": " +
        (errno == ELOOP ? std::string("it is a symbolic link") : std::string(std::strerror(errno)));
      return false;
    }
    struct stat mine;
    if (fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode))
    {
      close(fd);
      error = "cannot lock " + sceneFile + " for saving: " + path + " is not a regular file";
      return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
      // Kept before close, which may change errno.
      const int why = errno;
      close(fd);
      error = why == EWOULDBLOCK ? "another save of " + sceneFile + " is under way"
                                 : "cannot lock " + sceneFile + " for saving: " + std::strerror(why);
      return false;
    }
    struct stat named;
    // Inode numbers are unique only within one device, so both are compared. lstat examines the
    // name itself, so a link put there does not pass for the locked file.
    if (lstat(path.c_str(), &named) == 0 && named.st_ino == mine.st_ino && named.st_dev == mine.st_dev)
    {
      this->Descriptor = fd;
      this->Path = path;
      this->Recorded.clear();
      // What a holder that died listed: a bounded read, names one per line.
      std::string text;
      char buf[65536];
      ssize_t n;
      while (text.size() < (std::size_t(16) << 20) && (n = read(fd, buf, sizeof(buf))) > 0)
      {
        text.append(buf, static_cast<size_t>(n));
      }
      for (size_t at = 0; at < text.size();)
      {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
        {
          break; // a line cut short by the crash
        }
        const std::string name = text.substr(at, end - at);
        // Names with a slash could lead out of the scene's folder. From "a.vtk\n../b\nc.v" only
        // "a.vtk" is taken: "../b" has a slash and "c.v" lacks its newline.
        if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..")
        {
          this->Recorded.insert(name);
        }
        at = end + 1;
      }
      return true;
    }
    close(fd);
  }
  error = "cannot lock " + sceneFile + " for saving: its lock file keeps changing";
  return false;
}

void vtkXDOCSceneFolder::Lock::Release()
{
  // A descriptor of -1 means no lock is held, so repeated calls and the destructor do nothing
  // more. Recorded is left as it is and can still be read afterwards.
  if (this->Descriptor >= 0)
  {
    // Removed while still held, so that no one locks the old file after us.
    unlink(this->Path.c_str());
    close(this->Descriptor);
    this->Descriptor = -1;
  }
}

void vtkXDOCSceneFolder::Lock::ClearRecorded()
{
  this->Recorded.clear();
  if (this->Descriptor >= 0 && ftruncate(this->Descriptor, 0) != 0)
  {
    // The old list stays: its files are gone, so it only costs a look.
  }
}

void vtkXDOCSceneFolder::Lock::Record(const std::set<std::string>& names)
{
  if (this->Descriptor < 0)
  {
    return;
  }
  std::string text;
  for (const std::string& n : names)
  {
    text += n + "\n";
  }
  // ftruncate in ClearRecorded does not move the file offset, so without this seek the names would
  // land after a gap of null bytes.
  lseek(this->Descriptor, 0, SEEK_END);
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0)
  {
    ssize_t w = write(this->Descriptor, p, left);
    if (w < 0 && errno == EINTR)
    {
      continue;
    }
    if (w <= 0)
    {
      return; // without the list, leftovers of a crash merely stay
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  // Reached only once the whole text is written; after a failed write the set keeps its earlier
  // names.
  this->Recorded.insert(names.begin(), names.end());
}
