/*
 * A background thread connects to an OpenIGTLink tracking server, asks it to stream, and keeps the
 * newest pose of each device for other threads to copy out. Start launches Run, which loops over
 * ConnectTo, the two start requests and the receive lambda, pausing longer after each failed
 * attempt. A message passes from raw header bytes through type and size checks, library unpacking
 * and conversion to a 4x4 matrix, and ends in Keep. Lock guards the state text and the device
 * tables. Stopping needs both the StopRequested flag and a write to the eventfd WakeFd, in that
 * order, because the flag alone does not end a poll.
 */
#include "vtkTRKIGTLinkReceiver.h"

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
// The fixed layout of an OpenIGTLink header (all fields big-endian).
constexpr std::size_t HeaderSize = 58;
// Each offset is the previous offset plus the size of the previous field: 2 + 12 = 14, 14 + 20 =
// 34, then 8-byte fields at 34, 42 and 50, ending at 58.
constexpr std::size_t TypeOffset = 2;
constexpr std::size_t TypeSize = 12;
constexpr std::size_t NameOffset = 14;
constexpr std::size_t NameSize = 20;
constexpr std::size_t TimestampOffset = 34;
constexpr std::size_t BodySizeOffset = 42;
constexpr std::size_t CrcOffset = 50;

// Sizes of the bodies this receiver reads.
constexpr std::size_t TransformBodySize = 48;
// Seven 4-byte floats: three for the position and four for the quaternion.
constexpr std::size_t PositionBodySize = 28;
// An element is a 20-byte name, two single-byte fields and the floats of its pose: 20 + 2 + 48 =
// 70 with a matrix, 20 + 2 + 28 = 50 with a position and quaternion.
constexpr std::size_t TDataElementSize = 70;
constexpr std::size_t QTDataElementSize = 50;

// Applies to each address a host name resolves to, not to the whole attempt.
constexpr int ConnectTimeoutMs = 5000;
constexpr int SendTimeoutMs = 1000;
// Run doubles the delay up to the last value, so failed attempts are followed by waits of 500,
// 1000, 2000, 4000 and then 5000 ms.
constexpr int FirstRetryDelayMs = 500;
constexpr int LastRetryDelayMs = 5000;

// Reads at most 8 bytes, since more would shift the leading ones out of the result. The bytes 01
// 02 give 1 * 256 + 2 = 258.
std::uint64_t BigEndian(const unsigned char* p, int bytes)
{
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
  {
    v = (v << 8) | p[i];
  }
  return v;
}

// A type name is printable ASCII up to its first NUL and not empty; anything
// else means the bytes read are not a header.
bool IsTypeName(const unsigned char* p)
{
  if (p[0] == 0)
  {
    return false;
  }
  // Bytes after the first NUL are not looked at, and a name that fills all 12 bytes without a NUL
  // is accepted.
  for (std::size_t i = 0; i < TypeSize && p[i] != 0; ++i)
  {
    if (p[i] < 0x20 || p[i] > 0x7e)
    {
      return false;
    }
  }
  return true;
}

// The name in a fixed field of @a size bytes (NUL-terminated or not), as
// valid UTF-8: every byte that does not start a well-formed sequence becomes
// U+FFFD.
std::string CleanName(const unsigned char* p, std::size_t size)
{
  std::size_t n = 0;
  while (n < size && p[n] != 0)
  {
    ++n;
  }
  std::string out;
  out.reserve(n);
  std::size_t i = 0;
  while (i < n)
  {
    const unsigned char c = p[i];
    // The leading bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
    // (0x80 to 0xBF) matches no pattern and gets 0, which makes it invalid as a start.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    // A sequence cut off by the end of the field fails here, before the loop could read past it.
    bool ok = len > 0 && i + len <= n;
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
    for (std::size_t k = 1; ok && k < len; ++k)
    {
      ok = (p[i + k] & 0xc0) == 0x80;
      cp = (cp << 6) | (p[i + k] & 0x3f);
    }
    // The smallest code point that needs each length, indexed by that length. It rejects overlong
    // forms: C0 AF decodes to 0x2F, which is below 0x80. Surrogates and values above 0x10FFFF are
    // rejected as well.
    static const std::uint32_t smallest[5] = { 0, 0, 0x80, 0x800, 0x10000 };
    ok = ok && cp >= smallest[len] && cp <= 0x10ffff && (cp < 0xd800 || cp > 0xdfff);
    if (ok)
    {
      out.append(reinterpret_cast<const char*>(p + i), len);
      i += len;
    }
    else
    {
      out.append("\xef\xbf\xbd");
      // Only one byte is skipped, so valid text right after a broken sequence survives: E2 82 41
      // becomes two U+FFFD followed by "A".
      ++i;
    }
  }
  return out;
}

