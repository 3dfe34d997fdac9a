/*
 * A single receiver thread turns a socket into a table of latest poses that other threads read by
 * copy. Run connects through ConnectTo, wraps the descriptor in a Connection and loops: read a
 * header, read the body, let vtkTRKIGTLinkMessage parse it, hand the result to Keep. TakeMessages
 * feeds the same parser and Keep from memory. Names, Latest, Index, Metadata, the state text and
 * the recorder pointer are touched only under Lock, while counters and flags are atomics. Stopping
 * needs both StopRequested and WakeFd: the flag says why, the descriptor ends a poll that is
 * already waiting.
 */
#include "vtkTRKIGTLinkReceiver.h"

#include "vtkTRKIGTLinkRecorder.h"

#include <igtlMessageHeader.h>
#include <igtlPositionMessage.h>
#include <igtlQuaternionTrackingDataMessage.h>
#include <igtlTrackingDataMessage.h>
#include <igtlTransformMessage.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace
{
using Message = vtkTRKIGTLinkMessage;

// Applies to each address tried, so a host name that resolves to three silent addresses can take
// 15 s to fail.
constexpr int ConnectTimeoutMs = 5000;
constexpr int SendTimeoutMs = 1000;
// With the doubling in Run the waits are 500, 1000, 2000, 4000 and then 5000 ms, until a
// connection succeeds.
constexpr int FirstRetryDelayMs = 500;
constexpr int LastRetryDelayMs = 5000;
// Intervals between two poses longer than this are gaps, not the period.
constexpr double LongestPeriodMs = 1000;

std::string ConnectError(int error)
{
  switch (error)
  {
    case ECONNREFUSED:
      return "connection refused";
    case ETIMEDOUT:
      return "connection timed out";
    case EHOSTUNREACH:
    case ENETUNREACH:
      return "host unreachable";
    default:
      return std::strerror(error);
  }
}
}

// One TCP connection of the receiver thread: buffered reads and bounded
// sends, both woken by the receiver's wake descriptor when a stop is asked.
class vtkTRKIGTLinkReceiver::Connection
{
public:
  enum class Result
  {
    Ok,
    Closed,
    Stopped,
    Failed
  };

  // Takes ownership of fd, which must be non-blocking because Read and Send rely on EAGAIN to
  // reach their poll. The wake descriptor and the stop flag are only borrowed and must outlive the
  // connection.
  Connection(int fd, int wakeFd, const std::atomic<bool>& stop)
    : Fd(fd)
    , WakeFd(wakeFd)
    , Stop(stop)
    , Buffer(64 * 1024)
  {
  }
  ~Connection() { ::close(this->Fd); }
  // A copy would close the same descriptor a second time.
  Connection(const Connection&) = delete;
  void operator=(const Connection&) = delete;

  /** Reads exactly @a n bytes into @a dest, or discards them when @a dest is null. */
  Result Read(unsigned char* dest, std::size_t n)
  {
    this->Partial = false;
    const std::size_t wanted = n;
    while (n > 0)
    {
      // Bytes already buffered are used up first, so several small messages can be served by one
      // recv. The buffer is refilled only once Begin has reached End, which is why recv may
      // overwrite it from the start.
      if (this->Begin < this->End)
      {
        const std::size_t take = std::min(n, this->End - this->Begin);
        if (dest)
        {
          std::memcpy(dest, this->Buffer.data() + this->Begin, take);
          dest += take;
        }
        this->Begin += take;
        n -= take;
        continue;
      }
      const ssize_t got = ::recv(this->Fd, this->Buffer.data(), this->Buffer.size(), 0);
      if (got > 0)
      {
        this->Begin = 0;
        this->End = static_cast<std::size_t>(got);
        continue;
      }
      if (got == 0)
      {
        // Tells a close between two messages (nothing of this read had arrived) from one in the
        // middle. With 58 bytes wanted and 20 received, n is 38 and the read is partial.
        this->Partial = n < wanted;
        return Result::Closed;
      }
      if (errno == EINTR)
      {
        continue;
      }
      if (errno != EAGAIN && errno != EWOULDBLOCK)
      {
        this->Error = errno;
        return Result::Failed;
      }
      // There is no timeout: a server that stays silent is not a lost connection. Only data, a
      // socket event or a stop request ends the wait.
      Result waited = this->Wait(POLLIN, -1);
      if (waited != Result::Ok)
      {
        return waited;
      }
    }
    // Checked even when all the bytes were at hand, because a server that sends without pause
    // would otherwise keep Read from ever reaching the stop check in Wait.
    return this->Stop ? Result::Stopped : Result::Ok;
  }

