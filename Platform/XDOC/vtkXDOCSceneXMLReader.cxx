/*
 * Loads a scene file in two stages: expat callbacks first collect plain records of the nodes, then
 * Read turns the records into scene nodes. Read makes several passes over them, since each needs
 * the one before: create and add the nodes, connect references, read data files, and give display
 * nodes their model's surface. Problems are gathered as text with line numbers and do not stop the
 * load, so a damaged file still yields what could be used. CanReadFile looks at the root element
 * alone and touches no scene.
 */
#include "vtkXDOCSceneXMLReader.h"

#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCDisplayableNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLPaths.h"
#include "vtkXDOCStorableNode.h"
#include "vtkXDOCStorageNode.h"
#include "vtkXDOCTransformNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtksys/SystemTools.hxx>

#include <expat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

vtkStandardNewMacro(vtkXDOCSceneXMLReader);

namespace
{
// One named value with its line. It serves both references and properties, so for a property Role
// holds the name and Node the value.
struct ParsedReference
{
  int Line;
  std::string Role;
  std::string Node;
};

// The raw text of one Node element. Values are checked only later, in ApplySettings and Read; the
// Has flags tell a missing element from an empty one.
struct ParsedNode
{
  int Line = 0;
  std::string Class;
  std::string ID;
  std::string Name;
  bool HasName = false;
  std::string Hide;
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::vector<ParsedReference> Properties; ///< Role: the name, Node: the value
  std::vector<ParsedReference> References;
  bool HasMatrix = false;
  int MatrixLine = 0;
  std::string Matrix;
  bool HasDisplay = false;
  std::map<std::string, std::string> Display;
  bool HasStorage = false;
  std::string StorageFile;
  bool HasData = false;
  int DataLine = 0;
  std::string DataStorage;
  std::string DataFile;
};

/** What the expat callbacks build: the nodes, and the problems seen. */
struct ParseState
{
  XML_Parser Parser = nullptr;
  // Nesting level of the open element: 1 for the root, 2 for a Node, 3 for what a Node holds.
  int Depth = 0;
  bool RootSeen = false;
  bool RootIsScene = false;
  bool InNode = false;
  bool InMatrix = false;
  ParsedNode Current;
  std::vector<ParsedNode> Nodes;
  std::vector<std::string> Problems;

