/*
 * Turns the raw bytes of an OpenIGTLink message into checked poses, metadata and a validity mark.
 * ReadHeader comes first: it turns away bytes that cannot be a header and fills in the type, body
 * size and CRC that ReadBody relies on. ReadBody checks the CRC, locates the content between the
 * extended header and the metadata for versions 2 and up, and converts it with the helpers in the
 * unnamed namespace. Content that fails a check is left out and reported through the Dropped flag,
 * not by an error return.
 */
#include "vtkTRKIGTLinkMessage.h"

#include <igtl_util.h>

#include <cmath>
#include <cstring>

namespace
{
// The fixed layout of a header (all fields big-endian).
constexpr std::size_t TypeOffset = 2;
constexpr std::size_t TypeSize = 12;
constexpr std::size_t NameOffset = 14;
constexpr std::size_t NameSize = 20;
constexpr std::size_t TimestampOffset = 34;
constexpr std::size_t BodySizeOffset = 42;
constexpr std::size_t CrcOffset = 50;

// Sizes of the bodies read here.
constexpr std::size_t TransformBodySize = 48;
constexpr std::size_t PositionBodySize = 28;
// An element is a 20-byte name, two bytes that are passed over, and the pose: 20 + 2 + 48 = 70
// here, 20 + 2 + 28 = 50 for the quaternion form.
constexpr std::size_t TDataElementSize = 70;
constexpr std::size_t QTDataElementSize = 50;
constexpr std::size_t StatusMinimumSize = 30;
constexpr std::size_t ExtendedHeaderMinimumSize = 12;
constexpr std::size_t MetadataEntryHeaderSize = 8;

// A rotation's columns are orthonormal within this.
constexpr double RotationTolerance = 1e-3;

// Shifts bytes in from the most significant end, so 01 02 gives 258 whatever the machine's byte
// order. The result holds at most 8 bytes, and the caller must already know that they are
// readable.
std::uint64_t BigEndian(const unsigned char* p, int bytes)
{
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
  {
    v = (v << 8) | p[i];
  }
  return v;
}

float Float(const unsigned char* p)
{
  const std::uint32_t bits = static_cast<std::uint32_t>(BigEndian(p, 4));
  float f;
  std::memcpy(&f, &bits, sizeof(f));
  return f;
}

// A type name is printable ASCII up to its first NUL and not empty.
bool IsTypeName(const unsigned char* p)
{
  if (p[0] == 0)
  {
    return false;
  }
  for (std::size_t i = 0; i < TypeSize && p[i] != 0; ++i)
  {
    if (p[i] < 0x20 || p[i] > 0x7e)
    {
      return false;
    }
  }
  return true;
}

using Kind = vtkTRKIGTLinkMessage::Kind;

Kind KindOf(const unsigned char* type)
{
  // A 12-character name fills its field without a NUL, so the length has to be bounded by the
  // field size.
  const std::string name(
    reinterpret_cast<const char*>(type), ::strnlen(reinterpret_cast<const char*>(type), TypeSize));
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
  if (name == "STATUS")
  {
    return Kind::Status;
  }
  return Kind::Other;
}

// The size is that of the content alone, without extended header and metadata. For TDATA, 140
// bytes are two elements, 100 are refused, and 0 passes as an empty list.
bool ContentSizeFits(Kind kind, std::uint64_t size)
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
    case Kind::Status:
      return size >= StatusMinimumSize;
    default:
      return true;
  }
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

