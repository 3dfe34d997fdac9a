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
#include <clocale>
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

struct Element
{
  std::string Name;
  std::uint64_t Count = 0;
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

/** True when all of @a word is a number in C notation. */
bool IsNumber(const std::string& word)
{
  static locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  char* end = nullptr;
  strtod_l(word.c_str(), &end, c);
  return !word.empty() && end == word.c_str() + word.size();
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
      if (c >= 0x7f || (c < 0x20 && c != '\n' && c != '\r' && c != '\t'))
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
    if (line.find('\0') != std::string::npos)
    {
      // VTK's header parser stops at it and reads on from what it missed.
      why = "a NUL byte in the header";
      return false;
    }
    for (char c : line)
    {
      // Its words end at blanks and tabs only: a word with another control
      // character in it names no type it knows.
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
      {
        why = "a control character in the header";
        return false;
      }
    }
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "end_header")
    {
      ended = true;
      break;
    }
    if (keyword == "comment" || keyword == "obj_info")
    {
      continue;
    }
    if (keyword != "format" && keyword != "element" && keyword != "property")
    {
      why = "an unknown line in the header: \"" + line.substr(0, 60) + "\"";
      return false;
    }
    if (keyword == "format")
    {
      if (!format.empty())
      {
        why = "a second format line in the header";
        return false;
      }
      words >> format;
    }
    else if (keyword == "element")
    {
      Element e;
      std::string count;
      if (!(words >> e.Name >> count) || !vtkXDOCParseCount(count, e.Count))
      {
        why = "a bad element line in the header: " + line;
        return false;
      }
      for (const Element& other : elements)
      {
        if (other.Name == e.Name)
        {
          why = "the element \"" + e.Name + "\" twice in the header";
          return false;
        }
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
      if (p.List && elements.back().Name == "vertex")
      {
        why = "a list property of the vertex element: " + line;
        return false;
      }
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
  if (format != "ascii" && format != "binary_little_endian" && format != "binary_big_endian")
  {
    why = "an unknown PLY format: " + format;
    return false;
  }
  // VTK's reader needs the points' coordinates; without them it fails on a
  // path that leaks what it read of the header.
  bool coordinates[3] = { false, false, false };
  for (const Element& e : elements)
  {
    for (const Property& p : e.Properties)
    {
      for (int k = 0; k < 3 && e.Name == "vertex" && !p.List; ++k)
      {
        coordinates[k] = coordinates[k] || p.Name == std::string(1, static_cast<char>('x' + k));
      }
    }
  }
  if (!coordinates[0] || !coordinates[1] || !coordinates[2])
  {
    why = "no \"vertex\" element with x, y and z";
    return false;
  }

  // VTK's reader reads the vertex and face elements in the order of the
  // file and skips nothing: an element of another name before either of
  // them shifts what it reads as points and faces.
  size_t known = 0;
  for (size_t i = 0; i < elements.size(); ++i)
  {
    if (elements[i].Name == "vertex" || elements[i].Name == "face")
    {
      known = i + 1;
    }
  }
  for (size_t i = 0; i < known; ++i)
  {
    if (elements[i].Name != "vertex" && elements[i].Name != "face")
    {
      why = "an element \"" + elements[i].Name + "\" before the vertices or faces, which VTK's reader does not skip";
      return false;
    }
  }

  // A file without faces would be refused as points without cells after
  // the read, but VTK's reader leaks its header on the way.
  bool faces = false;
  std::uint64_t points = 0;
  for (const Element& e : elements)
  {
    faces = faces || (e.Name == "face" && e.Count > 0);
    points = e.Name == "vertex" ? e.Count : points;
  }
  // Checked last, when the counts and the data are known to be sound.
  auto haveFaces = [&]() {
    if (!faces)
    {
      why = "the file holds " + std::to_string(points) + " points but no cells";
    }
    return faces;
  };

  // Nor can it do without the faces' point lists: it frees what it did not
  // allocate when a face element has none.
  for (const Element& e : elements)
  {
    bool indices = false;
    for (const Property& p : e.Properties)
    {
      indices = indices || (p.List && (p.Name == "vertex_indices" || p.Name == "vertex_index"));
    }
    if (e.Name == "face" && !indices)
    {
      why = "a \"face\" element without a vertex_indices list";
      return false;
    }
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
      if (e.Properties.size() == 1 && isIndexList(e, e.Properties[0]))
      {
        // Faces that are their point lists alone, as most writers write
        // them: walked a window at a time, the ids of each row in place.
        const Property& p = e.Properties[0];
        const std::size_t countSize = static_cast<std::size_t>(p.CountSize);
        const std::size_t size = static_cast<std::size_t>(p.Size);
        const std::size_t window = std::size_t(1) << 20;
        for (std::uint64_t r = 0; r < e.Count;)
        {
          const std::uint64_t remaining = in.GetRemaining();
          const std::size_t avail = static_cast<std::size_t>(remaining < window ? remaining : window);
          const unsigned char* w = in.Peek(avail);
          std::size_t at = 0;
          bool bad = false;
          while (w && r < e.Count && at + countSize <= avail)
          {
            const std::uint64_t n = ReadUnsigned(w + at, p.CountSize, big);
            if (n > (avail - at - countSize) / size)
            {
              break; // the row goes on past the window
            }
            const unsigned char* ids = w + at + countSize;
            if (size == 4 && !big)
            {
              for (std::uint64_t k = 0; k < n; ++k)
              {
                std::uint32_t raw;
                std::memcpy(&raw, ids + 4 * k, 4);
                bad |= raw >= vertices;
              }
            }
            else
            {
              for (std::uint64_t k = 0; k < n; ++k)
              {
                const unsigned long long raw = ReadUnsigned(ids + k * size, p.Size, big);
                bad |= (p.Signed && (raw >> (8 * p.Size - 1)) != 0) || raw >= vertices;
              }
            }
            at += countSize + static_cast<std::size_t>(n) * size;
            ++r;
          }
          if (bad)
          {
            why = badIndex;
            return false;
          }
          if (at == 0)
          {
            // Not one whole row in the window: the file ends inside it, or
            // one face names more points than a window holds.
            why = avail == remaining ? cut + e.Name + " data"
                                     : "a face of more than " + std::to_string(window / size) + " points";
            return false;
          }
          in.Skip(at);
        }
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
          // The ids of a list, a window at a time.
          for (unsigned long long k = 0; k < n;)
          {
            const size_t chunk = static_cast<size_t>(n - k < 16384 ? n - k : 16384);
            const unsigned char* items = in.Peek(chunk * static_cast<size_t>(p.Size));
            if (!items)
            {
              why = cut + e.Name + " data";
              return false;
            }
            bool bad = false;
            if (p.Size == 4 && !big)
            {
              for (size_t j = 0; j < chunk; ++j)
              {
                std::uint32_t raw;
                std::memcpy(&raw, items + 4 * j, 4);
                // Signed ids: a negative one is a large unsigned one.
                bad |= raw >= vertices;
              }
            }
            else
            {
              for (size_t j = 0; j < chunk; ++j)
              {
                const unsigned long long raw = ReadUnsigned(items + j * p.Size, p.Size, big);
                bad |= (p.Signed && (raw >> (8 * p.Size - 1)) != 0) || raw >= vertices;
              }
            }
            if (bad)
            {
              why = badIndex;
              return false;
            }
            in.Skip(chunk * static_cast<std::uint64_t>(p.Size));
            k += chunk;
          }
        }
      }
    }
    if (in.Failed())
    {
      why = "cannot read the file";
      return false;
    }
    return haveFaces();
  }
  if (format != "ascii")
  {
    why = "an unknown PLY format: " + format;
    return false;
  }
  // VTK's text parser takes a row from one line, and reads past the words
  // of a line that has fewer than the row needs: every row is one line of
  // exactly its values.
  std::string line;
  std::vector<std::string> words;
  for (const Element& e : elements)
  {
    // Every row holds at least one value: a character and a line end.
    const std::uint64_t most = (in.GetRemaining() + 1) / 2;
    if (e.Count > most)
    {
      why = vtkXDOCDeclaresTooMany(e.Count, RowsOf(e).c_str(), most);
      return false;
    }
    for (std::uint64_t r = 0; r < e.Count; ++r)
    {
      if (!in.ReadLine(line, 1 << 20))
      {
        why = cut + e.Name + " data";
        return false;
      }
      words.clear();
      std::istringstream split(line);
      for (std::string w; split >> w;)
      {
        words.push_back(w);
      }
      size_t at = 0;
      for (const Property& p : e.Properties)
      {
        std::uint64_t n = 1;
        if (p.List && (at >= words.size() || !vtkXDOCParseCount(words[at++], n)))
        {
          why = "a row of its " + e.Name + " data that is not a whole line of its values";
          return false;
        }
        if (n > words.size() - at)
        {
          if (in.GetRemaining() == 0)
          {
            why = cut + e.Name + " data";
            return false;
          }
          why = "a row of its " + e.Name + " data that is not a whole line of its values";
          return false;
        }
        for (std::uint64_t k = 0; k < n; ++k)
        {
          const std::string& word = words[at++];
          // VTK's text parser frees twice what it took from a word that is
          // not a number.
          if (!IsNumber(word))
          {
            why = "a value that is not a number in its " + e.Name + " data: \"" + word.substr(0, 40) + "\"";
            return false;
          }
          if (isIndexList(e, p))
          {
            char* end = nullptr;
            errno = 0;
            long long index = std::strtoll(word.c_str(), &end, 10);
            if (*end || errno != 0 || index < 0 || static_cast<std::uint64_t>(index) >= vertices)
            {
              why = badIndex;
              return false;
            }
          }
        }
      }
      if (at != words.size())
      {
        why = "a row of its " + e.Name + " data that is not a whole line of its values";
        return false;
      }
    }
  }
  return haveFaces();
}