  // Asks the parser for its current position, so it is of use only while the callbacks run, before
  // XML_ParserFree.
  int Line() const { return static_cast<int>(XML_GetCurrentLineNumber(this->Parser)); }
  void Problem(const std::string& text) { this->Problems.push_back("line " + std::to_string(this->Line()) + ": " + text); }
};

// Expat passes names and values in turn, ended by a null. In the map that is returned, operator[]
// gives an empty string for an attribute that is absent, which is how StartElement reads optional
// ones.
std::map<std::string, std::string> AttributeMap(const XML_Char** attributes)
{
  std::map<std::string, std::string> map;
  for (int i = 0; attributes[i] && attributes[i + 1]; i += 2)
  {
    map[attributes[i]] = attributes[i + 1];
  }
  return map;
}

void StartElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
  auto* s = static_cast<ParseState*>(data);
  const std::string element = name;
  auto a = AttributeMap(attributes);
  ++s->Depth;
  if (s->Depth == 1)
  {
    s->RootSeen = true;
    s->RootIsScene = element == "XDOCScene";
    if (!s->RootIsScene)
    {
      // Makes XML_Parse end with XML_ERROR_ABORTED, which Read tells apart from a real syntax
      // error.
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
    // Starts from a fresh record so that nothing is carried over from the node before.
    s->Current = ParsedNode();
    s->Current.Line = s->Line();
    s->Current.Class = a["class"];
    s->Current.ID = a["id"];
    // Must come before a["name"] below, which inserts the key and would make every node seem to
    // have a name.
    s->Current.HasName = a.count("name") != 0;
    s->Current.Name = a["name"];
    s->Current.Hide = a["hideFromEditors"];
    return;
  }
  // Skips deeper elements, and also the children of an unknown level 2 element, without a message
  // of their own.
  if (s->Depth != 3 || !s->InNode)
  {
    return;
  }
  ParsedNode& n = s->Current;
  if (element == "Attribute")
  {
    n.Attributes.emplace_back(a["name"], a["value"]);
  }
  else if (element == "Property")
  {
    n.Properties.push_back({ s->Line(), a["name"], a["value"] });
  }
  else if (element == "Reference")
  {
    n.References.push_back({ s->Line(), a["role"], a["node"] });
  }
  else if (element == "Matrix")
  {
    // The text is not cleared here: two full Matrix elements in one node add up to 32 numbers,
    // which ParseMatrix refuses.
    n.HasMatrix = true;
    n.MatrixLine = s->Line();
    s->InMatrix = true;
  }
  else if (element == "Display")
  {
    n.HasDisplay = true;
    n.Display = a;
  }
  else if (element == "Storage")
  {
    n.HasStorage = true;
    n.StorageFile = a["file"];
  }
  else if (element == "Data")
  {
    n.HasData = true;
    n.DataLine = s->Line();
    n.DataStorage = a["storage"];
    n.DataFile = a["file"];
  }
  else
  {
    s->Problem("unknown element <" + element + "> in node \"" + n.ID + "\" ignored");
  }
}

void EndElement(void* data, const XML_Char*)
{
  auto* s = static_cast<ParseState*>(data);
  // Depth still counts the element being closed, because it is lowered at the very end.
  if (s->Depth == 3)
  {
    s->InMatrix = false;
  }
  if (s->Depth == 2 && s->InNode)
  {
    // A node is stored only at its end tag, so one cut off by a syntax error is left out as a
    // whole.
    s->Nodes.push_back(s->Current);
    s->InNode = false;
  }
  --s->Depth;
}

void CharacterData(void* data, const XML_Char* text, int length)
{
  auto* s = static_cast<ParseState*>(data);
  if (s->InMatrix)
  {
    // Expat may deliver one run of text in several calls, even split inside a number, so the
    // pieces are joined first and parsed later.
    s->Current.Matrix.append(text, static_cast<size_t>(length));
  }
}

/** The 16 numbers of a Matrix element, or "" with a reason. */
std::string ParseMatrix(const std::string& text, double elements[16])
{
  // An empty result means success; any other text is the reason for failure. The array may be
  // partly filled on failure, so it is to be used only after an empty result.
  std::istringstream words(text);
  std::string word;
  int count = 0;
  while (words >> word)
  {
    // Tested before the number is stored, since a 17th one would land past the end of the array.
    if (count == 16)
    {
      return "the matrix has more than 16 numbers";
    }
    if (!vtkXDOCStorageNode::ParseNumber(word, elements[count]))
    {
      return "the matrix holds \"" + word + "\", not a finite number";
    }
    ++count;
  }
  if (count != 16)
  {
    return "the matrix has " + std::to_string(count) + " numbers, not 16";
  }
  // The numbers are stored row by row, so 12 to 15 form the bottom row, which must be 0 0 0 1 for
  // an affine transform.
  if (elements[12] != 0 || elements[13] != 0 || elements[14] != 0 || elements[15] != 1)
  {
    return "the matrix's last row is not 0 0 0 1";
  }
  return std::string();
}

// Takes exactly "0" or "1"; "true", " 1" or an empty text is refused, and the value is then left
// as it was.
bool ParseFlag(const std::string& text, int& value)
{
  if (text != "0" && text != "1")
  {
    return false;
  }
  value = text == "1";
  return true;
}

/** Sets what a node element says of the node itself; problems go to @a problems. */
void ApplySettings(vtkXDOCNode* node, const ParsedNode& p, const std::string& folder, std::vector<std::string>& problems)
{
  auto problem = [&](int line, const std::string& text) {
    problems.push_back("line " + std::to_string(line) + ": node \"" + p.ID + "\": " + text);
  };
  if (p.HasName)
  {
    node->SetName(p.Name.c_str());
  }
  int flag = 0;
  // An absent or empty flag is no problem: the node keeps its default.
  if (!p.Hide.empty())
  {
    if (ParseFlag(p.Hide, flag))
    {
      node->SetHideFromEditors(flag);
    }
    else
    {
      problem(p.Line, "hideFromEditors is not 0 or 1: \"" + p.Hide + "\"");
    }
  }
  for (const auto& a : p.Attributes)
  {
    node->SetAttribute(a.first.c_str(), a.second.c_str());
  }
  // Applied in file order, which matters to classes whose settings depend on one another.
  for (const ParsedReference& property : p.Properties)
  {
    if (!node->SetSceneFileProperty(property.Role.c_str(), property.Node.c_str()))
    {
      problem(property.Line, "the " + std::string(node->GetClassName()) + " setting \"" + property.Role +
          "\" does not take \"" + property.Node + "\"; ignored");
    }
  }
  if (auto* lt = vtkXDOCLinearTransformNode::SafeDownCast(node))
  {
    if (p.HasMatrix)
    {
      double elements[16];
      std::string why = ParseMatrix(p.Matrix, elements);
      if (why.empty())
      {
        lt->GetMatrixTransformToParent()->DeepCopy(elements);
      }
      else
      {
        problem(p.MatrixLine, why + "; the identity is kept");
      }
    }
  }
  if (auto* dn = vtkXDOCDisplayNode::SafeDownCast(node))
  {
    if (p.HasDisplay)
    {
      // Gives an empty string for a missing key. Since neither ParseFlag nor the color test
      // accepts that, a Display element lacking any of its three attributes is reported, while the
      // others still take effect.
      auto get = [&](const char* key) {
        auto it = p.Display.find(key);
        return it == p.Display.end() ? std::string() : it->second;
      };
      if (ParseFlag(get("visibility"), flag))
      {
        dn->SetVisibility(flag);
      }
      else
      {
        problem(p.Line, "visibility is not 0 or 1");
      }
      if (ParseFlag(get("backfaceCulling"), flag))
      {
        dn->SetBackfaceCulling(flag);
      }
      else
      {
        problem(p.Line, "backfaceCulling is not 0 or 1");
      }
      std::istringstream words(get("color"));
      std::string w[3];
      double c[3];
      // The colour is set only when three words are there and each parses, so a bad value never
      // leaves it half changed.
      if ((words >> w[0] >> w[1] >> w[2]) && vtkXDOCStorageNode::ParseNumber(w[0], c[0]) &&
        vtkXDOCStorageNode::ParseNumber(w[1], c[1]) && vtkXDOCStorageNode::ParseNumber(w[2], c[2]))
      {
        dn->SetColor(c);
      }
      else
      {
        problem(p.Line, "color is not three numbers");
      }
    }
  }
  if (auto* sn = vtkXDOCStorageNode::SafeDownCast(node))
  {
    if (p.HasStorage && !p.StorageFile.empty())
    {
      // A relative name is taken from the scene file's folder: "a.stl" in a scene under "data"
      // becomes "data/a.stl".
      sn->SetFileName(vtkXDOCSceneXMLPaths::Resolve(folder, p.StorageFile).c_str());
    }
  }
}
}

