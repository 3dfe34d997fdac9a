/**
 * @class vtkTRKIGTLinkRecorder
 * @brief Writes every pose a receiver takes in to a text file, on a thread of its own.
 *
 * The file (vtkTRKIGTLinkRecording.h) has one line per pose: the seconds
 * since the recording started, the device name, 1 or 0 for the server's
 * validity, the 16 matrix entries row after row (printed so that they read
 * back exactly), then the pose's metadata as key=value words.
 *
 * It is written through vtkXDOCAtomicFile: the lines go to the atomic
 * writer's temporary file, at the latest a second after they were taken in,
 * and the file gets its name when the recording stops. A write that fails
 * (a full disk, a file size limit) ends the recording with the reason: the
 * temporary file is cut back to its last whole line and still becomes the
 * file, so what was written stays readable. A folder removed while recording
 * ends it too ("error: the folder of ... was removed"). The receiver thread
 * only appends to a queue; it never waits for the disk.
 */
#ifndef vtkTRKIGTLinkRecorder_h
#define vtkTRKIGTLinkRecorder_h

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class vtkTRKIGTLinkRecorder
{
public:
  explicit vtkTRKIGTLinkRecorder(const std::string& path);
  ~vtkTRKIGTLinkRecorder();
  vtkTRKIGTLinkRecorder(const vtkTRKIGTLinkRecorder&) = delete;
  void operator=(const vtkTRKIGTLinkRecorder&) = delete;

  /** Queues one pose taken in at @a seconds (steady clock). */
  void Add(double seconds, const std::string& device, bool valid, const double matrix[16],
    const std::vector<std::pair<std::string, std::string>>& metadata);

  /** Writes what is queued, gives the file its name and ends the thread. */
  void Stop();

  /** "recording <path>", "recorded N poses to <path>" or "error: <reason>". */
  std::string GetState() const;
  /** True until it stops, by Stop() or by an error. */
  bool IsRecording() const { return !this->Finished; }
  std::int64_t GetNumberOfPoses() const { return this->Written; }

private:
  void Run();
  bool WriteAll(const std::string& temporary, std::string& error);

  std::string Path;
  double Start = -1;
  std::thread Thread;
  mutable std::mutex Lock;
  std::condition_variable Wake;
  std::string Queue;
  std::int64_t Queued = 0;
  bool StopRequested = false;
  std::atomic<bool> Finished{ false };
  std::atomic<std::int64_t> Written{ 0 };
  std::string State;
};

#endif
