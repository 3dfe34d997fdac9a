/*
 * Loads a scene from XML in two stages: expat callbacks collect the Node elements in a ParseState,
 * then Read turns them into scene nodes. Read makes several passes over that list (create and add,
 * connect references, read data files, notify), since a later pass needs what an earlier one put
 * in the scene. Problems met along the way are collected as text and reported together at the end.
 * ParseSceneFile serves both Read and GetDataFileNames, while CanReadFile uses its own short parse
 * that stops at the root element.
 */
#include "vtkXDOCSceneXMLReader.h"

#include "vtkXDOCInputFile.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCSceneFolder.h"
#include "vtkXDOCSceneXMLPaths.h"
#include "vtkXDOCStorageNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtksys/SystemTools.hxx>

#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <set>
#include <unistd.h>
#include <unordered_map>
#include <vector>

vtkStandardNewMacro(vtkXDOCSceneXMLReader);

namespace
{
/** One `Node` element as parsed: its attributes and child elements, in file order. */
struct ParsedNode
{
  int Line = 0;
  vtkXDOCSceneFileElement::AttributeList Attributes;
  std::vector<vtkXDOCSceneFileElement> Elements;

  // A missing attribute and an empty one both give an empty string, so callers cannot tell them
  // apart.
  std::string Get(const char* key) const
  {
    for (const auto& a : this->Attributes)
    {
      if (a.first == key)
      {
        return a.second;
      }
    }
    return std::string();
  }
};

/** What the expat callbacks build: the nodes, and the problems seen. */
struct ParseState
{
  XML_Parser Parser = nullptr;
  // Number of open elements: 1 inside the root, 2 inside a Node, 3 inside a child of a Node.
  // StartElement raises it before looking at it and EndElement lowers it last, so both see the
  // same value for one element.
  int Depth = 0;
  bool RootSeen = false;
  bool RootIsScene = false;
  // True only between the tags of a Node. Under an unknown element at depth 2 it stays false,
  // which keeps that element's children and text out of Current.
  bool InNode = false;
  ParsedNode Current;
  std::vector<ParsedNode> Nodes;
  std::vector<std::string> Problems;

  // Needs a live Parser. Once ParseSceneFile has freed it, messages must use the line numbers
  // stored in the nodes and elements.
  int Line() const { return static_cast<int>(XML_GetCurrentLineNumber(this->Parser)); }
  void Problem(const std::string& text) { this->Problems.push_back("line " + std::to_string(this->Line()) + ": " + text); }
};

vtkXDOCSceneFileElement::AttributeList AttributeList(const XML_Char** attributes)
{
  vtkXDOCSceneFileElement::AttributeList list;
  // Expat passes names and values alternately, ended by a null: {"class", "X", "id", "A", null}
  // gives the pairs (class, X) and (id, A).
  for (int i = 0; attributes[i] && attributes[i + 1]; i += 2)
  {
    list.emplace_back(attributes[i], attributes[i + 1]);
  }
  return list;
}

void StartElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
  auto* s = static_cast<ParseState*>(data);
  const std::string element = name;
  ++s->Depth;
  if (s->Depth == 1)
  {
    s->RootSeen = true;
    s->RootIsScene = element == "XDOCScene";
    if (!s->RootIsScene)
    {
      // Nothing under a foreign root is of use. The stop makes XML_Parse return an error with code
      // XML_ERROR_ABORTED, which ParseSceneFile tells apart from a syntax error.
      XML_StopParser(s->Parser, XML_FALSE);
    }
    return;
  }
  if (s->Depth == 2)
  {
    if (element != "Node")
    {
      s->Problem("unknown element <" + element + "> ignored");
      return;
    }
    s->InNode = true;
    s->Current = ParsedNode();
    s->Current.Line = s->Line();
    s->Current.Attributes = AttributeList(attributes);
    return;
  }
  // Elements nested deeper than a Node's direct children match no branch and are dropped without a
  // problem line.
  if (s->Depth == 3 && s->InNode)
  {
    vtkXDOCSceneFileElement e;
    e.Name = element;
    e.Attributes = AttributeList(attributes);
    e.Line = s->Line();
    s->Current.Elements.push_back(std::move(e));
  }
}

