/*
 * Turns poses into text lines in memory and lets one writer thread carry them to disk in batches.
 * Add appends to Queue under Lock; WriteAll, running in the thread that the constructor starts,
 * swaps Queue out and writes it without holding Lock. Run wraps WriteAll in the atomic writer and
 * settles the final State. Stop raises StopRequested, wakes the thread and joins it, and poses
 * handed to Add once Finished is set are dropped.
 */
#include "vtkTRKIGTLinkRecorder.h"

#include "vtkTRKIGTLinkRecording.h"
#include "vtkXDOCAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{
// Queued lines reach the file at least this often.
constexpr auto WriteInterval = std::chrono::milliseconds(250);
// And the disk at least this often.
constexpr double SyncIntervalSeconds = 1.0;

double Now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}

vtkTRKIGTLinkRecorder::vtkTRKIGTLinkRecorder(const std::string& path)
  : Path(path)
  , State("recording " + path)
{
  // Thread is declared before Lock, Wake and the queue, so it starts here in the body, when all of
  // them exist, and not in the initializer list.
  this->Thread = std::thread(&vtkTRKIGTLinkRecorder::Run, this);
}

vtkTRKIGTLinkRecorder::~vtkTRKIGTLinkRecorder()
{
  this->Stop();
}

void vtkTRKIGTLinkRecorder::Add(double seconds, const std::string& device, bool valid,
  const double matrix[16], const std::vector<std::pair<std::string, std::string>>& metadata)
{
  if (this->Finished)
  {
    return;
  }
  std::string line;
  char number[32];
  std::lock_guard<std::mutex> guard(this->Lock);
  // The first pose sets the zero of time: poses at 1000.25 and 1000.50 are written as 0.000000 and
  // 0.250000.
  if (this->Start < 0)
  {
    this->Start = seconds;
  }
  std::snprintf(number, sizeof(number), "%.6f", seconds - this->Start);
  line += number;
  line += ' ';
  line += vtkTRKIGTLinkRecording::Encode(device);
  line += valid ? " 1" : " 0";
  for (int i = 0; i < 16; ++i)
  {
    std::snprintf(number, sizeof(number), " %.17g", matrix[i]);
    line += number;
  }
  for (const auto& entry : metadata)
  {
    line += ' ';
    line += vtkTRKIGTLinkRecording::Encode(entry.first);
    line += '=';
    line += vtkTRKIGTLinkRecording::Encode(entry.second);
  }
  line += '\n';
  // Queue holds whole lines only, which lets WriteAll count on a batch ending at a line end.
  this->Queue += line;
  ++this->Queued;
}

void vtkTRKIGTLinkRecorder::Stop()
{
  {
    std::lock_guard<std::mutex> guard(this->Lock);
    this->StopRequested = true;
  }
  this->Wake.notify_all();
  if (this->Thread.joinable())
  {
    this->Thread.join();
  }
}

std::string vtkTRKIGTLinkRecorder::GetState() const
{
  std::lock_guard<std::mutex> guard(this->Lock);
  return this->State;
}

void vtkTRKIGTLinkRecorder::Run()
{
  std::string error;
  const bool ok = vtkXDOCAtomicFile::WriteWith(
    this->Path, [this](const std::string& temporary, std::string& why) { return this->WriteAll(temporary, why); },
    error);
  std::lock_guard<std::mutex> guard(this->Lock);
  // State is tested before ok, because WriteAll returns true after a failed write so that the
  // shortened file is kept.
  if (this->State.compare(0, 7, "error: ") == 0)
  {
    // The reason the recording stopped stands.
  }
  else if (!ok)
  {
    this->State = "error: " + error;
  }
  else
  {
    this->State = "recorded " + std::to_string(this->Written) + " poses to " + this->Path;
  }
  this->Finished = true;
}

bool vtkTRKIGTLinkRecorder::WriteAll(const std::string& temporary, std::string& error)
{
  // There is no O_CREAT: the temporary file must already exist.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0)
  {
    error = "cannot write " + this->Path + ": " + std::strerror(errno);
    return false;
  }
  std::string pending = std::string(vtkTRKIGTLinkRecording::FormatLine) +
    "\n# seconds device valid m00 m01 m02 m03 m10 m11 m12 m13 m20 m21 m22 m23 m30 m31 m32 m33 "
    "[key=value ...]\n";
  std::int64_t pendingPoses = 0;
  off_t whole = 0; // bytes of whole lines on disk
  double lastSync = Now();
  bool stopping = false;
  // A failure keeps the whole lines written so far as the file and ends
  // the recording with the reason.
  auto fail = [&](const std::string& why) {
    // With 500 bytes in whole and 120 of a 300-byte batch written before the disk fills, the file
    // is cut from 620 back to 500 bytes, and Written leaves that batch out.
    if (::ftruncate(fd, whole) != 0)
    {
      // The file then ends in part of a line; a reader skips it.
    }
    ::close(fd);
    std::lock_guard<std::mutex> guard(this->Lock);
    this->State = "error: " + why + "; " + std::to_string(this->Written) + " poses kept in " + this->Path;
    this->Finished = true;
    return true;
  };
  for (;;)
  {
    if (!pending.empty())
    {
      std::size_t done = 0;
      while (done < pending.size())
      {
        const ssize_t n = ::write(fd, pending.data() + done, pending.size() - done);
        if (n < 0 && errno == EINTR)
        {
          continue;
        }
        if (n <= 0)
        {
          return fail(std::string("cannot write ") + this->Path + ": " +
            std::strerror(n < 0 ? errno : ENOSPC));
        }
        done += static_cast<std::size_t>(n);
      }
      whole += static_cast<off_t>(pending.size());
      this->Written += pendingPoses;
      pending.clear();
      pendingPoses = 0;
    }
    struct stat st;
    // Writing to an open descriptor still succeeds after its file is removed, so only looking up
    // the path shows that.
    if (::stat(temporary.c_str(), &st) != 0)
    {
      ::close(fd);
      error = "the folder of " + this->Path + " was removed";
      std::lock_guard<std::mutex> guard(this->Lock);
      this->State = "error: " + error;
      this->Finished = true;
      return false;
    }
    if (Now() - lastSync >= SyncIntervalSeconds)
    {
      ::fdatasync(fd);
      lastSync = Now();
    }
    // Tested after the write, so the batch taken together with the stop request still reaches the
    // file.
    if (stopping)
    {
      break;
    }
    std::unique_lock<std::mutex> lock(this->Lock);
    this->Wake.wait_for(lock, WriteInterval, [this] { return this->StopRequested; });
    stopping = this->StopRequested;
    // pending is empty here, so the swap also empties Queue, and Add waits no longer than the swap
    // takes.
    pending.swap(this->Queue);
    pendingPoses = this->Queued;
    this->Queued = 0;
  }
  if (::close(fd) != 0)
  {
    error = "cannot write " + this->Path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