bool AllFinite(const double* v, int n)
{
  for (int i = 0; i < n; ++i)
  {
    if (!std::isfinite(v[i]))
    {
      return false;
    }
  }
  return true;
}

// The homogeneous matrix of a position and a quaternion (x, y, z, w), which
// is normalised first; false when it has no length or an entry is not finite.
bool PoseFromQuaternion(const float p[3], const float q[4], double m[16])
{
  // Widened to double before squaring, because the squares of large finite floats would overflow
  // in single precision.
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  const double norm = std::sqrt(x * x + y * y + z * z + w * w);
  if (!std::isfinite(norm) || norm == 0.0)
  {
    return false;
  }
  const double a = x / norm, b = y / norm, c = z / norm, d = w / norm;
  // The rotation in row-major order. For q = (0, 0, 1, 1), c and d are both about 0.707, so the
  // first row is 0, -1, 0 and the second 1, 0, 0: a quarter turn about z.
  const double r[9] = { 1 - 2 * (b * b + c * c), 2 * (a * b - c * d), 2 * (a * c + b * d),
    2 * (a * b + c * d), 1 - 2 * (a * a + c * c), 2 * (b * c - a * d), 2 * (a * c - b * d),
    2 * (b * c + a * d), 1 - 2 * (a * a + b * b) };
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      m[4 * i + j] = r[3 * i + j];
    }
    // The translation goes in the fourth column, at indices 3, 7 and 11.
    m[4 * i + 3] = p[i];
  }
  m[12] = m[13] = m[14] = 0.0;
  m[15] = 1.0;
  return AllFinite(m, 16);
}