void EndElement(void* data, const XML_Char*)
{
  auto* s = static_cast<ParseState*>(data);
  if (s->Depth == 2 && s->InNode)
  {
    // A node enters the list only at its end tag, so a syntax error inside the third Node leaves
    // exactly the first two.
    s->Nodes.push_back(std::move(s->Current));
    s->Current = ParsedNode();
    s->InNode = false;
  }
  --s->Depth;
}

void CharacterData(void* data, const XML_Char* text, int length)
{
  auto* s = static_cast<ParseState*>(data);
  // The element pushed last is the one now open at depth 3. Line breaks and blanks between the
  // children of a Node arrive at depth 2 and are ignored.
  if (s->Depth == 3 && s->InNode && !s->Current.Elements.empty())
  {
    // Expat may deliver one run of text in several calls, so the pieces are appended; assigning
    // would keep only the last.
    s->Current.Elements.back().Text.append(text, static_cast<size_t>(length));
  }
}

// Start handler for CanReadFile alone: the first element decides, and parsing stops there whether
// or not it is a scene.
void RootElement(void* data, const XML_Char* name, const XML_Char**)
{
  auto* s = static_cast<ParseState*>(data);
  s->RootSeen = true;
  s->RootIsScene = std::strcmp(name, "XDOCScene") == 0;
  XML_StopParser(s->Parser, XML_FALSE);
}

/**
 * Feeds @a text to the parser in slices, so that a text of any size is
 * parsed whole (expat takes an int length).
 */