  /** Sends everything or gives up after SendTimeoutMs without progress. */
  bool Send(const void* data, std::size_t n)
  {
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0)
    {
      // Without MSG_NOSIGNAL, writing to a connection the peer has closed raises SIGPIPE, which
      // ends the process by default.
      const ssize_t sent = ::send(this->Fd, p, n, MSG_NOSIGNAL);
      if (sent > 0)
      {
        p += sent;
        n -= static_cast<std::size_t>(sent);
        continue;
      }
      if (sent < 0 && errno == EINTR)
      {
        continue;
      }
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      {
        // Only the socket is polled here, not the stop flag: Run sends the STP messages after a
        // stop was requested, and they must still go out. The timeout starts anew after each bit
        // of progress, so it limits a stall and not the whole send.
        struct pollfd out = { this->Fd, POLLOUT, 0 };
        if (::poll(&out, 1, SendTimeoutMs) > 0)
        {
          continue;
        }
      }
      return false;
    }
    return true;
  }

  /** True when the last Read ended after some but not all of its bytes. */
  bool GetPartial() const { return this->Partial; }

  // Empty for Ok and Stopped. Failed uses the errno saved at the failure, since later calls may
  // have changed the global one.
  std::string Reason(Result r) const
  {
    switch (r)
    {
      case Result::Closed:
        return "connection closed by the server";
      case Result::Failed:
        return std::strerror(this->Error);
      default:
        return std::string();
    }
  }

private:
  Result Wait(short events, int timeoutMs)
  {
    struct pollfd fds[2] = { { this->Fd, events, 0 }, { this->WakeFd, POLLIN, 0 } };
    for (;;)
    {
      const int ready = ::poll(fds, 2, timeoutMs);
      // Looked at before the poll result, so that a stop wins over data or an error that came at
      // the same moment.
      if (this->Stop)
      {
        return Result::Stopped;
      }
      if (ready < 0 && errno == EINTR)
      {
        continue;
      }
      if (ready < 0)
      {
        this->Error = errno;
        return Result::Failed;
      }
      // Hang-ups and socket errors also count as Ok here; the recv that follows reports what
      // happened.
      return Result::Ok;
    }
  }

  int Fd;
  int WakeFd;
  const std::atomic<bool>& Stop;
  std::vector<unsigned char> Buffer;
  // Unread bytes are those from Begin up to, but not including, End; equal values mean the buffer
  // is empty.
  std::size_t Begin = 0;
  std::size_t End = 0;
  int Error = 0;
  bool Partial = false;
};

namespace
{
// Connects without blocking past a stop request; returns the descriptor
// (non-blocking) or -1 with @a error set.
int ConnectTo(const std::string& host, int port, int wakeFd, const std::atomic<bool>& stop,
  std::string& error)
{
  struct addrinfo hints;
  std::memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  struct addrinfo* found = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0)
  {
    if (rc == EAI_NONAME || rc == EAI_AGAIN || rc == EAI_FAIL
#ifdef EAI_NODATA
      || rc == EAI_NODATA
#endif
    )
    {
      error = "host not found: " + host;
    }
    else
    {
      error = std::string("cannot resolve ") + host + ": " + ::gai_strerror(rc);
    }
    return -1;
  }
  int lastError = ECONNREFUSED;
  int fd = -1;
  // Tries the resolved addresses in order until one connects. When all fail, the caller gets the
  // error of the last one.
  for (struct addrinfo* ai = found; ai && fd < 0 && !stop; ai = ai->ai_next)
  {
    fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0)
    {
      lastError = errno;
      continue;
    }
    int result = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
    if (result != 0 && errno == EINPROGRESS)
    {
      // A non-blocking connect is finished when the socket becomes writable; the wake descriptor
      // is polled along with it so that a stop need not wait for the timeout.
      struct pollfd fds[2] = { { fd, POLLOUT, 0 }, { wakeFd, POLLIN, 0 } };
      int ready;
      do
      {
        ready = ::poll(fds, 2, ConnectTimeoutMs);
      } while (ready < 0 && errno == EINTR && !stop);
      // Stays ETIMEDOUT when poll ran out of time or only the wake descriptor fired.
      int soError = ETIMEDOUT;
      if (ready > 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)))
      {
        // Writable does not mean connected, as a refused connection wakes the poll too. SO_ERROR
        // gives the outcome, 0 for success.
        socklen_t len = sizeof(soError);
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
      }
      result = soError == 0 ? 0 : -1;
      // Puts the outcome where an immediate connect failure leaves it, so the code below can read
      // errno in both cases.
      errno = soError;
    }
    if (result != 0 || stop)
    {
      // Saved before close, which may change errno.
      lastError = errno;
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd >= 0)
  {
    // Sends the small request messages at once instead of letting the kernel hold them back to
    // merge them.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  }
  else
  {
    error = ConnectError(lastError);
  }
  return fd;
}

}