namespace
{
// The loops below run over every point and id of a large surface after each
// read: they test blocks without branching, so that the compiler can use
// vector instructions, and look for the failing element only in a block
// that failed.
const vtkIdType Block = 4096;

template <typename T>
bool AllFinite(const T* v, vtkIdType n, vtkIdType& bad)
{
  for (vtkIdType start = 0; start < n; start += Block)
  {
    const vtkIdType end = start + Block < n ? start + Block : n;
    bool finite = true;
    for (vtkIdType i = start; i < end; ++i)
    {
      // Not finite exactly when v - v is not 0 (inf - inf and nan are nan).
      finite &= (v[i] - v[i]) == T(0);
    }
    if (!finite)
    {
      for (bad = start; bad < end && std::isfinite(v[bad]); ++bad)
      {
      }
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
  bool falls = false;
  for (vtkIdType i = 1; i < n; ++i)
  {
    falls |= o[i] < o[i - 1];
  }
  if (falls)
  {
    why = "a cell array's offsets fall";
    return false;
  }
  const auto* c = size > 0 ? connectivity->GetPointer(0) : nullptr;
  using Value = typename std::remove_cv<typename std::remove_pointer<decltype(c)>::type>::type;
  using Unsigned = typename std::make_unsigned<Value>::type;
  // A negative id becomes a large unsigned one: one maximum tests both ends.
  Unsigned largest = 0;
  for (vtkIdType i = 0; i < size; ++i)
  {
    const Unsigned id = static_cast<Unsigned>(c[i]);
    largest = id > largest ? id : largest;
  }
  if (size > 0 && largest >= static_cast<Unsigned>(points))
  {
    why = "a cell names a point the file does not hold";
    return false;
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