XML_Status ParseInSlices(XML_Parser parser, const std::string& text)
{
  // Slices of 16777216 bytes: a text of 40000000 bytes goes in as two full slices and one of
  // 6445568, and only that third call is flagged as last.
  const size_t slice = size_t(1) << 24;
  size_t at = 0;
  // The body runs once even for an empty text, so expat still gets its final call and reports that
  // no element was found.
  do
  {
    const size_t n = std::min(slice, text.size() - at);
    const bool last = at + n == text.size();
    if (XML_Parse(parser, text.data() + at, static_cast<int>(n), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
    {
      return XML_STATUS_ERROR;
    }
    at += n;
  } while (at < text.size());
  return XML_STATUS_OK;
}
}

vtkXDOCSceneXMLReader::vtkXDOCSceneXMLReader() = default;

int vtkXDOCSceneXMLReader::CanReadFile(const char* fileName)
{
  // Read and CanReadFile share ErrorText, so a call here discards the problems of the last Read.
  this->ErrorText.clear();
  if (!fileName || !*fileName)
  {
    this->ErrorText = "no file name";
    return 0;
  }
  vtkXDOCInputFile in;
  if (!in.Open(fileName, this->ErrorText))
  {
    return 0;
  }
  // Read would refuse it: the caller must not give up its scene for it.
  if (in.GetSize() > MaximumFileSize)
  {
    this->ErrorText = std::string(fileName) + " is " + std::to_string(in.GetSize()) + " bytes, above the limit of " +
      std::to_string(MaximumFileSize) + " bytes";
    return 0;
  }
  ParseState state;
  state.Parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(state.Parser, &state);
  XML_SetStartElementHandler(state.Parser, &RootElement);
  char buf[4096];
  // Reads only as far as the root element needs. The byte count also ends the loop if the file
  // grows after the size check.
  for (std::uint64_t have = 0; !state.RootSeen && have < MaximumFileSize;)
  {
    ssize_t n = ::read(in.GetDescriptor(), buf, sizeof(buf));
    if (n < 0 && errno == EINTR)
    {
      continue;
    }
    // Tests run in order: a failed read never reaches the parser, and end of file (n == 0) makes
    // the final call and then leaves. Finding the root also ends up here, because the stopped
    // parser returns an error; the verdict therefore comes from RootIsScene and not from the
    // status.
    if (n < 0 || XML_Parse(state.Parser, buf, static_cast<int>(n), n == 0 ? XML_TRUE : XML_FALSE) != XML_STATUS_OK ||
      n == 0)
    {
      break;
    }
    have += static_cast<std::uint64_t>(n);
  }
  XML_ParserFree(state.Parser);
  // A read error, a syntax error before the root and a foreign root all end here. A syntax error
  // further down goes unnoticed, so Read can still report problems for a file accepted here.
  if (!state.RootIsScene)
  {
    this->ErrorText = std::string(fileName) + " is not a scene file";
    return 0;
  }
  return 1;
}

vtkXDOCSceneXMLReader::~vtkXDOCSceneXMLReader() = default;

namespace
{
/** Parses the scene file @a file; false with the reason when it cannot be read or is no scene. */
bool ParseSceneFile(const std::string& file, ParseState& state, std::string& syntax, std::string& error)
{
  std::string text;
  if (!vtkXDOCInputFile::ReadFile(file, text, error, vtkXDOCSceneXMLReader::MaximumFileSize))
  {
    return false;
  }
  state.Parser = XML_ParserCreate("UTF-8");
  if (!state.Parser)
  {
    error = "out of memory";
    return false;
  }
  XML_SetUserData(state.Parser, &state);
  XML_SetElementHandler(state.Parser, &StartElement, &EndElement);
  XML_SetCharacterDataHandler(state.Parser, &CharacterData);
  XML_Status status = ParseInSlices(state.Parser, text);
  // The error code and line must be taken before the parser is freed. An aborted parse is the stop
  // from StartElement and is reported below as a wrong root.
  if (status != XML_STATUS_OK && XML_GetErrorCode(state.Parser) != XML_ERROR_ABORTED)
  {
    syntax = "line " + std::to_string(XML_GetCurrentLineNumber(state.Parser)) + ": XML error: " +
      XML_ErrorString(XML_GetErrorCode(state.Parser)) + "; what came before it is kept";
  }
  XML_ParserFree(state.Parser);
  state.Parser = nullptr;
  // A syntax error is fatal only if the root was not reached. After a valid root the function
  // returns true with syntax set, and the caller decides what to do with the nodes completed so
  // far.
  if (!state.RootSeen || !state.RootIsScene)
  {
    error = file + " is not a scene file" + (syntax.empty() ? "" : " (" + syntax + ")");
    return false;
  }
  return true;
}

/** Removes what an unfinished save of @a file left beside it, unless a save is under way. */
void RemoveLeftovers(const std::string& file, const std::vector<ParsedNode>& nodes)
{
  const std::string folder = vtkXDOCSceneXMLPaths::Folder(file);
  const std::string base = vtkXDOCSceneXMLPaths::Base(file);
  // Only a save that did not finish leaves its lock file.
  struct stat st;
  vtkXDOCSceneFolder::Lock lock;
  std::string busy;
  // Without a lock file there is nothing to clear, so the lock is not even tried. When it cannot
  // be had, cleanup is skipped silently and the reading goes on.
  if (lstat((folder + "/." + base + ".lock").c_str(), &st) != 0 || !lock.Acquire(file, busy))
  {
    return;
  }
  // Data file names the scene still uses, exactly as written in the file; these must survive the
  // cleanup.
  std::set<std::string> keep;
  for (const ParsedNode& p : nodes)
  {
    for (const vtkXDOCSceneFileElement& e : p.Elements)
    {
      if (e.Name == "Data")
      {
        keep.insert(e.Get("file"));
      }
    }
  }
  vtkXDOCSceneFolder::RemoveLeftovers(folder, base, keep, lock.GetRecorded());
}
}

int vtkXDOCSceneXMLReader::GetDataFileNames(const char* fileName, std::vector<std::string>& names)
{
  // Cleared first, so a failure leaves an empty list and not the caller's old entries. The writer
  // relies on this when no earlier scene file can be read.
  names.clear();
  ParseState state;
  std::string syntax, error;
  if (!fileName || !ParseSceneFile(fileName, state, syntax, error))
  {
    return 0;
  }
  for (const ParsedNode& p : state.Nodes)
  {
    for (const vtkXDOCSceneFileElement& e : p.Elements)
    {
      if (e.Name == "Data" && !e.Get("file").empty())
      {
        names.push_back(e.Get("file"));
      }
    }
  }
  return 1;
}

int vtkXDOCSceneXMLReader::Read(vtkXDOCScene* scene, const char* fileName)
{
  this->ErrorText.clear();
  this->NumberOfNodesRead = 0;
  // Every failing exit goes through here: it stores the text, raises one VTK error and yields the
  // 0 that Read returns.
  auto fail = [this](const std::string& message) {
    this->ErrorText = message;
    vtkErrorMacro(<< "Read: " << message);
    return 0;
  };
  if (!scene)
  {
    return fail("no scene");
  }
  if (!fileName || !*fileName)
  {
    return fail("no file name");
  }
  const std::string file = fileName;
  ParseState state;
  std::string syntax, error;
  if (!ParseSceneFile(file, state, syntax, error))
  {
    return fail(error);
  }
  // After a syntax error the node list may be incomplete, and data files named further down would
  // look unreferenced and be removed.
  if (syntax.empty())
  {
    RemoveLeftovers(file, state.Nodes);
  }

  std::vector<std::string> problems = state.Problems;
  const std::string folder = vtkXDOCSceneXMLPaths::Folder(file);

  // Nodes first, so that references can name nodes further down the file.
  struct Made
  {
    vtkXDOCNode* Node;
    std::string FileID;
    std::vector<vtkXDOCSceneFileReadContext::Reference> References;
    const vtkXDOCSceneFileElement* Data;
  };
  // Node is a raw pointer that relies on the scene holding the node after AddNode. Data points
  // into state.Nodes, which must not change while this list is in use.
  std::vector<Made> made;
  made.reserve(state.Nodes.size());
  // The node each ID of the file names: the first node given that ID, and its line.
  std::unordered_map<std::string, std::pair<vtkXDOCNode*, int>> byFileID;
  for (const ParsedNode& p : state.Nodes)
  {
    const std::string className = p.Get("class");
    const std::string id = p.Get("id");
    vtkSmartPointer<vtkXDOCNode> node;
    // CreateNodeByClass hands over a reference; TakeReference adopts it without adding another, so
    // the node does not leak.
    node.TakeReference(scene->CreateNodeByClass(className.c_str()));
    if (!node)
    {
      problems.push_back("line " + std::to_string(p.Line) + ": unknown node class \"" + className +
        "\"; node \"" + id + "\" skipped");
      continue;
    }
    vtkXDOCSceneFileReadContext context(folder, problems);
    context.NodeID = id;
    context.NodeLine = p.Line;
    for (const auto& a : p.Attributes)
    {
      if (a.first != "class" && a.first != "id")
      {
        node->ReadSceneFileAttribute(a.first, a.second, context);
      }
    }
    // Data is kept for a later pass and never offered to the node. If a node has several, the last
    // one counts.
    const vtkXDOCSceneFileElement* dataElement = nullptr;
    for (const vtkXDOCSceneFileElement& e : p.Elements)
    {
      if (e.Name == "Data")
      {
        dataElement = &e;
      }
      else if (!node->ReadSceneFileElement(e, context))
      {
        problems.push_back("line " + std::to_string(e.Line) + ": unknown element <" + e.Name + "> in node \"" +
          id + "\" ignored");
      }
    }
    auto first = id.empty() ? byFileID.end() : byFileID.find(id);
    if (first != byFileID.end())
    {
      problems.push_back("line " + std::to_string(p.Line) + ": node ID \"" + id + "\" is used again (first on line " +
        std::to_string(first->second.second) + "); this node gets a new ID, and references to \"" + id +
        "\" go to the first");
    }
    else if (!id.empty())
    {
      node->SetID(id.c_str());
    }
    scene->AddNode(node);
    if (!id.empty())
    {
      // Keyed by the ID in the file, so references still find the node if the scene gives it
      // another. For a repeated ID, emplace leaves the first entry as it is.
      byFileID.emplace(id, std::make_pair(node.GetPointer(), p.Line));
    }
    made.push_back({ node, id, std::move(context.References), dataElement });
  }
  // Counts the nodes created; skipped ones are left out, and later problems with references or
  // data do not lower it.
  this->NumberOfNodesRead = static_cast<int>(made.size());

  for (const Made& m : made)
  {
    for (const auto& r : m.References)
    {
      auto inFile = byFileID.find(r.Node);
      // The file's own nodes win over nodes already in the scene: if both have a "T1", the
      // reference goes to the one just read. The scene lookup serves IDs the file does not define.
      vtkXDOCNode* target = inFile != byFileID.end() ? inFile->second.first : scene->GetNodeByID(r.Node.c_str());
      const std::string where = "line " + std::to_string(r.Line) + ": node \"" + m.FileID + "\": ";
      if (!target)
      {
        problems.push_back(where + r.Role + " reference to \"" + r.Node + "\": no such node; dropped");
        continue;
      }
      std::string why;
      if (!m.Node->SetSceneFileReference(r.Role, target, why))
      {
        problems.push_back(where + "\"" + r.Role + "\" reference to \"" + r.Node + "\" (" + target->GetClassName() +
          ") " + (why.empty() ? "does not fit a " + std::string(m.Node->GetClassName()) : why) + "; dropped");
      }
    }
  }

  for (const Made& m : made)
  {
    if (!m.Data)
    {
      continue;
    }
    const std::string dataStorage = m.Data->Get("storage");
    const std::string dataName = m.Data->Get("file");
    const std::string where = "line " + std::to_string(m.Data->Line) + ": node \"" + m.FileID + "\": ";
    const std::string dataFile = vtkXDOCSceneXMLPaths::Resolve(folder, dataName);
    // A helper for this one read: it is not added to the scene here and is released at the end of
    // the iteration.
    vtkSmartPointer<vtkXDOCNode> made;
    made.TakeReference(scene->CreateNodeByClass(dataStorage.c_str()));
    vtkXDOCStorageNode* storage = vtkXDOCStorageNode::SafeDownCast(made);
    if (!storage)
    {
      problems.push_back(where + (made ? "\"" + dataStorage + "\" is not a storage class" :
                                         "unknown storage class \"" + dataStorage + "\"") + "; its data is not read");
      continue;
    }
    // A FIFO, a device or a folder is refused before any reader opens it.
    if (dataName.empty() || !vtkXDOCInputFile::Check(dataFile, error))
    {
      // With an empty name Check is not called, so error holds nothing about this file; its text
      // is used only when the name is given and the path exists.
      problems.push_back(where + (dataName.empty() || !vtksys::SystemTools::FileExists(dataFile)
                                     ? "data file \"" + dataFile + "\" is missing"
                                     : "data file: " + error));
      continue;
    }
    // A command without a callback does nothing, but observing ErrorEvent keeps VTK from printing
    // the storage node's own report. The reason goes into the problem list instead.
    vtkNew<vtkCallbackCommand> quiet;
    storage->AddObserver(vtkCommand::ErrorEvent, quiet);
    storage->SetFileName(dataFile.c_str());
    if (!storage->ReadData(m.Node))
    {
      problems.push_back(where + storage->GetErrorText());
    }
  }

  // Runs last, when references and data are in place, and also for nodes that had problems.
  for (const Made& m : made)
  {
    m.Node->SceneFileRead();
  }

  if (!syntax.empty())
  {
    problems.push_back(syntax);
  }
  if (problems.empty())
  {
    return 1;
  }
  // The nodes stay in the scene although 0 is returned, so a caller must not take 0 to mean an
  // unchanged scene. Lines follow the order of the passes, not of the file.
  std::string all = file + ":";
  for (const std::string& p : problems)
  {
    all += "\n  " + p;
  }
  return fail(all);
}

void vtkXDOCSceneXMLReader::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfNodesRead: " << this->NumberOfNodesRead << "\n";
  os << indent << "ErrorText: " << this->ErrorText << "\n";
}
