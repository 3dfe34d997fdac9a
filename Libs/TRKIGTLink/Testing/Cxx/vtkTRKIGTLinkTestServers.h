// Servers for the OpenIGTLink stream's tests and benchmark, all on 127.0.0.1:
// the library's own server socket (vtkTRKIGTLinkLoopbackServer), and a
// server that writes whatever bytes a test composes by hand.
#ifndef vtkTRKIGTLinkTestServers_h
#define vtkTRKIGTLinkTestServers_h

#include "vtkTRKIGTLinkLoopbackServer.h"

#include <igtlMessageBase.h>
#include <igtl_util.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

/** A server on 127.0.0.1 that writes hand-composed bytes to one client at a time. */
class vtkTRKIGTLinkByteServer
{
public:
  explicit vtkTRKIGTLinkByteServer(int port = 0)
  {
    this->ListenFd = vtkTRKIGTLinkListenOnLoopback(port, this->Port);
  }
  ~vtkTRKIGTLinkByteServer()
  {
    this->CloseClient();
    ::close(this->ListenFd);
  }

  int Port = -1;

  /** Waits up to @a ms for a client; true when one is connected. */
  bool Accept(int ms = 5000)
  {
    this->CloseClient();
    pollfd p = { this->ListenFd, POLLIN, 0 };
    if (::poll(&p, 1, ms) <= 0)
    {
      return false;
    }
    this->ClientFd = ::accept4(this->ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    return this->ClientFd >= 0;
  }

  bool Send(const std::string& bytes)
  {
    std::size_t done = 0;
    while (done < bytes.size())
    {
      const ssize_t n =
        ::send(this->ClientFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0)
      {
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  /** What the client sent within @a ms (stops early once @a bytes were read). */
  std::string Receive(std::size_t bytes, int ms = 2000)
  {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (got.size() < bytes && std::chrono::steady_clock::now() < until)
    {
      pollfd p = { this->ClientFd, POLLIN, 0 };
      if (::poll(&p, 1, 20) <= 0)
      {
        continue;
      }
      char buffer[4096];
      const ssize_t n = ::recv(this->ClientFd, buffer, sizeof(buffer), 0);
      if (n <= 0)
      {
        break;
      }
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

  void CloseClient()
  {
    if (this->ClientFd >= 0)
    {
      ::close(this->ClientFd);
      this->ClientFd = -1;
    }
  }

private:
  int ListenFd = -1;
  int ClientFd = -1;
};

/** Big-endian bytes of @a v, @a n of them. */
inline std::string vtkTRKIGTLinkBigEndian(std::uint64_t v, int n)
{
  std::string out(static_cast<std::size_t>(n), '\0');
  for (int i = n - 1; i >= 0; --i)
  {
    out[static_cast<std::size_t>(i)] = static_cast<char>(v & 0xff);
    v >>= 8;
  }
  return out;
}

/** A field of @a size bytes holding @a text, padded with NULs (no NUL if it fills the field). */
inline std::string vtkTRKIGTLinkField(const std::string& text, std::size_t size)
{
  std::string out = text.substr(0, size);
  out.resize(size, '\0');
  return out;
}

/** A header composed by hand, field by field. */
inline std::string vtkTRKIGTLinkHeader(std::uint16_t version, const std::string& type,
  const std::string& name, std::uint64_t timestamp, std::uint64_t bodySize, std::uint64_t crc)
{
  return vtkTRKIGTLinkBigEndian(version, 2) + vtkTRKIGTLinkField(type, 12) +
    vtkTRKIGTLinkField(name, 20) + vtkTRKIGTLinkBigEndian(timestamp, 8) +
    vtkTRKIGTLinkBigEndian(bodySize, 8) + vtkTRKIGTLinkBigEndian(crc, 8);
}

/** A whole message composed by hand: the header (with the CRC of @a body unless given) and @a body. */
inline std::string vtkTRKIGTLinkCompose(const std::string& type, const std::string& name,
  const std::string& body, std::uint16_t version = 1, std::uint64_t timestamp = 0,
  const std::uint64_t* crc = nullptr)
{
  const std::uint64_t sum = crc ? *crc
    : crc64(reinterpret_cast<unsigned char*>(const_cast<char*>(body.data())), body.size(), 0ull);
  return vtkTRKIGTLinkHeader(version, type, name, timestamp, body.size(), sum) + body;
}

/** Metadata entries of a header version 2 message: key, value. */
using vtkTRKIGTLinkEntries = std::vector<std::pair<std::string, std::string>>;

/**
 * The body of a header version 2 message, written field by field: the
 * extended header (size 12, the metadata header's and the metadata's sizes,
 * the message ID), @a content, the metadata header (count, then per entry
 * key size, value encoding 3, value size) and each key followed by its value.
 */
inline std::string vtkTRKIGTLinkBodyV2(
  const std::string& content, const vtkTRKIGTLinkEntries& entries, std::uint32_t id = 7)
{
  std::string metaHeader = vtkTRKIGTLinkBigEndian(entries.size(), 2);
  std::string meta;
  for (const auto& e : entries)
  {
    metaHeader += vtkTRKIGTLinkBigEndian(e.first.size(), 2) + vtkTRKIGTLinkBigEndian(3, 2) +
      vtkTRKIGTLinkBigEndian(e.second.size(), 4);
    meta += e.first + e.second;
  }
  if (entries.empty())
  {
    metaHeader.clear();
  }
  return vtkTRKIGTLinkBigEndian(12, 2) + vtkTRKIGTLinkBigEndian(metaHeader.size(), 2) +
    vtkTRKIGTLinkBigEndian(meta.size(), 4) + vtkTRKIGTLinkBigEndian(id, 4) + content + metaHeader +
    meta;
}

/** A STATUS body: code, subcode, 20-byte error name, message text with its NUL. */
inline std::string vtkTRKIGTLinkStatusBody(std::uint16_t code, const std::string& text = "")
{
  return vtkTRKIGTLinkBigEndian(code, 2) + vtkTRKIGTLinkBigEndian(0, 8) +
    std::string(20, '\0') + text + std::string(1, '\0');
}

/** Big-endian IEEE single-precision floats, as OpenIGTLink bodies carry them. */
inline std::string vtkTRKIGTLinkFloats(std::initializer_list<float> values)
{
  std::string out;
  for (float f : values)
  {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    out += vtkTRKIGTLinkBigEndian(bits, 4);
  }
  return out;
}

/** The packed bytes of a library message. */
inline std::string vtkTRKIGTLinkPacked(igtl::MessageBase* message)
{
  message->Pack();
  return std::string(static_cast<const char*>(message->GetPackPointer()),
    static_cast<std::size_t>(message->GetPackSize()));
}

/** Calls @a step until @a done holds or @a ms pass; returns @a done's last value. */
inline bool vtkTRKIGTLinkWaitUntil(
  const std::function<bool()>& done, int ms = 5000, const std::function<void()>& step = {})
{
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until)
  {
    if (step)
    {
      step();
    }
    if (done())
    {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

#endif