vtkTRKIGTLinkReceiver::vtkTRKIGTLinkReceiver()
  : WakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

vtkTRKIGTLinkReceiver::~vtkTRKIGTLinkReceiver()
{
  this->Stop();
  if (this->WakeFd >= 0)
  {
    ::close(this->WakeFd);
  }
}

void vtkTRKIGTLinkReceiver::Start(const std::string& host, int port, int resolutionMs)
{
  // The old thread must be joined before the flag is cleared, or it could miss its stop request
  // and go on running. The state is set before the new thread exists, so it cannot overwrite one
  // the thread has set.
  this->Stop();
  this->StopRequested = false;
  this->SetState("connecting");
  this->Thread = std::thread(&vtkTRKIGTLinkReceiver::Run, this, host, port, resolutionMs);
}

void vtkTRKIGTLinkReceiver::Stop()
{
  if (this->Thread.joinable())
  {
    // The flag goes first: a thread woken before it was set would find no reason to stop and go
    // back to waiting.
    this->StopRequested = true;
    const std::uint64_t one = 1;
    if (::write(this->WakeFd, &one, sizeof(one)) < 0)
    {
      // The counter is already non-zero: the thread is woken either way.
    }
    this->Thread.join();
    // Drained only after the join, so the descriptor stays readable for every poll the old thread
    // may still enter. A count left behind would make the next thread's polls return at once: a
    // pending connect would look timed out and Read would spin.
    std::uint64_t drained;
    if (::read(this->WakeFd, &drained, sizeof(drained)) < 0)
    {
      // Nothing was pending.
    }
  }
  this->SetState("disconnected");
}

std::string vtkTRKIGTLinkReceiver::GetState() const
{
  std::lock_guard<std::mutex> guard(this->Lock);
  // A non-empty RetryReason takes precedence over State until SetState clears it. The countdown is
  // worked out on each call, so the waiting thread need not update it.
  if (!this->RetryReason.empty())
  {
    const double left = std::chrono::duration<double>(this->RetryAt - Clock::now()).count();
    // Rounded up and at least 1: 4.2 s left reads as 5, and a retry that is already due still
    // reads as 1.
    const long seconds = std::max(1L, static_cast<long>(std::ceil(left)));
    return "lost: " + this->RetryReason + ", retrying in " + std::to_string(seconds) + " s";
  }
  return this->State;
}

void vtkTRKIGTLinkReceiver::SetRetry(const std::string& reason, int delayMs)
{
  std::lock_guard<std::mutex> guard(this->Lock);
  this->RetryReason = reason;
  this->RetryAt = Clock::now() + std::chrono::milliseconds(delayMs);
}

void vtkTRKIGTLinkReceiver::SetState(const std::string& state)
{
  std::lock_guard<std::mutex> guard(this->Lock);
  this->State = state;
  this->RetryReason.clear();
}

void vtkTRKIGTLinkReceiver::SetIdleState(const std::string& state)
{
  this->SetState(state);
}

std::vector<std::string> vtkTRKIGTLinkReceiver::GetDeviceNames() const
{
  std::lock_guard<std::mutex> guard(this->Lock);
  return this->Names;
}

bool vtkTRKIGTLinkReceiver::GetPose(const std::string& name, Pose& pose) const
{
  std::lock_guard<std::mutex> guard(this->Lock);
  auto it = this->Index.find(name);
  if (it == this->Index.end())
  {
    return false;
  }
  pose = this->Latest[it->second];
  return true;
}

