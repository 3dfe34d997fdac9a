// The volume file formats of libXDOCVolumeIO.so (see vtkXDOCVolumeIO.h):
// NIfTI-1, NRRD and MetaImage read, NRRD and NIfTI-1 written. The headers
// are parsed here and the voxels read straight into the image's own
// buffer, so that the reader's output is the only copy and every size the
// file declares is checked against the bytes that hold it first.
#include "vtkXDOCInputFile.h"
#include "vtkXDOCVolumeNumbers.h"
#include "vtkXDOCVolumeIO.h"
#include "vtkXDOCVolumeImage.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkType.h>
#include <vtksys/SystemTools.hxx>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace
{
using u64 = std::uint64_t;

/** Deflate packs at most about 1032 bytes into one: a bound for what a compressed file can hold. */
constexpr u64 MaxDeflateRatio = 1032;

// A VTK scalar type constant with its size in bytes. The type tables fill both together: the
// constant decides what kind of image is allocated, the size drives the bounds checks and the byte
// swap.
struct ScalarType
{
  int VTK = 0;
  int Bytes = 0;
};

// Sizes of the types that the text header tables map to, and 0 for others, VTK_CHAR included. A
// new table entry needs a case here, or its voxels would count as zero bytes.
int VTKTypeSize(int t)
{
  switch (t)
  {
    case VTK_SIGNED_CHAR:
    case VTK_UNSIGNED_CHAR:
      return 1;
    case VTK_SHORT:
    case VTK_UNSIGNED_SHORT:
      return 2;
    case VTK_INT:
    case VTK_UNSIGNED_INT:
    case VTK_FLOAT:
      return 4;
    case VTK_LONG_LONG:
    case VTK_UNSIGNED_LONG_LONG:
    case VTK_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

std::string Lower(std::string s)
{
  for (char& ch : s)
  {
    // tolower is defined only for EOF and the values of unsigned char, so a negative char must be
    // converted first.
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return s;
}

std::string Trim(const std::string& s)
{
  size_t b = s.find_first_not_of(" \t\r\n");
  size_t e = s.find_last_not_of(" \t\r\n");
  // Text of blanks alone gives an empty string. When b is found, e is found too and is not
  // smaller, so the length is at least 1.
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string Num(double v)
{
  return vtkXDOCVolumeNumbers::Format(v);
}

/** Numbers separated by blanks, commas or brackets; false when a word is not a finite number. */
bool ParseNumbers(const std::string& text, std::vector<double>& out)
{
  std::string t = text;
  // With commas and brackets turned into blanks, one splitter reads "(1,0,0) (0,1,0)" as six
  // words. The grouping is lost.
  for (char& ch : t)
  {
    if (ch == ',' || ch == '(' || ch == ')' || ch == '\t')
    {
      ch = ' ';
    }
  }
  std::istringstream words(t);
  std::string w;
  out.clear();
  while (words >> w)
  {
    double v;
    if (!vtkXDOCVolumeNumbers::Parse(w, v))
    {
      return false;
    }
    out.push_back(v);
  }
  // Text without words gives an empty list and true, so callers have to check how many numbers
  // they got.
  return true;
}

/** The open file a volume is read from. */
struct Source
{
  vtkXDOCInputFile File;
  std::string Path;
  // Taken once in Open; Head and the size checks rely on it and do not ask the file again.
  u64 Size = 0;

  bool Open(const std::string& path, std::string& error)
  {
    this->Path = path;
    if (!this->File.Open(path, error))
    {
      return false;
    }
    this->Size = this->File.GetSize();
    return true;
  }

  /** Up to @a n bytes from @a offset. */
  std::string Head(u64 offset, u64 n)
  {
    std::string out;
    if (offset >= this->Size)
    {
      return out;
    }
    // Clamped to the end of the file. A result shorter than n is not reported as an error, so
    // callers that need all n bytes compare the length.
    n = std::min(n, this->Size - offset);
    out.resize(static_cast<size_t>(n));
    size_t got = 0;
    while (got < out.size())
    {
      // pread takes its own offset, so header reads, the inflater and raw voxel reads share one
      // descriptor without moving a common file position.
      ssize_t r = ::pread(this->File.GetDescriptor(), &out[got], out.size() - got, static_cast<off_t>(offset + got));
      if (r <= 0)
      {
        break;
      }
      got += static_cast<size_t>(r);
    }
    out.resize(got);
    return out;
  }

  // Reads exactly n bytes straight into dst. One pread may return less than asked, so it goes on
  // from where the last one stopped, repeats a call that a signal interrupted, and gives false
  // with the number of lacking bytes when the file ends.
  bool ReadRaw(u64 offset, void* dst, u64 n, std::string& error)
  {
    char* p = static_cast<char*>(dst);
    u64 got = 0;
    while (got < n)
    {
      const size_t chunk = static_cast<size_t>(std::min<u64>(n - got, u64(1) << 30));
      ssize_t r = ::pread(this->File.GetDescriptor(), p + got, chunk, static_cast<off_t>(offset + got));
      if (r < 0 && errno == EINTR)
      {
        continue;
      }
      if (r <= 0)
      {
        error = this->Path + " is truncated: it ends " + std::to_string(n - got) +
          " bytes before the voxels' end";
        return false;
      }
      got += static_cast<u64>(r);
    }
    return true;
  }
};

/** Inflates a gzip or zlib stream that starts at an offset of a file. */
class Inflater
{
public:
  // Keeps a reference to the source, which must stay open and alive as long as the inflater.
  Inflater(Source& source, u64 offset)
    : In(source)
    , Offset(offset)
  {
    // zlib uses its own allocator only when the allocator fields are null. The zeroed state also
    // lets the destructor call inflateEnd after a failed start.
    std::memset(&this->Stream, 0, sizeof(this->Stream));
    // 15 + 32: either header, found out from the stream itself.
    this->Ready = inflateInit2(&this->Stream, 15 + 32) == Z_OK;
  }
  ~Inflater() { inflateEnd(&this->Stream); }

  /** Exactly @a n bytes into @a dst, or false with the reason. */
  bool Read(void* dst, u64 n, std::string& error)
  {
    if (!this->Ready)
    {
      error = "cannot start zlib";
      return false;
    }
    char* p = static_cast<char*>(dst);
    u64 done = 0;
    while (done < n)
    {
      // The stream's state lives on between calls, so a caller can read a header, skip some bytes
      // and read the voxels one after the other. Reaching the stream's end is an error only when
      // more bytes are still wanted.
      if (this->Ended)
      {
        error = this->In.Path + " is truncated: its compressed data ends " + std::to_string(n - done) +
          " bytes before the voxels' end";
        return false;
      }
      // Refilled only when zlib has used up the last piece: next_in points into Chunk, and
      // replacing it earlier would lose input that was not yet inflated.
      if (this->Stream.avail_in == 0)
      {
        this->Chunk = this->In.Head(this->Offset, 1 << 20);
        this->Offset += this->Chunk.size();
        if (this->Chunk.empty())
        {
          error = this->In.Path + " is truncated: its compressed data ends " + std::to_string(n - done) +
            " bytes before the voxels' end";
          return false;
        }
        this->Stream.next_in = reinterpret_cast<Bytef*>(&this->Chunk[0]);
        this->Stream.avail_in = static_cast<uInt>(this->Chunk.size());
      }
      // avail_out is a 32-bit count, so output is asked for in steps of at most 1 GiB. What
      // inflate leaves there is subtracted: 100 wanted with 30 left adds 70 to done.
      const u64 want = std::min<u64>(n - done, u64(1) << 30);
      this->Stream.next_out = reinterpret_cast<Bytef*>(p + done);
      this->Stream.avail_out = static_cast<uInt>(want);
      int r = inflate(&this->Stream, Z_NO_FLUSH);
      done += want - this->Stream.avail_out;
      if (r == Z_STREAM_END)
      {
        this->Ended = true;
      }
      else if (r != Z_OK && r != Z_BUF_ERROR)
      {
        // Z_BUF_ERROR does not come here, as it only says that inflate could make no progress with
        // the input at hand; the loop then loads the next piece.
        error = this->In.Path + ": the compressed data is damaged (" +
          (this->Stream.msg ? this->Stream.msg : "zlib error " + std::to_string(r)) + ")";
        return false;
      }
    }
    return true;
  }

  // A deflate stream has no random access, so the bytes to pass over are inflated into a scratch
  // buffer of at most 64 KiB and dropped. With n = 0 nothing is read.
  bool Skip(u64 n, std::string& error)
  {
    std::vector<char> scratch(static_cast<size_t>(std::min<u64>(n, 1 << 16)));
    while (n > 0)
    {
      const u64 step = std::min<u64>(n, scratch.size());
      if (!this->Read(scratch.data(), step, error))
      {
        return false;
      }
      n -= step;
    }
    return true;
  }

private:
  Source& In;
  // File position of the next piece to load, which runs ahead of the bytes already inflated.
  u64 Offset;
  z_stream Stream;
  // The compressed piece that Stream.next_in points into; it has to stay unchanged until avail_in
  // is 0.
  std::string Chunk;
  bool Ready = false;
  bool Ended = false;
};

/** The size of the voxels, or false with the reason when a dimension is not positive or it overflows. */
bool VoxelBytes(const std::string& path, const long long dims[3], int bytes, u64& total, std::string& error)
{
  total = static_cast<u64>(bytes);
  for (int a = 0; a < 3; ++a)
  {
    if (dims[a] <= 0)
    {
      error = path + ": dimension " + std::to_string(a + 1) + " is " + std::to_string(dims[a]) +
        "; every dimension must be at least 1";
      return false;
    }
    // VTK holds image dimensions as int, so a longer axis could not be passed on.
    if (dims[a] > std::numeric_limits<int>::max())
    {
      error = path + ": dimension " + std::to_string(a + 1) + " is " + std::to_string(dims[a]) +
        "; at most " + std::to_string(std::numeric_limits<int>::max()) + " voxels are read along an axis";
      return false;
    }
    // Divides rather than multiplies, so that the test itself cannot overflow: the product fits
    // exactly when total is at most the maximum divided by the dimension.
    if (total > std::numeric_limits<u64>::max() / static_cast<u64>(dims[a]))
    {
      error = path + ": the declared size " + std::to_string(dims[0]) + " x " + std::to_string(dims[1]) +
        " x " + std::to_string(dims[2]) + " overflows";
      return false;
    }
    total *= static_cast<u64>(dims[a]);
  }
  // The cap is 2^40 bytes, 1 TiB. A volume of 512 x 512 x 300 two-byte voxels comes to 157,286,400
  // bytes, far below it.
  if (total > (u64(1) << 40))
  {
    error = path + ": the declared size of " + std::to_string(total) + " bytes is beyond what can be read";
    return false;
  }
  return true;
}

// Reverses the bytes of each of count elements in place: 01 02 03 04 becomes 04 03 02 01. Elements
// of one byte have no order and are left as they are.
void SwapBytes(void* data, u64 count, int size)
{
  if (size < 2)
  {
    return;
  }
  char* p = static_cast<char*>(data);
  for (u64 n = 0; n < count; ++n, p += size)
  {
    std::reverse(p, p + size);
  }
}

// Looks at the first byte in memory of the 16-bit number 1: it is 1 on a little-endian host and 0
// on a big-endian one.
bool HostIsBigEndian()
{
  const std::uint16_t one = 1;
  return *reinterpret_cast<const unsigned char*>(&one) == 0;
}

/** Matrix from 3 axis steps and an origin: columns are the steps. */
void MatrixFrom(const double steps[3][3], const double origin[3], double m[16])
{
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      // steps is indexed by axis and then coordinate, while m is row-major, hence the swapped
      // indices: steps[1][0], the x part of a step along axis 1, lands in m[1].
      m[4 * r + c] = steps[c][r];
    }
    m[4 * r + 3] = origin[r];
  }
  m[12] = m[13] = m[14] = 0;
  m[15] = 1;
}

/** LPS to RAS: x and y change sign. */
void LPSToRAS(double m[16])
{
  // The loop covers the fourth column as well, so the origin turns with the directions: (10, 20,
  // 30) in LPS becomes (-10, -20, 30).
  for (int c = 0; c < 4; ++c)
  {
    m[c] = -m[c];
    m[4 + c] = -m[4 + c];
  }
}

/** Where and how the voxels lie in a file. */
struct Payload
{
  std::string DataFile; ///< the file that holds them (the header's own, or a detached one)
  long long Skip = 0;   ///< bytes before them; -1: they are the file's last bytes
  bool Compressed = false;
  // Byte order of the stored voxels, compared with the host's after reading. For one-byte types it
  // has no effect, since SwapBytes returns at once.
  bool BigEndian = false;
};

/**
 * Whether a data file of @a size bytes can hold the @a bytes of voxels that
 * @a payload declares (compressed: at deflate's best ratio); the offset of
 * raw voxels in @a offset. Checked before the image is allocated.
 */
bool PayloadFits(const Payload& payload, u64 size, u64 bytes, u64& offset, std::string& error)
{
  if (payload.Skip < -1)
  {
    error = payload.DataFile + ": a negative byte skip of " + std::to_string(payload.Skip);
    return false;
  }
  if (!payload.Compressed)
  {
    // A skip of -1 counts back from the end: in a file of 1000 bytes, 800 bytes of voxels start at
    // 200. If the file is smaller than the voxels, the offset becomes 0 and the next test refuses
    // it.
    offset = payload.Skip == -1 ? (size >= bytes ? size - bytes : 0) : static_cast<u64>(payload.Skip);
    // offset > size is tested first, because the unsigned size - offset would wrap around
    // otherwise.
    if (offset > size || size - offset < bytes)
    {
      error = payload.DataFile + " is truncated: it holds " + std::to_string(size > offset ? size - offset : 0) +
        " bytes of voxels where " + std::to_string(bytes) + " are declared";
      return false;
    }
    return true;
  }
  // The length of the compressed data is not declared, so its start cannot be counted back from
  // the end and -1 is refused here.
  if (payload.Skip < 0 || static_cast<u64>(payload.Skip) > size)
  {
    error = payload.DataFile + ": the compressed voxels' start lies outside the file";
    return false;
  }
  offset = static_cast<u64>(payload.Skip);
  // The extra 1024 bytes leave room for very short streams: 100 compressed bytes may declare up to
  // 100 * 1032 + 1024 = 104,224 bytes. This is an upper bound only; a stream that ends early is
  // found while inflating.
  if ((size - offset) * MaxDeflateRatio + 1024 < bytes)
  {
    error = payload.DataFile + " is truncated: " + std::to_string(size - offset) +
      " compressed bytes cannot hold the " + std::to_string(bytes) + " bytes of voxels declared";
    return false;
  }
  return true;
}

/** Reads the voxels of @a image (already sized) from @a data (the payload's open file) as @a payload says. */
bool ReadVoxels(const Payload& payload, Source& data, vtkImageData* image, int bytesPerVoxel, std::string& error)
{
  const u64 count = static_cast<u64>(image->GetNumberOfPoints());
  const u64 bytes = count * static_cast<u64>(bytesPerVoxel);
  void* dst = image->GetScalarPointer();
  u64 offset = 0;
  // Callers may have run this check before allocating, but the offset used for reading comes from
  // this call.
  if (!PayloadFits(payload, data.Size, bytes, offset, error))
  {
    return false;
  }
  if (!payload.Compressed)
  {
    if (!data.ReadRaw(offset, dst, bytes, error))
    {
      return false;
    }
  }
  else
  {
    Inflater in(data, offset);
    if (!in.Read(dst, bytes, error))
    {
      return false;
    }
  }
  // Swapped once the whole buffer is filled, since a single read can stop in the middle of a
  // voxel.
  if (payload.BigEndian != HostIsBigEndian())
  {
    SwapBytes(dst, count, bytesPerVoxel);
  }
  return true;
}

/** Header fields before the voxels are read: the same checks for every format. */
bool CheckGeometry(const std::string& path, const double spacing[3], std::string& error)
{
  for (int a = 0; a < 3; ++a)
  {
    // Written as !(x > 0) because a NaN compares false with everything and would pass a test for x
    // <= 0. Infinity needs the second test.
    if (!(spacing[a] > 0) || !std::isfinite(spacing[a]))
    {
      error = path + ": the spacing of axis " + std::to_string(a + 1) + " is " + Num(spacing[a]) +
        "; it must be a positive number";
      return false;
    }
  }
  return true;
}

/** Hands @a image (one reference for the caller) and its matrix to @a result; 1. */
int Deliver(vtkImageData* image, const double m[16], vtkXDOCVolumeReadResult* result)
{
  std::copy(m, m + 16, result->IJKToRAS);
  result->Image = image;
  // The readers hold the image in a smart pointer that drops its reference when they return; this
  // additional one outlives it and has to be released by whoever takes the result.
  image->Register(nullptr);
  return 1;
}

/** Allocates the image, reads the voxels into it as @a payload says, and delivers it; 0 on failure. */
int ReadAndDeliver(
  const Payload& payload, const long long dims[3], ScalarType type, const double m[16], vtkXDOCVolumeReadResult* result)
{
  // The declared size is bounded by the file before anything is allocated.
  u64 bytes = static_cast<u64>(type.Bytes);
  for (int a = 0; a < 3; ++a)
  {
    if (dims[a] <= 0 || __builtin_mul_overflow(bytes, static_cast<u64>(dims[a]), &bytes))
    {
      // The largest value stands for a product that overflowed, so that PayloadFits compares the
      // file with a size it cannot hold and not with a wrapped, small one.
      bytes = ~u64(0);
      break;
    }
  }
  // Sizes that are no sizes are refused by the allocation, in its words.
  const bool sized = dims[0] > 0 && dims[1] > 0 && dims[2] > 0;
  Source data;
  u64 offset = 0;
  // The order matters: PayloadFits needs the size that Open sets. ReadNrrd and ReadMeta have
  // passed their sizes through ParseSizes before they call this, so their dimensions are positive
  // by now.
  if (sized &&
    (!data.Open(payload.DataFile, result->Error) || !PayloadFits(payload, data.Size, bytes, offset, result->Error)))
  {
    return 0;
  }
  vtkSmartPointer<vtkImageData> image = vtkXDOCNewVolumeImage(dims, type.VTK, result->Error);
  // The voxels come from the same open file that was measured above, not from a second opening of
  // the path.
  if (!image || !ReadVoxels(payload, data, image, type.Bytes, result->Error))
  {
    return 0;
  }
  return Deliver(image, m, result);
}

// ---------------------------------------------------------------- NIfTI-1

template <class T>
T Field(const std::string& h, size_t offset, bool swap)
{
  // memcpy is used because a header field need not be aligned for T. The caller must make sure
  // that offset + sizeof(T) lies within h; ReadNifti has the full 348 bytes before its first call.
  T v;
  std::memcpy(&v, h.data() + offset, sizeof(T));
  if (swap)
  {
    SwapBytes(&v, 1, sizeof(T));
  }
  return v;
}

// Maps the header's data type code to a VTK type and its size. Codes that are not listed, such as
// those for complex and RGB voxels, give false and leave t unchanged.
bool NiftiType(int code, ScalarType& t)
{
  switch (code)
  {
    case 2: t = { VTK_UNSIGNED_CHAR, 1 }; return true;
    case 4: t = { VTK_SHORT, 2 }; return true;
    case 8: t = { VTK_INT, 4 }; return true;
    case 16: t = { VTK_FLOAT, 4 }; return true;
    case 64: t = { VTK_DOUBLE, 8 }; return true;
    case 256: t = { VTK_SIGNED_CHAR, 1 }; return true;
    case 512: t = { VTK_UNSIGNED_SHORT, 2 }; return true;
    case 768: t = { VTK_UNSIGNED_INT, 4 }; return true;
    case 1024: t = { VTK_LONG_LONG, 8 }; return true;
    case 1280: t = { VTK_UNSIGNED_LONG_LONG, 8 }; return true;
    default: return false;
  }
}

// The way back from NiftiType for the writer, with 0 for a type that cannot be stored. VTK_CHAR is
// written as signed 8-bit, so it reads back as VTK_SIGNED_CHAR. A type added to one of the two
// tables belongs in the other too.
int NiftiCode(int vtkType)
{
  switch (vtkType)
  {
    case VTK_UNSIGNED_CHAR: return 2;
    case VTK_SHORT: return 4;
    case VTK_INT: return 8;
    case VTK_FLOAT: return 16;
    case VTK_DOUBLE: return 64;
    case VTK_SIGNED_CHAR: case VTK_CHAR: return 256;
    case VTK_UNSIGNED_SHORT: return 512;
    case VTK_UNSIGNED_INT: return 768;
    case VTK_LONG_LONG: return 1024;
    case VTK_UNSIGNED_LONG_LONG: return 1280;
    default: return 0;
  }
}

/** The qform as the format defines it: quaternion, qfac, voxel sizes, offsets. */
void QForm(double b, double c, double d, double qfac, const double dx[3], const double off[3], double m[16])
{
  // The file stores only b, c and d; a follows from the quaternion having length 1.
  double a = 1.0 - (b * b + c * c + d * d);
  // Rounding can push b*b + c*c + d*d up to 1 or beyond, where the root below would fail. The
  // three are then scaled to length 1 and a is set to 0, which is a half turn.
  if (a < 1.e-7)
  {
    a = 1.0 / std::sqrt(b * b + c * c + d * d);
    b *= a;
    c *= a;
    d *= a;
    a = 0.0;
  }
  else
  {
    a = std::sqrt(a);
  }
  // With b = c = 0 and d = 0.7071, a is 0.7071 as well and the rows come out as (0, -1, 0), (1, 0,
  // 0), (0, 0, 1): a quarter turn about the third axis.
  const double R[3][3] = { { a * a + b * b - c * c - d * d, 2 * b * c - 2 * a * d, 2 * b * d + 2 * a * c },
    { 2 * b * c + 2 * a * d, a * a + c * c - b * b - d * d, 2 * c * d - 2 * a * b },
    { 2 * b * d - 2 * a * c, 2 * c * d + 2 * a * b, a * a + d * d - c * c - b * b } };
  // Only a negative qfac turns the third axis round, so a stored 0 counts as +1.
  const double zs = qfac < 0 ? -dx[2] : dx[2];
  for (int r = 0; r < 3; ++r)
  {
    m[4 * r + 0] = R[r][0] * dx[0];
    m[4 * r + 1] = R[r][1] * dx[1];
    m[4 * r + 2] = R[r][2] * zs;
    m[4 * r + 3] = off[r];
  }
  m[12] = m[13] = m[14] = 0;
  m[15] = 1;
}

// Calculates in double and narrows at the end: a stored 100 with slope 0.5 and intercept -10 gives
// 40. Both buffers must hold n values.
template <class T>
void ScaleInto(const T* in, float* out, u64 n, double slope, double inter)
{
  for (u64 v = 0; v < n; ++v)
  {
    out[v] = static_cast<float>(in[v] * slope + inter);
  }
}

/** Applies slope and intercept: a new float image (double stays double, scaled in place). */
vtkSmartPointer<vtkImageData> ApplyScaling(vtkImageData* raw, double slope, double inter, std::string& error)
{
  int dims[3];
  raw->GetDimensions(dims);
  const u64 n = static_cast<u64>(raw->GetNumberOfPoints());
  // Doubles are changed in place and the same image is returned, since float would lose precision.
  // Other types need a second image because the voxel type changes.
  if (raw->GetScalarType() == VTK_DOUBLE)
  {
    double* p = static_cast<double*>(raw->GetScalarPointer());
    for (u64 v = 0; v < n; ++v)
    {
      p[v] = p[v] * slope + inter;
    }
    return raw;
  }
  const long long d[3] = { dims[0], dims[1], dims[2] };
  vtkSmartPointer<vtkImageData> out = vtkXDOCNewVolumeImage(d, VTK_FLOAT, error);
  if (!out)
  {
    return nullptr;
  }
  float* o = static_cast<float*>(out->GetScalarPointer());
  void* in = raw->GetScalarPointer();
  switch (raw->GetScalarType())
  {
    // The macro expands to one case for each VTK scalar type, with VTK_TT as the matching C++
    // type, so ScaleInto runs with the type that is stored.
    vtkTemplateMacro(ScaleInto(static_cast<const VTK_TT*>(in), o, n, slope, inter));
  }
  return out;
}

// Reads a single-file NIfTI-1 volume: header, checks, allocation, voxels, then scaling. Either
// byte order is accepted. It does not use ReadAndDeliver, because a gzipped file holds its header
// inside the compressed stream, and the same inflater has to carry on from the header to the
// voxels.
int ReadNifti(const std::string& path, vtkXDOCVolumeReadResult* result)
{
  std::string& error = result->Error;
  Source src;
  if (!src.Open(path, error))
  {
    return 0;
  }
  // A gzip stream starts with the bytes 1f 8b. Going by them and not by the extension, a
  // compressed file named .nii is read as well as a plain one named .nii.gz.
  const std::string magic = src.Head(0, 2);
  const bool gz = magic.size() == 2 && static_cast<unsigned char>(magic[0]) == 0x1f &&
    static_cast<unsigned char>(magic[1]) == 0x8b;
  std::string h(348, '\0');
  std::unique_ptr<Inflater> inflater;
  if (gz)
  {
    // After this read the inflater stands at byte 348 of the inflated data, and the voxel read
    // further down continues from there.
    inflater.reset(new Inflater(src, 0));
    std::string why;
    if (!inflater->Read(&h[0], 348, why))
    {
      error = path + " is truncated: it ends inside the 348-byte NIfTI header";
      return 0;
    }
  }
  else
  {
    h = src.Head(0, 348);
    if (h.size() < 348)
    {
      error = path + " is truncated: it ends inside the 348-byte NIfTI header (" + std::to_string(h.size()) +
        " bytes)";
      return 0;
    }
  }
  // The header size doubles as the test for byte order: 348 seen in the wrong order is 1543569408,
  // and only then are the bytes swapped and tested once more.
  int sizeofHdr = Field<int>(h, 0, false);
  bool swap = false;
  if (sizeofHdr != 348)
  {
    swap = true;
    sizeofHdr = Field<int>(h, 0, true);
  }
  if (sizeofHdr != 348)
  {
    error = path + " is not a NIfTI-1 file (its header size is not 348)";
    return 0;
  }
  const std::string mg = h.substr(344, 4);
  if (mg.compare(0, 3, "ni1") == 0)
  {
    error = path + ": a NIfTI header with a separate .img file; only single .nii files are read";
    return 0;
  }
  // The string is built with an explicit length of 4, because the magic ends in a zero byte that
  // would be lost otherwise.
  if (mg.compare(0, 4, std::string("n+1\0", 4)) != 0)
  {
    error = path + " is not a NIfTI-1 file (no \"n+1\" magic)";
    return 0;
  }
  short dim[8];
  float pixdim[8];
  // Entry 0 of both arrays is special: dim[0] is the number of dimensions and pixdim[0] is qfac.
  // The values for the axes start at index 1.
  for (int n = 0; n < 8; ++n)
  {
    dim[n] = Field<short>(h, 40 + 2 * n, swap);
    pixdim[n] = Field<float>(h, 76 + 4 * n, swap);
  }
  if (dim[0] < 1 || dim[0] > 7)
  {
    error = path + ": dim[0] is " + std::to_string(dim[0]) + "; it must be 1 to 7";
    return 0;
  }
  long long dims[3] = { 1, 1, 1 };
  for (int a = 0; a < 3; ++a)
  {
    // Axes that the file does not have count as one voxel: dim = {2, 256, 256} becomes 256 x 256 x
    // 1.
    dims[a] = a < dim[0] ? dim[a + 1] : 1;
  }
  // Further dimensions are accepted as long as their length is 1: {4, 64, 64, 30, 1} is still a
  // volume, while {4, 64, 64, 30, 2} is refused.
  for (int a = 4; a <= dim[0]; ++a)
  {
    if (dim[a] > 1)
    {
      error = path + ": a " + std::to_string(dim[0]) + "-D image; only 3-D volumes are read";
      return 0;
    }
  }
  ScalarType type;
  const short datatype = Field<short>(h, 70, swap);
  if (!NiftiType(datatype, type))
  {
    error = path + ": unsupported NIfTI data type " + std::to_string(datatype);
    return 0;
  }
  const short bitpix = Field<short>(h, 72, swap);
  // bitpix repeats what the data type already says: type 4, a 16-bit integer, must come with 16.
  // If the two disagree, the size of a voxel is in doubt.
  if (bitpix != 8 * type.Bytes)
  {
    error = path + ": bitpix " + std::to_string(bitpix) + " does not match data type " + std::to_string(datatype);
    return 0;
  }
  u64 bytes = 0;
  if (!VoxelBytes(path, dims, type.Bytes, bytes, error))
  {
    return 0;
  }
  const float voxOffset = Field<float>(h, 108, swap);
  // The offset is stored as a float. It has to be finite and in range before the cast below, since
  // converting a NaN or an out-of-range value to an integer is undefined.
  if (!std::isfinite(voxOffset) || voxOffset < 348 || voxOffset > 1e12 || voxOffset != std::floor(voxOffset))
  {
    error = path + ": vox_offset " + Num(voxOffset) + " is not a whole number of bytes past the header";
    return 0;
  }
  const u64 offset = static_cast<u64>(voxOffset);
  // Geometry: sform when its code is set, else qform, else voxel sizes alone.
  const short qcode = Field<short>(h, 252, swap);
  const short scode = Field<short>(h, 254, swap);
  double m[16];
  if (scode > 0)
  {
    for (int r = 0; r < 3; ++r)
    {
      for (int c = 0; c < 4; ++c)
      {
        // The three rows start at bytes 280, 296 and 312, each with three axis components and an
        // offset. The world axes of NIfTI already are RAS, so no sign changes.
        m[4 * r + c] = Field<float>(h, 280 + 16 * r + 4 * c, swap);
      }
    }
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
  }
  else
  {
    // pixdim says nothing about axes beyond dim[0]; they get 1.0 and so pass the spacing check.
    // The sform branch needs no such check, as it takes its steps from the matrix alone.
    const double dx[3] = { pixdim[1], dim[0] >= 2 ? pixdim[2] : 1.0, dim[0] >= 3 ? pixdim[3] : 1.0 };
    if (!CheckGeometry(path, dx, error))
    {
      return 0;
    }
    if (qcode > 0)
    {
      const double off[3] = { Field<float>(h, 268, swap), Field<float>(h, 272, swap), Field<float>(h, 276, swap) };
      const double qb = Field<float>(h, 256, swap), qc = Field<float>(h, 260, swap), qd = Field<float>(h, 264, swap);
      if (!std::isfinite(qb) || !std::isfinite(qc) || !std::isfinite(qd) || !std::isfinite(off[0]) ||
        !std::isfinite(off[1]) || !std::isfinite(off[2]))
      {
        error = path + ": the qform holds a value that is not a finite number";
        return 0;
      }
      QForm(qb, qc, qd, pixdim[0], dx, off, m);
    }
    else
    {
      const double steps[3][3] = { { dx[0], 0, 0 }, { 0, dx[1], 0 }, { 0, 0, dx[2] } };
      const double zero[3] = { 0, 0, 0 };
      // With a zero origin the first voxel lies at the world origin, and the warning tells the
      // caller that this placement was not stored in the file.
      MatrixFrom(steps, zero, m);
      result->Warning = path + " sets neither sform nor qform: placed by its voxel sizes alone";
    }
  }
  // The sform values were taken over unchecked, so a NaN or infinity among them is caught here.
  for (int n = 0; n < 16; ++n)
  {
    if (!std::isfinite(m[n]))
    {
      error = path + ": the " + std::string(scode > 0 ? "sform" : "qform") +
        " holds a value that is not a finite number";
      return 0;
    }
  }
  if (!gz && (offset > src.Size || src.Size - offset < bytes))
  {
    error = path + " is truncated: it holds " + std::to_string(src.Size > offset ? src.Size - offset : 0) +
      " bytes of voxels where " + std::to_string(bytes) + " are declared";
    return 0;
  }
  // The voxels start after offset inflated bytes, so the stream has to yield bytes + offset.
  // PayloadFits does not suit this case, because its skip counts bytes of the file and not
  // inflated ones.
  if (gz && src.Size * MaxDeflateRatio + 1024 < bytes + offset)
  {
    error = path + " is truncated: " + std::to_string(src.Size) + " compressed bytes cannot hold the " +
      std::to_string(bytes) + " bytes of voxels declared";
    return 0;
  }
  vtkSmartPointer<vtkImageData> image = vtkXDOCNewVolumeImage(dims, type.VTK, error);
  if (!image)
  {
    return 0;
  }
  if (gz)
  {
    // The header is already inflated, so only the rest is skipped: 4 bytes for an offset of 352.
    // The offset was checked to be at least 348, so the difference cannot wrap.
    if (!inflater->Skip(offset - 348, error) || !inflater->Read(image->GetScalarPointer(), bytes, error))
    {
      return 0;
    }
    // This branch does not pass through ReadVoxels and has to swap for itself.
    if (swap)
    {
      SwapBytes(image->GetScalarPointer(), static_cast<u64>(image->GetNumberOfPoints()), type.Bytes);
    }
  }
  else
  {
    Payload payload;
    payload.DataFile = path;
    payload.Skip = static_cast<long long>(offset);
    // swap only says that the file's order differs from the host's; the comparison turns this into
    // an absolute order. On a little-endian host swap = true gives big-endian, and ReadVoxels then
    // swaps.
    payload.BigEndian = swap != HostIsBigEndian();
    if (!ReadVoxels(payload, src, image, type.Bytes, error))
    {
      return 0;
    }
  }
  const float slope = Field<float>(h, 112, swap);
  const float inter = Field<float>(h, 116, swap);
  // A slope of 0 means by the format's definition that there is no scaling, and slope 1 with
  // intercept 0 changes nothing. In both cases the voxels keep their stored type and are not
  // turned into float.
  if (std::isfinite(slope) && slope != 0 && std::isfinite(inter) && (slope != 1 || inter != 0))
  {
    // The assignment drops the raw image. Until then both images are in memory, except for double
    // voxels.
    image = ApplyScaling(image, slope, inter, error);
    if (!image)
    {
      return 0;
    }
  }
  return Deliver(image, m, result);
}

// ---------------------------------------------------------------- text headers

/** Reads a text header: at most 1 MiB, up to an empty line (NRRD) or the whole file. */
bool ReadHeaderText(Source& src, std::string& text, std::string& error)
{
  text = src.Head(0, 1 << 20);
  // If the file is longer than the text read, the text must show a sign of the header's end: an
  // empty line, or the ElementDataFile key of MetaImage. Voxels may follow in the same text, so
  // each parser has to stop at its own end of header.
  if (text.size() < src.Size && text.find("\n\n") == std::string::npos &&
    text.find("\r\n\r\n") == std::string::npos && text.find("ElementDataFile") == std::string::npos)
  {
    error = src.Path + ": no end of the header in its first MiB";
    return false;
  }
  return true;
}

// Looks up the spellings that NRRD allows for each type. The name must already be in lower case,
// which ReadNrrd sees to. An unknown name gives false and leaves t unchanged.
bool NrrdType(const std::string& name, ScalarType& t)
{
  static const std::map<std::string, int> types = {
    { "signed char", VTK_SIGNED_CHAR }, { "int8", VTK_SIGNED_CHAR }, { "int8_t", VTK_SIGNED_CHAR },
    { "uchar", VTK_UNSIGNED_CHAR }, { "unsigned char", VTK_UNSIGNED_CHAR }, { "uint8", VTK_UNSIGNED_CHAR },
    { "uint8_t", VTK_UNSIGNED_CHAR },
    { "short", VTK_SHORT }, { "short int", VTK_SHORT }, { "signed short", VTK_SHORT },
    { "signed short int", VTK_SHORT }, { "int16", VTK_SHORT }, { "int16_t", VTK_SHORT },
    { "ushort", VTK_UNSIGNED_SHORT }, { "unsigned short", VTK_UNSIGNED_SHORT },
    { "unsigned short int", VTK_UNSIGNED_SHORT }, { "uint16", VTK_UNSIGNED_SHORT },
    { "uint16_t", VTK_UNSIGNED_SHORT },
    { "int", VTK_INT }, { "signed int", VTK_INT }, { "int32", VTK_INT }, { "int32_t", VTK_INT },
    { "uint", VTK_UNSIGNED_INT }, { "unsigned int", VTK_UNSIGNED_INT }, { "uint32", VTK_UNSIGNED_INT },
    { "uint32_t", VTK_UNSIGNED_INT },
    { "longlong", VTK_LONG_LONG }, { "long long", VTK_LONG_LONG }, { "long long int", VTK_LONG_LONG },
    { "signed long long", VTK_LONG_LONG }, { "signed long long int", VTK_LONG_LONG },
    { "int64", VTK_LONG_LONG }, { "int64_t", VTK_LONG_LONG },
    { "ulonglong", VTK_UNSIGNED_LONG_LONG }, { "unsigned long long", VTK_UNSIGNED_LONG_LONG },
    { "unsigned long long int", VTK_UNSIGNED_LONG_LONG }, { "uint64", VTK_UNSIGNED_LONG_LONG },
    { "uint64_t", VTK_UNSIGNED_LONG_LONG },
    { "float", VTK_FLOAT }, { "double", VTK_DOUBLE },
  };
  auto it = types.find(name);
  if (it == types.end())
  {
    return false;
  }
  t = { it->second, VTKTypeSize(it->second) };
  return true;
}

// Takes exactly one whole number: "12 13" fails by its count and "1.5" by the comparison with
// floor. The value passes through a double, which holds integers exactly up to 2^53, about
// 9.007e15, so the bound of 9e15 keeps the cast exact.
bool ParseWhole(const std::string& text, long long& v)
{
  std::vector<double> n;
  if (!ParseNumbers(text, n) || n.size() != 1 || n[0] != std::floor(n[0]) || std::fabs(n[0]) > 9e15)
  {
    return false;
  }
  v = static_cast<long long>(n[0]);
  return true;
}

/** Three whole sizes from the header field @a key and the bytes they declare; false with the reason. */
bool ParseSizes(const std::string& path, const char* key, const std::string& text, int bytesPerVoxel,
  long long dims[3], u64& bytes, std::string& error)
{
  std::vector<double> n;
  if (!ParseNumbers(text, n) || n.size() != 3)
  {
    error = path + ": " + key + " must be three numbers";
    return false;
  }
  for (int a = 0; a < 3; ++a)
  {
    // Zero and negative sizes pass this test and are refused by VoxelBytes, which names the axis.
    if (n[a] != std::floor(n[a]) || std::fabs(n[a]) > 9e15)
    {
      error = path + ": " + key + " " + Num(n[a]) + " is not a whole number";
      return false;
    }
    dims[a] = static_cast<long long>(n[a]);
  }
  return VoxelBytes(path, dims, bytesPerVoxel, bytes, error);
}

/** Reads the three numbers of each axis from "(a,b,c) (d,e,f) (g,h,i)". */
bool ParseVectors(const std::string& text, double v[3][3])
{
  std::vector<double> n;
  // NRRD writes "none" for an axis without a direction in space, which a 3-D volume cannot have.
  // Since ParseNumbers drops the brackets, the total of nine numbers is the check that is left.
  if (text.find("none") != std::string::npos || !ParseNumbers(text, n) || n.size() != 9)
  {
    return false;
  }
  for (int a = 0; a < 3; ++a)
  {
    for (int c = 0; c < 3; ++c)
    {
      v[a][c] = n[3 * a + c];
    }
  }
  return true;
}

std::string Folder(const std::string& path)
{
  std::string f = vtksys::SystemTools::GetFilenamePath(path);
  // A bare file name has no folder part. Without the "." the joined path would begin with "/" and
  // point at the root directory.
  return f.empty() ? "." : f;
}

// A detached data file is looked for next to its header and not in the working directory: "b.raw"
// named in /a/b.nhdr becomes /a/b.raw. A full path is used as it is.
std::string Beside(const std::string& header, const std::string& name)
{
  return vtksys::SystemTools::FileIsFullPath(name) ? name : Folder(header) + "/" + name;
}

// Collects the header's fields in a map, checks them one by one, and turns them into a Payload and
// a matrix. Opening the data file, allocating and reading are left to ReadAndDeliver. A field that
// occurs twice keeps its last value.
int ReadNrrd(const std::string& path, vtkXDOCVolumeReadResult* result)
{
  std::string& error = result->Error;
  Source src;
  std::string text;
  if (!src.Open(path, error) || !ReadHeaderText(src, text, error))
  {
    return 0;
  }
  if (text.compare(0, 7, "NRRD000") != 0)
  {
    error = path + " is not a NRRD file (no \"NRRD000\" magic)";
    return 0;
  }
  std::map<std::string, std::string> f;
  // The first line is the magic, so the fields begin after its line feed.
  size_t at = text.find('\n');
  u64 headerEnd = text.size();
  bool ended = false;
  while (at != std::string::npos && at + 1 <= text.size())
  {
    size_t next = text.find('\n', at + 1);
    if (next == std::string::npos)
    {
      break;
    }
    std::string line = text.substr(at + 1, next - at - 1);
    at = next;
    if (!line.empty() && line.back() == '\r')
    {
      line.pop_back();
    }
    if (line.empty())
    {
      // The text was read from the start of the file, so this index is also the file offset at
      // which the voxels of an attached file begin.
      headerEnd = next + 1;
      ended = true;
      break;
    }
    // Comments start with "#", and "key:=value" lines carry free data of the file's author;
    // neither changes how the volume is read.
    if (line[0] == '#' || line.find(":=") != std::string::npos)
    {
      continue;
    }
    size_t colon = line.find(": ");
    if (colon == std::string::npos)
    {
      error = path + ": a header line without \": \": \"" + line + "\"";
      return 0;
    }
    // Names are trimmed and put in lower case, so the lookups below must use lower-case names.
    f[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 2));
  }
  auto has = [&f](const char* k) { return f.count(k) != 0; };
  const std::string detached = has("data file") ? f["data file"] : has("datafile") ? f["datafile"] : "";
  // Only a header with a detached data file may do without the closing empty line. In an attached
  // file it marks where the voxels start.
  if (!ended && detached.empty())
  {
    error = path + " is truncated: its header has no end and names no data file";
    return 0;
  }
  long long dimension = 0;
  if (!has("dimension") || !ParseWhole(f["dimension"], dimension))
  {
    error = path + ": no dimension";
    return 0;
  }
  if (dimension != 3)
  {
    error = path + ": dimension " + std::to_string(dimension) + "; only 3-D scalar volumes are read";
    return 0;
  }
  ScalarType type;
  if (!has("type") || !NrrdType(Lower(f["type"]), type))
  {
    error = path + ": unsupported NRRD type \"" + f["type"] + "\"";
    return 0;
  }
  long long dims[3];
  u64 bytes = 0;
  if (!ParseSizes(path, "sizes", has("sizes") ? f["sizes"] : "", type.Bytes, dims, bytes, error))
  {
    return 0;
  }
  const std::string encoding = Lower(has("encoding") ? f["encoding"] : "");
  Payload payload;
  if (encoding == "raw")
  {
    payload.Compressed = false;
  }
  else if (encoding == "gzip" || encoding == "gz")
  {
    payload.Compressed = true;
  }
  else
  {
    error = path + ": unsupported NRRD encoding \"" + encoding + "\" (read: raw, gzip)";
    return 0;
  }
  const std::string endian = Lower(has("endian") ? f["endian"] : "little");
  // The order matters only for voxels wider than one byte, so for 8-bit types no word given here
  // is refused. A missing field counts as little.
  if (type.Bytes > 1 && endian != "little" && endian != "big")
  {
    error = path + ": endian \"" + endian + "\" is neither little nor big";
    return 0;
  }
  payload.BigEndian = endian == "big";
  if (has("line skip") || has("lineskip"))
  {
    long long ls = 0;
    if (!ParseWhole(has("line skip") ? f["line skip"] : f["lineskip"], ls) || ls != 0)
    {
      error = path + ": a line skip is not supported";
      return 0;
    }
  }
  long long skip = 0;
  if ((has("byte skip") || has("byteskip")) && !ParseWhole(has("byte skip") ? f["byte skip"] : f["byteskip"], skip))
  {
    error = path + ": byte skip is not a whole number";
    return 0;
  }
  // Counting back from the end of the file needs the stored length, which the sizes give for raw
  // voxels only.
  if (skip < -1 || (skip == -1 && payload.Compressed))
  {
    error = path + ": byte skip " + std::to_string(skip) + " is not supported here";
    return 0;
  }
  if (!detached.empty())
  {
    // A blank is the mark of the numbered form, as in "slice%03d.raw 1 40 1", so a single file
    // with a blank in its name is refused as well.
    if (detached == "LIST" || detached.find(' ') != std::string::npos)
    {
      error = path + ": a data file list or pattern is not supported";
      return 0;
    }
    payload.DataFile = Beside(path, detached);
    payload.Skip = skip;
  }
  else
  {
    payload.DataFile = path;
    if (skip == -1)
    {
      payload.Skip = -1;
    }
    else
    {
      // For an attached file the byte skip counts from the end of the header: a header of 400
      // bytes and a skip of 16 put the voxels at 416.
      payload.Skip = static_cast<long long>(headerEnd) + skip;
    }
  }

  // Geometry.
  double steps[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
  double origin[3] = { 0, 0, 0 };
  bool lps = false;
  const std::string space = Lower(has("space") ? f["space"] : "");
  // A named space requires the directions, while its origin may be missing and is then zero.
  // Without a space the spacings scale the unit steps; without those the unit steps stay. Both are
  // taken as RAS.
  if (!space.empty())
  {
    if (space == "left-posterior-superior" || space == "lps")
    {
      lps = true;
    }
    else if (space != "right-anterior-superior" && space != "ras")
    {
      error = path + ": unsupported space \"" + f["space"] + "\" (read: left-posterior-superior, "
        "right-anterior-superior)";
      return 0;
    }
    if (!has("space directions") || !ParseVectors(f["space directions"], steps))
    {
      error = path + ": space directions must be three vectors of three numbers";
      return 0;
    }
    if (has("space origin"))
    {
      std::vector<double> o;
      if (!ParseNumbers(f["space origin"], o) || o.size() != 3)
      {
        error = path + ": space origin must be three numbers";
        return 0;
      }
      std::copy(o.begin(), o.end(), origin);
    }
  }
  else if (has("spacings"))
  {
    std::vector<double> s;
    if (!ParseNumbers(f["spacings"], s) || s.size() != 3)
    {
      error = path + ": spacings must be three numbers";
      return 0;
    }
    const double sp[3] = { s[0], s[1], s[2] };
    if (!CheckGeometry(path, sp, error))
    {
      return 0;
    }
    for (int a = 0; a < 3; ++a)
    {
      steps[a][a] = sp[a];
    }
    result->Warning = path + " names no space: placed by its spacings, in RAS";
  }
  double m[16];
  // The directions and the origin are both given in the file's space, so the matrix is built first
  // and then flipped as a whole.
  MatrixFrom(steps, origin, m);
  if (lps)
  {
    LPSToRAS(m);
  }
  return ReadAndDeliver(payload, dims, type, m, result);
}

// ---------------------------------------------------------------- MetaImage

bool MetaType(const std::string& name, ScalarType& t)
{
  // Names have to match in upper case, as written here. MET_CHAR is signed and so maps to
  // VTK_SIGNED_CHAR and not to VTK_CHAR, whose sign depends on the platform and for which
  // VTKTypeSize has no size.
  static const std::map<std::string, int> types = { { "MET_CHAR", VTK_SIGNED_CHAR },
    { "MET_UCHAR", VTK_UNSIGNED_CHAR }, { "MET_SHORT", VTK_SHORT }, { "MET_USHORT", VTK_UNSIGNED_SHORT },
    { "MET_INT", VTK_INT }, { "MET_UINT", VTK_UNSIGNED_INT }, { "MET_LONG_LONG", VTK_LONG_LONG },
    { "MET_ULONG_LONG", VTK_UNSIGNED_LONG_LONG }, { "MET_FLOAT", VTK_FLOAT }, { "MET_DOUBLE", VTK_DOUBLE } };
  auto it = types.find(name);
  if (it == types.end())
  {
    return false;
  }
  t = { it->second, VTKTypeSize(it->second) };
  return true;
}

// Parses "Key = Value" lines up to ElementDataFile, the key that ends a MetaImage header, then
// checks the fields and builds the matrix and the payload for ReadAndDeliver. Unlike in ReadNrrd,
// keys are compared with their case.
int ReadMeta(const std::string& path, vtkXDOCVolumeReadResult* result)
{
  std::string& error = result->Error;
  Source src;
  std::string text;
  if (!src.Open(path, error) || !ReadHeaderText(src, text, error))
  {
    return 0;
  }
  std::map<std::string, std::string> f;
  size_t start = 0;
  u64 headerEnd = 0;
  bool ended = false;
  while (start < text.size())
  {
    size_t next = text.find('\n', start);
    if (next == std::string::npos)
    {
      next = text.size();
    }
    std::string line = text.substr(start, next - start);
    start = next + 1;
    size_t eq = line.find('=');
    if (eq == std::string::npos)
    {
      if (Trim(line).empty())
      {
        continue;
      }
      // The line is cut to 80 characters, because a file of another kind may have no line feed for
      // a long way.
      error = path + ": a header line without \"=\": \"" + Trim(line).substr(0, 80) + "\"";
      return 0;
    }
    const std::string key = Trim(line.substr(0, eq));
    f[key] = Trim(line.substr(eq + 1));
    if (key == "ElementDataFile")
    {
      // If this line is the last and has no line feed, start is one past the end of the text; the
      // minimum brings it back to the text's size.
      headerEnd = std::min<u64>(start, text.size());
      ended = true;
      // What follows this line may be voxels, so the parser must not read on.
      break;
    }
  }
  auto has = [&f](const char* k) { return f.count(k) != 0; };
  if (!has("NDims") && !has("ObjectType"))
  {
    error = path + " is not a MetaImage file (no NDims)";
    return 0;
  }
  if (!ended)
  {
    error = path + " is truncated: its header has no ElementDataFile";
    return 0;
  }
  long long ndims = 0;
  // Indexing the map adds an empty entry for a missing key, and has() would then find it. The
  // optional keys below are therefore tested with has() before they are indexed.
  if (!ParseWhole(f["NDims"], ndims) || ndims != 3)
  {
    error = path + ": NDims " + f["NDims"] + "; only 3-D scalar volumes are read";
    return 0;
  }
  if (has("ElementNumberOfChannels") && f["ElementNumberOfChannels"] != "1")
  {
    error = path + ": " + f["ElementNumberOfChannels"] + " channels; only scalar volumes are read";
    return 0;
  }
  ScalarType type;
  if (!MetaType(f["ElementType"], type))
  {
    error = path + ": unsupported ElementType \"" + f["ElementType"] + "\"";
    return 0;
  }
  long long dims[3];
  u64 bytes = 0;
  if (!ParseSizes(path, "DimSize", f["DimSize"], type.Bytes, dims, bytes, error))
  {
    return 0;
  }
  // The first of @a keys that the header has, as @a count numbers into @a out.
  auto numbers = [&](std::initializer_list<const char*> keys, size_t count, double* out) {
    std::vector<double> n;
    for (const char* key : keys)
    {
      if (has(key))
      {
        if (!ParseNumbers(f[key], n) || n.size() != count)
        {
          error = path + ": " + key + " must be " + (count == 3 ? "three" : "nine") + " numbers";
          return false;
        }
        std::copy(n.begin(), n.end(), out);
        return true;
      }
    }
    // None of the keys is present: out keeps the caller's defaults, which are spacing 1, origin 0
    // and the identity directions.
    return true;
  };
  double spacing[3] = { 1, 1, 1 };
  double origin[3] = { 0, 0, 0 };
  double dir[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
  if (!numbers({ "ElementSpacing", "ElementSize" }, 3, spacing) || !CheckGeometry(path, spacing, error) ||
    !numbers({ "Offset", "Origin", "Position" }, 3, origin) ||
    !numbers({ "TransformMatrix", "Rotation", "Orientation" }, 9, dir))
  {
    return 0;
  }
  // TransformMatrix lists the direction of axis 0, then of axis 1 and 2.
  double steps[3][3];
  for (int a = 0; a < 3; ++a)
  {
    for (int c = 0; c < 3; ++c)
    {
      // Each direction is scaled by the spacing of its own axis: (0, 1, 0) for axis 1 with a
      // spacing of 2.5 gives the step (0, 2.5, 0).
      steps[a][c] = dir[3 * a + c] * spacing[a];
    }
  }
  double m[16];
  MatrixFrom(steps, origin, m);
  // MetaImage coordinates are taken as LPS whatever the header says, so the flip is unconditional
  // here.
  LPSToRAS(m);

  Payload payload;
  const std::string compressed = Lower(has("CompressedData") ? f["CompressedData"] : "false");
  // This flag and the byte order flag below count as set only for the word "true" in any letter
  // case. Other words or a missing key mean raw and little-endian.
  payload.Compressed = compressed == "true";
  const std::string msb =
    Lower(has("BinaryDataByteOrderMSB") ? f["BinaryDataByteOrderMSB"] : has("ElementByteOrderMSB") ? f["ElementByteOrderMSB"] : "false");
  payload.BigEndian = msb == "true";
  if (has("BinaryData") && Lower(f["BinaryData"]) != "true")
  {
    error = path + ": text voxels (BinaryData = False) are not supported";
    return 0;
  }
  const std::string data = f["ElementDataFile"];
  long long headerSize = 0;
  if (has("HeaderSize") && !ParseWhole(f["HeaderSize"], headerSize))
  {
    error = path + ": HeaderSize is not a whole number";
    return 0;
  }
  if (data == "LOCAL")
  {
    payload.DataFile = path;
    payload.Skip = static_cast<long long>(headerEnd);
  }
  else if (data == "LIST" || data.find(' ') != std::string::npos || data.find('%') != std::string::npos)
  {
    error = path + ": an ElementDataFile list or pattern is not supported";
    return 0;
  }
  else
  {
    payload.DataFile = Beside(path, data);
    // A HeaderSize of -1 has the same meaning as a Skip of -1, so it is passed on as it is;
    // smaller values are refused by PayloadFits.
    payload.Skip = headerSize;
  }
  return ReadAndDeliver(payload, dims, type, m, result);
}

// ---------------------------------------------------------------- writers

/** Writes to a file through zlib's gzip or plainly. */
class Output
{
public:
  Output(const std::string& path, bool gzip)
  {
    if (gzip)
    {
      // Level 1: a volume of noise-free CT packs nearly as well and much faster.
      this->Gz = gzopen(path.c_str(), "wb1");
    }
    else
    {
      this->Plain = std::fopen(path.c_str(), "wb");
    }
  }
  // Close sets the handle to null, so after an explicit Close there is nothing left to do here.
  ~Output() { this->Close(); }
  // A failed opening leaves both handles null. Write must not be called then, as it would pass a
  // null FILE to fwrite.
  bool IsOpen() const { return this->Gz || this->Plain; }
  bool Write(const void* data, u64 n)
  {
    const char* p = static_cast<const char*>(data);
    while (n > 0 && this->Good)
    {
      // gzwrite takes an unsigned length but returns an int, so a piece of 1 GiB stays within the
      // range of both.
      const unsigned chunk = static_cast<unsigned>(std::min<u64>(n, u64(1) << 30));
      if (this->Gz)
      {
        this->Good = gzwrite(this->Gz, p, chunk) == static_cast<int>(chunk);
      }
      else
      {
        this->Good = std::fwrite(p, 1, chunk, this->Plain) == chunk;
      }
      p += chunk;
      n -= chunk;
    }
    return this->Good;
  }
  // Data that is still buffered reaches the file only at the close, so a caller knows that the
  // write succeeded only when this returns true.
  bool Close()
  {
    if (this->Gz)
    {
      // The close stands to the left of && so that it runs even after a failed write; the other
      // way round the handle would stay open.
      this->Good = gzclose(this->Gz) == Z_OK && this->Good;
      this->Gz = nullptr;
    }
    if (this->Plain)
    {
      this->Good = std::fclose(this->Plain) == 0 && this->Good;
      this->Plain = nullptr;
    }
    return this->Good;
  }

private:
  // At most one of Gz and Plain is set, according to the constructor's gzip argument.
  gzFile Gz = nullptr;
  FILE* Plain = nullptr;
  // Once false it stays false: Write stops at once and Close reports the failure.
  bool Good = true;
};

// The type names for the writer; each is a spelling that NrrdType reads back. Null marks a type
// that cannot be written, and WriteNrrd turns it into an error.
const char* NrrdTypeName(int t)
{
  switch (t)
  {
    case VTK_CHAR: case VTK_SIGNED_CHAR: return "int8";
    case VTK_UNSIGNED_CHAR: return "uint8";
    case VTK_SHORT: return "int16";
    case VTK_UNSIGNED_SHORT: return "uint16";
    case VTK_INT: return "int32";
    case VTK_UNSIGNED_INT: return "uint32";
    case VTK_LONG_LONG: return "int64";
    case VTK_UNSIGNED_LONG_LONG: return "uint64";
    case VTK_FLOAT: return "float";
    case VTK_DOUBLE: return "double";
    default: return nullptr;
  }
}

// Writes the text header as a plain file and then appends the voxels as a gzip stream. The voxels
// go out in the host's byte order, which the endian field names, so nothing is swapped. A file
// already at the path is replaced.
bool WriteNrrd(const std::string& path, vtkImageData* image, const double* ras, std::string& error)
{
  const char* type = NrrdTypeName(image->GetScalarType());
  if (!type || image->GetNumberOfScalarComponents() != 1)
  {
    error = std::string("NRRD cannot hold ") + image->GetScalarTypeAsString() + " voxels with " +
      std::to_string(image->GetNumberOfScalarComponents()) + " components here";
    return false;
  }
  double m[16];
  std::memcpy(m, ras, sizeof(m));
  LPSToRAS(m); // its own inverse: RAS to LPS
  int dims[3];
  image->GetDimensions(dims);
  std::string h = "NRRD0004\n# written by the Ostrel host\n";
  h += std::string("type: ") + type + "\ndimension: 3\nspace: left-posterior-superior\n";
  h += "sizes: " + std::to_string(dims[0]) + " " + std::to_string(dims[1]) + " " + std::to_string(dims[2]) + "\n";
  h += "space directions:";
  for (int c = 0; c < 3; ++c)
  {
    // m[c], m[4 + c] and m[8 + c] form column c, the step along axis c; this undoes the index swap
    // in MatrixFrom.
    h += " (" + Num(m[c]) + "," + Num(m[4 + c]) + "," + Num(m[8 + c]) + ")";
  }
  h += "\nkinds: domain domain domain\n";
  h += std::string("endian: ") + (HostIsBigEndian() ? "big" : "little") + "\nencoding: gzip\n";
  // The first of the two line feeds ends the field, the second makes the empty line that closes
  // the header.
  h += "space origin: (" + Num(m[3]) + "," + Num(m[7]) + "," + Num(m[11]) + ")\n\n";
  {
    // The header has to be closed before the file is opened again for appending, or buffered text
    // could land behind the compressed voxels.
    Output header(path, false);
    if (!header.IsOpen() || !header.Write(h.data(), h.size()) || !header.Close())
    {
      error = std::strerror(errno);
      return false;
    }
  }
  // The gzip stream follows the header in the same file.
  gzFile gz = gzopen(path.c_str(), "ab1");
  if (!gz)
  {
    error = std::strerror(errno);
    return false;
  }
  const u64 bytes = static_cast<u64>(image->GetNumberOfPoints()) * static_cast<u64>(image->GetScalarSize());
  const char* p = static_cast<const char*>(image->GetScalarPointer());
  bool good = true;
  for (u64 done = 0; done < bytes && good;)
  {
    const unsigned chunk = static_cast<unsigned>(std::min<u64>(bytes - done, u64(1) << 30));
    good = gzwrite(gz, p + done, chunk) == static_cast<int>(chunk);
    done += chunk;
  }
  // gzclose writes the rest of the stream and its trailer, so a full disk may show up only here.
  good = gzclose(gz) == Z_OK && good;
  if (!good)
  {
    error = "the compressed voxels could not be written";
  }
  return good;
}

// Stores v in host byte order; a reader on the other kind of host notices this by the header size.
// T is spelled out at the calls because it sets how many bytes are written: Put<short> at 70 fills
// bytes 70 and 71. The string must already reach that far.
template <class T>
void Put(std::string& h, size_t offset, T v)
{
  std::memcpy(&h[offset], &v, sizeof(T));
}

/** The quaternion form of @a m when its 3x3 part is a rotation (or a reflection in k) times voxel sizes. */
bool ToQForm(const double* m, double& b, double& c, double& d, double& qfac, double dx[3])
{
  double R[3][3];
  for (int col = 0; col < 3; ++col)
  {
    // The length of a column is the voxel size along that axis, and dividing by it leaves the
    // direction: a step of (0, 3, 4) gives size 5 and direction (0, 0.6, 0.8).
    dx[col] = std::sqrt(m[col] * m[col] + m[4 + col] * m[4 + col] + m[8 + col] * m[8 + col]);
    for (int r = 0; r < 3; ++r)
    {
      R[r][col] = m[4 * r + col] / dx[col];
    }
  }
  for (int i = 0; i < 3; ++i)
  {
    for (int j = i + 1; j < 3; ++j)
    {
      // Directions at right angles have a dot product of 0. A sheared matrix fails here, as a
      // quaternion cannot express it, and WriteNifti then leaves the placement to the sform.
      const double dot = R[0][i] * R[0][j] + R[1][i] * R[1][j] + R[2][i] * R[2][j];
      if (std::fabs(dot) > 1e-6)
      {
        return false;
      }
    }
  }
  const double det = R[0][0] * (R[1][1] * R[2][2] - R[1][2] * R[2][1]) -
    R[0][1] * (R[1][0] * R[2][2] - R[1][2] * R[2][0]) + R[0][2] * (R[1][0] * R[2][1] - R[1][1] * R[2][0]);
  // A negative determinant means a mirrored frame, which no quaternion can describe. The third
  // direction is turned round, and qfac = -1 records this so that QForm can turn it back.
  qfac = det < 0 ? -1 : 1;
  if (det < 0)
  {
    for (int r = 0; r < 3; ++r)
    {
      R[r][2] = -R[r][2];
    }
  }
  // The trace plus 1 equals four times the square of the quaternion's a. The identity gives 4, so
  // a = 1 and b = c = d = 0. Above 0.5, a is large enough to divide by.
  double a = R[0][0] + R[1][1] + R[2][2] + 1;
  if (a > 0.5)
  {
    a = 0.5 * std::sqrt(a);
    b = 0.25 * (R[2][1] - R[1][2]) / a;
    c = 0.25 * (R[0][2] - R[2][0]) / a;
    d = 0.25 * (R[1][0] - R[0][1]) / a;
  }
  else
  {
    // These are four times the squares of b, c and d. With a near 0, a large one of them serves as
    // divisor instead. A half turn about the first axis has the diagonal (1, -1, -1), which gives
    // xd = 4 and b = 1.
    const double xd = 1.0 + R[0][0] - (R[1][1] + R[2][2]);
    const double yd = 1.0 + R[1][1] - (R[0][0] + R[2][2]);
    const double zd = 1.0 + R[2][2] - (R[0][0] + R[1][1]);
    if (xd > 1.0)
    {
      b = 0.5 * std::sqrt(xd);
      c = 0.25 * (R[0][1] + R[1][0]) / b;
      d = 0.25 * (R[0][2] + R[2][0]) / b;
      a = 0.25 * (R[2][1] - R[1][2]) / b;
    }
    else if (yd > 1.0)
    {
      c = 0.5 * std::sqrt(yd);
      b = 0.25 * (R[0][1] + R[1][0]) / c;
      d = 0.25 * (R[1][2] + R[2][1]) / c;
      a = 0.25 * (R[0][2] - R[2][0]) / c;
    }
    else
    {
      // The four squares, each times four, add up to 4. With the one of a at most 0.5, and xd and
      // yd at most 1, zd is at least 1.5, so this division is by a large number too.
      d = 0.5 * std::sqrt(zd);
      b = 0.25 * (R[0][2] + R[2][0]) / d;
      c = 0.25 * (R[1][2] + R[2][1]) / d;
      a = 0.25 * (R[1][0] - R[0][1]) / d;
    }
    // The format takes a as not negative and does not store it. A quaternion and its negative
    // describe the same rotation, so the signs of the other three are turned.
    if (a < 0)
    {
      b = -b;
      c = -c;
      d = -d;
    }
  }
  return true;
}

// Builds the header in memory, with the fields at the offsets where ReadNifti looks for them, and
// writes it and the voxels through Output. Voxel types, components and sizes that the format
// cannot hold are refused before the file is opened, so an existing file stays as it was in those
// cases.
bool WriteNifti(const std::string& path, bool gzip, vtkImageData* image, const double* m, std::string& error)
{
  const int code = NiftiCode(image->GetScalarType());
  int dims[3];
  image->GetDimensions(dims);
  if (!code || image->GetNumberOfScalarComponents() != 1)
  {
    error = std::string("NIfTI-1 cannot hold ") + image->GetScalarTypeAsString() + " voxels with " +
      std::to_string(image->GetNumberOfScalarComponents()) + " components here";
    return false;
  }
  for (int a = 0; a < 3; ++a)
  {
    // The header stores the sizes as signed 16-bit numbers, in which 32768 would turn into -32768.
    if (dims[a] > 32767)
    {
      error = "NIfTI-1 holds at most 32767 voxels along an axis, not " + std::to_string(dims[a]);
      return false;
    }
  }
  std::string h(352, '\0'); // the header and an empty extension block
  const int size = image->GetScalarSize();
  Put<int>(h, 0, 348);
  Put<char>(h, 38, 'r');
  const short dim[8] = { 3, static_cast<short>(dims[0]), static_cast<short>(dims[1]), static_cast<short>(dims[2]), 1, 1,
    1, 1 };
  for (int n = 0; n < 8; ++n)
  {
    Put<short>(h, 40 + 2 * n, dim[n]);
  }
  Put<short>(h, 70, static_cast<short>(code));
  Put<short>(h, 72, static_cast<short>(8 * size));
  double b = 0, c = 0, d = 0, qfac = 1, dx[3];
  const bool q = ToQForm(m, b, c, d, qfac, dx);
  if (!q)
  {
    // pixdim needs the voxel sizes whether or not the matrix has a quaternion form.
    for (int col = 0; col < 3; ++col)
    {
      dx[col] = std::sqrt(m[col] * m[col] + m[4 + col] * m[4 + col] + m[8 + col] * m[8 + col]);
    }
  }
  const float pixdim[8] = { static_cast<float>(qfac), static_cast<float>(dx[0]), static_cast<float>(dx[1]),
    static_cast<float>(dx[2]), 1, 1, 1, 1 };
  for (int n = 0; n < 8; ++n)
  {
    Put<float>(h, 76 + 4 * n, pixdim[n]);
  }
  // 348 bytes of header and 4 of the extension block. This must equal the length of h, or readers
  // would look for the voxels in the wrong place.
  Put<float>(h, 108, 352.0f);
  // The intercept at byte 116 stays zero, so that ReadNifti sees slope 1 with intercept 0 and
  // keeps the stored type.
  Put<float>(h, 112, 1.0f);
  Put<char>(h, 123, 2); // millimetres
  // A code above 0 switches a form on. The sform is set for each file and carries the whole
  // matrix, sheared or not, in float precision; the qform is added only when it can express the
  // matrix.
  Put<short>(h, 252, static_cast<short>(q ? 2 : 0));
  Put<short>(h, 254, 2);
  Put<float>(h, 256, static_cast<float>(b));
  Put<float>(h, 260, static_cast<float>(c));
  Put<float>(h, 264, static_cast<float>(d));
  Put<float>(h, 268, static_cast<float>(m[3]));
  Put<float>(h, 272, static_cast<float>(m[7]));
  Put<float>(h, 276, static_cast<float>(m[11]));
  for (int r = 0; r < 3; ++r)
  {
    for (int col = 0; col < 4; ++col)
    {
      Put<float>(h, 280 + 16 * r + 4 * col, static_cast<float>(m[4 * r + col]));
    }
  }
  std::memcpy(&h[344], "n+1\0", 4);
  Output out(path, gzip);
  const u64 bytes = static_cast<u64>(image->GetNumberOfPoints()) * static_cast<u64>(size);
  if (!out.IsOpen() || !out.Write(h.data(), h.size()) || !out.Write(image->GetScalarPointer(), bytes) ||
    !out.Close())
  {
    // zlib can fail without setting errno, which is why there is a text to fall back on.
    error = errno ? std::strerror(errno) : "the voxels could not be written";
    return false;
  }
  return true;
}

// Gives the extension in lower case, with its dot. The double extension is tested first, because
// the last extension of "Brain.NII.GZ" alone would be ".gz".
std::string FormatOf(const std::string& path)
{
  const std::string base = Lower(vtksys::SystemTools::GetFilenameName(path));
  if (base.size() > 7 && base.compare(base.size() - 7, 7, ".nii.gz") == 0)
  {
    return ".nii.gz";
  }
  return vtksys::SystemTools::GetFilenameLastExtension(base);
}
}

extern "C"
{
  // Picks the reader by the extension of the path; the second argument is not used. Returns 1 with
  // image and matrix in result, or 0 with the reason in its Error. When path or result is null it
  // returns 0 and reports nothing more.
  __attribute__((visibility("default"))) int vtkXDOCReadVolume(
    const char* path, const char*, vtkXDOCVolumeReadResult* result)
  {
    if (!path || !result)
    {
      return 0;
    }
    const std::string format = FormatOf(path);
    if (format == ".nii" || format == ".nii.gz")
    {
      return ReadNifti(path, result);
    }
    if (format == ".nrrd" || format == ".nhdr")
    {
      return ReadNrrd(path, result);
    }
    if (format == ".mha" || format == ".mhd")
    {
      return ReadMeta(path, result);
    }
    result->Error = std::string(path) + ": not a volume format of this library";
    return 0;
  }

  // Chooses the format by the extension argument, in lower case and with its dot, and not by the
  // path. ijkToRAS points to 16 numbers in row-major order. Returns 1 on success, else 0 with the
  // reason in error if error is not null.
  __attribute__((visibility("default"))) int vtkXDOCWriteVolume(
    const char* path, const char* extension, vtkImageData* image, const double* ijkToRAS, std::string* error)
  {
    std::string why;
    bool ok = false;
    // Cleared so that the test of errno in WriteNifti does not pick up the trace of an earlier,
    // unrelated call.
    errno = 0;
    const std::string ext = extension ? extension : "";
    // The image is tested for null before its scalars are asked for; an image without scalars has
    // a null pointer there and is refused too.
    if (!path || !image || !ijkToRAS || !image->GetScalarPointer())
    {
      why = "nothing to write";
    }
    else if (ext == ".nrrd")
    {
      ok = WriteNrrd(path, image, ijkToRAS, why);
    }
    else if (ext == ".nii" || ext == ".nii.gz")
    {
      ok = WriteNifti(path, ext == ".nii.gz", image, ijkToRAS, why);
    }
    else
    {
      why = "cannot write the format \"" + ext + "\"";
    }
    if (!ok && error)
    {
      *error = why;
    }
    return ok ? 1 : 0;
  }
}
