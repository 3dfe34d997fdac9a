/*
 * Reads a module's XML description with expat. Parse runs the text through three handlers that
 * share one ParseState: Start and End track the nesting depth and the known element being read,
 * and Text collects that element's characters. Only after the whole text has parsed does Parse
 * check the root, trim the values and fill the description.
 */
#include "vtkOstrelModuleDescription.h"

#include <expat.h>

#include <cstring>
#include <map>

namespace
{
struct ParseState
{
  int Depth = 0;
  std::string Root;
  std::string Current; ///< the known child element being read, or ""
  std::map<std::string, std::string> Values;
};

bool Known(const char* name)
{
  static const char* names[] = { "name", "shortname", "guiname", "tclinitname", "message" };
  for (const char* n : names)
  {
    if (std::strcmp(n, name) == 0)
    {
      return true;
    }
  }
  return false;
}

void XMLCALL Start(void* data, const XML_Char* name, const XML_Char**)
{
  auto* s = static_cast<ParseState*>(data);
  if (s->Depth == 0)
  {
    s->Root = name;
  }
  else if (s->Depth == 1 && Known(name))
  {
    s->Current = name;
    s->Values[name];
  }
  // Depth counts open elements: after <loadable> it is 1, after <name> it is 2. Only depth 2 text
  // is kept, so in <name>A<b>x</b>B</name> the x is dropped and the name is "AB".
  ++s->Depth;
}

void XMLCALL End(void* data, const XML_Char*)
{
  auto* s = static_cast<ParseState*>(data);
  --s->Depth;
  if (s->Depth == 1)
  {
    s->Current.clear();
  }
}

void XMLCALL Text(void* data, const XML_Char* text, int len)
{
  auto* s = static_cast<ParseState*>(data);
  if (s->Depth == 2 && !s->Current.empty())
  {
    // Expat may deliver one text in several pieces, none ending in a null character, so each is
    // appended by length.
    s->Values[s->Current].append(text, static_cast<size_t>(len));
  }
}

std::string Trim(const std::string& text)
{
  const char* blanks = " \t\r\n";
  size_t b = text.find_first_not_of(blanks);
  if (b == std::string::npos)
  {
    return std::string();
  }
  size_t e = text.find_last_not_of(blanks);
  return text.substr(b, e - b + 1);
}
}

bool vtkOstrelModuleDescription::Parse(const char* xml, vtkOstrelModuleDescription& out, std::string& error)
{
  if (!xml)
  {
    error = "the description is null";
    return false;
  }
  ParseState state;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, Start, End);
  XML_SetCharacterDataHandler(parser, Text);
  // The final 1 marks the text as complete, so an element left open is an error.
  bool ok = XML_Parse(parser, xml, static_cast<int>(std::strlen(xml)), 1) != XML_STATUS_ERROR;
  if (!ok)
  {
    // Line and error code belong to the parser and must be read before it is freed.
    error = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
      XML_ErrorString(XML_GetErrorCode(parser));
  }
  XML_ParserFree(parser);
  if (!ok)
  {
    return false;
  }
  if (state.Root != "loadable")
  {
    error = "the root element is <" + state.Root + ">, not <loadable>";
    return false;
  }
  out.Name = Trim(state.Values["name"]);
  if (out.Name.empty())
  {
    error = "the description has no <name>";
    return false;
  }
  out.ShortName = Trim(state.Values["shortname"]);
  out.GUIName = Trim(state.Values["guiname"]);
  out.TclInitName = Trim(state.Values["tclinitname"]);
  out.Message = Trim(state.Values["message"]);
  if (out.ShortName.empty())
  {
    out.ShortName = out.Name;
  }
  if (out.GUIName.empty())
  {
    out.GUIName = out.Name;
  }
  return true;
}
