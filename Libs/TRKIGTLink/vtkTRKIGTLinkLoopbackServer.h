/**
 * @class vtkTRKIGTLinkLoopbackServer
 * @brief The OpenIGTLink library's server socket, listening on 127.0.0.1 only.
 *
 * igtl::ServerSocket::CreateServer binds every address of the machine; the
 * project's local servers (the tracker replay server, the servers of the
 * tests and benchmarks) must not be reachable from elsewhere. Listen() binds
 * the loopback address itself and hands the socket to the library, whose
 * WaitForConnection and client sockets then work as usual. Header only, so
 * that programs use it without linking this library.
 */
#ifndef vtkTRKIGTLinkLoopbackServer_h
#define vtkTRKIGTLinkLoopbackServer_h

#include <igtlServerSocket.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

/**
 * A listening TCP socket on 127.0.0.1:@a port (0: a free port), with
 * SO_REUSEADDR so that a restarted server gets its port back; returns the
 * descriptor and puts the port in @a bound, or returns -1.
 */
inline int vtkTRKIGTLinkListenOnLoopback(int port, int& bound)
{
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
  {
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  socklen_t len = sizeof(a);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd, 8) != 0 ||
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
  {
    ::close(fd);
    return -1;
  }
  bound = ntohs(a.sin_port);
  return fd;
}

class vtkTRKIGTLinkLoopbackServer : public igtl::ServerSocket
{
public:
  typedef vtkTRKIGTLinkLoopbackServer Self;
  typedef igtl::SmartPointer<Self> Pointer;
  static Pointer New()
  {
    Pointer p = new Self;
    p->UnRegister();
    return p;
  }

  /** Listens on 127.0.0.1:@a port (0: a free port); returns the port, or -1. */
  int Listen(int port = 0)
  {
    int bound = -1;
    const int fd = vtkTRKIGTLinkListenOnLoopback(port, bound);
    if (fd < 0)
    {
      return -1;
    }
    this->m_SocketDescriptor = fd;
    return bound;
  }

protected:
  vtkTRKIGTLinkLoopbackServer() = default;
};

#endif