// The caller's names must be a beginning of this->Names, because only the missing tail is appended
// and entries are matched by position. Vectors filled before a Reset have to be cleared first.
int vtkTRKIGTLinkReceiver::CopyChanged(
  std::vector<std::string>& names, std::vector<Pose>& poses) const
{
  std::lock_guard<std::mutex> guard(this->Lock);
  while (names.size() < this->Names.size())
  {
    names.push_back(this->Names[names.size()]);
  }
  if (poses.size() < this->Latest.size())
  {
    poses.resize(this->Latest.size());
  }
  int copied = 0;
  for (std::size_t i = 0; i < this->Latest.size(); ++i)
  {
    // A fresh Pose has sequence 0 and kept ones start at 1, so new entries always differ and are
    // copied.
    if (poses[i].Sequence != this->Latest[i].Sequence)
    {
      poses[i] = this->Latest[i];
      ++copied;
    }
  }
  return copied;
}

// NextSequence is left alone, so numbers are not reused and a pose taken in after the reset cannot
// be mistaken for an older copy.
void vtkTRKIGTLinkReceiver::Reset()
{
  std::lock_guard<std::mutex> guard(this->Lock);
  this->Names.clear();
  this->Latest.clear();
  this->Index.clear();
  this->Metadata.clear();
  this->Messages = 0;
  this->Rejected = 0;
  this->Poses = 0;
}

bool vtkTRKIGTLinkReceiver::GetMetadata(
  const std::string& name, const std::string& key, std::string& value) const
{
  std::lock_guard<std::mutex> guard(this->Lock);
  auto it = this->Metadata.find(name);
  if (it == this->Metadata.end() || !it->second)
  {
    return false;
  }
  // When a key occurs more than once, the first entry wins.
  for (const auto& entry : *it->second)
  {
    if (entry.first == key)
    {
      value = entry.second;
      return true;
    }
  }
  return false;
}

std::vector<std::string> vtkTRKIGTLinkReceiver::GetMetadataKeys(const std::string& name) const
{
  std::vector<std::string> keys;
  std::lock_guard<std::mutex> guard(this->Lock);
  auto it = this->Metadata.find(name);
  if (it != this->Metadata.end() && it->second)
  {
    for (const auto& entry : *it->second)
    {
      keys.push_back(entry.first);
    }
  }
  std::sort(keys.begin(), keys.end());
  // std::unique removes only neighbouring duplicates, hence the sort before it.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

void vtkTRKIGTLinkReceiver::SetRecorder(std::shared_ptr<vtkTRKIGTLinkRecorder> recorder)
{
  // Keep works on its own shared pointer, so a recorder replaced here may still receive the poses
  // of the message in progress and lives until that is done.
  std::lock_guard<std::mutex> guard(this->Lock);
  this->Recorder = std::move(recorder);
}

// Returns true only for a stop request. A poll that ends early, by a signal for example, goes
// round again with the time that is left.
bool vtkTRKIGTLinkReceiver::WaitForWake(int milliseconds)
{
  struct pollfd wake = { this->WakeFd, POLLIN, 0 };
  const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!this->StopRequested)
  {
    const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0)
    {
      break;
    }
    ::poll(&wake, 1, static_cast<int>(left));
  }
  return this->StopRequested;
}

