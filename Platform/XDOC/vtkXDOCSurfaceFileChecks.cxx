/*
 * Tests whether STL and PLY files are whole by loading them into memory and measuring them, and
 * puts the first problem found into why as text. The STL check tells binary from text by comparing
 * the file size with the triangle count. The PLY check turns the header into Elements with their
 * Properties, then walks the data in that same order, by byte sizes for binary files and by words
 * for ASCII ones.
 */
#include "vtkXDOCSurfaceFileChecks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
// One property line of a PLY header, cut down to what the walk over the data needs. Signed is set
// for lists only, since nothing but the index check looks at it.
struct Property
{
  std::string Name;
  bool Signed = false;
  bool List = false;
  int CountSize = 0; ///< bytes of a list's count
  int Size = 0;      ///< bytes of the value (of each list item)
};

// Count records follow one another in the data, each with its Properties in header order, so the
// order of the vector is the layout of a record.
struct Element
{
  std::string Name;
  unsigned long long Count = 0;
  std::vector<Property> Properties;
};

// Knows both naming styles of PLY types, such as "uchar" and "uint8". The result 0 means an
// unknown type, and callers must refuse it before they divide by a size.
int TypeSize(const std::string& type)
{
  static const struct
  {
    const char* Name;
    int Size;
  } types[] = { { "char", 1 }, { "uchar", 1 }, { "int8", 1 }, { "uint8", 1 }, { "short", 2 },
    { "ushort", 2 }, { "int16", 2 }, { "uint16", 2 }, { "int", 4 }, { "uint", 4 }, { "int32", 4 },
    { "uint32", 4 }, { "float", 4 }, { "float32", 4 }, { "double", 8 }, { "float64", 8 } };
  for (const auto& t : types)
  {
    if (type == t.Name)
    {
      return t.Size;
    }
  }
  return 0;
}

/** An unsigned list count of @a size bytes at @a p (counts are integers). */
unsigned long long ReadCount(const unsigned char* p, int size, bool bigEndian)
{
  unsigned long long v = 0;
  for (int i = 0; i < size; ++i)
  {
    // Takes the most significant byte first: for the little-endian bytes 34 12 (hex), k runs 1, 0
    // and v becomes 0x1234.
    int k = bigEndian ? i : size - 1 - i;
    v = (v << 8) | p[k];
  }
  return v;
}

// An empty file that opens gives true with empty data; both callers then refuse it because "solid"
// or "ply" is missing.
bool ReadAll(const std::string& file, std::string& data, std::string& why)
{
  std::ifstream in(file, std::ios::binary);
  if (!in)
  {
    why = "cannot open the file";
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  data = all.str();
  return true;
}
}

bool vtkXDOCSTLFileIsComplete(const std::string& file, std::string& why)
{
  std::string data;
  if (!ReadAll(file, data, why))
  {
    return false;
  }
  // Binary files may begin with "solid" too: a size that matches the
  // triangle count makes a file binary.
  const bool solid = data.compare(0, 5, "solid") == 0;
  // A binary STL file has an 80-byte header and a 4-byte little-endian count before its triangles,
  // 84 bytes in all.
  if (data.size() >= 84)
  {
    const unsigned long long count =
      ReadCount(reinterpret_cast<const unsigned char*>(data.data()) + 80, 4, false);
    // A triangle takes 50 bytes, so a count of 2 expects 184. The count has 32 bits, so the sum
    // cannot overflow.
    const unsigned long long expected = 84 + 50 * count;
    // Extra bytes at the end are accepted only without "solid". With it, the count may just be
    // four characters of text, so only an exact match proves a binary file.
    if (data.size() == expected || (!solid && data.size() > expected))
    {
      return true;
    }
    if (!solid)
    {
      why = "the file ends inside its triangles";
      return false;
    }
  }
  if (!solid)
  {
    why = "not an STL file";
    return false;
  }
  if (data.rfind("endsolid") == std::string::npos)
  {
    why = "the file ends before \"endsolid\"";
    return false;
  }
  return true;
}

