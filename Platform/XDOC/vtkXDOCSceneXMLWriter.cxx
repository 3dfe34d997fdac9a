#include "vtkXDOCSceneXMLWriter.h"

#include "vtkXDOCAtomicFile.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneFileFields.h"
#include "vtkXDOCSceneFolder.h"
#include "vtkXDOCSceneXMLReader.h"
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
#include <unistd.h>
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

  std::string error;
  const std::string token = vtkXDOCSceneFolder::NewSaveToken(error);
  if (token.empty())
  {
    return this->Fail(error);
  }
  const std::string stagedScene = folder + "/." + vtkXDOCSceneXMLPaths::Base(sceneFile) + "." + token;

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
      const std::string safeID = vtkXDOCSceneXMLPaths::SafeFileName(id);
      std::string dataName = vtkXDOCSceneFolder::DataFileName(stem, token, safeID, extension);
      // IDs that differ only in characters a file name cannot hold.
      for (int k = 2; usedNames.count(dataName); ++k)
      {
        dataName = vtkXDOCSceneFolder::DataFileName(stem, token, safeID + "-" + std::to_string(k), extension);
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

  for (const DataFile& d : data)
  {
    if (vtksys::SystemTools::FileIsDirectory(folder + "/" + d.Name))
    {
      return this->Fail("cannot write " + folder + "/" + d.Name + ": it is a folder");
    }
  }

  // One step: new data files under this save's own names, then the scene
  // file that names them, renamed into place; only that rename changes what
  // the scene is. A crash before it leaves the previous scene whole, after
  // it the new one; what is left over is unreferenced and goes at the next
  // save or open.
  vtkXDOCSceneFolder::Lock lock;
  if (!lock.Acquire(sceneFile, error))
  {
    return this->Fail(error);
  }
  // The data files the scene file names now, to be removed once the new one
  // is in place: only what an earlier save of this scene wrote, plain names
  // beside it.
  std::vector<std::string> named;
  vtkXDOCSceneXMLReader::GetDataFileNames(fileName, named);
  std::set<std::string> previous;
  for (const std::string& name : named)
  {
    if (name.find('/') == std::string::npos && name.compare(0, stem.size() + 1, stem + ".") == 0)
    {
      previous.insert(name);
    }
  }
  // A save that died left its list in the lock file: what the scene file
  // does not name goes now.
  vtkXDOCSceneFolder::RemoveLeftovers(
    folder, vtkXDOCSceneXMLPaths::Base(sceneFile), std::set<std::string>(named.begin(), named.end()), lock.GetRecorded());
  lock.ClearRecorded();
  std::set<std::string> listed = previous;
  for (const DataFile& d : data)
  {
    listed.insert(d.Name);
  }
  lock.Record(listed);
  this->SaveStep("locked");
  std::vector<std::string> created;
  auto discard = [&created](const std::string& message) {
    for (const std::string& f : created)
    {
      unlink(f.c_str());
    }
    return message;
  };
  {
    vtkXDOCAtomicFile::NewFilesOnly newFiles;
    for (const DataFile& d : data)
    {
      const std::string path = folder + "/" + d.Name;
      d.Writer->SetFileName(path.c_str());
      // The failure is reported once, by the writer of the scene.
      vtkNew<vtkCallbackCommand> quiet;
      d.Writer->AddObserver(vtkCommand::ErrorEvent, quiet);
      if (!d.Writer->WriteData(d.Node))
      {
        return this->Fail(discard("the data of " + std::string(d.Node->GetID()) + ": " + d.Writer->GetErrorText()));
      }
      created.push_back(path);
      this->SaveStep("data file written");
    }
    if (!vtkXDOCAtomicFile::WriteText(stagedScene, xml.Text, error))
    {
      for (size_t at = error.find(stagedScene); at != std::string::npos; at = error.find(stagedScene))
      {
        error.replace(at, stagedScene.size(), sceneFile);
      }
      return this->Fail(discard(error));
    }
    created.push_back(stagedScene);
  }
  this->SaveStep("scene file written");
  if (std::rename(stagedScene.c_str(), sceneFile.c_str()) != 0)
  {
    return this->Fail(discard(std::string("cannot replace ") + sceneFile + ": " + std::strerror(errno)));
  }
  created.clear();
  if (!vtkXDOCAtomicFile::SyncFolder(folder, error))
  {
    return this->Fail("saved, but " + error);
  }
  this->SaveStep("committed");

  std::set<std::string> keep;
  for (const DataFile& d : data)
  {
    keep.insert(d.Name);
  }
  for (size_t n = vtkXDOCSceneFolder::RemoveLeftovers(
         folder, vtkXDOCSceneXMLPaths::Base(sceneFile), keep, lock.GetRecorded())
                    .size();
       n > 0; --n)
  {
    this->SaveStep("leftover removed");
  }
  return 1;
}

void vtkXDOCSceneXMLWriter::SaveStep(const char* step)
{
  this->InvokeEvent(SaveStepEvent, const_cast<char*>(step));
}

void vtkXDOCSceneXMLWriter::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ErrorText: " << this->ErrorText << "\n";
}