// Files one parsed message under the lock, then passes its poses to the recorder outside it, so
// that recording does not hold up readers. Poses refused for lack of room are removed from
// content, which leaves the recorder and the pose counter with just those that were kept.
void vtkTRKIGTLinkReceiver::Keep(const Message::Header& header, Message::Content& content)
{
  std::shared_ptr<vtkTRKIGTLinkRecorder> recorder;
  std::shared_ptr<const Entries> metadata;
  // Version 1 has no metadata, so such a message leaves the device's earlier entries in place.
  // From version 2 on the list replaces them, even when it is empty.
  if (header.Version >= 2)
  {
    metadata = std::make_shared<const Entries>(content.Metadata);
  }
  {
    std::lock_guard<std::mutex> guard(this->Lock);
    const auto now = Clock::now();
    // New names beyond the cap are dropped, so that a server cannot grow
    // the device table without bound.
    std::size_t kept = 0;
    for (Message::NamedPose& named : content.Poses)
    {
      auto it = this->Index.find(named.Name);
      std::size_t slot;
      if (it != this->Index.end())
      {
        slot = it->second;
      }
      else if (this->Names.size() < MaximumNumberOfDevices)
      {
        // Names, Latest and Index grow together, which keeps a slot valid as the position in both
        // vectors.
        slot = this->Names.size();
        this->Names.push_back(named.Name);
        this->Latest.emplace_back();
        this->Index.emplace(named.Name, slot);
      }
      else
      {
        // Devices already in the table are still updated when it is full; only new names are
        // refused.
        content.Dropped = true;
        continue;
      }
      Pose& pose = this->Latest[slot];
      if (pose.Count > 0)
      {
        const double ms = std::chrono::duration<double, std::milli>(now - pose.Arrival).count();
        if (ms <= LongestPeriodMs)
        {
          // A running mean that gives the newest interval a tenth of the weight. After a first
          // interval of 20 ms, one of 30 ms gives 0.9 * 20 + 0.1 * 30 = 21 ms. A pause above
          // LongestPeriodMs leaves the mean as it was.
          pose.PeriodMs = pose.PeriodMs > 0 ? 0.9 * pose.PeriodMs + 0.1 * ms : ms;
        }
      }
      std::copy(named.Matrix, named.Matrix + 16, pose.Matrix);
      pose.Timestamp = header.Timestamp;
      pose.Arrival = now;
      pose.Sequence = this->NextSequence++;
      pose.Mark = content.Status;
      ++pose.Count;
      if (header.Version >= 2)
      {
        this->Metadata[named.Name] = metadata;
      }
      // Closes the gaps left by refused poses. If the second of three is refused, the third has
      // position 2 while kept is 1, so it moves to position 1. The test avoids moving a pose onto
      // itself, and the move comes last because it empties the name used above.
      if (kept != static_cast<std::size_t>(&named - content.Poses.data()))
      {
        content.Poses[kept] = std::move(named);
      }
      ++kept;
    }
    content.Poses.resize(kept);
    // A STATUS marks the latest pose of a device already seen.
    if (header.Type == Message::Kind::Status)
    {
      auto it = this->Index.find(header.DeviceName);
      if (it != this->Index.end())
      {
        Pose& pose = this->Latest[it->second];
        pose.Mark = content.Status;
        // A new number although the matrix is unchanged, so that CopyChanged hands out the new
        // mark. Arrival, Count and PeriodMs describe poses and stay as they are.
        pose.Sequence = this->NextSequence++;
        if (header.Version >= 2)
        {
          this->Metadata[header.DeviceName] = metadata;
        }
      }
    }
    recorder = this->Recorder;
  }
  if (recorder && !content.Poses.empty())
  {
    // Time since the epoch of the steady clock, not time of day; all poses of one message share
    // it.
    const double seconds =
      std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    for (const Message::NamedPose& named : content.Poses)
    {
      // A pose without any mark is recorded as valid, like one marked OK.
      recorder->Add(seconds, named.Name, content.Status != Message::Mark::Invalid, named.Matrix,
        content.Metadata);
    }
  }
  this->Poses += static_cast<std::int64_t>(content.Poses.size());
  // Each message counts once, as rejected or as accepted. One with a dropped part counts as
  // rejected, though its remaining poses were added above.
  ++(content.Dropped ? this->Rejected : this->Messages);
}

std::size_t vtkTRKIGTLinkReceiver::TakeMessages(
  const unsigned char* bytes, std::size_t size, std::string& reason)
{
  // Advances by whole messages only, so on every exit it is the offset of the first byte not
  // taken.
  std::size_t at = 0;
  Message::Header header;
  Message::Content content;
  reason.clear();
  while (size - at >= Message::HeaderSize)
  {
    switch (Message::ReadHeader(bytes + at, header))
    {
      case Message::HeaderCheck::NotAHeader:
        reason = "bad message header";
        return at;
      case Message::HeaderCheck::TooLarge:
        reason = "message too large";
        return at;
      default:
        break;
    }
    // The loop condition guarantees a full header, so the subtraction cannot wrap. With 200 bytes
    // holding messages of 48-byte bodies, the first takes 106; of the 94 left, 36 follow the
    // header, so the result is 106 and "cut off".
    if (size - at - Message::HeaderSize < header.BodySize)
    {
      break;
    }
    const unsigned char* body = bytes + at + Message::HeaderSize;
    at += Message::HeaderSize + static_cast<std::size_t>(header.BodySize);
    if (header.Type != Message::Kind::Other)
    {
      Message::ReadBody(header, body, content);
      this->Keep(header, content);
    }
  }
  if (at < size && reason.empty())
  {
    reason = "cut off";
  }
  return at;
}

