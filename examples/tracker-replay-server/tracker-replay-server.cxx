// A tracking server that replays a recorded pose file over OpenIGTLink.
//
//   tracker-replay-server [--port N] [--device NAME] [--rate HZ] [--loop]
//                         [--step] [--until-stdin-closes] [--gaps | --status]
//                         [FILE]
//
// FILE is a tracker recording (the stream's StartRecording: first line
// "# ostrel tracker recording 1") or a pose file. A recording is played with
// all its devices, each pose as it was received (matrix entries exact), at
// its recorded times; its metadata goes with it (as header version 2).
// Poses recorded as not valid are sent with --status (the default) as header
// version 2 TRANSFORMs whose metadata says TransformStatus OUT_OF_VIEW, and
// with --gaps not at all, so that the tool falls silent.
//
// A pose file (default: examples/data/probe-poses.txt of the data installed
// beside the program, share/ostrel/ under its prefix) holds one pose
// per line: a time in milliseconds, then a 4x4 locator matrix by rows
// (column 0 the tip, column 1 the normal pointing to the tip, column 2 the
// transverse direction); lines starting with # are comments. Every client
// that connects gets the whole file from its first line, as TRANSFORM
// messages of device NAME (default "Probe") at the recorded times (or at HZ
// poses per second), stamped with the time of sending. The pose's
// translation is the tip, its z axis the normal and its x axis the
// transverse direction made perpendicular to it.
//
// With --step, standard input paces the replay instead of the clock: a
// client gets the first pose on connecting, then pose i (counting from the
// first) once i + 1 lines have been read; the server ends when standard
// input closes. A script that must see every pose (the guided session)
// writes one line per pose it has handled.
//
// The server listens on 127.0.0.1 only (port 0: a free port) and prints
// "port N" on standard output once it listens. It runs until it is ended
// (SIGTERM, SIGINT), or, with --until-stdin-closes, until standard input
// closes.
#include "vtkTRKIGTLinkLoopbackServer.h"
#include "vtkTRKIGTLinkRecording.h"

#include <igtlServerSocket.h>
#include <igtlTimeStamp.h>
#include <igtl_util.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Row
{
  double TimeMs = 0;
  std::string Device; // empty: the --device name
  bool Valid = true;
  float Pose[4][4];
  std::vector<std::pair<std::string, std::string>> Metadata;
};


std::atomic<bool> Stop{ false };

// Lines read from standard input in step mode, and who waits for them.
std::mutex StepLock;
std::condition_variable StepMore;
long Steps = 0;

// Waits until more than @a i steps were read; false when the server stops.
bool WaitForStep(long i)
{
  std::unique_lock<std::mutex> lock(StepLock);
  while (!Stop && Steps <= i)
  {
    StepMore.wait_for(lock, std::chrono::milliseconds(100));
  }
  return !Stop;
}


// The pose of a locator row: translation P, z = N, x = T made perpendicular
// to N, y = z x x. False when N or T has no usable direction.
bool PoseOfLocator(const double v[16], float (&m)[4][4])
{
  double p[3], n[3], t[3];
  for (int i = 0; i < 3; ++i)
  {
    p[i] = v[4 * i + 0];
    n[i] = v[4 * i + 1];
    t[i] = v[4 * i + 2];
  }
  const double nn = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(nn > 0))
  {
    return false;
  }
  for (double& c : n)
  {
    c /= nn;
  }
  const double d = t[0] * n[0] + t[1] * n[1] + t[2] * n[2];
  for (int i = 0; i < 3; ++i)
  {
    t[i] -= d * n[i];
  }
  const double tn = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
  if (!(tn > 0))
  {
    return false;
  }
  for (double& c : t)
  {
    c /= tn;
  }
  const double y[3] = { n[1] * t[2] - n[2] * t[1], n[2] * t[0] - n[0] * t[2],
    n[0] * t[1] - n[1] * t[0] };
  for (int i = 0; i < 3; ++i)
  {
    m[i][0] = static_cast<float>(t[i]);
    m[i][1] = static_cast<float>(y[i]);
    m[i][2] = static_cast<float>(n[i]);
    m[i][3] = static_cast<float>(p[i]);
  }
  m[3][0] = m[3][1] = m[3][2] = 0;
  m[3][3] = 1;
  return true;
}

// One line of a recording, as a row to send.
bool ReadRecordingLine(const std::string& text, Row& row)
{
  vtkTRKIGTLinkRecording::Line line;
  if (!vtkTRKIGTLinkRecording::ReadLine(text, line) || line.Device.size() > 20)
  {
    return false;
  }
  row.TimeMs = 1000 * line.Seconds;
  row.Device = line.Device;
  row.Valid = line.Valid == 1;
  for (int i = 0; i < 16; ++i)
  {
    row.Pose[i / 4][i % 4] = static_cast<float>(line.Matrix[i]);
  }
  row.Metadata = line.Metadata;
  return true;
}

