/*
 * Reads and writes a fiducial list as CSV with a fixed header and six fields per row. Reading runs
 * in stages: SplitRecords cuts the text into fields, ParseRow checks each record, and the list is
 * touched only after every row has passed. A bad file therefore leaves the list unchanged. Writing
 * quotes labels so that SplitRecords gives back the same text.
 */
#include "vtkXDOCFiducialListStorageNode.h"

#include "vtkXDOCFiducialListNode.h"

#include <vtkObjectFactory.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

vtkObjectFactoryNewMacro(vtkXDOCFiducialListStorageNode);

namespace
{
const char* const Header = "label,x,y,z,selected,visible";
// Limits the rows listed in a read error; further bad rows are still counted.
const int MaximumReportedRows = 10;

struct Row
{
  std::string Label;
  float XYZ[3];
  int Selected;
  int Visible;
};

// Puts quotes around text that holds a separator, quote or line break, or that starts or ends with
// a blank, and doubles inner quotes: a"b becomes "a""b". Empty text stays unquoted and reads back
// as an empty field.
std::string QuoteField(const std::string& text)
{
  bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
    (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t'));
  if (!quote)
  {
    return text;
  }
  std::string out = "\"";
  for (char ch : text)
  {
    out += ch;
    if (ch == '"')
    {
      out += '"';
    }
  }
  return out + "\"";
}

/**
 * Splits @a text into RFC 4180 records. Each record keeps the line it
 * starts on. False, with the line, for a quote left open or text after a
 * closing quote.
 */
struct Record
{
  // Counted from 1 in the text rather than by record, so errors point to the right place after
  // blank lines or multi-line labels.
  int Line;
  std::vector<std::string> Fields;
};

/** The length of the line end at @a i: 2 for CR LF, 1 for LF or a lone CR, 0 for none. */
size_t LineEnd(const std::string& text, size_t i)
{
  if (i >= text.size())
  {
    return 0;
  }
  if (text[i] == '\r')
  {
    // CR LF has to count as one line end; taken as two, it would put every later line number off.
    return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
  }
  return text[i] == '\n' ? 1 : 0;
}

// Walks the text once, with i as the read position and line as the current line. Each pass of the
// outer loop takes a blank line or one record, and each pass of the inner loop takes one field.
bool SplitRecords(const std::string& text, std::vector<Record>& records, int& badLine, std::string& why)
{
  size_t i = 0;
  int line = 1;
  const size_t n = text.size();
  while (i < n)
  {
    Record record{ line, {} };
    // A blank line holds no record.
    if (size_t end = LineEnd(text, i))
    {
      i += end;
      ++line;
      continue;
    }
    for (;;)
    {
      std::string field;
      if (i < n && text[i] == '"')
      {
        ++i;
        for (;;)
        {
          if (i >= n)
          {
            // Reports where the record starts, because by now line has run on to the end of the
            // text.
            badLine = record.Line;
            why = "a quoted field is not closed";
            return false;
          }
          if (text[i] == '"')
          {
            ++i;
            // Two quotes in a row stand for one quote in the text; a single one ends the field.
            if (i < n && text[i] == '"')
            {
              field += '"';
              ++i;
              continue;
            }
            break;
          }
          // A line break inside the label is kept as it is written.
          if (size_t end = LineEnd(text, i))
          {
            field.append(text, i, end);
            i += end;
            ++line;
            continue;
          }
          field += text[i++];
        }
        // After the closing quote only a comma, a line end or the end of the text may follow, so
        // "a"b is refused.
        if (i < n && text[i] != ',' && !LineEnd(text, i))
        {
          badLine = line;
          why = "text after a closing quote";
          return false;
        }
      }
      else
      {
        while (i < n && text[i] != ',' && !LineEnd(text, i))
        {
          if (text[i] == '"')
          {
            badLine = line;
            why = "a quote inside an unquoted field";
            return false;
          }
          field += text[i++];
        }
      }
      record.Fields.push_back(field);
      // A comma promises another field, even at the end of a line: "a," gives two fields, the
      // second empty.
      if (i < n && text[i] == ',')
      {
        ++i;
        continue;
      }
      break;
    }
    if (i < n)
    {
      i += LineEnd(text, i);
      ++line;
    }
    records.push_back(record);
  }
  return true;
}

bool ParseCoordinate(const std::string& text, float& value)
{
  double v = 0;
  // The range is checked as a double, before the cast, since a value such as 1e39 does not fit in
  // a float.
  if (!vtkXDOCStorageNode::ParseNumber(text, v) || std::fabs(v) > FLT_MAX)
  {
    return false;
  }
  value = static_cast<float>(v);
  return true;
}

bool ParseFlag(const std::string& text, int& value)
{
  if (text != "0" && text != "1")
  {
    return false;
  }
  value = text == "1" ? 1 : 0;
  return true;
}

/** Why @a record is not a fiducial, or "" when it is one (then @a row is set). */
std::string ParseRow(const Record& record, Row& row)
{
  // The count is checked first because the fixed indices up to 5 below depend on it.
  if (record.Fields.size() != 6)
  {
    return std::to_string(record.Fields.size()) + " fields, not 6";
  }
  row.Label = record.Fields[0];
  static const char* const names[3] = { "x", "y", "z" };
  for (int k = 0; k < 3; ++k)
  {
    if (!ParseCoordinate(record.Fields[1 + k], row.XYZ[k]))
    {
      return std::string(names[k]) + " is not a number: \"" + record.Fields[1 + k] + "\"";
    }
  }
  if (!ParseFlag(record.Fields[4], row.Selected))
  {
    return "selected is not 0 or 1: \"" + record.Fields[4] + "\"";
  }
  if (!ParseFlag(record.Fields[5], row.Visible))
  {
    return "visible is not 0 or 1: \"" + record.Fields[5] + "\"";
  }
  return std::string();
}
}

vtkXDOCFiducialListStorageNode::vtkXDOCFiducialListStorageNode() = default;

vtkXDOCFiducialListStorageNode::~vtkXDOCFiducialListStorageNode() = default;

int vtkXDOCFiducialListStorageNode::ReadData(vtkXDOCNode* node)
{
  vtkXDOCFiducialListNode* list = vtkXDOCFiducialListNode::SafeDownCast(node);
  std::string text;
  if (!this->BeginData("ReadData", node, list != nullptr, "fiducial list") || !this->ReadFileText(text))
  {
    return 0;
  }
  const std::string file = this->FileName;

  std::vector<Record> records;
  int badLine = 0;
  std::string why;
  if (!SplitRecords(text, records, badLine, why))
  {
    return this->Fail("ReadData: " + file + ", line " + std::to_string(badLine) + ": " + why);
  }
  static const std::vector<std::string> headerFields = { "label", "x", "y", "z", "selected", "visible" };
  // Blank lines yield no record but are counted, so a header below an empty first line is refused.
  // The fields are compared after unquoting, so a quoted header name also matches.
  if (records.empty() || records[0].Line != 1 || records[0].Fields != headerFields)
  {
    return this->Fail("ReadData: " + file + ", line 1: the header is not \"" + Header + "\"");
  }

  std::vector<Row> rows;
  std::string problems;
  int bad = 0;
  for (size_t r = 1; r < records.size(); ++r)
  {
    Row row;
    std::string problem = ParseRow(records[r], row);
    if (problem.empty())
    {
      rows.push_back(row);
      continue;
    }
    // With 12 bad rows, ten are listed and the text ends in "and 2 more".
    if (++bad <= MaximumReportedRows)
    {
      problems += "\n  line " + std::to_string(records[r].Line) + ": " + problem;
    }
  }
  if (bad > 0)
  {
    if (bad > MaximumReportedRows)
    {
      problems += "\n  and " + std::to_string(bad - MaximumReportedRows) + " more";
    }
    return this->Fail("ReadData: " + file + ": " + std::to_string(bad) +
      (bad == 1 ? " bad row, nothing read:" : " bad rows, nothing read:") + problems);
  }

  // Old fiducials go only now that all rows are known to be good. A file with just the header
  // empties the list.
  list->RemoveAllFiducials();
  for (const Row& row : rows)
  {
    list->AddFiducialWithLabelXYZSelectedVisibility(
      row.Label.c_str(), row.XYZ[0], row.XYZ[1], row.XYZ[2], row.Selected, row.Visible);
  }
  return 1;
}

int vtkXDOCFiducialListStorageNode::WriteData(vtkXDOCNode* node)
{
  vtkXDOCFiducialListNode* list = vtkXDOCFiducialListNode::SafeDownCast(node);
  if (!this->BeginData("WriteData", node, list != nullptr, "fiducial list"))
  {
    return 0;
  }
  std::string text = std::string(Header) + "\r\n";
  for (int i = 0; i < list->GetNumberOfFiducials(); ++i)
  {
    const float* xyz = list->GetNthFiducialXYZ(i);
    text += QuoteField(list->GetNthFiducialLabelText(i));
    for (int k = 0; k < 3; ++k)
    {
      // Writes the same number format that ParseCoordinate reads through ParseNumber.
      text += "," + FormatNumber(xyz[k]);
    }
    text += list->GetNthFiducialSelected(i) ? ",1" : ",0";
    text += list->GetNthFiducialVisibility(i) ? ",1\r\n" : ",0\r\n";
  }
  return this->WriteFileText(text);
}

std::string vtkXDOCFiducialListStorageNode::GetDataFileExtension()
{
  std::string extension = this->GetFileExtension();
  return extension.empty() ? std::string(".csv") : extension;
}

void vtkXDOCFiducialListStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}