// Row-major like PoseFromQuaternion, so in[1][3], the y translation, lands in m[7]. The bottom row
// is copied as received, not set to 0, 0, 0, 1.
void PoseFromMatrix(igtl::Matrix4x4& in, double m[16])
{
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      m[4 * i + j] = in[i][j];
    }
  }
}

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
  // Closed is an orderly end by the peer, Failed leaves its errno in Error, and Stopped means the
  // stop flag was seen. Reason has a text only for Closed and Failed.
  enum class Result
  {
    Ok,
    Closed,
    Stopped,
    Failed
  };

  // Takes ownership of fd, which the destructor closes; wakeFd and stop are borrowed and must
  // outlive the object. The descriptor has to be non-blocking, because Read and Send try the call
  // first and poll only on EAGAIN.
  Connection(int fd, int wakeFd, const std::atomic<bool>& stop)
    : Fd(fd)
    , WakeFd(wakeFd)
    , Stop(stop)
    , Buffer(64 * 1024)
  {
  }
  ~Connection() { ::close(this->Fd); }
  Connection(const Connection&) = delete;
  void operator=(const Connection&) = delete;

  /** Reads exactly @a n bytes into @a dest, or discards them when @a dest is null. */
  Result Read(unsigned char* dest, std::size_t n)
  {
    this->Partial = false;
    const std::size_t wanted = n;
    while (n > 0)
    {
      // Buffered bytes are used up first. One recv can bring in several messages, so most small
      // reads need no system call.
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
      // Reached only when the buffer is empty, so filling it from the start overwrites nothing
      // unread.
      const ssize_t got = ::recv(this->Fd, this->Buffer.data(), this->Buffer.size(), 0);
      if (got > 0)
      {
        this->Begin = 0;
        this->End = static_cast<std::size_t>(got);
        continue;
      }
      if (got == 0)
      {
        // Tells a cut-off read from a close between reads: if 20 of 58 bytes arrived, n is 38 and
        // Partial is true; if none arrived, n still equals wanted.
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
      // There is no timeout, so a connected but silent server is waited for until data, a close or
      // a stop request.
      Result waited = this->Wait(POLLIN, -1);
      if (waited != Result::Ok)
      {
        return waited;
      }
    }
    // When data arrives fast enough, Wait is never called, so the flag is checked here too;
    // otherwise a busy stream could not be stopped.
    return this->Stop ? Result::Stopped : Result::Ok;
  }

  /** Sends everything or gives up after SendTimeoutMs without progress. */
  bool Send(const void* data, std::size_t n)
  {
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0)
    {
      // With MSG_NOSIGNAL a closed peer shows up as an error return instead of a SIGPIPE, which
      // would by default end the process.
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
        // Only the socket is polled. Run sends its stop messages while the wake descriptor is
        // already readable, so watching that one as well would end the wait at once.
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
  // Ok means only that it is worth trying again. Hang-ups and socket errors also return Ok, and
  // the next recv reports them.
  Result Wait(short events, int timeoutMs)
  {
    struct pollfd fds[2] = { { this->Fd, events, 0 }, { this->WakeFd, POLLIN, 0 } };
    for (;;)
    {
      const int ready = ::poll(fds, 2, timeoutMs);
      // Checked before the result of poll, so a stop request wins over data that became ready at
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
      return Result::Ok;
    }
  }

  int Fd;
  int WakeFd;
  const std::atomic<bool>& Stop;
  std::vector<unsigned char> Buffer;
  // The unread bytes are those from Begin up to but not including End; equal values mean an empty
  // buffer.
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
  // Stands when the loop tries no address, so that ConnectError still gets a valid code.
  int lastError = ECONNREFUSED;
  int fd = -1;
  // Addresses are tried in the order the resolver gave them, and the first that connects ends the
  // loop.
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
      struct pollfd fds[2] = { { fd, POLLOUT, 0 }, { wakeFd, POLLIN, 0 } };
      int ready;
      do
      {
        ready = ::poll(fds, 2, ConnectTimeoutMs);
      } while (ready < 0 && errno == EINTR && !stop);
      // This value remains when poll times out, so a timeout is reported like any other connect
      // error.
      int soError = ETIMEDOUT;
      if (ready > 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)))
      {
        // A writable socket only means that the attempt has finished. SO_ERROR holds its outcome,
        // 0 for success.
        socklen_t len = sizeof(soError);
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
      }
      result = soError == 0 ? 0 : -1;
      // Puts the outcome where an immediate connect failure would leave it, so the code below
      // reads errno in both cases.
      errno = soError;
    }
    // A stop request discards even a connection that has just succeeded.
    if (result != 0 || stop)
    {
      lastError = errno;
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd >= 0)
  {
    // Sends small request messages at once instead of holding them back to be merged with later
    // data.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  }
  else
  {
    error = ConnectError(lastError);
  }
  return fd;
}

enum class Kind
{
  Other,
  Transform,
  Position,
  TData,
  QTData
};

// The length is bounded because a 12-character type has no NUL. The match is exact, so a longer
// type that merely contains "TDATA" is Other.
Kind KindOf(const unsigned char* type)
{
  const std::string name(reinterpret_cast<const char*>(type), ::strnlen(reinterpret_cast<const char*>(type), TypeSize));
  if (name == "TRANSFORM")
  {
    return Kind::Transform;
  }
  if (name == "POSITION")
  {
    return Kind::Position;
  }
  if (name == "TDATA")
  {
    return Kind::TData;
  }
  if (name == "QTDATA")
  {
    return Kind::QTData;
  }
  return Kind::Other;
}

// The library unpacks only bodies that pass here. Lists must hold whole elements: 140 bytes are
// two TDATA elements and 100 do not fit. An empty list does fit, since 0 % 70 is 0, and receive
// handles it separately.
bool BodySizeFits(Kind kind, std::uint64_t size)
{
  switch (kind)
  {
    case Kind::Transform:
      return size == TransformBodySize;
    case Kind::Position:
      return size == PositionBodySize;
    case Kind::TData:
      return size % TDataElementSize == 0;
    case Kind::QTData:
      return size % QTDataElementSize == 0;
    default:
      return true;
  }
}
}

// Non-blocking, so that draining the counter in Stop returns at once when nothing is pending.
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