bool vtkXDOCPLYFileIsComplete(const std::string& file, std::string& why)
{
  std::string data;
  if (!ReadAll(file, data, why))
  {
    return false;
  }

  const std::string endHeader = "end_header";
  size_t end = data.find(endHeader);
  if (data.compare(0, 3, "ply") != 0 || end == std::string::npos)
  {
    why = "not a PLY file";
    return false;
  }
  // The data begins after the line break that ends the end_header line; binary offsets are wrong
  // if even one byte is missed.
  size_t body = data.find('\n', end);
  if (body == std::string::npos)
  {
    why = "the file ends in its header";
    return false;
  }
  ++body;

  // Lines of other kinds, such as comments, match no keyword and are skipped. A '\r' left by
  // getline does no harm, as >> treats it as white space.
  std::istringstream header(data.substr(0, end));
  std::string line;
  std::string format;
  std::vector<Element> elements;
  while (std::getline(header, line))
  {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "format")
    {
      words >> format;
    }
    else if (keyword == "element")
    {
      Element e;
      if (!(words >> e.Name >> e.Count))
      {
        why = "a bad element line in the header: " + line;
        return false;
      }
      elements.push_back(e);
    }
    else if (keyword == "property")
    {
      // A property belongs to the element line before it, so there must be one.
      if (elements.empty())
      {
        why = "a property before any element";
        return false;
      }
      Property p;
      std::string type;
      words >> type;
      if (type == "list")
      {
        std::string countType, itemType;
        words >> countType >> itemType;
        p.List = true;
        p.CountSize = TypeSize(countType);
        p.Size = TypeSize(itemType);
        p.Signed = itemType[0] != 'u';
        // 0 is an unknown type; the 8-byte types in the table are all floating-point, which cannot
        // be a count.
        if (p.CountSize == 0 || p.CountSize == 8)
        {
          why = "a bad list count type: " + countType;
          return false;
        }
      }
      else
      {
        p.Size = TypeSize(type);
      }
      if (p.Size == 0)
      {
        why = "an unknown property type in: " + line;
        return false;
      }
      words >> p.Name;
      elements.back().Properties.push_back(p);
    }
  }

  // Faces that name points the file does not hold would reach VTK as cells
  // with invalid point IDs.
  long long vertices = 0;
  // The vertex count is taken from the header before the walk, so the index check works even when
  // faces are stored ahead of vertices.
  for (const Element& e : elements)
  {
    if (e.Name == "vertex")
    {
      vertices = static_cast<long long>(e.Count);
    }
  }
  auto isIndexList = [](const Element& e, const Property& p) {
    return e.Name == "face" && p.List && (p.Name == "vertex_indices" || p.Name == "vertex_index");
  };
  const std::string badIndex = "a face names a point the file does not hold";

  const size_t size = data.size();
  if (format == "binary_little_endian" || format == "binary_big_endian")
  {
    const bool big = format == "binary_big_endian";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // at never passes size, because each advance is checked first; size - at therefore cannot wrap
    // around.
    size_t at = body;
    for (const Element& e : elements)
    {
      for (unsigned long long r = 0; r < e.Count; ++r)
      {
        for (const Property& p : e.Properties)
        {
          unsigned long long n = 1;
          if (p.List)
          {
            if (size - at < static_cast<size_t>(p.CountSize))
            {
              why = "the file ends inside its " + e.Name + " data";
              return false;
            }
            n = ReadCount(bytes + at, p.CountSize, big);
            at += p.CountSize;
          }
          // Dividing avoids the overflow that n * p.Size could have: with 100 bytes left and
          // 4-byte items, n may be at most 25. The size is not 0, as the header loop refused that.
          if (n > (size - at) / static_cast<size_t>(p.Size))
          {
            why = "the file ends inside its " + e.Name + " data";
            return false;
          }
          if (isIndexList(e, p))
          {
            for (unsigned long long k = 0; k < n; ++k)
            {
              unsigned long long raw = ReadCount(bytes + at + k * p.Size, p.Size, big);
              long long index = static_cast<long long>(raw);
              // The top bit marks a negative number: a signed byte 0xFF shifted right by 7 gives
              // 1. Any negative index is refused, so its exact value is not needed.
              if (p.Signed && p.Size < 8 && (raw >> (8 * p.Size - 1)))
              {
                index = -1; // negative
              }
              if (index < 0 || index >= vertices)
              {
                why = badIndex;
                return false;
              }
            }
          }
          at += static_cast<size_t>(n) * p.Size;
        }
      }
    }
    // Bytes after the last record are accepted.
    return true;
  }
  // A header without a format line leaves format empty and ends here too.
  if (format != "ascii")
  {
    why = "an unknown PLY format: " + format;
    return false;
  }
  // Values are split at white space only, so line breaks between records do not matter.
  std::istringstream values(data.substr(body));
  std::string word;
  for (const Element& e : elements)
  {
    for (unsigned long long r = 0; r < e.Count; ++r)
    {
      for (const Property& p : e.Properties)
      {
        unsigned long long n = 1;
        if (p.List)
        {
          if (!(values >> n))
          {
            why = "the file ends inside its " + e.Name + " data";
            return false;
          }
        }
        for (unsigned long long k = 0; k < n; ++k)
        {
          if (!(values >> word))
          {
            why = "the file ends inside its " + e.Name + " data";
            return false;
          }
          if (isIndexList(e, p))
          {
            char* end = nullptr;
            long long index = std::strtoll(word.c_str(), &end, 10);
            // *end catches words such as "3x" or "1.0". strtoll gives its largest or smallest
            // value on overflow, and the range test refuses both.
            if (*end || index < 0 || index >= vertices)
            {
              why = badIndex;
              return false;
            }
          }
        }
      }
    }
  }
  return true;
}
