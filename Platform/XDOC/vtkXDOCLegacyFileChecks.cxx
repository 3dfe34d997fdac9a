// The VTK legacy poly data check of vtkXDOCSurfaceFileChecks.h. VTK's
// legacy reader allocates every count a section declares before it reads a
// byte of the data (a 130-byte file declaring four billion ids takes
// gigabytes), and walks the cell lists of version 4 files by the counts they
// hold. The check walks the sections: a binary section's data is skipped by
// the size its header fixes, a text section's by counting its words, and
// every count must fit the bytes that are left.
#include "vtkXDOCSurfaceFileChecks.h"

#include "vtkXDOCFileCursor.h"
#include "vtkXDOCInputFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
/** Bytes of one binary value of a legacy type name; 0 for unknown names. */
int LegacyTypeSize(const std::string& type)
{
  // The names are in lower case, so callers pass the type through Lower first. "bit" is left out
  // because its values share bytes; Data sizes them itself.
  static const struct
  {
    const char* Name;
    int Size;
  } types[] = { { "unsigned_char", 1 }, { "char", 1 }, { "signed_char", 1 }, { "unsigned_short", 2 },
    { "short", 2 }, { "unsigned_int", 4 }, { "int", 4 }, { "unsigned_long", 8 }, { "long", 8 },
    { "unsigned_long_long", 8 }, { "long_long", 8 }, { "vtktypeint64", 8 }, { "vtktypeuint64", 8 },
    { "vtkidtype", 8 }, { "float", 4 }, { "double", 8 } };
  for (const auto& t : types)
  {
    if (type == t.Name)
    {
      return t.Size;
    }
  }
  return 0;
}

