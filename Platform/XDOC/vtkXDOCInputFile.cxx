/*
 * Opens a path, accepts it only if the opened descriptor is a regular file, and reads it whole
 * within a byte limit. Open comes first: it records the descriptor and the size that ReadAll
 * starts from, and Close or the destructor gives the descriptor back. The static helpers do the
 * same through a local object, so the file is closed again before they return.
 */
#include "vtkXDOCInputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* KindOf(mode_t mode)
{
  if (S_ISDIR(mode))
  {
    return "a folder";
  }
  if (S_ISFIFO(mode))
  {
    return "a FIFO";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode))
  {
    return "a device";
  }
  if (S_ISSOCK(mode))
  {
    return "a socket";
  }
  return "not a plain file";
}
}

bool vtkXDOCInputFile::Open(const std::string& path, std::string& error)
{
  this->Close();
  this->Path = path;
  if (path.empty())
  {
    error = "no file name";
    return false;
  }
  int fd = -1;
  do
  {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
  {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0)
  {
    error = "cannot open " + path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  // The check is made on the descriptor, not the path, so a rename after the open cannot change
  // what was checked.
  if (!S_ISREG(st.st_mode))
  {
    error = path + " is " + KindOf(st.st_mode) + ", not a regular file";
    ::close(fd);
    return false;
  }
  // Regular files never block; reads then behave as usual.
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0)
  {
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  this->Descriptor = fd;
  this->Size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

void vtkXDOCInputFile::Close()
{
  if (this->Descriptor >= 0)
  {
    ::close(this->Descriptor);
    this->Descriptor = -1;
  }
  this->Size = 0;
}

// The text is swapped into data only on success, so a failed read leaves the caller's string as it
// was.
bool vtkXDOCInputFile::ReadAll(std::string& data, std::uint64_t limit, std::string& error)
{
  if (this->Descriptor < 0)
  {
    error = "cannot read " + this->Path + ": it is not open";
    return false;
  }
  auto tooLarge = [&](std::uint64_t size) {
    error = this->Path + " is " + std::to_string(size) + " bytes, above the limit of " +
      std::to_string(limit) + " bytes";
    return false;
  };
  if (this->Size > limit)
  {
    return tooLarge(this->Size);
  }
  std::string all;
  all.resize(static_cast<size_t>(this->Size));
  std::uint64_t have = 0;
  for (;;)
  {
    // An empty file comes here at once: without room in the buffer, a read of zero bytes would
    // look like the end.
    if (have == all.size())
    {
      // The file may have grown since fstat: read on, within the limit.
      if (have >= limit + 1)
      {
        return tooLarge(have);
      }
      // The buffer may reach one byte past the limit, so that growth shows. With a limit of 10, a
      // 10-byte file gets room for 11, reads nothing more and passes; an 11th byte makes it fail.
      std::uint64_t grown = have + 65536;
      all.resize(static_cast<size_t>(grown > limit + 1 ? limit + 1 : grown));
    }
    ssize_t n = ::read(this->Descriptor, &all[have], all.size() - have);
    if (n < 0 && errno == EINTR)
    {
      continue;
    }
    if (n < 0)
    {
      error = "cannot read " + this->Path + ": " + std::strerror(errno);
      return false;
    }
    if (n == 0)
    {
      break;
    }
    have += static_cast<std::uint64_t>(n);
  }
  if (have > limit)
  {
    return tooLarge(have);
  }
  all.resize(static_cast<size_t>(have));
  data.swap(all);
  return true;
}

bool vtkXDOCInputFile::ReadFile(
  const std::string& path, std::string& data, std::string& error, std::uint64_t limit)
{
  vtkXDOCInputFile file;
  return file.Open(path, error) && file.ReadAll(data, limit, error);
}

bool vtkXDOCInputFile::Check(const std::string& path, std::string& error, std::uint64_t* size)
{
  vtkXDOCInputFile file;
  if (!file.Open(path, error))
  {
    return false;
  }
  if (size)
  {
    *size = file.GetSize();
  }
  return true;
}