// The 12 floats of a TRANSFORM or TDATA element: the rotation column by
// column, then the translation. False unless every entry is finite and the
// 3x3 part is a rotation.
bool PoseFromMatrix(const unsigned char* p, double m[16])
{
  double v[12];
  for (int i = 0; i < 12; ++i)
  {
    v[i] = Float(p + 4 * i);
  }
  for (int col = 0; col < 4; ++col)
  {
    for (int row = 0; row < 3; ++row)
    {
      // The message stores columns, the matrix is row by row: v[1], second entry of the first
      // column, lands in m[4], and the translation v[9..11] in m[3], m[7] and m[11].
      m[4 * row + col] = v[3 * col + row];
    }
  }
  m[12] = m[13] = m[14] = 0.0;
  m[15] = 1.0;
  // The rotation checks below do not look at the translation, so a NaN or infinity there has to be
  // caught here.
  if (!AllFinite(m, 16))
  {
    return false;
  }
  for (int a = 0; a < 3; ++a)
  {
    for (int b = a; b < 3; ++b)
    {
      // Columns a and b must have dot product 1 when equal and 0 otherwise. A column of length
      // 1.001 gives 1.002 and is refused.
      const double dot = v[3 * a] * v[3 * b] + v[3 * a + 1] * v[3 * b + 1] + v[3 * a + 2] * v[3 * b + 2];
      if (std::fabs(dot - (a == b ? 1.0 : 0.0)) > RotationTolerance)
      {
        return false;
      }
    }
  }
  // Orthonormal columns also describe a mirrored frame, whose determinant is near -1; only the
  // sign is left to test.
  const double det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
    m[2] * (m[4] * m[9] - m[5] * m[8]);
  return det > 0;
}

// The homogeneous matrix of a position and a quaternion (x, y, z, w), which
// is normalised first; false when it has no length or an entry is not finite.
bool PoseFromQuaternion(const unsigned char* p, double m[16])
{
  const double t[3] = { Float(p), Float(p + 4), Float(p + 8) };
  const double x = Float(p + 12), y = Float(p + 16), z = Float(p + 20), w = Float(p + 24);
  // The floats are widened to double, so their squares neither overflow nor vanish, and the norm
  // is zero only if all four entries are. (0, 0, 0, 2) normalises to the identity rotation.
  const double norm = std::sqrt(x * x + y * y + z * z + w * w);
  if (!std::isfinite(norm) || norm == 0.0)
  {
    return false;
  }
  const double a = x / norm, b = y / norm, c = z / norm, d = w / norm;
  const double r[9] = { 1 - 2 * (b * b + c * c), 2 * (a * b - c * d), 2 * (a * c + b * d),
    2 * (a * b + c * d), 1 - 2 * (a * a + c * c), 2 * (b * c - a * d), 2 * (a * c - b * d),
    2 * (b * c + a * d), 1 - 2 * (a * a + b * b) };
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      m[4 * i + j] = r[3 * i + j];
    }
    m[4 * i + 3] = t[i];
  }
  m[12] = m[13] = m[14] = 0.0;
  m[15] = 1.0;
  return AllFinite(m, 16);
}

std::string Upper(std::string s)
{
  for (char& c : s)
  {
    if (c >= 'a' && c <= 'z')
    {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return s;
}

// Reads the metadata of a version 2 body; false when its sizes do not add up.
bool ReadMetadata(const unsigned char* p, std::size_t headerSize, std::size_t size,
  vtkTRKIGTLinkMessage::Content& content)
{
  if (headerSize == 0 && size == 0)
  {
    return true;
  }
  if (headerSize < 2)
  {
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(BigEndian(p, 2));
  // One entry with a 6-byte key and a 2-byte value needs a header size of 2 + 8 = 10 and a
  // metadata size of 8.
  if (headerSize != 2 + MetadataEntryHeaderSize * count)
  {
    return false;
  }
  // The lengths are summed before any data is read. Once the total equals the metadata size, the
  // second loop cannot step past the end.
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < count; ++i)
  {
    const unsigned char* e = p + 2 + MetadataEntryHeaderSize * i;
    total += BigEndian(e, 2) + BigEndian(e + 4, 4);
  }
  if (total != size)
  {
    return false;
  }
  const unsigned char* data = p + headerSize;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i)
  {
    const unsigned char* e = p + 2 + MetadataEntryHeaderSize * i;
    const std::size_t keySize = static_cast<std::size_t>(BigEndian(e, 2));
    const std::size_t valueSize = static_cast<std::size_t>(BigEndian(e + 4, 4));
    // An entry over a limit is skipped alone; the ones after it are still read.
    if (keySize == 0 || keySize > vtkTRKIGTLinkMessage::MaximumKeySize ||
      valueSize > vtkTRKIGTLinkMessage::MaximumValueSize ||
      content.Metadata.size() >= vtkTRKIGTLinkMessage::MaximumEntries ||
      kept + keySize + valueSize > vtkTRKIGTLinkMessage::MaximumMetadataSize)
    {
      content.Dropped = true;
    }
    else
    {
      std::string key = vtkTRKIGTLinkMessage::Clean(data, keySize);
      std::string value = vtkTRKIGTLinkMessage::Clean(data + keySize, valueSize);
      // A key that starts with a NUL has a nonzero size but is empty once cleaned.
      if (key.empty())
      {
        content.Dropped = true;
      }
      else
      {
        kept += keySize + valueSize;
        content.Metadata.emplace_back(std::move(key), std::move(value));
      }
    }
    // Advances for skipped entries too, otherwise later keys and values would be read from the
    // wrong place.
    data += keySize + valueSize;
  }
  return true;
}
}

