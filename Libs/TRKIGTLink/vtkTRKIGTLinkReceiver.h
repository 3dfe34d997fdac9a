/**
 * @class vtkTRKIGTLinkReceiver
 * @brief The receiving side of an OpenIGTLink tracker connection, on a thread of its own.
 *
 * Start() launches a thread that owns the socket: it connects, asks the
 * server for tracking data (STT_TDATA, STT_QTDATA with the given resolution),
 * reads messages (vtkTRKIGTLinkMessage: TRANSFORM, POSITION, TDATA, QTDATA
 * and STATUS, in header version 1 or 2, CRC checked) and keeps the latest
 * pose of every device, with the server's mark and metadata, behind one
 * lock. Other message types are skipped by their body size. After a drop it
 * reconnects with a growing delay (0.5 s doubling up to 5 s) while
 * reconnecting is on; meanwhile the state is "lost: <reason>, retrying in
 * N s". Stop() wakes the thread wherever it waits, lets it send
 * STP_TDATA/STP_QTDATA when it is connected, and joins it.
 *
 * Everything the server sends is outside input; vtkTRKIGTLinkMessage says
 * what is refused and how. A refused header ends the connection (the
 * framing is lost); a refused body drops its poses and counts the message
 * as rejected.
 *
 * Not a VTK object: vtkTRKIGTLinkStream owns one and is its only user. Every
 * public member may be called from the GUI thread while the thread runs.
 */
#ifndef vtkTRKIGTLinkReceiver_h
#define vtkTRKIGTLinkReceiver_h

#include "vtkTRKIGTLinkMessage.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

class vtkTRKIGTLinkRecorder;

class vtkTRKIGTLinkReceiver
{
public:
  using Clock = std::chrono::steady_clock;

  /** Largest message body accepted; larger ones end the connection. */
  static constexpr std::uint64_t MaximumBodySize = vtkTRKIGTLinkMessage::MaximumBodySize;
  /** Largest number of distinct devices kept; poses of further names are rejected. */
  static constexpr std::size_t MaximumNumberOfDevices = 4096;

  /** The latest pose of one device. */
  struct Pose
  {
    double Matrix[16];          ///< homogeneous 4x4, row after row
    double Timestamp = 0;       ///< seconds, from the message header
    Clock::time_point Arrival;  ///< when the receiver took it in
    std::uint64_t Sequence = 0; ///< grows with every pose or mark kept; 0: none yet
    /** The server's word on the pose: from its metadata or a later STATUS. */
    vtkTRKIGTLinkMessage::Mark Mark = vtkTRKIGTLinkMessage::Mark::None;
    double PeriodMs = 0;        ///< mean interval between poses of this device; 0: unknown
    std::uint64_t Count = 0;    ///< poses of this device taken in
  };

  vtkTRKIGTLinkReceiver();
  ~vtkTRKIGTLinkReceiver();
  vtkTRKIGTLinkReceiver(const vtkTRKIGTLinkReceiver&) = delete;
  void operator=(const vtkTRKIGTLinkReceiver&) = delete;

  /** Stops a running thread, then starts one for @a host and @a port. */
  void Start(const std::string& host, int port, int resolutionMs);
  /** Wakes and joins the thread; the state becomes "disconnected". */
  void Stop();
  /** True while a thread runs (connecting, connected, or waiting to retry). */
  bool IsRunning() const { return this->Thread.joinable(); }

  void SetReconnect(bool on) { this->Reconnect = on; }
  bool GetReconnect() const { return this->Reconnect; }

  /**
   * "disconnected", "connecting", "connected", "lost: <reason>, retrying in
   * N s" while waiting to reconnect, or "error: " and the reason when it
   * gave up or will not retry.
   */
  std::string GetState() const;
  /** True while connected. */
  bool IsConnected() const { return this->Connected; }
  /** Changes whenever a connection is made: tells one connection from the next. */
  std::uint64_t GetConnectionNumber() const { return this->ConnectionNumber; }
  /** Sets the state shown while no thread runs (a refused Connect, for example). */
  void SetIdleState(const std::string& state);

  /** Device names in the order first seen. */
  std::vector<std::string> GetDeviceNames() const;
  /** Copies the latest pose of @a name; false for an unknown name. */
  bool GetPose(const std::string& name, Pose& pose) const;
  /**
   * Copies into @a poses (index-aligned with GetDeviceNames, grown as names
   * appear) every pose whose sequence differs from the copy already there,
   * and appends the names of new devices to @a names. One lock, no
   * allocation once the vectors have their size. Returns the number copied.
   */
  int CopyChanged(std::vector<std::string>& names, std::vector<Pose>& poses) const;

  std::int64_t GetNumberOfMessages() const { return this->Messages; }
  std::int64_t GetNumberOfRejectedMessages() const { return this->Rejected; }
  std::int64_t GetNumberOfPoses() const { return this->Poses; }

  /** The metadata value of @a key last sent for @a name; false when none. */
  bool GetMetadata(const std::string& name, const std::string& key, std::string& value) const;
  /** All metadata keys last sent for @a name, sorted. */
  std::vector<std::string> GetMetadataKeys(const std::string& name) const;

  /** Every pose taken in from now on also goes to @a recorder (null: none). */
  void SetRecorder(std::shared_ptr<vtkTRKIGTLinkRecorder> recorder);

  /**
   * Takes in the messages in @a bytes, one after the other, as the thread
   * does with what it reads, without a socket. Returns the number of bytes
   * of whole messages taken; stops at a header that would end the
   * connection (@a reason says why) or at a message cut off by the end.
   */
  std::size_t TakeMessages(const unsigned char* bytes, std::size_t size, std::string& reason);

  /** Clears devices, poses and counters (not the state). */
  void Reset();

private:
  class Connection;
  void Run(std::string host, int port, int resolutionMs);
  void SetState(const std::string& state);
  bool WaitForWake(int milliseconds);
  void Keep(const vtkTRKIGTLinkMessage::Header& header, vtkTRKIGTLinkMessage::Content& content);
  void SetRetry(const std::string& reason, int delayMs);

  std::thread Thread;
  std::atomic<bool> StopRequested{ false };
  std::atomic<bool> Reconnect{ true };
  int WakeFd = -1;

  mutable std::mutex Lock;
  std::string State = "disconnected";
  std::string RetryReason;
  Clock::time_point RetryAt;
  std::atomic<bool> Connected{ false };
  std::atomic<std::uint64_t> ConnectionNumber{ 0 };
  // One copy per message, shared by the devices it names (a TDATA's tools).
  using Entries = std::vector<std::pair<std::string, std::string>>;
  std::unordered_map<std::string, std::shared_ptr<const Entries>> Metadata;
  std::shared_ptr<vtkTRKIGTLinkRecorder> Recorder;
  std::vector<std::string> Names;
  std::vector<Pose> Latest;
  std::unordered_map<std::string, std::size_t> Index;
  std::uint64_t NextSequence = 1;

  std::atomic<std::int64_t> Messages{ 0 };
  std::atomic<std::int64_t> Rejected{ 0 };
  std::atomic<std::int64_t> Poses{ 0 };
};

#endif
