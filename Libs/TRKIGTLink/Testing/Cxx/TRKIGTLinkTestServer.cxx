// A pose server for the host's Tcl test: listens on 127.0.0.1 (a free port,
// printed as "port N" on standard output), and sends every 20 ms one TDATA
// with two tools, stamped with the current time, to the connected client: "Probe" with identity rotation at
// (k, 20, 30), k counting the messages from 1, and "Ref" turned 90 degrees
// about z at (-1, -2, -3). Ends when standard input closes, or after 120 s.
#include "vtkTRKIGTLinkTestServers.h"

#include <igtlTimeStamp.h>
#include <igtlTrackingDataMessage.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

int main()
{
  // A client that leaves must not end the server.
  ::signal(SIGPIPE, SIG_IGN);
  auto server = vtkTRKIGTLinkLoopbackServer::New();
  const int port = server->Listen();
  if (port < 0)
  {
    std::fprintf(stderr, "trkigtlink-test-server: cannot listen on 127.0.0.1\n");
    return 1;
  }
  std::printf("port %d\n", port);
  std::fflush(stdout);

  auto stdinClosed = [] {
    pollfd p = { 0, POLLIN, 0 };
    if (::poll(&p, 1, 0) <= 0)
    {
      return false;
    }
    char c;
    return ::read(0, &c, 1) <= 0;
  };

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  igtl::ClientSocket::Pointer client;
  int k = 0;
  while (std::chrono::steady_clock::now() < end && !stdinClosed())
  {
    if (!client || !client->GetConnected())
    {
      client = server->WaitForConnection(50);
      continue;
    }
    auto message = igtl::TrackingDataMessage::New();
    message->SetDeviceName("TestTracker");
    igtl::TimeStamp::Pointer now = igtl::TimeStamp::New();
    now->GetTime();
    message->SetTimeStamp(now);
    igtl::Matrix4x4 probe = { { 1, 0, 0, static_cast<float>(++k) }, { 0, 1, 0, 20 }, { 0, 0, 1, 30 },
      { 0, 0, 0, 1 } };
    igtl::Matrix4x4 ref = { { 0, -1, 0, -1 }, { 1, 0, 0, -2 }, { 0, 0, 1, -3 }, { 0, 0, 0, 1 } };
    for (auto named : { std::make_pair("Probe", &probe), std::make_pair("Ref", &ref) })
    {
      auto element = igtl::TrackingDataElement::New();
      element->SetName(named.first);
      element->SetMatrix(*named.second);
      message->AddTrackingDataElement(element);
    }
    message->Pack();
    if (client->Send(message->GetPackPointer(), message->GetPackSize()) != 1)
    {
      client->CloseSocket();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}