bool ReadPoses(const std::string& file, std::vector<Row>& rows)
{
  std::ifstream in(file);
  if (!in)
  {
    std::fprintf(stderr, "tracker-replay-server: cannot read %s\n", file.c_str());
    return false;
  }
  std::string line;
  int number = 0;
  bool recording = false;
  while (std::getline(in, line))
  {
    ++number;
    if (number == 1 && line == vtkTRKIGTLinkRecording::FormatLine)
    {
      recording = true;
      continue;
    }
    if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos)
    {
      continue;
    }
    if (recording)
    {
      Row row;
      if (!ReadRecordingLine(line, row))
      {
        std::fprintf(stderr, "tracker-replay-server: %s:%d is not a recorded pose\n", file.c_str(), number);
        return false;
      }
      rows.push_back(row);
      continue;
    }
    std::istringstream words(line);
    double time, v[16];
    words >> time;
    for (double& x : v)
    {
      words >> x;
    }
    Row row;
    if (!words || !PoseOfLocator(v, row.Pose))
    {
      std::fprintf(stderr, "tracker-replay-server: %s:%d is not a time and a locator matrix\n",
        file.c_str(), number);
      return false;
    }
    row.TimeMs = time;
    rows.push_back(row);
  }
  if (rows.empty())
  {
    std::fprintf(stderr, "tracker-replay-server: %s holds no poses\n", file.c_str());
    return false;
  }
  return true;
}

struct Options
{
  int Port = 18944;
  std::string Device = "Probe";
  double Rate = 0; // poses per second; 0: the recorded times
  bool Step = false;
  bool Loop = false;
  bool UntilStdinCloses = false;
  bool Gaps = false; // poses not valid: not sent (else sent with an OUT_OF_VIEW status)
  std::string File;
};

std::string BigEndian(std::uint64_t v, int n)
{
  std::string out(static_cast<std::size_t>(n), '\0');
  for (int i = n - 1; i >= 0; --i)
  {
    out[static_cast<std::size_t>(i)] = static_cast<char>(v & 0xff);
    v >>= 8;
  }
  return out;
}

// The bytes of a TRANSFORM of @a row, stamped now: header version 1, or 2
// with the row's metadata (and its status) when it has any.
std::string Packed(const Row& row, const Options& o)
{
  std::string content;
  for (int col = 0; col < 4; ++col)
  {
    for (int r = 0; r < 3; ++r)
    {
      std::uint32_t bits;
      std::memcpy(&bits, &row.Pose[r][col], sizeof(bits));
      content += BigEndian(bits, 4);
    }
  }
  auto metadata = row.Metadata;
  if (!row.Valid)
  {
    bool hasStatus = false;
    for (auto& entry : metadata)
    {
      if (entry.first == "TransformStatus")
      {
        entry.second = "OUT_OF_VIEW";
        hasStatus = true;
      }
    }
    if (!hasStatus)
    {
      metadata.emplace_back("TransformStatus", "OUT_OF_VIEW");
    }
  }
  int version = 1;
  std::string body = content;
  if (!metadata.empty())
  {
    version = 2;
    std::string metaHeader = BigEndian(metadata.size(), 2), meta;
    for (const auto& entry : metadata)
    {
      metaHeader += BigEndian(entry.first.size(), 2) + BigEndian(3, 2) + BigEndian(entry.second.size(), 4);
      meta += entry.first + entry.second;
    }
    body = BigEndian(12, 2) + BigEndian(metaHeader.size(), 2) + BigEndian(meta.size(), 4) +
      BigEndian(0, 4) + content + metaHeader + meta;
  }
  auto stamp = igtl::TimeStamp::New();
  stamp->GetTime();
  unsigned int seconds, fraction;
  stamp->GetTimeStamp(&seconds, &fraction);
  std::string name = row.Device.empty() ? o.Device : row.Device;
  name.resize(20, '\0');
  std::string type = "TRANSFORM";
  type.resize(12, '\0');
  const std::uint64_t crc =
    crc64(reinterpret_cast<unsigned char*>(const_cast<char*>(body.data())), body.size(), 0ull);
  return BigEndian(static_cast<std::uint64_t>(version), 2) + type + name +
    BigEndian((static_cast<std::uint64_t>(seconds) << 32) | fraction, 8) + BigEndian(body.size(), 8) +
    BigEndian(crc, 8) + body;
}

// Plays the rows to one client until it leaves, the file ends (unless
// looping) or the server stops.
void Serve(igtl::ClientSocket::Pointer client, const std::vector<Row>& rows, const Options& o)
{
  using Clock = std::chrono::steady_clock;
  auto send = [&](const Row& row) {
    if (!row.Valid && o.Gaps)
    {
      return true;
    }
    const std::string bytes = Packed(row, o);
    return client->Send(bytes.data(), bytes.size()) == 1;
  };
  // Stepped, the tool shows where it is at once, then waits for the steps.
  if (o.Step && !send(rows[0]))
  {
    return;
  }
  do
  {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < rows.size() && !Stop; ++i)
    {
      if (o.Step)
      {
        if (!WaitForStep(static_cast<long>(i)) || !send(rows[i]))
        {
          return;
        }
        continue;
      }
      const double at = o.Rate > 0 ? 1000.0 * static_cast<double>(i) / o.Rate : rows[i].TimeMs - rows[0].TimeMs;
      std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long long>(at * 1000)));
      if (!send(rows[i]))
      {
        return;
      }
    }
  } while (o.Loop && !Stop && !o.Step);
  // Stay connected with the last pose sent, as a tracker holding still does,
  // until the client leaves or the server stops.
  while (!Stop)
  {
    char c;
    client->SetReceiveTimeout(200);
    if (client->Receive(&c, 1) == 0 && !client->GetConnected())
    {
      return;
    }
  }
}