void vtkTRKIGTLinkReceiver::Run(std::string host, int port, int resolutionMs)
{
  // Receives until the connection ends; returns why (empty on a stop request).
  auto receive = [&](Connection& connection) -> std::string {
    unsigned char raw[Message::HeaderSize];
    std::vector<unsigned char> body;
    Message::Header header;
    Message::Content content;
    for (;;)
    {
      Connection::Result r = connection.Read(raw, Message::HeaderSize);
      if (r != Connection::Result::Ok)
      {
        // A close exactly between two messages loses nothing and is not counted.
        if (r != Connection::Result::Stopped && connection.GetPartial())
        {
          ++this->Rejected; // cut off inside the header
        }
        return connection.Reason(r);
      }
      switch (Message::ReadHeader(raw, header))
      {
        case Message::HeaderCheck::NotAHeader:
          return "bad message header";
        case Message::HeaderCheck::TooLarge:
          return "message too large";
        default:
          break;
      }
      const std::size_t size = static_cast<std::size_t>(header.BodySize);
      if (header.Type == Message::Kind::Other)
      {
        // The body is still read off the stream, as the next header starts right behind it.
        r = connection.Read(nullptr, size);
        if (r != Connection::Result::Ok)
        {
          return connection.Reason(r);
        }
        continue;
      }
      // Grows to the largest body met on this connection and is then reused, so size, not
      // body.size(), is the length of the current message.
      if (body.size() < size)
      {
        body.resize(size);
      }
      r = connection.Read(body.data(), size);
      if (r != Connection::Result::Ok)
      {
        // GetPartial is not asked here: the header has already arrived, so even a close before the
        // first body byte cuts a message off.
        if (r != Connection::Result::Stopped)
        {
          ++this->Rejected; // cut off in the middle
        }
        return connection.Reason(r);
      }
      Message::ReadBody(header, body.data(), content);
      this->Keep(header, content);
    }
  };

  auto sendPacked = [](Connection& connection, igtl::MessageBase* message) {
    // Pack must come first: it builds the bytes that the pointer and size then describe.
    message->Pack();
    connection.Send(message->GetPackPointer(), static_cast<std::size_t>(message->GetPackSize()));
  };

  int delay = FirstRetryDelayMs;
  while (!this->StopRequested)
  {
    std::string error;
    const int fd = ConnectTo(host, port, this->WakeFd, this->StopRequested, error);
    if (this->StopRequested)
    {
      // No Connection owns the descriptor yet, so it is closed by hand.
      if (fd >= 0)
      {
        ::close(fd);
      }
      break;
    }
    std::string reason = error;
    if (fd >= 0)
    {
      this->SetState("connected");
      // Raised before Connected is set, so whoever sees the connection as up also sees its new
      // number.
      ++this->ConnectionNumber;
      this->Connected = true;
      delay = FirstRetryDelayMs;
      // Lives only inside this block, so the socket is closed before the wait for the next
      // attempt, and on a stop only after the STP messages were sent.
      Connection connection(fd, this->WakeFd, this->StopRequested);
      igtl::StartTrackingDataMessage::Pointer startT = igtl::StartTrackingDataMessage::New();
      startT->SetResolution(std::max(0, resolutionMs));
      sendPacked(connection, startT);
      igtl::StartQuaternionTrackingDataMessage::Pointer startQ =
        igtl::StartQuaternionTrackingDataMessage::New();
      startQ->SetResolution(std::max(0, resolutionMs));
      sendPacked(connection, startQ);
      reason = receive(connection);
      this->Connected = false;
      if (this->StopRequested)
      {
        igtl::StopTrackingDataMessage::Pointer stopT = igtl::StopTrackingDataMessage::New();
        sendPacked(connection, stopT);
        igtl::StopQuaternionTrackingDataMessage::Pointer stopQ =
          igtl::StopQuaternionTrackingDataMessage::New();
        sendPacked(connection, stopQ);
        break;
      }
    }
    // Read after each failure or drop, so switching reconnecting off takes effect at the next one
    // without a restart.
    if (!this->Reconnect)
    {
      this->SetState("error: " + reason);
      break;
    }
    this->SetRetry(reason, delay);
    if (this->WaitForWake(delay))
    {
      // No state is set on this way out; Stop sets "disconnected" once it has joined the thread.
      break;
    }
    this->SetState("connecting");
    delay = std::min(2 * delay, LastRetryDelayMs);
  }
  this->Connected = false;
}
