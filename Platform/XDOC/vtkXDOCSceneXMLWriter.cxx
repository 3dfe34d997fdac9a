#include "vtkXDOCSceneXMLWriter.h"

#include "vtkXDOCAtomicFile.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCSceneXMLPaths.h"
#include "vtkXDOCStorableNode.h"
#include "vtkXDOCStorageNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtksys/SystemTools.hxx>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

vtkStandardNewMacro(vtkXDOCSceneXMLWriter);

namespace
{
/**
 * A small XML writer: elements with attributes, text content, escaping of
 * markup and of line breaks in attribute values, and a check that every
 * text is representable in XML 1.0.
 */
class XMLOut
{
public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;

  XMLOut() { this->Text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; }

  void Open(const char* name, const Attributes& attributes) { this->Start(name, attributes, false); }
  void Empty(const char* name, const Attributes& attributes) { this->Start(name, attributes, true); }
  void Element(const char* name, const Attributes& attributes, const std::string& content)
  {
    this->Indent();
    this->Text += std::string("<") + name;
    this->AppendAttributes(attributes);
    this->Text += ">" + this->Escape(content, false) + "</" + name + ">\n";
  }
  void Close(const char* name)
  {
    this->Open_.pop_back();
    this->Indent();
    this->Text += std::string("</") + name + ">\n";
  }

  std::string Text;
  /** The first text that XML cannot hold, for the error message. */
  std::string Unrepresentable;

private:
  void Start(const char* name, const Attributes& attributes, bool empty)
  {
    this->Indent();
    this->Text += std::string("<") + name;
    this->AppendAttributes(attributes);
    this->Text += empty ? "/>\n" : ">\n";
    if (!empty)
    {
      this->Open_.push_back(name);
    }
  }
  void AppendAttributes(const Attributes& attributes)
  {
    for (const auto& a : attributes)
    {
      this->Text += " " + a.first + "=\"" + this->Escape(a.second, true) + "\"";
    }
  }
  void Indent() { this->Text.append(2 * this->Open_.size(), ' '); }
  std::string Escape(const std::string& s, bool attribute)
  {
    std::string out;
    for (char ch : s)
    {
      switch (ch)
      {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        // A reader would turn raw line breaks and tabs in attributes into blanks.
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        default:
          if (static_cast<unsigned char>(ch) < 0x20 && this->Unrepresentable.empty())
          {
            this->Unrepresentable = s;
          }
          out += ch;
      }
    }
    return out;
  }
  std::vector<std::string> Open_;
};

std::string Text(const char* s)
{
  return s ? s : "";
}
}

vtkXDOCSceneXMLWriter::vtkXDOCSceneXMLWriter() = default;

vtkXDOCSceneXMLWriter::~vtkXDOCSceneXMLWriter() = default;

int vtkXDOCSceneXMLWriter::Fail(const std::string& message)
{
  this->ErrorText = message;
  vtkErrorMacro(<< "Write: " << message);
  return 0;
}