int Usage()
{
  std::fprintf(stderr,
    "usage: tracker-replay-server [--port N] [--device NAME] [--rate HZ] [--loop] "
    "[--step] [--until-stdin-closes] [--gaps | --status] [FILE]\n");
  return 2;
}

// The session's pose file, found from the program itself: the data lies at
// the same place relative to bin/ in an installed tree and in the build tree.
std::string DefaultPoses()
{
  char exe[4096];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0)
  {
    return OSTREL_POSES_FROM_BIN;
  }
  std::string dir(exe, static_cast<size_t>(n));
  dir.erase(dir.find_last_of('/'));
  return dir + "/" OSTREL_POSES_FROM_BIN;
}
}

int main(int argc, char* argv[])
{
  Options o;
  for (int i = 1; i < argc; ++i)
  {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--port" && hasValue)
    {
      char* end;
      const long port = std::strtol(argv[++i], &end, 10);
      if (*end || port < 0 || port > 65535)
      {
        return Usage();
      }
      o.Port = static_cast<int>(port);
    }
    else if (a == "--device" && hasValue)
    {
      o.Device = argv[++i];
      if (o.Device.empty() || o.Device.size() > 20)
      {
        std::fprintf(stderr, "tracker-replay-server: a device name has 1 to 20 bytes\n");
        return 2;
      }
    }
    else if (a == "--rate" && hasValue)
    {
      o.Rate = std::atof(argv[++i]);
      if (!(o.Rate > 0))
      {
        return Usage();
      }
    }
    else if (a == "--step")
    {
      o.Step = true;
    }
    else if (a == "--loop")
    {
      o.Loop = true;
    }
    else if (a == "--until-stdin-closes")
    {
      o.UntilStdinCloses = true;
    }
    else if (a == "--gaps")
    {
      o.Gaps = true;
    }
    else if (a == "--status")
    {
      o.Gaps = false;
    }
    else if (!a.empty() && a[0] != '-' && o.File.empty())
    {
      o.File = a;
    }
    else
    {
      return Usage();
    }
  }
  if (o.File.empty())
  {
    o.File = DefaultPoses();
  }
  std::vector<Row> rows;
  if (!ReadPoses(o.File, rows))
  {
    return 1;
  }

  // Every client thread that allocates would otherwise get a malloc arena of
  // its own (64 MB of address space each, up to eight per core), kept after
  // the thread ends: many short clients took gigabytes. Two serve all.
  ::mallopt(M_ARENA_MAX, 2);
  ::signal(SIGPIPE, SIG_IGN);
  // SIGTERM and SIGINT are taken by a thread of their own, so that no
  // socket call of the library is interrupted by them.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGINT);
  ::pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  std::thread([ending] {
    int signal;
    ::sigwait(&ending, &signal);
    Stop = true;
  }).detach();

  auto server = vtkTRKIGTLinkLoopbackServer::New();
  const int port = server->Listen(o.Port);
  if (port < 0)
  {
    std::fprintf(stderr, "tracker-replay-server: cannot listen on 127.0.0.1:%d\n", o.Port);
    return 1;
  }
  std::printf("port %d\n", port);
  std::fflush(stdout);

  // One thread per client; a finished one is joined at the next turn, so
  // that clients coming and going do not pile up threads.
  struct Client
  {
    std::thread Thread;
    std::atomic<bool> Done{ false };
  };
  std::list<Client> clients;
  while (!Stop)
  {
    for (auto it = clients.begin(); it != clients.end();)
    {
      if (it->Done)
      {
        it->Thread.join();
        it = clients.erase(it);
      }
      else
      {
        ++it;
      }
    }
    if (o.UntilStdinCloses || o.Step)
    {
      pollfd in = { 0, POLLIN, 0 };
      char buffer[256];
      ssize_t got = 0;
      if (::poll(&in, 1, 0) > 0 && (got = ::read(0, buffer, sizeof(buffer))) <= 0)
      {
        break;
      }
      long lines = 0;
      for (ssize_t k = 0; k < got; ++k)
      {
        lines += buffer[k] == '\n';
      }
      if (lines > 0)
      {
        std::lock_guard<std::mutex> lock(StepLock);
        Steps += lines;
        StepMore.notify_all();
      }
    }
    igtl::ClientSocket::Pointer client = server->WaitForConnection(o.Step ? 2 : 100);
    if (client)
    {
      clients.emplace_back();
      Client& c = clients.back();
      c.Thread = std::thread([client, &rows, &o, &c] {
        Serve(client, rows, o);
        c.Done = true;
      });
    }
  }
  Stop = true;
  for (Client& c : clients)
  {
    c.Thread.join();
  }
  return 0;
}