// Copies text up to the first NUL or the field's end and keeps only well-formed UTF-8, so the
// result can be longer than the input: each bad byte becomes a three-byte replacement character.
std::string vtkTRKIGTLinkMessage::Clean(const unsigned char* p, std::size_t size)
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
    // The lead byte gives the sequence length; 0 marks a byte that cannot start one, such as a
    // stray continuation byte.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    bool ok = len > 0 && i + len <= n;
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
    for (std::size_t k = 1; ok && k < len; ++k)
    {
      ok = (p[i + k] & 0xc0) == 0x80;
      cp = (cp << 6) | (p[i + k] & 0x3f);
    }
    static const std::uint32_t smallest[5] = { 0, 0, 0x80, 0x800, 0x10000 };
    // Refuses overlong forms, surrogates and values past the Unicode range. C0 80 decodes to 0,
    // below the two-byte minimum 0x80, and ends up as two replacement characters.
    ok = ok && cp >= smallest[len] && cp <= 0x10ffff && (cp < 0xd800 || cp > 0xdfff);
    if (ok)
    {
      out.append(reinterpret_cast<const char*>(p + i), len);
      i += len;
    }
    else
    {
      out.append("\xef\xbf\xbd");
      // Moves on by one byte only, so a valid character right after a broken sequence is kept.
      ++i;
    }
  }
  return out;
}

// The whole value must match, ignoring ASCII case: "ok" is Valid, while an unlisted word gives
// None, not Invalid.
vtkTRKIGTLinkMessage::Mark vtkTRKIGTLinkMessage::MarkOfValue(const std::string& value)
{
  const std::string v = Upper(value);
  if (v == "OK")
  {
    return Mark::Valid;
  }
  if (v == "INVALID" || v == "MISSING" || v == "OUT_OF_VIEW" || v == "OUT_OF_VOLUME" ||
    v == "DISABLED")
  {
    return Mark::Invalid;
  }
  return Mark::None;
}

// Needs 58 readable bytes at raw. The header is complete only on Ok: NotAHeader leaves it
// untouched, and TooLarge sets just the version and body size.
vtkTRKIGTLinkMessage::HeaderCheck vtkTRKIGTLinkMessage::ReadHeader(
  const unsigned char* raw, Header& header)
{
  const std::uint64_t version = BigEndian(raw, 2);
  if (version < 1 || version > 3 || !IsTypeName(raw + TypeOffset))
  {
    return HeaderCheck::NotAHeader;
  }
  header.Version = static_cast<int>(version);
  header.BodySize = BigEndian(raw + BodySizeOffset, 8);
  if (header.BodySize > MaximumBodySize)
  {
    return HeaderCheck::TooLarge;
  }
  header.Type = KindOf(raw + TypeOffset);
  header.DeviceName = Clean(raw + NameOffset, NameSize);
  const std::uint64_t stamp = BigEndian(raw + TimestampOffset, 8);
  // The upper 32 bits are whole seconds, the lower 32 a fraction of 2^32, so a lower half of
  // 0x80000000 adds 0.5.
  header.Timestamp =
    static_cast<double>(stamp >> 32) + static_cast<double>(stamp & 0xffffffffu) / 4294967296.0;
  header.Crc = BigEndian(raw + CrcOffset, 8);
  return HeaderCheck::Ok;
}