int vtkXDOCSceneXMLWriter::Write(vtkXDOCScene* scene, const char* fileName)
{
  this->ErrorText.clear();
  if (!scene)
  {
    return this->Fail("no scene");
  }
  if (!fileName || !*fileName)
  {
    return this->Fail("no file name");
  }
  const std::string sceneFile = fileName;
  const std::string folder = vtkXDOCSceneXMLPaths::Folder(sceneFile);
  const std::string stem = vtkXDOCSceneXMLPaths::Stem(sceneFile);
  const std::string absoluteFolder = vtksys::SystemTools::CollapseFullPath(folder);
  // Found out before any data file is written beside it.
  if (vtksys::SystemTools::FileIsDirectory(sceneFile))
  {
    return this->Fail("cannot write " + sceneFile + ": it is a folder");
  }

  struct DataFile
  {
    vtkXDOCNode* Node;
    vtkSmartPointer<vtkXDOCStorageNode> Writer;
    std::string Name;
  };
  std::vector<DataFile> data;
  std::set<std::string> usedNames;
  XMLOut xml;
  xml.Open("XDOCScene", { { "version", "1" } });
  for (int i = 0; i < scene->GetNumberOfNodes(); ++i)
  {
    vtkXDOCNode* node = scene->GetNthNode(i);
    const std::string id = Text(node->GetID());
    vtkXDOCSceneFileWriteContext fields(absoluteFolder);
    node->WriteSceneFileFields(fields);
    if (!fields.Failure.empty())
    {
      return this->Fail(sceneFile + ": " + fields.Failure);
    }
    XMLOut::Attributes element = { { "class", node->GetClassName() }, { "id", id } };
    element.insert(element.end(), fields.NodeAttributes.begin(), fields.NodeAttributes.end());
    xml.Open("Node", element);
    for (const vtkXDOCSceneFileElement& e : fields.Elements)
    {
      if (e.Text.empty())
      {
        xml.Empty(e.Name.c_str(), e.Attributes);
      }
      else
      {
        xml.Element(e.Name.c_str(), e.Attributes, e.Text);
      }
    }
    auto* storable = vtkXDOCStorableNode::SafeDownCast(node);
    std::string extension;
    vtkSmartPointer<vtkXDOCStorageNode> writer;
    if (storable)
    {
      writer.TakeReference(storable->NewSceneDataStorageNode(extension));
    }
    if (writer)
    {
      std::string dataName = stem + "." + vtkXDOCSceneXMLPaths::SafeFileName(id) + extension;
      // IDs that differ only in characters a file name cannot hold.
      for (int k = 2; usedNames.count(dataName); ++k)
      {
        dataName = stem + "." + vtkXDOCSceneXMLPaths::SafeFileName(id) + "-" + std::to_string(k) + extension;
      }
      usedNames.insert(dataName);
      data.push_back({ node, writer, dataName });
      xml.Empty("Data", { { "storage", writer->GetClassName() }, { "file", dataName } });
    }
    xml.Close("Node");
  }
  xml.Close("XDOCScene");
  if (!xml.Unrepresentable.empty())
  {
    return this->Fail(sceneFile + ": XML cannot hold the control characters of \"" +
      xml.Unrepresentable + "\"");
  }

  // Everything is written under staging names first, the scene file last;
  // only when all of it is on disk are the names given, so that a failure
  // leaves the previous scene and its data files as they were.
  std::vector<std::pair<std::string, std::string>> staged;
  auto discard = [&staged](const std::string& message) {
    for (const auto& s : staged)
    {
      std::remove(s.first.c_str());
    }
    return message;
  };
  for (const DataFile& d : data)
  {
    if (vtksys::SystemTools::FileIsDirectory(folder + "/" + d.Name))
    {
      return this->Fail("cannot write " + folder + "/" + d.Name + ": it is a folder");
    }
  }
  for (const DataFile& d : data)
  {
    const std::string final = folder + "/" + d.Name;
    const std::string staging = folder + "/.saving." + d.Name;
    d.Writer->SetFileName(staging.c_str());
    // The failure is reported once, by the writer of the scene.
    vtkNew<vtkCallbackCommand> quiet;
    d.Writer->AddObserver(vtkCommand::ErrorEvent, quiet);
    if (!d.Writer->WriteData(d.Node))
    {
      std::string why = d.Writer->GetErrorText();
      // The reason names the file the user will see.
      for (size_t at = why.find(staging); at != std::string::npos; at = why.find(staging))
      {
        why.replace(at, staging.size(), final);
      }
      return this->Fail(discard("the data of " + std::string(d.Node->GetID()) + ": " + why));
    }
    staged.emplace_back(staging, final);
  }
  const std::string stagedScene = folder + "/.saving." + vtkXDOCSceneXMLPaths::Base(sceneFile);
  std::string error;
  if (!vtkXDOCAtomicFile::WriteText(stagedScene, xml.Text, error))
  {
    for (size_t at = error.find(stagedScene); at != std::string::npos; at = error.find(stagedScene))
    {
      error.replace(at, stagedScene.size(), sceneFile);
    }
    return this->Fail(discard(error));
  }
  staged.emplace_back(stagedScene, sceneFile);
  for (size_t i = 0; i < staged.size(); ++i)
  {
    if (std::rename(staged[i].first.c_str(), staged[i].second.c_str()) != 0)
    {
      const std::string why = std::string("cannot replace ") + staged[i].second + ": " + std::strerror(errno);
      staged.erase(staged.begin(), staged.begin() + static_cast<long>(i));
      return this->Fail(discard(why));
    }
  }
  return 1;
}

void vtkXDOCSceneXMLWriter::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ErrorText: " << this->ErrorText << "\n";
}