std::string Lower(std::string s)
{
  for (char& c : s)
  {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return s;
}

// VTK's reader stops its strings at a NUL byte and then reads on from a
// null pointer.
const char* const NulInText = "a NUL byte in its text";

// Walks the file from front to back with a cursor, holding no more than the cursor's window. Run
// reads the header, sets Binary and Major, and sends each section keyword to the method that moves
// past its data. A method must leave the cursor right behind the section's last value, as the next
// word is taken for a keyword. One that refuses returns false and leaves the reason in Why, which
// Run hands to its caller.
class LegacyWalk
{
public:
  LegacyWalk(vtkXDOCInputFile& file)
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
  bool Word(std::string& word, const char* what)
  {
    if (!this->In.ReadWord(word))
    {
      return this->Fail(std::string("the file ends before ") + what);
    }
    if (word.find('\0') != std::string::npos)
    {
      return this->Fail(NulInText);
    }
    return true;
  }
  bool Count(std::uint64_t& n, const std::string& section)
  {
    std::string word;
    if (!this->Word(word, ("the counts of " + section).c_str()) || !vtkXDOCParseCount(word, n))
    {
      return this->Fail("a bad count in its " + section + " section: \"" + word + "\"");
    }
    return true;
  }
  /**
   * Skips the data of @a elements elements of @a components values of the
   * type named @a type; @a what names the elements in messages.
   */
  bool Data(std::uint64_t elements, std::uint64_t components, const std::string& type, const char* what);
  /** Reads @a n 32-bit integers of a version 4 cell list and checks its structure. */
  bool CellList(std::uint64_t cells, std::uint64_t size, const std::string& section);
  bool Attributes(std::uint64_t tuples, const std::string& keyword);
  bool Field(const std::string& section, std::uint64_t count);
  bool SkipMetadata();
  /** Moves past the end of the current line, where binary data begins. */
  void EndOfLine()
  {
    // Stops at the first '\n' byte wherever it stands, so call it only while the cursor is still
    // on a header line. Within binary data it would eat values up to a byte that happens to be 10.
    for (int c = this->In.Get(); c >= 0 && c != '\n'; c = this->In.Get())
    {
    }
  }

  vtkXDOCFileCursor In;
  bool Binary = false;
  int Major = 0;
  std::string Why;
};

// Binary data is skipped in one step by its computed size, text word by word; the words are
// counted, not parsed as numbers.
bool LegacyWalk::Data(std::uint64_t elements, std::uint64_t components, const std::string& typeName,
  const char* what)
{
  const std::string type = Lower(typeName);
  if (type == "string" || type == "utf8_string" || type == "variant")
  {
    return this->Fail("an array of " + type + " values, which models do not hold");
  }
  const bool bit = type == "bit";
  const int size = bit ? 1 : LegacyTypeSize(type);
  if (size == 0)
  {
    return this->Fail("an unknown data type \"" + typeName + "\"");
  }
  std::uint64_t values = 0;
  // An overflowing product becomes the largest count, so that it fails the comparison with the
  // bytes left instead of wrapping round to a small number.
  if (__builtin_mul_overflow(elements, components, &values))
  {
    values = UINT64_MAX;
  }
  if (this->Binary)
  {
    this->EndOfLine();
    const std::uint64_t left = this->In.GetRemaining();
    std::uint64_t bytes = 0;
    if (bit)
    {
      // Bits are packed across the whole array and the last byte is filled up: 10 values take 10 /
      // 8 + 1 = 2 bytes.
      bytes = values / 8 + (values % 8 ? 1 : 0);
    }
    else if (__builtin_mul_overflow(values, static_cast<std::uint64_t>(size), &bytes))
    {
      bytes = UINT64_MAX;
    }
    if (bytes > left)
    {
      const std::uint64_t perElement = components * static_cast<std::uint64_t>(size);
      // The most elements that would fit, for the message. 100 float points need 300 * 4 = 1200
      // bytes; with 600 left, 600 / 12 gives 50. Zero components would divide by zero, hence the
      // 1.
      const std::uint64_t most = bit ? left * 8 / (components ? components : 1) : left / (perElement ? perElement : 1);
      return this->Fail(vtkXDOCDeclaresTooMany(elements, what, most));
    }
    this->In.Skip(bytes);
    return true;
  }
  // Text: every value is a word and a separator, but the last.
  const std::uint64_t most = (this->In.GetRemaining() + 1) / 2 / (components ? components : 1);
  // With 11 bytes left, the fullest text is like "1 2 3 4 5 6": (11 + 1) / 2 = 6 values, or 2
  // points of 3. Passing this test also bounds elements times components by the bytes left, so the
  // loop below cannot run on a count the file does not back.
  if (elements > most)
  {
    return this->Fail(vtkXDOCDeclaresTooMany(elements, what, most));
  }
  std::string word;
  for (std::uint64_t i = 0; i < values; ++i)
  {
    if (!this->In.ReadWord(word))
    {
      return this->Fail(std::string("the file ends inside its ") + what);
    }
    if (word.find('\0') != std::string::npos)
    {
      return this->Fail(NulInText);
    }
  }
  return true;
}

bool LegacyWalk::CellList(std::uint64_t cells, std::uint64_t size, const std::string& section)
{
  // Taken before the rest of the header line is passed, so for binary data it gives an upper
  // bound; Peek below finds a list that is still too short.
  const std::uint64_t left = this->In.GetRemaining();
  const std::uint64_t most = this->Binary ? left / 4 : (left + 1) / 2;
  if (size > most)
  {
    return this->Fail(vtkXDOCDeclaresTooMany(size, "point ids", most));
  }
  // Even an empty cell takes one value, its count of 0, so there cannot be more cells than values.
  if (cells > size)
  {
    return this->Fail(vtkXDOCDeclaresTooMany(cells, "cells", size));
  }
  if (this->Binary)
  {
    this->EndOfLine();
  }
  // Each cell is its point count, then that many ids.
  std::uint64_t read = 0;
  std::uint64_t cell = 0;
  std::uint64_t expect = 0; ///< ids left in the current cell
  std::string word;
  // For 2 cells of size 7, "3 0 1 2 2 3 4": the 3 opens a cell and sets expect to 3, the next
  // three values count it down to 0, the 2 opens the second cell, and 3 and 4 finish it. The loop
  // ends with cell at 2 and expect at 0, as the test after it demands.
  for (; read < size; ++read)
  {
    long long value = 0;
    if (this->Binary)
    {
      const unsigned char* p = this->In.Peek(4);
      if (!p)
      {
        return this->Fail("the file ends inside its " + section + " section");
      }
      // Legacy binary data is big-endian.
      value = static_cast<std::int32_t>(
        (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]);
      this->In.Skip(4);
    }
    else
    {
      char* end = nullptr;
      if (!this->In.ReadWord(word))
      {
        return this->Fail("the file ends inside its " + section + " section");
      }
      // This has to come before strtoll, which stops at a NUL and would let the rest of the word
      // pass as read.
      if (word.find('\0') != std::string::npos)
      {
        return this->Fail(NulInText);
      }
      errno = 0;
      value = std::strtoll(word.c_str(), &end, 10);
      if (*end || errno != 0)
      {
        return this->Fail("a value that is not a whole number in its " + section + " section");
      }
    }
    if (expect > 0)
    {
      --expect;
      continue;
    }
    // A value after the last declared cell is surplus, and a negative count would turn into a huge
    // expect.
    if (cell == cells || value < 0)
    {
      return this->Fail("its " + section + " section's cells do not fill its declared size");
    }
    ++cell;
    expect = static_cast<std::uint64_t>(value);
  }
  // Too few cells, or a last cell cut short: 1 cell of size 3 holding "3 0 1" ends with expect at
  // 1.
  if (cell != cells || expect != 0)
  {
    return this->Fail("its " + section + " section's cells do not fill its declared size");
  }
  return true;
}

bool LegacyWalk::SkipMetadata()
{
  // Lines of names and information keys, up to a blank line.
  std::string line;
  // Leaves the keyword's own line first; its empty rest would otherwise pass for the blank line
  // that ends the block.
  this->EndOfLine();
  while (this->In.ReadLine(line))
  {
    if (line.find('\0') != std::string::npos)
    {
      return this->Fail(NulInText);
    }
    if (line.find_first_not_of(" \t\r") == std::string::npos)
    {
      return true;
    }
  }
  return true;
}

bool LegacyWalk::Field(const std::string& section, std::uint64_t count)
{
  std::string name, type;
  for (std::uint64_t i = 0; i < count; ++i)
  {
    std::uint64_t components = 0, tuples = 0;
    if (!this->Word(name, "a field array"))
    {
      return false;
    }
    if (Lower(name) == "metadata")
    {
      this->SkipMetadata();
      // The block is not one of the count arrays, so this cancels the loop's step. At i = 0 the
      // unsigned value wraps to its maximum, and the loop's ++i brings it back to 0.
      --i;
      continue;
    }
    if (name == "NULL_ARRAY")
    {
      continue;
    }
    if (!this->Count(components, section) || !this->Count(tuples, section) || !this->Word(type, "a field type"))
    {
      return false;
    }
    // The file gives components before tuples, and Data takes them the other way round: "Ids 1 8
    // int" is 8 tuples of 1 value, 32 bytes in binary.
    if (!this->Data(tuples, components, type, "tuples"))
    {
      return false;
    }
  }
  return true;
}

// The tuples argument comes from the latest POINT_DATA or CELL_DATA line and sets the length of
// the sections here, except LOOKUP_TABLE and FIELD, which carry their own counts.
bool LegacyWalk::Attributes(std::uint64_t tuples, const std::string& keyword)
{
  std::string name, type, word;
  if (keyword == "scalars")
  {
    // SCALARS name type [components]
    std::string line;
    // Read as a line because the component count is optional: read by words, a missing count would
    // swallow the LOOKUP_TABLE keyword.
    this->In.ReadLine(line);
    if (line.find('\0') != std::string::npos)
    {
      return this->Fail(NulInText);
    }
    std::istringstream words(line);
    std::uint64_t components = 1;
    std::string extra;
    if (!(words >> name >> type))
    {
      return this->Fail("a bad SCALARS line: \"" + line + "\"");
    }
    if (words >> extra && (!vtkXDOCParseCount(extra, components) || components == 0 || components > 4))
    {
      return this->Fail("a bad component count in a SCALARS line: \"" + line + "\"");
    }
    // A LOOKUP_TABLE line names the table; the data follows on the next
    // line (binary data at its first byte).
    std::string table;
    if (!this->In.ReadWord(table) || Lower(table) != "lookup_table")
    {
      return this->Fail("a SCALARS section without its LOOKUP_TABLE line");
    }
    this->In.ReadLine(line);
    if (!this->Binary)
    {
      return this->Data(tuples, components, type, "scalars");
    }
    // Binary scalars are sized here and not by Data, because Data first passes a line end. The
    // ReadLine above has already taken it, so Data would eat scalar bytes up to the next '\n'.
    const std::uint64_t size = static_cast<std::uint64_t>(LegacyTypeSize(Lower(type)));
    if (size == 0)
    {
      return this->Fail("an unknown or unreadable data type \"" + type + "\" of scalars");
    }
    const std::uint64_t left = this->In.GetRemaining();
    std::uint64_t bytes = 0;
    // With 1 to 4 components of 1 to 8 bytes, components * size lies between 4 / 4 = 1 and 4 * 8 =
    // 32, so it neither overflows nor divides by zero.
    if (__builtin_mul_overflow(tuples, components * size, &bytes) || bytes > left)
    {
      return this->Fail(vtkXDOCDeclaresTooMany(tuples, "scalars", left / (components * size)));
    }
    this->In.Skip(bytes);
    return true;
  }
  if (keyword == "lookup_table")
  {
    std::uint64_t size = 0;
    if (!this->Word(name, "a lookup table") || !this->Count(size, "LOOKUP_TABLE"))
    {
      return false;
    }
    // An entry is four values, so 256 entries take 1024 bytes in binary. In text the type only has
    // to be a known name, since words are counted.
    return this->Data(size, 4, this->Binary ? "unsigned_char" : "float", "table entries");
  }
  if (keyword == "color_scalars")
  {
    std::uint64_t components = 0;
    if (!this->Word(name, "color scalars") || !this->Count(components, "COLOR_SCALARS"))
    {
      return false;
    }
    return this->Data(tuples, components, this->Binary ? "unsigned_char" : "float", "colors");
  }
  if (keyword == "vectors" || keyword == "normals" || keyword == "tensors" || keyword == "tensors6" ||
    keyword == "global_ids" || keyword == "pedigree_ids" || keyword == "edge_flags")
  {
    if (!this->Word(name, keyword.c_str()) || !this->Word(type, keyword.c_str()))
    {
      return false;
    }
    const std::uint64_t components =
      keyword == "tensors" ? 9 : keyword == "tensors6" ? 6 : (keyword == "vectors" || keyword == "normals") ? 3 : 1;
    return this->Data(tuples, components, type, keyword.c_str());
  }
  if (keyword == "texture_coordinates")
  {
    std::uint64_t components = 0;
    if (!this->Word(name, "texture coordinates") || !this->Count(components, "TEXTURE_COORDINATES") ||
      !this->Word(type, "texture coordinates"))
    {
      return false;
    }
    if (components < 1 || components > 3)
    {
      return this->Fail("texture coordinates of " + std::to_string(components) + " dimensions");
    }
    return this->Data(tuples, components, type, "texture coordinates");
  }
  if (keyword == "field")
  {
    std::uint64_t count = 0;
    if (!this->Word(name, "a field") || !this->Count(count, "FIELD"))
    {
      return false;
    }
    return this->Field("FIELD", count);
  }
  return this->Fail("an unknown section \"" + keyword + "\"");
}

bool LegacyWalk::Run(std::string& why)
{
  std::string line;
  bool ok = this->In.ReadLine(line, 256) && line.compare(0, 22, "# vtk DataFile Version") == 0;
  if (ok)
  {
    // "major.minor", as VTK's reader takes it; anything else is read by
    // other rules than the ones checked here.
    int minor = 0;
    char rest = 0;
    // Exactly two conversions must succeed: "5.1" gives 2, "5.1x" gives 3 and "5" gives 1.
    // Trailing blanks pass, because the space before %c skips them.
    ok = std::sscanf(line.c_str() + 22, " %d.%d %c", &this->Major, &minor, &rest) == 2 && this->Major >= 0 && minor >= 0;
    ok = ok && this->In.ReadLine(line, 1 << 16) && line.find('\0') == std::string::npos && this->In.ReadLine(line, 256);
  }
  if (!ok)
  {
    why = "not a VTK legacy file";
    return false;
  }
  // On a line of blanks find_last_not_of gives npos, and npos + 1 is 0, so the mode becomes empty
  // and is refused.
  const std::string mode = Lower(line.substr(0, line.find_last_not_of(" \t\r") + 1));
  if (mode != "ascii" && mode != "binary")
  {
    why = "not a VTK legacy file: \"" + line + "\" where ASCII or BINARY belongs";
    return false;
  }
  this->Binary = mode == "binary";
  std::string word;
  if (!this->In.ReadWord(word) || Lower(word) != "dataset" || !this->In.ReadWord(word) ||
    Lower(word) != "polydata")
  {
    why = "not a VTK legacy poly data file";
    return false;
  }

  std::uint64_t tuples = 0; ///< of the current POINT_DATA or CELL_DATA
  // Set by the first POINT_DATA or CELL_DATA and never cleared. Before that there is no tuple
  // count to size an attribute by, so a keyword such as SCALARS is refused as unknown.
  bool attributes = false;
  while (this->In.ReadWord(word))
  {
    if (word.find('\0') != std::string::npos)
    {
      why = NulInText;
      return false;
    }
    const std::string keyword = Lower(word);
    bool ok2 = true;
    if (keyword == "points")
    {
      std::uint64_t n = 0;
      std::string type;
      ok2 = this->Count(n, "POINTS") && this->Word(type, "the points' type") && this->Data(n, 3, type, "points");
    }
    else if (keyword == "vertices" || keyword == "lines" || keyword == "polygons" || keyword == "triangle_strips")
    {
      const std::string section = word;
      std::uint64_t a = 0, b = 0;
      ok2 = this->Count(a, section) && this->Count(b, section);
      // The two counts mean different things by version. From 5 on they are the lengths of the
      // offsets and connectivity arrays, so two triangles are "3 6"; before that they are the
      // cells and all values of the list, so the same triangles are "2 8".
      if (ok2 && this->Major >= 5)
      {
        // OFFSETS type <a values>, CONNECTIVITY type <b values>
        std::string tag, type;
        ok2 = this->Word(tag, "the offsets") && Lower(tag) == "offsets" && this->Word(type, "the offsets' type");
        if (!ok2)
        {
          this->Fail("a " + section + " section without its offsets");
        }
        ok2 = ok2 && this->Data(a, 1, type, "cell offsets");
        ok2 = ok2 && this->Word(tag, "the connectivity") && Lower(tag) == "connectivity" &&
          this->Word(type, "the connectivity's type");
        // A reason left by Word or Data is more exact and stays; a wrong tag word sets none, so it
        // gets this one.
        if (!ok2 && this->Why.empty())
        {
          this->Fail("a " + section + " section without its connectivity");
        }
        ok2 = ok2 && this->Data(b, 1, type, "point ids");
      }
      else if (ok2)
      {
        ok2 = this->CellList(a, b, section);
      }
    }
    else if (keyword == "point_data" || keyword == "cell_data")
    {
      ok2 = this->Count(tuples, word);
      attributes = true;
    }
    else if (keyword == "field" && !attributes)
    {
      // Field data of the whole data set.
      std::uint64_t count = 0;
      std::string name;
      ok2 = this->Word(name, "a field") && this->Count(count, "FIELD") && this->Field("FIELD", count);
    }
    else if (keyword == "metadata")
    {
      // Also takes a METADATA block behind the last array of a FIELD, which Field's loop ends
      // without reading.
      ok2 = this->SkipMetadata();
    }
    else if (attributes)
    {
      ok2 = this->Attributes(tuples, keyword);
    }
    else
    {
      ok2 = this->Fail("an unknown section \"" + word + "\"");
    }
    if (!ok2)
    {
      why = this->Why.empty() ? "a damaged " + word + " section" : this->Why;
      return false;
    }
  }
  // To ReadWord a failed read looks like the end of the file and ends the loop; this tells the two
  // apart.
  if (this->In.Failed())
  {
    why = "cannot read the file";
    return false;
  }
  return true;
}
}

bool vtkXDOCLegacyFileIsSound(vtkXDOCInputFile& file, std::string& why)
{
  // The file must be open and stay so during the walk. The cursor reads with pread at offsets of
  // its own, so the descriptor's position does not move.
  LegacyWalk walk(file);
  return walk.Run(why);
}