// Expects a header that ReadHeader accepted and header.BodySize readable bytes at body. Earlier
// results in content are discarded, and a type not handled here returns with Known still unset by
// this call.
void vtkTRKIGTLinkMessage::ReadBody(const Header& header, const unsigned char* body, Content& content)
{
  content = Content();
  if (header.Type == Kind::Other)
  {
    return;
  }
  content.Known = true;
  const std::size_t size = static_cast<std::size_t>(header.BodySize);
  if (crc64(const_cast<unsigned char*>(body), size, 0ull) != header.Crc)
  {
    content.Dropped = true;
    return;
  }

  // Where the content lies in the body.
  const unsigned char* p = body;
  std::size_t contentSize = size;
  if (header.Version >= 2)
  {
    if (size < ExtendedHeaderMinimumSize)
    {
      content.Dropped = true;
      return;
    }
    const std::uint64_t extended = BigEndian(body, 2);
    const std::uint64_t metaHeader = BigEndian(body + 2, 2);
    const std::uint64_t meta = BigEndian(body + 4, 4);
    // The sum is done in 64 bits, where these 2- and 4-byte fields cannot wrap, so the subtraction
    // for the content size below cannot go negative.
    if (extended < ExtendedHeaderMinimumSize || extended + metaHeader + meta > size)
    {
      content.Dropped = true;
      return;
    }
    // Skips the declared size, not a fixed 12, so a longer extended header is stepped over.
    p = body + extended;
    contentSize = static_cast<std::size_t>(size - extended - metaHeader - meta);
    if (!ReadMetadata(p + contentSize, static_cast<std::size_t>(metaHeader),
          static_cast<std::size_t>(meta), content))
    {
      content.Metadata.clear();
      content.Dropped = true;
      return;
    }
    const std::string* status = nullptr;
    for (const auto& entry : content.Metadata)
    {
      // TransformStatus wins over Status in either order. Among repeats, the first Status but the
      // last TransformStatus counts.
      if (entry.first == "TransformStatus" || (entry.first == "Status" && !status))
      {
        status = &entry.second;
      }
    }
    if (status)
    {
      content.Status = MarkOfValue(*status);
    }
  }
  if (!ContentSizeFits(header.Type, contentSize))
  {
    content.Dropped = true;
    content.Metadata.clear();
    content.Status = Mark::None;
    return;
  }

  NamedPose pose;
  // The pose conversion is an argument of the call, so it has filled pose.Matrix before this body
  // runs. A refused pose may leave partial values there, but it is not stored, and the next
  // successful conversion overwrites all 16.
  auto add = [&](std::string name, bool ok) {
    if (content.Poses.size() >= MaximumPoses)
    {
      content.Dropped = true;
    }
    else if (ok && !name.empty())
    {
      pose.Name = std::move(name);
      content.Poses.push_back(pose);
    }
    else
    {
      content.Dropped = true;
    }
  };
  switch (header.Type)
  {
    case Kind::Transform:
      add(header.DeviceName, PoseFromMatrix(p, pose.Matrix));
      break;
    case Kind::Position:
      add(header.DeviceName, PoseFromQuaternion(p, pose.Matrix));
      break;
    case Kind::TData:
      for (std::size_t at = 0; at < contentSize; at += TDataElementSize)
      {
        add(Clean(p + at, NameSize), PoseFromMatrix(p + at + NameSize + 2, pose.Matrix));
      }
      break;
    case Kind::QTData:
      for (std::size_t at = 0; at < contentSize; at += QTDataElementSize)
      {
        add(Clean(p + at, NameSize), PoseFromQuaternion(p + at + NameSize + 2, pose.Matrix));
      }
      break;
    case Kind::Status:
    {
      if (header.DeviceName.empty())
      {
        content.Dropped = true;
        break;
      }
      // Code 1 is Valid and any other code Invalid, replacing a mark taken from the metadata.
      content.Status = BigEndian(p, 2) == 1 ? Mark::Valid : Mark::Invalid;
      break;
    }
    default:
      break;
  }
}