namespace
{
// Stops at the first start tag, so errors further down do not matter to CanReadFile.
void RootElement(void* data, const XML_Char* name, const XML_Char**)
{
  auto* s = static_cast<ParseState*>(data);
  s->RootSeen = true;
  s->RootIsScene = std::strcmp(name, "XDOCScene") == 0;
  XML_StopParser(s->Parser, XML_FALSE);
}
}

vtkXDOCSceneXMLReader::vtkXDOCSceneXMLReader() = default;

int vtkXDOCSceneXMLReader::CanReadFile(const char* fileName)
{
  this->ErrorText.clear();
  if (!fileName || !*fileName)
  {
    this->ErrorText = "no file name";
    return 0;
  }
  std::ifstream in(fileName, std::ios::binary);
  if (!in)
  {
    this->ErrorText = std::string("cannot open ") + fileName + ": " + std::strerror(errno);
    return 0;
  }
  ParseState state;
  state.Parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(state.Parser, &state);
  XML_SetStartElementHandler(state.Parser, &RootElement);
  char buf[4096];
  while (!state.RootSeen && in)
  {
    in.read(buf, sizeof(buf));
    // Stopping the parser also makes this call return an error, so the outcome is judged by
    // RootIsScene after the loop and not by the status. The end of the file marks the last block:
    // 5000 bytes arrive as 4096 and then 904 with the final flag.
    if (XML_Parse(state.Parser, buf, static_cast<int>(in.gcount()), in.eof() ? XML_TRUE : XML_FALSE) !=
      XML_STATUS_OK)
    {
      break;
    }
  }
  XML_ParserFree(state.Parser);
  if (!state.RootIsScene)
  {
    this->ErrorText = std::string(fileName) + " is not a scene file";
    return 0;
  }
  return 1;
}

