// The VTK XML poly data check of vtkXDOCSurfaceFileChecks.h. VTK's XML
// reader allocates each array by the counts of its Piece before it reads the
// data, and the buffers of compressed data by the sizes in each block's
// header: a short file declaring four billion points ends in std::bad_alloc.
// The check reads the file's tags (not their contents) up to the appended
// data, bounds every declared count by what the file's bytes could hold
// (for compressed data, by zlib's largest expansion), and reads the header
// of each block of binary data, inline or appended, seeking to it.
#include "vtkXDOCSurfaceFileChecks.h"

#include "vtkXDOCFileCursor.h"
#include "vtkXDOCInputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <zlib.h>

namespace
{
/** zlib inflates at most 1032 bytes from one; a margin for the block's framing. */
const std::uint64_t Expansion = 1032;

int XMLTypeSize(const std::string& type)
{
  static const struct
  {
    const char* Name;
    int Size;
  } types[] = { { "Int8", 1 }, { "UInt8", 1 }, { "Int16", 2 }, { "UInt16", 2 }, { "Int32", 4 },
    { "UInt32", 4 }, { "Int64", 8 }, { "UInt64", 8 }, { "Float32", 4 }, { "Float64", 8 }, { "Char", 1 },
    { "UChar", 1 } };
  for (const auto& t : types)
  {
    if (type == t.Name)
    {
      return t.Size;
    }
  }
  return 0;
}

struct Tag
{
  std::string Name;
  bool Closing = false;
  std::map<std::string, std::string> Attributes;
  std::string Get(const char* key, const char* fallback = "") const
  {
    auto it = this->Attributes.find(key);
    return it == this->Attributes.end() ? fallback : it->second;
  }
};

int Base64Value(int c)
{
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

/** A binary array in the file: where its data begins and how it is stored. */
struct Block
{
  std::uint64_t Position = 0;
  bool Base64 = false;
  bool Ascii = false;
  std::uint64_t Bytes = 0; ///< the array's declared size in bytes
  std::string Name;
  std::string Section; ///< Verts, Lines, Strips, Polys, ...
  int TypeSize = 0;
  // Found by CheckBlock (binary) or while reading the text (ASCII):
  std::uint64_t DataBytes = 0; ///< the data's size, inflated
  std::uint64_t Values = 0;    ///< ASCII: the words of the data
  std::string LastWord;        ///< ASCII: the last one
  std::uint64_t HeaderChars = 0; ///< compressed: the header's bytes (or characters) in the file
  std::uint64_t LastOffset = 0;  ///< compressed: where the last block begins in the compressed data
  std::uint64_t LastCompressed = 0;
  std::uint64_t LastInflated = 0;
};

class XMLWalk
{
public:
  XMLWalk(vtkXDOCInputFile& file)
    : In(file.GetDescriptor(), file.GetSize())
  {
  }
  bool Run(std::string& why);

private:
  bool Fail(const std::string& text)
  {
    this->Why = text;
    return false;
  }
  /** The next tag, skipping text, comments and processing instructions. */
  bool NextTag(Tag& tag);
  bool CheckBlock(Block& b);
  /** The last value of the binary array @a b (checked), as a signed integer. */
  bool LastValue(const Block& b, long long& value);
  /** Reads the words of an ASCII array's data, up to the next tag. */
  void ReadText(Block& b);
  /** @a n bytes of a block's header at the cursor, decoded when base64. */
  bool HeaderBytes(bool base64, std::uint64_t offset, std::size_t n, std::vector<unsigned char>& out);
  std::uint64_t HeaderValue(const unsigned char* p) const
  {
    std::uint64_t v = 0;
    for (int i = 0; i < this->HeaderSize; ++i)
    {
      const int k = this->BigEndian ? i : this->HeaderSize - 1 - i;
      v = (v << 8) | p[k];
    }
    return v;
  }

  vtkXDOCFileCursor In;
  std::string Why;
  bool Compressed = false;
  bool BigEndian = false;
  int HeaderSize = 4;
};

bool XMLWalk::NextTag(Tag& tag)
{
  tag = Tag();
  for (;;)
  {
    int c = this->In.Get();
    while (c >= 0 && c != '<')
    {
      c = this->In.Get();
    }
    if (c < 0)
    {
      return false;
    }
    c = this->In.PeekByte();
    if (c == '?' || c == '!')
    {
      // <?xml ...?>, <!-- ... -->: skip to the next '>'.
      while ((c = this->In.Get()) >= 0 && c != '>')
      {
      }
      continue;
    }
    if (c == '/')
    {
      tag.Closing = true;
      this->In.Get();
    }
    break;
  }
  int c = this->In.Get();
  while (c >= 0 && c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\n' && c != '\r')
  {
    if (tag.Name.size() < 64)
    {
      tag.Name.push_back(static_cast<char>(c));
    }
    c = this->In.Get();
  }
  // key="value" pairs up to '>'.
  while (c >= 0 && c != '>')
  {
    std::string key;
    while (c >= 0 && c != '=' && c != '>')
    {
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '/' && key.size() < 64)
      {
        key.push_back(static_cast<char>(c));
      }
      c = this->In.Get();
    }
    if (c != '=')
    {
      break;
    }
    c = this->In.Get();
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r')
    {
      c = this->In.Get();
    }
    if (c != '"' && c != '\'')
    {
      return this->Fail("a damaged attribute \"" + key + "\" of <" + tag.Name + ">");
    }
    const int quote = c;
    std::string value;
    while ((c = this->In.Get()) >= 0 && c != quote)
    {
      if (value.size() < 256)
      {
        value.push_back(static_cast<char>(c));
      }
    }
    tag.Attributes[key] = value;
    c = this->In.Get();
  }
  if (c < 0)
  {
    return this->Fail("the file ends inside the tag <" + tag.Name + ">");
  }
  return true;
}

bool XMLWalk::HeaderBytes(bool base64, std::uint64_t offset, std::size_t n, std::vector<unsigned char>& out)
{
  out.clear();
  if (!base64)
  {
    if (!this->In.Skip(offset))
    {
      return false;
    }
    const unsigned char* p = this->In.Peek(n);
    if (!p)
    {
      return false;
    }
    out.assign(p, p + n);
    return true;
  }
  // Four characters for three bytes; blanks may stand between them.
  if (!this->In.Skip(offset / 3 * 4))
  {
    return false;
  }
  int quad[4];
  int have = 0;
  while (out.size() < n)
  {
    int c = this->In.Get();
    if (c < 0)
    {
      return false;
    }
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
    {
      continue;
    }
    // Padding ends a header encoded on its own; its bytes are all there.
    const int v = c == '=' ? 0 : Base64Value(c);
    if (v < 0)
    {
      return false;
    }
    quad[have++] = v;
    if (have == 4)
    {
      out.push_back(static_cast<unsigned char>((quad[0] << 2) | (quad[1] >> 4)));
      out.push_back(static_cast<unsigned char>(((quad[1] & 15) << 4) | (quad[2] >> 2)));
      out.push_back(static_cast<unsigned char>(((quad[2] & 3) << 6) | quad[3]));
      have = 0;
    }
  }
  out.resize(n);
  return true;
}

bool XMLWalk::CheckBlock(Block& b)
{
  const std::uint64_t end = this->In.GetSize();
  if (b.Position > end)
  {
    return this->Fail("the data of the array \"" + b.Name + "\" lies past the end of the file");
  }
  std::vector<unsigned char> h;
  const std::string cut = "the file ends inside the data of the array \"" + b.Name + "\"";
  this->In.Seek(b.Position);
  if (!this->HeaderBytes(b.Base64, 0, static_cast<std::size_t>(this->HeaderSize * (this->Compressed ? 3 : 1)), h))
  {
    return this->Fail(cut);
  }
  const std::uint64_t left = end - b.Position;
  const std::uint64_t held = b.Base64 ? left / 4 * 3 : left;
  if (!this->Compressed)
  {
    const std::uint64_t bytes = this->HeaderValue(h.data());
    if (bytes > held)
    {
      return this->Fail("the array \"" + b.Name + "\" " + vtkXDOCDeclaresTooMany(bytes, "bytes", held));
    }
    b.DataBytes = bytes;
    return true;
  }
  const std::uint64_t blocks = this->HeaderValue(h.data());
  const std::uint64_t blockSize = this->HeaderValue(h.data() + this->HeaderSize);
  const std::uint64_t lastSize = this->HeaderValue(h.data() + 2 * this->HeaderSize);
  const std::uint64_t most = held / static_cast<std::uint64_t>(this->HeaderSize);
  if (blocks > most)
  {
    return this->Fail("the array \"" + b.Name + "\" " + vtkXDOCDeclaresTooMany(blocks, "blocks", most));
  }
  const std::size_t headerBytes = static_cast<std::size_t>((3 + blocks) * this->HeaderSize);
  this->In.Seek(b.Position);
  if (!this->HeaderBytes(b.Base64, 0, headerBytes, h))
  {
    return this->Fail(cut);
  }
  // Every block inflates from its own compressed bytes: the full blocks
  // to blockSize, the last one to lastSize (blockSize when 0).
  std::uint64_t compressed = 0;
  std::uint64_t largest = 0;
  for (std::uint64_t i = 0; i < blocks; ++i)
  {
    const std::uint64_t bytes = this->HeaderValue(h.data() + (3 + i) * this->HeaderSize);
    if (bytes > held || compressed + bytes > held)
    {
      return this->Fail(cut);
    }
    const std::uint64_t inflated = i + 1 == blocks && lastSize != 0 ? lastSize : blockSize;
    if (i + 1 == blocks)
    {
      b.LastOffset = compressed;
      b.LastCompressed = bytes;
      b.LastInflated = inflated;
    }
    compressed += bytes;
    b.DataBytes += inflated;
    if (inflated > bytes * Expansion + 64)
    {
      return this->Fail("the array \"" + b.Name + "\" declares blocks larger than its compressed data can hold");
    }
    largest = inflated > largest ? inflated : largest;
  }
  b.HeaderChars = b.Base64 ? (headerBytes + 2) / 3 * 4 : headerBytes;
  // A single short block still names the compressor's block size, which
  // sizes the reader's buffer: bounded by the data, or by a small buffer.
  if (blockSize > largest && blockSize > compressed * Expansion + 64 && blockSize > (std::uint64_t(1) << 26))
  {
    return this->Fail("the array \"" + b.Name + "\" declares blocks larger than its compressed data can hold");
  }
  return true;
}

void XMLWalk::ReadText(Block& b)
{
  b.Ascii = true;
  std::string word;
  for (int c = this->In.PeekByte(); c >= 0 && c != '<'; c = this->In.PeekByte())
  {
    this->In.Get();
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
    {
      if (!word.empty())
      {
        b.LastWord.swap(word);
        word.clear();
        ++b.Values;
      }
      continue;
    }
    if (word.size() < 64)
    {
      word.push_back(static_cast<char>(c));
    }
  }
  if (!word.empty())
  {
    b.LastWord.swap(word);
    ++b.Values;
  }
}

bool XMLWalk::LastValue(const Block& b, long long& value)
{
  const std::size_t size = static_cast<std::size_t>(b.TypeSize);
  std::vector<unsigned char> bytes;
  if (!this->Compressed)
  {
    // Header and data are one stream.
    const std::uint64_t at = static_cast<std::uint64_t>(this->HeaderSize) + b.DataBytes - size;
    if (!this->In.Seek(b.Position) || !this->HeaderBytes(b.Base64, at, static_cast<std::size_t>((b.Base64 ? at % 3 : 0) + size), bytes))
    {
      return false;
    }
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(b.Base64 ? at % 3 : 0));
  }
  else
  {
    // The last block, inflated: its compressed bytes follow the header and
    // the blocks before it.
    std::vector<unsigned char> packed;
    const std::uint64_t skip = b.LastOffset;
    if (!this->In.Seek(b.Position + b.HeaderChars) ||
      !this->HeaderBytes(b.Base64, skip, static_cast<std::size_t>((b.Base64 ? skip % 3 : 0) + b.LastCompressed), packed))
    {
      return false;
    }
    packed.erase(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(b.Base64 ? skip % 3 : 0));
    std::vector<unsigned char> inflated(static_cast<std::size_t>(b.LastInflated));
    uLongf length = static_cast<uLongf>(inflated.size());
    if (uncompress(inflated.data(), &length, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      length < size)
    {
      return false;
    }
    bytes.assign(inflated.begin() + static_cast<std::ptrdiff_t>(length - size), inflated.begin() + static_cast<std::ptrdiff_t>(length));
  }
  if (bytes.size() < size)
  {
    return false;
  }
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < size; ++i)
  {
    const std::size_t k = this->BigEndian ? i : size - 1 - i;
    v = (v << 8) | bytes[k];
  }
  // Sign-extend the ids' signed types.
  if (size < 8 && (v >> (8 * size - 1)))
  {
    v |= ~std::uint64_t(0) << (8 * size);
  }
  value = static_cast<long long>(v);
  return true;
}

bool XMLWalk::Run(std::string& why)
{
  Tag tag;
  if (!this->NextTag(tag) || tag.Name != "VTKFile" || tag.Get("type") != "PolyData")
  {
    why = this->Why.empty() ? "not a VTK XML poly data file" : this->Why;
    return false;
  }
  this->Compressed = !tag.Get("compressor").empty();
  this->BigEndian = tag.Get("byte_order") == "BigEndian";
  this->HeaderSize = tag.Get("header_type", "UInt32") == "UInt64" ? 8 : 4;
  const std::uint64_t size = this->In.GetSize();
  // What the file's bytes can hold, in bytes of data.
  const std::uint64_t capacity = this->Compressed ? size * Expansion : size;

  std::uint64_t points = 0, cells = 0;
  std::string section; ///< the element a DataArray lies in
  std::vector<Block> blocks;
  std::vector<Block> checked; ///< inline arrays, checked where they lie
  bool appendedBase64 = false;
  std::uint64_t appended = 0;
  bool haveAppended = false;
  while (this->NextTag(tag))
  {
    if (tag.Closing)
    {
      continue;
    }
    if (tag.Name == "Piece")
    {
      struct
      {
        const char* Key;
        const char* What;
        std::uint64_t* Into;
      } counts[] = { { "NumberOfPoints", "points", &points }, { "NumberOfVerts", "vertex cells", nullptr },
        { "NumberOfLines", "line cells", nullptr }, { "NumberOfStrips", "strip cells", nullptr },
        { "NumberOfPolys", "polygon cells", nullptr } };
      cells = 0;
      for (auto& c : counts)
      {
        std::uint64_t n = 0;
        const std::string text = tag.Get(c.Key, "0");
        if (!vtkXDOCParseCount(text, n))
        {
          why = "a bad " + std::string(c.Key) + " \"" + text + "\"";
          return false;
        }
        // A point is three values, a cell at least one offset; each value a byte at least.
        const std::uint64_t per = c.Into ? 3 : 1;
        if (n > capacity / per)
        {
          why = vtkXDOCDeclaresTooMany(n, c.What, capacity / per);
          return false;
        }
        if (c.Into)
        {
          *c.Into = n;
        }
        else
        {
          cells += n;
        }
      }
      continue;
    }
    if (tag.Name == "PointData" || tag.Name == "Points" || tag.Name == "CellData" || tag.Name == "Verts" ||
      tag.Name == "Lines" || tag.Name == "Strips" || tag.Name == "Polys" || tag.Name == "FieldData")
    {
      section = tag.Name;
      continue;
    }
    if (tag.Name == "AppendedData")
    {
      appendedBase64 = tag.Get("encoding", "base64") != "raw";
      // The data begins after an underscore.
      int c;
      while ((c = this->In.Get()) >= 0 && c != '_')
      {
      }
      appended = this->In.GetPosition();
      haveAppended = true;
      break;
    }
    if (tag.Name != "DataArray")
    {
      continue;
    }
    const std::string type = tag.Get("type");
    const int typeSize = XMLTypeSize(type);
    if (typeSize == 0 && type != "String")
    {
      why = "an array of an unknown type \"" + type + "\"";
      return false;
    }
    std::uint64_t components = 1, tuples = 0;
    if (!vtkXDOCParseCount(tag.Get("NumberOfComponents", "1"), components) || components == 0)
    {
      why = "a bad NumberOfComponents \"" + tag.Get("NumberOfComponents") + "\"";
      return false;
    }
    if (section == "Points" && components != 3)
    {
      // VTK's reader refuses such points on a path that leaks the array.
      why = "the points' array has " + std::to_string(components) + " components, not 3";
      return false;
    }
    if (section == "PointData" || section == "Points")
    {
      tuples = points;
    }
    else if (section == "CellData")
    {
      tuples = cells;
    }
    else if (section == "FieldData" && !vtkXDOCParseCount(tag.Get("NumberOfTuples", "0"), tuples))
    {
      why = "a bad NumberOfTuples \"" + tag.Get("NumberOfTuples") + "\"";
      return false;
    }
    std::uint64_t bytes = 0;
    if (__builtin_mul_overflow(tuples, components, &bytes) ||
      __builtin_mul_overflow(bytes, static_cast<std::uint64_t>(typeSize ? typeSize : 1), &bytes) ||
      bytes > capacity)
    {
      why = "the array \"" + tag.Get("Name") + "\" " +
        vtkXDOCDeclaresTooMany(tuples, "tuples", capacity / (components * (typeSize ? typeSize : 1)));
      return false;
    }
    const std::string format = tag.Get("format", "ascii");
    Block b;
    b.Name = tag.Get("Name");
    b.Bytes = bytes;
    b.Section = section;
    b.TypeSize = typeSize;
    if (format == "appended")
    {
      if (!vtkXDOCParseCount(tag.Get("offset", "0"), b.Position))
      {
        why = "a bad offset of the array \"" + b.Name + "\"";
        return false;
      }
      blocks.push_back(b); // the offset counts from the appended data
    }
    else if (format == "binary")
    {
      // Inline base64 data right after the tag.
      b.Position = this->In.GetPosition();
      while (this->In.PeekByte() == ' ' || this->In.PeekByte() == '\n' || this->In.PeekByte() == '\r' ||
        this->In.PeekByte() == '\t')
      {
        this->In.Get();
      }
      b.Position = this->In.GetPosition();
      b.Base64 = true;
      const std::uint64_t here = b.Position;
      if (!this->CheckBlock(b))
      {
        why = this->Why;
        return false;
      }
      this->In.Seek(here);
      checked.push_back(b);
    }
    else if (format == "ascii" && tag.Get("Name") != "" && (b.Name == "offsets" || b.Name == "connectivity"))
    {
      this->ReadText(b);
      checked.push_back(b);
    }
  }
  if (!this->Why.empty())
  {
    why = this->Why;
    return false;
  }
  if (!blocks.empty() && !haveAppended)
  {
    why = "arrays name appended data, but the file holds none";
    return false;
  }
  for (Block& b : blocks)
  {
    b.Base64 = appendedBase64;
    if (__builtin_add_overflow(b.Position, appended, &b.Position) || !this->CheckBlock(b))
    {
      why = this->Why.empty() ? "the data of the array \"" + b.Name + "\" lies past the end of the file" : this->Why;
      return false;
    }
  }
  checked.insert(checked.end(), blocks.begin(), blocks.end());
  // VTK's reader sizes each cell array's ids by the last of its offsets
  // before it reads them: that offset must fit the ids the file holds.
  for (const Block& o : checked)
  {
    if (o.Name != "offsets" || (o.Ascii ? o.Values == 0 : o.DataBytes < static_cast<std::uint64_t>(o.TypeSize)))
    {
      continue;
    }
    const Block* ids = nullptr;
    for (const Block& c : checked)
    {
      if (c.Name == "connectivity" && c.Section == o.Section)
      {
        ids = &c;
      }
    }
    long long last = 0;
    bool read = false;
    if (o.Ascii)
    {
      char* end = nullptr;
      errno = 0;
      last = std::strtoll(o.LastWord.c_str(), &end, 10);
      read = errno == 0 && *end == '\0';
    }
    else
    {
      read = o.TypeSize > 0 && this->LastValue(o, last);
    }
    if (!read)
    {
      why = "cannot read the last offset of its " + o.Section;
      return false;
    }
    const std::uint64_t held = !ids ? 0 : ids->Ascii ? ids->Values : ids->DataBytes / static_cast<std::uint64_t>(ids->TypeSize ? ids->TypeSize : 1);
    if (last < 0 || static_cast<std::uint64_t>(last) > held)
    {
      why = "its " + o.Section + " " + vtkXDOCDeclaresTooMany(static_cast<std::uint64_t>(last), "point ids", held);
      return false;
    }
  }
  if (this->In.Failed())
  {
    why = "cannot read the file";
    return false;
  }
  return true;
}
}

bool vtkXDOCXMLPolyDataFileIsSound(vtkXDOCInputFile& file, std::string& why)
{
  XMLWalk walk(file);
  return walk.Run(why);
}
