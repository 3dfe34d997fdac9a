// libFuzzer target: bytes as a tracking server would send them, into the
// receiver's framing and body readers (no socket). With the first byte odd,
// every message's CRC is set right first, so that the bodies are read
// rather than refused at the CRC.
#include "vtkTRKIGTLinkReceiver.h"

#include <igtl_util.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::uint64_t BigEndian(const unsigned char* p, int n)
{
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i)
  {
    v = (v << 8) | p[i];
  }
  return v;
}

void FixCrcs(std::vector<unsigned char>& bytes)
{
  std::size_t at = 0;
  while (bytes.size() - at >= 58)
  {
    const std::uint64_t size = BigEndian(bytes.data() + at + 42, 8);
    if (size > bytes.size() - at - 58)
    {
      return;
    }
    std::uint64_t crc = crc64(bytes.data() + at + 58, size, 0ull);
    for (int i = 7; i >= 0; --i)
    {
      bytes[at + 50 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc & 0xff);
      crc >>= 8;
    }
    at += 58 + static_cast<std::size_t>(size);
  }
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 1)
  {
    return 0;
  }
  std::vector<unsigned char> bytes(data + 1, data + size);
  if (data[0] & 1)
  {
    FixCrcs(bytes);
  }
  vtkTRKIGTLinkReceiver receiver;
  std::string reason;
  const std::size_t taken = receiver.TakeMessages(bytes.data(), bytes.size(), reason);
  if (taken > bytes.size())
  {
    __builtin_trap();
  }
  // Everything kept must read back: names, finite poses, metadata.
  for (const std::string& name : receiver.GetDeviceNames())
  {
    vtkTRKIGTLinkReceiver::Pose pose;
    if (!receiver.GetPose(name, pose) || name.empty())
    {
      __builtin_trap();
    }
    for (double v : pose.Matrix)
    {
      if (!std::isfinite(v))
      {
        __builtin_trap();
      }
    }
    for (const std::string& key : receiver.GetMetadataKeys(name))
    {
      std::string value;
      if (!receiver.GetMetadata(name, key, value))
      {
        __builtin_trap();
      }
    }
  }
  return 0;
}