// Any earlier thread is joined first, since assigning to a joinable std::thread terminates the
// program. The flag must be cleared before the new thread starts, or Run would leave at once.
// Names and poses of an earlier run are kept until Reset.
void vtkTRKIGTLinkReceiver::Start(const std::string& host, int port, int resolutionMs)
{
  this->Stop();
  this->StopRequested = false;
  this->SetState("connecting");
  this->Thread = std::thread(&vtkTRKIGTLinkReceiver::Run, this, host, port, resolutionMs);
}

// Must not be called from the receiver thread, which cannot join itself.
void vtkTRKIGTLinkReceiver::Stop()
{
  if (this->Thread.joinable())
  {
    // Set before the write: a thread woken with the flag still false would go back to waiting.
    this->StopRequested = true;
    const std::uint64_t one = 1;
    if (::write(this->WakeFd, &one, sizeof(one)) < 0)
    {
      // The counter is already non-zero: the thread is woken either way.
    }
    this->Thread.join();
    // Resets the counter after the join. Left non-zero, it would make every poll of the next run
    // return immediately.
    std::uint64_t drained;
    if (::read(this->WakeFd, &drained, sizeof(drained)) < 0)
    {
      // Nothing was pending.
    }
  }
  // Set after the join, so Run can no longer overwrite it. It also replaces any error text the
  // thread left behind.
  this->SetState("disconnected");
}

std::string vtkTRKIGTLinkReceiver::GetState() const
{
  std::lock_guard<std::mutex> guard(this->Lock);
  return this->State;
}

void vtkTRKIGTLinkReceiver::SetState(const std::string& state)
{
  std::lock_guard<std::mutex> guard(this->Lock);
  this->State = state;
}

// While a thread is running, its next state change overwrites this text.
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

// The caller keeps both vectors between calls. A device has the same index in them as in Names and
// Latest, which only grow between resets, so new names are appended and only poses with a
// different sequence number are copied. Returns how many were copied.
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
    if (poses[i].Sequence != this->Latest[i].Sequence)
    {
      poses[i] = this->Latest[i];
      ++copied;
    }
  }
  return copied;
}

// NextSequence is left alone, so a pose stored later in a reused slot has a new number and
// CopyChanged still sees it as changed.
void vtkTRKIGTLinkReceiver::Reset()
{
  std::lock_guard<std::mutex> guard(this->Lock);
  this->Names.clear();
  this->Latest.clear();
  this->Index.clear();
  this->Messages = 0;
  this->Rejected = 0;
  this->Poses = 0;
}

// Returns true when a stop was requested and false when the time ran out. The remaining time is
// worked out again on each pass, so an interrupted poll does not restart the full delay.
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

// Takes Lock itself, and std::mutex is not recursive, so the caller must not hold it. All poses of
// a batch get the same arrival time. If a name occurs twice in a batch, the later pose wins.
void vtkTRKIGTLinkReceiver::Keep(const std::vector<std::pair<std::string, Pose>>& poses)
{
  std::lock_guard<std::mutex> guard(this->Lock);
  const auto now = Clock::now();
  for (const auto& named : poses)
  {
    auto it = this->Index.find(named.first);
    std::size_t slot;
    if (it != this->Index.end())
    {
      slot = it->second;
    }
    else
    {
      // Names, Latest and Index grow together under the lock, so a slot number is valid in all of
      // them.
      slot = this->Names.size();
      this->Names.push_back(named.first);
      this->Latest.emplace_back();
      this->Index.emplace(named.first, slot);
    }
    Pose& kept = this->Latest[slot];
    kept = named.second;
    kept.Arrival = now;
    kept.Sequence = this->NextSequence++;
  }
}

