#include "vtkXDOCAtomicFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// How many NewFilesOnly objects live on this thread.
thread_local int NewFilesOnlyDepth = 0;

std::string Reason(const std::string& what)
{
  return what + ": " + std::strerror(errno);
}

/** Holds SIGXFSZ back for this thread and drops what was raised meanwhile. */
class FileSizeSignalGuard
{
public:
  FileSizeSignalGuard()
  {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &set, &this->Previous);
  }
  ~FileSizeSignalGuard()
  {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGXFSZ);
    if (!sigismember(&this->Previous, SIGXFSZ))
    {
      const timespec now = { 0, 0 };
      while (sigtimedwait(&set, nullptr, &now) == SIGXFSZ)
      {
      }
    }
    pthread_sigmask(SIG_SETMASK, &this->Previous, nullptr);
  }

private:
  sigset_t Previous;
};

/** The permission bits a new file gets from open() with 0666. */
mode_t DefaultMode()
{
  // Read, not set and reset: umask() would change it for every thread a
  // moment.
  FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  while (status && std::fgets(line, sizeof(line), status))
  {
    unsigned int mask = 0;
    if (std::sscanf(line, "Umask: %o", &mask) == 1)
    {
      std::fclose(status);
      return 0666 & ~static_cast<mode_t>(mask);
    }
  }
  if (status)
  {
    std::fclose(status);
  }
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

/**
 * The file to replace: @a path, or what a symbolic link at @a path points
 * at. Fails for a folder or anything that is not a regular file.
 */
bool ResolveTarget(const std::string& path, std::string& target, bool& exists, mode_t& mode,
  std::string& error)
{
  target = path;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
  {
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf))
    {
      target = buf;
    }
  }
  exists = stat(target.c_str(), &st) == 0;
  if (!exists)
  {
    if (errno != ENOENT)
    {
      error = Reason("cannot write " + path);
      return false;
    }
    mode = DefaultMode();
    return true;
  }
  if (S_ISDIR(st.st_mode))
  {
    error = "cannot write " + path + ": it is a folder";
    return false;
  }
  if (!S_ISREG(st.st_mode))
  {
    error = "cannot write " + path + ": not a regular file";
    return false;
  }
  mode = st.st_mode & 07777;
  return true;
}

std::string FolderOf(const std::string& path)
{
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
  {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
  while (size > 0)
  {
    ssize_t n = write(fd, data, size);
    if (n < 0)
    {
      if (errno == EINTR)
      {
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

/** NewFilesOnly's write: @a path made anew and written in place. */
bool CreateNew(const std::string& path, const std::function<bool(int, const std::string&, std::string&)>& fill,
  std::string& error)
{
  FileSizeSignalGuard guard;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0)
  {
    error = errno == EEXIST || errno == ELOOP ? "cannot write " + path + ": it exists already"
                                              : Reason("cannot create " + path);
    return false;
  }
  auto fail = [&](const std::string& why) {
    error = why;
    if (fd >= 0)
    {
      close(fd);
    }
    unlink(path.c_str());
    return false;
  };
  if (!fill(fd, path, error))
  {
    return fail(error.empty() ? "cannot write " + path : error);
  }
  if (fsync(fd) != 0)
  {
    return fail(Reason("cannot write " + path));
  }
  int closed = close(fd);
  fd = -1;
  if (closed != 0)
  {
    return fail(Reason("cannot write " + path));
  }
  return true;
}

/**
 * The shared steps: make the temporary file, let @a fill write it, flush,
 * set the mode, rename. @a fill gets the open descriptor and the name.
 */
bool Replace(const std::string& path, const std::function<bool(int, const std::string&, std::string&)>& fill,
  std::string& error)
{
  if (path.empty())
  {
    error = "no file name";
    return false;
  }
  if (NewFilesOnlyDepth > 0)
  {
    return CreateNew(path, fill, error);
  }
  FileSizeSignalGuard guard;
  std::string target;
  bool exists = false;
  mode_t mode = 0;
  if (!ResolveTarget(path, target, exists, mode, error))
  {
    return false;
  }
  const std::string folder = FolderOf(target);
  // The temporary name ends in the target's extension, in lower case: some
  // writers choose their format by it, or add it when they do not find it
  // (the PLY writer appends ".ply" to "x.PLY").
  const std::string base = BaseOf(target);
  size_t dot = base.find_last_of('.');
  std::string extension = dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot);
  const std::string stem = base.substr(0, base.size() - extension.size());
  for (char& ch : extension)
  {
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  std::string temporary = folder + "/." + stem + ".XXXXXX" + extension;
  int fd = mkstemps(&temporary[0], static_cast<int>(extension.size()));
  if (fd < 0)
  {
    error = Reason("cannot create a file in " + folder);
    return false;
  }
  auto fail = [&](const std::string& why) {
    error = why;
    if (fd >= 0)
    {
      close(fd);
    }
    unlink(temporary.c_str());
    return false;
  };
  if (!fill(fd, temporary, error))
  {
    if (error.empty())
    {
      error = "cannot write " + path;
    }
    return fail(error);
  }
  if (fsync(fd) != 0)
  {
    return fail(Reason("cannot write " + path));
  }
  if (fchmod(fd, mode) != 0)
  {
    return fail(Reason("cannot set the permissions of " + path));
  }
  int closed = close(fd);
  fd = -1;
  if (closed != 0)
  {
    return fail(Reason("cannot write " + path));
  }
  if (rename(temporary.c_str(), target.c_str()) != 0)
  {
    return fail(Reason("cannot replace " + path));
  }
  // The rename itself reaches the disk with the folder's entry.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0)
  {
    fsync(dir);
    close(dir);
  }
  return true;
}
}

bool vtkXDOCAtomicFile::WriteBytes(const std::string& path, const void* data, std::size_t size, std::string& error)
{
  error.clear();
  return Replace(
    path,
    [&](int fd, const std::string&, std::string& why) {
      if (!WriteAll(fd, static_cast<const char*>(data), size))
      {
        why = Reason("cannot write " + path);
        return false;
      }
      return true;
    },
    error);
}

bool vtkXDOCAtomicFile::WriteWith(const std::string& path, const FileWriter& write, std::string& error)
{
  error.clear();
  if (!write)
  {
    error = "no writer for " + path;
    return false;
  }
  return Replace(
    path,
    [&](int fd, const std::string& temporary, std::string& why) {
      if (!write(temporary, why))
      {
        return false;
      }
      // The writer wrote through a descriptor of its own; flush what is on
      // disk under the name, and make sure the file is still ours.
      struct stat mine, named;
      if (fstat(fd, &mine) != 0 || stat(temporary.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
        mine.st_dev != named.st_dev)
      {
        why = "cannot write " + path + ": the writer left no file";
        return false;
      }
      return true;
    },
    error);
}

vtkXDOCAtomicFile::NewFilesOnly::NewFilesOnly()
{
  ++NewFilesOnlyDepth;
}

vtkXDOCAtomicFile::NewFilesOnly::~NewFilesOnly()
{
  --NewFilesOnlyDepth;
}

bool vtkXDOCAtomicFile::SyncFolder(const std::string& folder, std::string& error)
{
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || fsync(dir) != 0)
  {
    error = Reason("cannot flush the folder " + folder);
    if (dir >= 0)
    {
      close(dir);
    }
    return false;
  }
  close(dir);
  return true;
}
