#include "vtkXDOCSceneXMLWriter.h"

#include "vtkXDOCAtomicFile.h"
#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCDisplayableNode.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCFiducialListStorageNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"
#include "vtkXDOCScalarVolumeNode.h"
#include "vtkXDOCVolumeStorageNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLPaths.h"
#include "vtkXDOCStorableNode.h"
#include "vtkXDOCStorageNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtksys/SystemTools.hxx>

#include <cerrno>
#include <cmath>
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
  void Element(const char* name, const std::string& content)
  {
    this->Indent();
    this->Text += std::string("<") + name + ">" + this->Escape(content, false) + "</" + name + ">\n";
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
    for (const auto& a : attributes)
    {
      this->Text += " " + a.first + "=\"" + this->Escape(a.second, true) + "\"";
    }
    this->Text += empty ? "/>\n" : ">\n";
    if (!empty)
    {
      this->Open_.push_back(name);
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

std::string MatrixText(vtkMatrix4x4* m, bool& finite)
{
  std::string text;
  finite = true;
  for (int i = 0; i < 16; ++i)
  {
    double v = m->GetData()[i];
    finite = finite && std::isfinite(v);
    text += (i ? " " : "") + vtkXDOCStorageNode::FormatNumber(v);
  }
  return text;
}

std::string Text(const char* s)
{
  return s ? s : "";
}

/** The storage node that writes @a node's data, and the extension it uses; null when none. */
vtkSmartPointer<vtkXDOCStorageNode> DataWriterFor(vtkXDOCStorableNode* node, std::string& extension)
{
  vtkXDOCStorageNode* own = node->GetNthStorageNode(0);
  if (vtkXDOCModelNode* model = vtkXDOCModelNode::SafeDownCast(node))
  {
    if (!model->GetPolyData())
    {
      return nullptr;
    }
    extension = ".vtp";
    if (vtkXDOCModelStorageNode::SafeDownCast(own) && own->GetFileName() &&
      vtkXDOCModelStorageNode::CanWriteExtension(own->GetFileName()))
    {
      extension = own->GetFileExtension();
    }
    return vtkSmartPointer<vtkXDOCModelStorageNode>::New();
  }
  if (vtkXDOCScalarVolumeNode* volume = vtkXDOCScalarVolumeNode::SafeDownCast(node))
  {
    // Volumes are stored as NRRD, whatever they were read from (a DICOM folder).
    extension = ".nrrd";
    return volume->GetImageData() ? vtkSmartPointer<vtkXDOCVolumeStorageNode>::New() : nullptr;
  }
  if (vtkXDOCFiducialListNode::SafeDownCast(node) && !own)
  {
    extension = ".csv";
    return vtkSmartPointer<vtkXDOCFiducialListStorageNode>::New();
  }
  if (!own)
  {
    return nullptr;
  }
  extension = own->GetFileExtension();
  if (extension.empty() && vtkXDOCFiducialListStorageNode::SafeDownCast(own))
  {
    extension = ".csv";
  }
  vtkSmartPointer<vtkXDOCStorageNode> made;
  made.TakeReference(vtkXDOCStorageNode::SafeDownCast(own->NewInstance()));
  return made;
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
    XMLOut::Attributes element = { { "class", node->GetClassName() }, { "id", id } };
    if (node->GetName())
    {
      element.emplace_back("name", node->GetName());
    }
    element.emplace_back("hideFromEditors", std::to_string(node->GetHideFromEditors()));
    xml.Open("Node", element);
    std::vector<std::string> names;
    node->GetAttributeNames(names);
    for (const std::string& name : names)
    {
      xml.Empty("Attribute", { { "name", name }, { "value", node->GetAttribute(name.c_str()) } });
    }
    std::vector<std::pair<std::string, std::string>> properties;
    node->GetSceneFileProperties(properties);
    for (const auto& p : properties)
    {
      xml.Empty("Property", { { "name", p.first }, { "value", p.second } });
    }
    if (auto* t = vtkXDOCTransformableNode::SafeDownCast(node))
    {
      if (t->GetTransformNodeID())
      {
        xml.Empty("Reference", { { "role", "transform" }, { "node", t->GetTransformNodeID() } });
      }
    }
    if (auto* d = vtkXDOCDisplayableNode::SafeDownCast(node))
    {
      for (int k = 0; k < d->GetNumberOfDisplayNodes(); ++k)
      {
        xml.Empty("Reference", { { "role", "display" }, { "node", d->GetNthDisplayNodeID(k) } });
      }
    }
    if (auto* s = vtkXDOCStorableNode::SafeDownCast(node))
    {
      for (int k = 0; k < s->GetNumberOfStorageNodes(); ++k)
      {
        xml.Empty("Reference", { { "role", "storage" }, { "node", s->GetNthStorageNodeID(k) } });
      }
    }
    if (auto* lt = vtkXDOCLinearTransformNode::SafeDownCast(node))
    {
      bool finite = true;
      xml.Element("Matrix", MatrixText(lt->GetMatrixTransformToParent(), finite));
      if (!finite)
      {
        return this->Fail(sceneFile + ": the matrix of " + id + " holds a value that is not a finite number");
      }
    }
    if (auto* dn = vtkXDOCDisplayNode::SafeDownCast(node))
    {
      const double* c = dn->GetColor();
      xml.Empty("Display",
        { { "visibility", std::to_string(dn->GetVisibility()) },
          { "backfaceCulling", std::to_string(dn->GetBackfaceCulling()) },
          { "color",
            vtkXDOCStorageNode::FormatNumber(c[0]) + " " + vtkXDOCStorageNode::FormatNumber(c[1]) + " " +
              vtkXDOCStorageNode::FormatNumber(c[2]) } });
    }
    if (auto* sn = vtkXDOCStorageNode::SafeDownCast(node))
    {
      std::string file = Text(sn->GetFileName());
      if (!file.empty())
      {
        file = vtkXDOCSceneXMLPaths::Relative(absoluteFolder, vtksys::SystemTools::CollapseFullPath(file));
      }
      xml.Empty("Storage", { { "file", file } });
    }
    if (auto* s = vtkXDOCStorableNode::SafeDownCast(node))
    {
      std::string extension;
      vtkSmartPointer<vtkXDOCStorageNode> writer = DataWriterFor(s, extension);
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