// The host is taken by value so the thread has its own copy. The message objects are created once
// and reused for each message and connection.
void vtkTRKIGTLinkReceiver::Run(std::string host, int port, int resolutionMs)
{
  igtl::MessageHeader::Pointer header = igtl::MessageHeader::New();
  igtl::TransformMessage::Pointer transform = igtl::TransformMessage::New();
  igtl::PositionMessage::Pointer position = igtl::PositionMessage::New();
  igtl::TrackingDataMessage::Pointer tdata = igtl::TrackingDataMessage::New();
  igtl::QuaternionTrackingDataMessage::Pointer qtdata = igtl::QuaternionTrackingDataMessage::New();

  // Receives until the connection ends; returns why (empty on a stop request).
  auto receive = [&](Connection& connection) -> std::string {
    unsigned char raw[HeaderSize];
    std::vector<std::string> elementNames;
    std::vector<std::pair<std::string, Pose>> poses;
    for (;;)
    {
      Connection::Result r = connection.Read(raw, HeaderSize);
      if (r != Connection::Result::Ok)
      {
        if (r != Connection::Result::Stopped && connection.GetPartial())
        {
          ++this->Rejected; // cut off inside the header
        }
        return connection.Reason(r);
      }
      const std::uint64_t version = BigEndian(raw, 2);
      const std::uint64_t bodySize = BigEndian(raw + BodySizeOffset, 8);
      // Without a believable header there is no way to find the next message in the stream, so the
      // connection is given up and Run may open a new one.
      if (version < 1 || version > 3 || !IsTypeName(raw + TypeOffset))
      {
        return "bad message header";
      }
      // Checked before anything is allocated or skipped, so a huge size in the header costs no
      // memory.
      if (bodySize > MaximumBodySize)
      {
        return "message too large";
      }
      const Kind kind = KindOf(raw + TypeOffset);
      // Versions above 1 put an extended header in the body that this
      // receiver does not read: their poses are skipped and counted.
      if (kind == Kind::Other || version != 1 || !BodySizeFits(kind, bodySize))
      {
        // The body has to be read even though it is not used, or its bytes would be taken for the
        // next header.
        r = connection.Read(nullptr, bodySize);
        if (r != Connection::Result::Ok)
        {
          return connection.Reason(r);
        }
        if (kind != Kind::Other)
        {
          ++this->Rejected;
        }
        continue;
      }

      // No tools: nothing for the library to unpack (it refuses an empty
      // body); the CRC of no bytes is 0.
      if (bodySize == 0 && (kind == Kind::TData || kind == Kind::QTData))
      {
        ++(BigEndian(raw + CrcOffset, 8) == 0 ? this->Messages : this->Rejected);
        continue;
      }

      // QTDATA is the preset choice; the switch replaces it for the other three kinds.
      igtl::MessageBase* message = qtdata.GetPointer();
      switch (kind)
      {
        case Kind::Transform:
          message = transform.GetPointer();
          break;
        case Kind::Position:
          message = position.GetPointer();
          break;
        case Kind::TData:
          message = tdata.GetPointer();
          break;
        default:
          break;
      }
      // The order matters: the library needs the unpacked header to know the body size before
      // AllocatePack makes the buffer that the body is then read into.
      header->InitPack();
      std::memcpy(header->GetPackPointer(), raw, HeaderSize);
      header->Unpack();
      message->SetMessageHeader(header);
      message->AllocatePack();
      auto* body = static_cast<unsigned char*>(message->GetPackBodyPointer());
      r = connection.Read(body, bodySize);
      if (r != Connection::Result::Ok)
      {
        if (r != Connection::Result::Stopped)
        {
          ++this->Rejected; // cut off in the middle
        }
        return connection.Reason(r);
      }
      // Element names straight from the bytes: 20 of them need no NUL.
      elementNames.clear();
      const std::size_t elementSize = kind == Kind::TData ? TDataElementSize : QTDataElementSize;
      if (kind == Kind::TData || kind == Kind::QTData)
      {
        for (std::size_t at = 0; at < bodySize; at += elementSize)
        {
          elementNames.push_back(CleanName(body + at, NameSize));
        }
      }
      // The argument 1 turns on the CRC check. The whole body has been read by now, so a bad
      // message is skipped without losing the position in the stream.
      if (!(message->Unpack(1) & igtl::MessageBase::UNPACK_BODY))
      {
        ++this->Rejected;
        continue;
      }

      Pose pose;
      const std::uint64_t stamp = BigEndian(raw + TimestampOffset, 8);
      // The upper 32 bits are whole seconds and the lower 32 a fraction in units of 1/2^32, so a
      // lower half of 0x80000000 adds 0.5 s.
      pose.Timestamp =
        static_cast<double>(stamp >> 32) + static_cast<double>(stamp & 0xffffffffu) / 4294967296.0;
      bool dropped = false;
      poses.clear();
      // Copies the shared pose, so the next element can overwrite its matrix. A pose with an empty
      // name, a failed conversion or a non-finite entry is left out, while the good ones of the
      // same message are still kept.
      auto add = [&](const std::string& name, bool ok) {
        if (ok && !name.empty() && AllFinite(pose.Matrix, 16))
        {
          poses.emplace_back(name, pose);
        }
        else
        {
          dropped = true;
        }
      };
      if (kind == Kind::Transform)
      {
        igtl::Matrix4x4 m;
        transform->GetMatrix(m);
        PoseFromMatrix(m, pose.Matrix);
        add(CleanName(raw + NameOffset, NameSize), true);
      }
      else if (kind == Kind::Position)
      {
        float p[3], q[4];
        position->GetPosition(p);
        position->GetQuaternion(q);
        const bool ok = PoseFromQuaternion(p, q, pose.Matrix);
        add(CleanName(raw + NameOffset, NameSize), ok);
      }
      else if (kind == Kind::TData)
      {
        const int n = tdata->GetNumberOfTrackingDataElements();
        for (int i = 0; i < n && static_cast<std::size_t>(i) < elementNames.size(); ++i)
        {
          igtl::TrackingDataElement::Pointer element;
          tdata->GetTrackingDataElement(i, element);
          igtl::Matrix4x4 m;
          element->GetMatrix(m);
          PoseFromMatrix(m, pose.Matrix);
          add(elementNames[i], true);
        }
      }
      else
      {
        const int n = qtdata->GetNumberOfQuaternionTrackingDataElements();
        for (int i = 0; i < n && static_cast<std::size_t>(i) < elementNames.size(); ++i)
        {
          igtl::QuaternionTrackingDataElement::Pointer element;
          qtdata->GetQuaternionTrackingDataElement(i, element);
          float p[3], q[4];
          element->GetPosition(p);
          element->GetQuaternion(q);
          const bool ok = PoseFromQuaternion(p, q, pose.Matrix);
          add(elementNames[i], ok);
        }
      }
      // New names beyond the cap are dropped, so a server cannot grow the
      // device table without bound.
      {
        std::lock_guard<std::mutex> guard(this->Lock);
        // The inner minimum keeps the unsigned subtraction from wrapping around when the table is
        // already full.
        std::size_t room = MaximumNumberOfDevices - std::min(MaximumNumberOfDevices, this->Names.size());
        auto keep = std::remove_if(poses.begin(), poses.end(), [&](const std::pair<std::string, Pose>& p) {
          // Known devices use no room, so they keep updating when the table is full. With room for
          // one, the first of two new names is kept and the second dropped.
          if (this->Index.count(p.first))
          {
            return false;
          }
          if (room > 0)
          {
            --room;
            return false;
          }
          dropped = true;
          return true;
        });
        poses.erase(keep, poses.end());
      }
      // Called after the block above has released Lock, which Keep takes again.
      this->Keep(poses);
      this->Poses += static_cast<std::int64_t>(poses.size());
      // A message counts once: as rejected if any of its poses was dropped, even when others were
      // stored, and otherwise as received.
      ++(dropped ? this->Rejected : this->Messages);
    }
  };

  auto sendPacked = [](Connection& connection, igtl::MessageBase* message) {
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
      // Any successful connection starts the delays over, so a later loss is retried after 500 ms.
      delay = FirstRetryDelayMs;
      Connection connection(fd, this->WakeFd, this->StopRequested);
      igtl::StartTrackingDataMessage::Pointer startT = igtl::StartTrackingDataMessage::New();
      // A negative resolution is sent as 0.
      startT->SetResolution(std::max(0, resolutionMs));
      sendPacked(connection, startT);
      igtl::StartQuaternionTrackingDataMessage::Pointer startQ =
        igtl::StartQuaternionTrackingDataMessage::New();
      startQ->SetResolution(std::max(0, resolutionMs));
      sendPacked(connection, startQ);
      reason = receive(connection);
      // The connection is still open here, so the server can be told to stop streaming before the
      // destructor closes the socket.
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
    this->SetState("error: " + reason);
    // Without Reconnect the thread ends after one attempt and the error text stays readable until
    // the next state change. A stop request during the delay also ends the loop.
    if (!this->Reconnect || this->WaitForWake(delay))
    {
      break;
    }
    delay = std::min(2 * delay, LastRetryDelayMs);
  }
}