vtkXDOCSceneXMLReader::~vtkXDOCSceneXMLReader() = default;

// Adds the file's nodes to whatever the scene already holds. A result of 1 means no problem at
// all; 0 may still leave nodes in the scene, and NumberOfNodesRead and ErrorText tell how far it
// got.
int vtkXDOCSceneXMLReader::Read(vtkXDOCScene* scene, const char* fileName)
{
  this->ErrorText.clear();
  this->NumberOfNodesRead = 0;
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
  std::ifstream in(file, std::ios::binary);
  if (!in)
  {
    return fail("cannot open " + file + ": " + std::strerror(errno));
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();

  ParseState state;
  state.Parser = XML_ParserCreate("UTF-8");
  if (!state.Parser)
  {
    return fail("out of memory");
  }
  XML_SetUserData(state.Parser, &state);
  XML_SetElementHandler(state.Parser, &StartElement, &EndElement);
  XML_SetCharacterDataHandler(state.Parser, &CharacterData);
  XML_Status status = XML_Parse(state.Parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
  std::string syntax;
  // Line and message must be fetched before the parser is freed. Nodes completed ahead of the
  // error are still loaded.
  if (status != XML_STATUS_OK && XML_GetErrorCode(state.Parser) != XML_ERROR_ABORTED)
  {
    syntax = "line " + std::to_string(XML_GetCurrentLineNumber(state.Parser)) + ": XML error: " +
      XML_ErrorString(XML_GetErrorCode(state.Parser)) + "; what came before it is kept";
  }
  XML_ParserFree(state.Parser);
  if (!state.RootSeen || !state.RootIsScene)
  {
    return fail(file + " is not a scene file" + (syntax.empty() ? "" : " (" + syntax + ")"));
  }

  std::vector<std::string> problems = state.Problems;
  const std::string folder = vtkXDOCSceneXMLPaths::Folder(file);

  // Nodes first, so that references can name nodes further down the file.
  std::vector<std::pair<vtkXDOCNode*, const ParsedNode*>> made;
  // From IDs in the file to those given on adding, for nodes that had to change. If the scene
  // holds "vtkXDOCModelNode1" with its counter at 1, a file with nodes 1 and 2 gets 2 and 3, and a
  // file reference to 2 must lead to 3.
  std::map<std::string, std::string> idMap;
  for (const ParsedNode& p : state.Nodes)
  {
    vtkSmartPointer<vtkXDOCNode> node;
    // CreateNodeByClass hands over a reference, so it is taken without counting another.
    node.TakeReference(scene->CreateNodeByClass(p.Class.c_str()));
    if (!node)
    {
      problems.push_back("line " + std::to_string(p.Line) + ": unknown node class \"" + p.Class +
        "\"; node \"" + p.ID + "\" skipped");
      continue;
    }
    // Settings and ID go in before AddNode, so observers of NodeAddedEvent see them; references
    // and data follow later.
    ApplySettings(node, p, folder, problems);
    if (!p.ID.empty())
    {
      node->SetID(p.ID.c_str());
    }
    scene->AddNode(node);
    if (!p.ID.empty() && p.ID != node->GetID())
    {
      idMap[p.ID] = node->GetID();
    }
    made.emplace_back(node, &p);
  }
  // Counts the nodes made, including those whose references or data fail below.
  this->NumberOfNodesRead = static_cast<int>(made.size());

  for (const auto& m : made)
  {
    vtkXDOCNode* node = m.first;
    const ParsedNode& p = *m.second;
    for (const ParsedReference& r : p.References)
    {
      auto mapped = idMap.find(r.Node);
      const std::string id = mapped == idMap.end() ? r.Node : mapped->second;
      vtkXDOCNode* target = scene->GetNodeByID(id.c_str());
      const std::string where = "line " + std::to_string(r.Line) + ": node \"" + p.ID + "\": ";
      if (!target)
      {
        problems.push_back(where + r.Role + " reference to \"" + r.Node + "\": no such node; dropped");
        continue;
      }
      auto* transformable = vtkXDOCTransformableNode::SafeDownCast(node);
      auto* storable = vtkXDOCStorableNode::SafeDownCast(node);
      auto* displayable = vtkXDOCDisplayableNode::SafeDownCast(node);
      // The role, the class of this node and the class of the target must all agree; otherwise the
      // reference is dropped with a message.
      if (r.Role == "transform" && transformable && vtkXDOCTransformNode::SafeDownCast(target))
      {
        transformable->SetAndObserveTransformNodeID(id.c_str());
      }
      else if (r.Role == "display" && displayable && vtkXDOCDisplayNode::SafeDownCast(target))
      {
        displayable->AddAndObserveDisplayNodeID(id.c_str());
      }
      else if (r.Role == "storage" && storable && vtkXDOCStorageNode::SafeDownCast(target))
      {
        storable->AddAndObserveStorageNodeID(id.c_str());
      }
      else
      {
        problems.push_back(where + "\"" + r.Role + "\" reference to \"" + r.Node + "\" (" +
          target->GetClassName() + ") does not fit a " + node->GetClassName() + "; dropped");
      }
    }
  }

  for (const auto& m : made)
  {
    vtkXDOCNode* node = m.first;
    const ParsedNode& p = *m.second;
    if (!p.HasData)
    {
      continue;
    }
    const std::string where = "line " + std::to_string(p.DataLine) + ": node \"" + p.ID + "\": ";
    const std::string dataFile = vtkXDOCSceneXMLPaths::Resolve(folder, p.DataFile);
    vtkSmartPointer<vtkXDOCStorageNode> storage;
    // This storage node serves only to read the data file. It is never added to the scene and goes
    // at the end of the round.
    storage.TakeReference(vtkXDOCStorageNode::SafeDownCast(scene->CreateNodeByClass(p.DataStorage.c_str())));
    if (!storage)
    {
      problems.push_back(where + "unknown storage class \"" + p.DataStorage + "\"; its data is not read");
      continue;
    }
    // The second argument demands a file, so a folder of that name counts as missing.
    if (p.DataFile.empty() || !vtksys::SystemTools::FileExists(dataFile, true))
    {
      problems.push_back(where + "data file \"" + dataFile + "\" is missing");
      continue;
    }
    // A command without a callback does nothing, but while ErrorEvent has an observer VTK does not
    // print the error itself. The text joins the list of problems instead.
    vtkNew<vtkCallbackCommand> quiet;
    storage->AddObserver(vtkCommand::ErrorEvent, quiet);
    storage->SetFileName(dataFile.c_str());
    if (!storage->ReadData(node))
    {
      problems.push_back(where + storage->GetErrorText());
    }
  }

  // A display node shows the data of the model that lists it.
  for (const auto& m : made)
  {
    auto* model = vtkXDOCModelNode::SafeDownCast(m.first);
    if (!model || !model->GetPolyData())
    {
      continue;
    }
    for (int k = 0; k < model->GetNumberOfDisplayNodes(); ++k)
    {
      vtkXDOCDisplayNode* display = model->GetNthDisplayNode(k);
      // Has to follow the data pass, which supplies the surfaces. A display node that already has
      // one keeps it, so if two models list the same display node, it shows the first in file
      // order.
      if (display && !display->GetPolyData())
      {
        display->SetAndObservePolyData(model->GetPolyData());
      }
    }
  }

  if (!syntax.empty())
  {
    // Added last, behind the messages about the nodes that were kept.
    problems.push_back(syntax);
  }
  if (problems.empty())
  {
    return 1;
  }
  // One report for the whole file: its name, then each problem on an indented line of its own.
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
