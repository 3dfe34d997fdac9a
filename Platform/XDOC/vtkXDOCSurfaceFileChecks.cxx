#include "vtkXDOCSurfaceFileChecks.h"

#include "vtkXDOCFileCursor.h"
#include "vtkXDOCInputFile.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTypeInt32Array.h>
#include <vtkTypeInt64Array.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <type_traits>
#include <vector>

std::string vtkXDOCDeclaresTooMany(std::uint64_t declared, const char* what, std::uint64_t most)
{
  return "declares " + std::to_string(declared) + " " + what + " but the file holds at most " +
    std::to_string(most);
}

namespace
{
struct Property
{
  std::string Name;
  bool Signed = false;
  bool List = false;
  int CountSize = 0; ///< bytes of a list's count
  int Size = 0;      ///< bytes of the value (of each list item)
};

struct Element
{
  std::string Name;
  unsigned long long Count = 0;
  std::vector<Property> Properties;
};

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

bool IsIntegerType(const std::string& type)
{
  return TypeSize(type) != 0 && type.compare(0, 5, "float") != 0 && type != "double";
}

/** An unsigned integer of @a size bytes at @a p. */
unsigned long long ReadUnsigned(const unsigned char* p, int size, bool bigEndian)
{
  unsigned long long v = 0;
  for (int i = 0; i < size; ++i)
  {
    int k = bigEndian ? i : size - 1 - i;
    v = (v << 8) | p[k];
  }
  return v;
}

/** How a row count of an element is named in messages. */
std::string RowsOf(const Element& e)
{
  if (e.Name == "vertex")
  {
    return "points";
  }
  if (e.Name == "face")
  {
    return "cells";
  }
  return "\"" + e.Name + "\" rows";
}

bool ParseCount(const std::string& word, unsigned long long& count)
{
  if (word.empty() || word[0] < '0' || word[0] > '9')
  {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  count = std::strtoull(word.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

/** The longest PLY header read; real headers are a few hundred bytes. */
const std::uint64_t HeaderLimit = 1 << 20;
}

bool vtkXDOCSTLFileIsComplete(vtkXDOCInputFile& file, std::string& why)
{
  vtkXDOCFileCursor in(file.GetDescriptor(), file.GetSize(), 4096);
  const std::uint64_t size = in.GetSize();
  const unsigned char* head = in.Peek(size < 84 ? static_cast<size_t>(size) : 84);
  if (!head)
  {
    why = "cannot read the file";
    return false;
  }
  const bool solid = size >= 5 && std::memcmp(head, "solid", 5) == 0;
  const std::uint64_t count = size >= 84 ? ReadUnsigned(head + 80, 4, false) : 0;
  const std::uint64_t expected = 84 + 50 * count;
  if (size >= 84 && size == expected)
  {
    return true;
  }
  // A file that begins with "solid" is text unless its size matches its
  // count; VTK's reader takes it as binary when it sees bytes that are not
  // text near the start, so such a file must be text there too.
  bool text = solid;
  if (solid)
  {
    const unsigned char* start = in.Peek(size < 512 ? static_cast<size_t>(size) : 512);
    for (size_t i = 0; start && i < (size < 512 ? size : 512); ++i)
    {
      const unsigned char c = start[i];
      if (c >= 0x7f || (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != '\v'))
      {
        text = false;
        break;
      }
    }
  }
  if (!text)
  {
    if (size < 84)
    {
      why = solid ? "the file ends inside its 84-byte header" : "not an STL file";
      return false;
    }
    if (size < expected)
    {
      why = vtkXDOCDeclaresTooMany(count, "triangles", (size - 84) / 50);
      return false;
    }
    // VTK's reader reads triangles up to the end of the file, not up to
    // its count.
    if (size - expected >= 50)
    {
      why = "the file holds " + std::to_string(size - expected) + " bytes after its " +
        std::to_string(count) + " triangles";
      return false;
    }
    return true;
  }
  // Text: it must end with "endsolid" (and its name, and blank lines).
  const std::uint64_t tail = size < 4096 ? size : 4096;
  in.Skip(size - tail);
  const unsigned char* last = in.Peek(static_cast<size_t>(tail));
  if (!last)
  {
    why = "cannot read the file";
    return false;
  }
  std::string end(reinterpret_cast<const char*>(last), static_cast<size_t>(tail));
  if (end.rfind("endsolid") == std::string::npos)
  {
    why = "the file ends before \"endsolid\"";
    return false;
  }
  return true;
}

namespace
{
/**
 * Reads a PLY header up to its "end_header" line: its format and elements.
 * The cursor is left at the first byte of the data.
 */
bool ReadPLYHeader(vtkXDOCFileCursor& in, std::string& format, std::vector<Element>& elements, std::string& why)
{
  std::string line;
  if (!in.ReadLine(line) || line != "ply")
  {
    why = "not a PLY file";
    return false;
  }
  bool ended = false;
  while (in.GetPosition() < HeaderLimit && in.ReadLine(line))
  {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "end_header")
    {
      ended = true;
      break;
    }
    if (keyword == "format")
    {
      words >> format;
    }
    else if (keyword == "element")
    {
      Element e;
      std::string count;
      if (!(words >> e.Name >> count) || !ParseCount(count, e.Count))
      {
        why = "a bad element line in the header: " + line;
        return false;
      }
      elements.push_back(e);
    }
    else if (keyword == "property")
    {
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
        p.Signed = !itemType.empty() && itemType[0] != 'u';
        if (!IsIntegerType(countType))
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
  if (!ended)
  {
    why = in.GetPosition() >= HeaderLimit ? "not a PLY file: no end of its header in its first " +
        std::to_string(HeaderLimit) + " bytes"
                                          : std::string("not a PLY file");
    return false;
  }

  return true;
}
}

bool vtkXDOCPLYFileIsComplete(vtkXDOCInputFile& file, std::string& why)
{
  vtkXDOCFileCursor in(file.GetDescriptor(), file.GetSize());
  std::string format;
  std::vector<Element> elements;
  if (!ReadPLYHeader(in, format, elements, why))
  {
    return false;
  }
  // Faces that name points the file does not hold would reach VTK as cells
  // with invalid point IDs.
  unsigned long long vertices = 0;
  for (const Element& e : elements)
  {
    if (e.Properties.empty() && e.Count > 0)
    {
      // VTK's PLY code frees memory it never allocated for such rows.
      why = "the element \"" + e.Name + "\" has " + std::to_string(e.Count) + " rows but no properties";
      return false;
    }
    if (e.Name == "vertex")
    {
      vertices = e.Count;
    }
  }
  auto isIndexList = [](const Element& e, const Property& p) {
    return e.Name == "face" && p.List && (p.Name == "vertex_indices" || p.Name == "vertex_index");
  };
  const std::string badIndex = "a face names a point the file does not hold";
  const std::string cut = "the file ends inside its ";

  if (format == "binary_little_endian" || format == "binary_big_endian")
  {
    const bool big = format == "binary_big_endian";
    for (const Element& e : elements)
    {
      std::uint64_t fixed = 0; ///< bytes of a row without its lists' items
      bool lists = false;
      for (const Property& p : e.Properties)
      {
        fixed += static_cast<std::uint64_t>(p.List ? p.CountSize : p.Size);
        lists = lists || p.List;
      }
      const std::uint64_t most = in.GetRemaining() / fixed;
      if (e.Count > most)
      {
        why = vtkXDOCDeclaresTooMany(e.Count, RowsOf(e).c_str(), most);
        return false;
      }
      if (!lists)
      {
        in.Skip(e.Count * fixed);
        continue;
      }
      for (unsigned long long r = 0; r < e.Count; ++r)
      {
        for (const Property& p : e.Properties)
        {
          if (!p.List)
          {
            if (!in.Skip(static_cast<std::uint64_t>(p.Size)))
            {
              why = cut + e.Name + " data";
              return false;
            }
            continue;
          }
          const unsigned char* c = in.Peek(static_cast<size_t>(p.CountSize));
          if (!c)
          {
            why = cut + e.Name + " data";
            return false;
          }
          const unsigned long long n = ReadUnsigned(c, p.CountSize, big);
          in.Skip(static_cast<std::uint64_t>(p.CountSize));
          if (n > in.GetRemaining() / static_cast<std::uint64_t>(p.Size))
          {
            why = cut + e.Name + " data";
            return false;
          }
          if (!isIndexList(e, p))
          {
            in.Skip(n * static_cast<std::uint64_t>(p.Size));
            continue;
          }
          for (unsigned long long k = 0; k < n; ++k)
          {
            const unsigned char* item = in.Peek(static_cast<size_t>(p.Size));
            if (!item)
            {
              why = cut + e.Name + " data";
              return false;
            }
            const unsigned long long raw = ReadUnsigned(item, p.Size, big);
            in.Skip(static_cast<std::uint64_t>(p.Size));
            const bool negative = p.Signed && (raw >> (8 * p.Size - 1)) != 0;
            if (negative || raw >= vertices)
            {
              why = badIndex;
              return false;
            }
          }
        }
      }
    }
    if (in.Failed())
    {
      why = "cannot read the file";
      return false;
    }
    return true;
  }
  if (format != "ascii")
  {
    why = "an unknown PLY format: " + format;
    return false;
  }
  std::string word;
  for (const Element& e : elements)
  {
    // Every row holds at least one value: a character and a separator.
    const std::uint64_t most = (in.GetRemaining() + 1) / 2;
    if (e.Count > most)
    {
      why = vtkXDOCDeclaresTooMany(e.Count, RowsOf(e).c_str(), most);
      return false;
    }
    for (unsigned long long r = 0; r < e.Count; ++r)
    {
      for (const Property& p : e.Properties)
      {
        unsigned long long n = 1;
        if (p.List && (!in.ReadWord(word) || !ParseCount(word, n)))
        {
          why = cut + e.Name + " data";
          return false;
        }
        for (unsigned long long k = 0; k < n; ++k)
        {
          if (!in.ReadWord(word))
          {
            why = cut + e.Name + " data";
            return false;
          }
          if (isIndexList(e, p))
          {
            char* end = nullptr;
            errno = 0;
            long long index = std::strtoll(word.c_str(), &end, 10);
            if (*end || errno != 0 || index < 0 || static_cast<unsigned long long>(index) >= vertices)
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

namespace
{
template <typename T>
bool AllFinite(const T* v, vtkIdType n, vtkIdType& bad)
{
  for (vtkIdType i = 0; i < n; ++i)
  {
    if (!std::isfinite(v[i]))
    {
      bad = i;
      return false;
    }
  }
  return true;
}

/**
 * Offsets that start at 0, never fall, and end at the connectivity's size;
 * ids within [0, points).
 */
template <typename Array>
bool CellsAreSound(Array* offsets, Array* connectivity, vtkIdType points, std::string& why)
{
  const vtkIdType n = offsets ? offsets->GetNumberOfValues() : 0;
  const vtkIdType size = connectivity ? connectivity->GetNumberOfValues() : 0;
  if (n == 0)
  {
    if (size != 0)
    {
      why = "a cell array holds point ids but no cells";
      return false;
    }
    return true;
  }
  const auto* o = offsets->GetPointer(0);
  if (o[0] != 0 || o[n - 1] != size)
  {
    why = "a cell array's offsets do not span its point ids";
    return false;
  }
  for (vtkIdType i = 1; i < n; ++i)
  {
    if (o[i] < o[i - 1])
    {
      why = "a cell array's offsets fall";
      return false;
    }
  }
  const auto* c = size > 0 ? connectivity->GetPointer(0) : nullptr;
  using Value = typename std::remove_pointer<decltype(c)>::type;
  const Value limit = static_cast<Value>(points);
  for (vtkIdType i = 0; i < size; ++i)
  {
    // One comparison: a negative id becomes a large unsigned one.
    if (static_cast<typename std::make_unsigned<Value>::type>(c[i]) >=
      static_cast<typename std::make_unsigned<Value>::type>(limit))
    {
      why = "a cell names a point the file does not hold";
      return false;
    }
  }
  return true;
}
}

bool vtkXDOCPolyDataIsSound(vtkPolyData* data, std::string& why)
{
  if (!data)
  {
    why = "no surface in the file";
    return false;
  }
  const vtkIdType points = data->GetNumberOfPoints();
  if (points > 0)
  {
    vtkDataArray* coordinates = data->GetPoints()->GetData();
    const vtkIdType values = coordinates->GetNumberOfValues();
    vtkIdType bad = -1;
    bool finite = true;
    if (auto* f = vtkFloatArray::FastDownCast(coordinates))
    {
      finite = AllFinite(f->GetPointer(0), values, bad);
    }
    else if (auto* d = vtkDoubleArray::FastDownCast(coordinates))
    {
      finite = AllFinite(d->GetPointer(0), values, bad);
    }
    else if (coordinates->GetDataType() == VTK_FLOAT || coordinates->GetDataType() == VTK_DOUBLE)
    {
      for (vtkIdType i = 0; i < values && finite; ++i)
      {
        finite = std::isfinite(coordinates->GetVariantValue(i).ToDouble());
        bad = i;
      }
    }
    if (!finite)
    {
      why = "point " + std::to_string(bad / 3) + " is not finite";
      return false;
    }
  }
  vtkIdType cells = 0;
  for (vtkCellArray* array : { data->GetVerts(), data->GetLines(), data->GetPolys(), data->GetStrips() })
  {
    if (!array)
    {
      continue;
    }
    const bool sound = array->IsStorage64Bit()
      ? CellsAreSound(array->GetOffsetsArray64(), array->GetConnectivityArray64(), points, why)
      : CellsAreSound(array->GetOffsetsArray32(), array->GetConnectivityArray32(), points, why);
    if (!sound)
    {
      return false;
    }
    cells += array->GetNumberOfCells();
  }
  if (points > 0 && cells == 0)
  {
    why = "the file holds " + std::to_string(points) + " points but no cells";
    return false;
  }
  return true;
}

bool vtkXDOCPLYFileHoldsItsData(const std::string& path, vtkPolyData* data, std::string& why)
{
  vtkXDOCInputFile file;
  if (!file.Open(path, why))
  {
    return false;
  }
  vtkXDOCFileCursor in(file.GetDescriptor(), file.GetSize(), 65536);
  std::string format;
  std::vector<Element> elements;
  if (!ReadPLYHeader(in, format, elements, why))
  {
    return false;
  }
  // The size the header and the data fix: fixed-size rows by their count,
  // the one index list of the faces by the polygons' point ids.
  vtkCellArray* polys = data ? data->GetPolys() : nullptr;
  std::uint64_t expected = in.GetPosition();
  bool known = format == "binary_little_endian" || format == "binary_big_endian";
  for (const Element& e : elements)
  {
    for (const Property& p : e.Properties)
    {
      expected += e.Count * static_cast<std::uint64_t>(p.List ? p.CountSize : p.Size);
      if (p.List)
      {
        const bool indices = e.Name == "face" && polys &&
          static_cast<std::uint64_t>(polys->GetNumberOfCells()) == e.Count;
        known = known && indices;
        if (indices)
        {
          expected += static_cast<std::uint64_t>(polys->GetNumberOfConnectivityIds()) * p.Size;
        }
      }
    }
  }
  if (!known)
  {
    // Lists of other kinds: walk the file.
    return vtkXDOCPLYFileIsComplete(file, why);
  }
  if (file.GetSize() != expected)
  {
    why = "it holds " + std::to_string(file.GetSize()) + " of its " + std::to_string(expected) + " bytes";
    return false;
  }
  return true;
}
