// Scene saves are one step: a save killed at any step leaves the previous
// scene or the new one whole, links in the folder are never followed, and
// two savers of one scene are kept apart.
#include "vtkXDOCFileTestUtilities.h"
#include "vtkXDOCTestUtilities.h"

#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLPaths.h"
#include "vtkXDOCSceneXMLReader.h"
#include "vtkXDOCSceneXMLWriter.h"

#include <vtkCallbackCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/resource.h>

namespace
{
/** A scene whose every part says which of two versions it is. */
void BuildScene(vtkXDOCScene* scene, int version)
{
  vtkNew<vtkXDOCLinearTransformNode> transform;
  transform->GetMatrixTransformToParent()->SetElement(0, 3, version);
  scene->AddNode(transform);
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(3 + version);
  sphere->SetPhiResolution(3);
  sphere->Update();
  vtkNew<vtkXDOCModelNode> model;
  model->SetAndObservePolyData(sphere->GetOutput());
  scene->AddNode(model);
  vtkNew<vtkXDOCFiducialListNode> fiducials;
  for (int i = 0; i <= version; ++i)
  {
    fiducials->AddFiducialWithLabelXYZSelectedVisibility("f", 1, 2, 3, 1, 1);
  }
  scene->AddNode(fiducials);
}

/**
 * Opens @a file in a new scene; the version it holds when every part agrees
 * and the scene read without a problem, else -1 with the reason in @a why.
 */
int OpenedVersion(const std::string& file, std::string& why)
{
  vtkNew<vtkXDOCScene> scene;
  vtkNew<vtkXDOCSceneXMLReader> reader;
  ErrorCatcher quiet(reader);
  if (!reader->Read(scene, file.c_str()))
  {
    why = reader->GetErrorText();
    return -1;
  }
  auto* t = vtkXDOCLinearTransformNode::SafeDownCast(scene->GetNthNodeByClass(0, "vtkXDOCLinearTransformNode"));
  auto* m = vtkXDOCModelNode::SafeDownCast(scene->GetNthNodeByClass(0, "vtkXDOCModelNode"));
  auto* f = vtkXDOCFiducialListNode::SafeDownCast(scene->GetNthNodeByClass(0, "vtkXDOCFiducialListNode"));
  if (!t || !m || !f || !m->GetPolyData())
  {
    why = "a node or its data is missing";
    return -1;
  }
  const int version = static_cast<int>(t->GetMatrixTransformToParent()->GetElement(0, 3));
  if (f->GetNumberOfFiducials() != version + 1 || m->GetPolyData()->GetNumberOfPolys() != 2 * (3 + version))
  {
    why = "the data of another save";
    return -1;
  }
  return version;
}

/** The data files @a file names, with the scene file itself, sorted. */
std::vector<std::string> NamedFiles(const std::string& file)
{
  std::vector<std::string> names;
  vtkXDOCSceneXMLReader::GetDataFileNames(file.c_str(), names);
  names.push_back("session.xml");
  std::sort(names.begin(), names.end());
  return names;
}

int SaveQuietly(vtkXDOCScene* scene, const std::string& file, std::string* error = nullptr)
{
  vtkNew<vtkXDOCSceneXMLWriter> writer;
  ErrorCatcher quiet(writer);
  int ok = writer->Write(scene, file.c_str());
  if (error)
  {
    *error = writer->GetErrorText();
  }
  return ok;
}
}

TEST(XDOCSceneSave, ASaveKilledAtAnyStepLeavesThePreviousSceneOrTheNewOneWhole)
{
  TempFolder folder, notes;
  const std::string file = folder.File("session.xml");
  vtkNew<vtkXDOCScene> before, after;
  BuildScene(before, 1);
  BuildScene(after, 2);
  std::set<std::string> stepsKilled;
  for (int k = 1;; ++k)
  {
    ASSERT_EQ(SaveQuietly(before, file), 1);
    ASSERT_LT(k, 50) << "the save never finished";
    // The child dies at its k-th step and leaves the step's name behind.
    setenv("XDOC_STEP_NOTE", notes.File("step").c_str(), 1);
    int status = RunInChild([&]() {
      vtkNew<vtkXDOCSceneXMLWriter> writer;
      int seen = 0;
      vtkNew<vtkCallbackCommand> killer;
      killer->SetClientData(&seen);
      killer->SetCallback([](vtkObject*, unsigned long, void* cd, void* callData) {
        auto* count = static_cast<int*>(cd);
        if (--*count == 0)
        {
          WriteWholeFile(getenv("XDOC_STEP_NOTE"), static_cast<const char*>(callData));
          kill(getpid(), SIGKILL);
        }
      });
      seen = k;
      writer->AddObserver(vtkXDOCSceneXMLWriter::SaveStepEvent, killer);
      return writer->Write(after, file.c_str()) ? 0 : 1;
    });
    if (status == 0)
    {
      break;
    }
    ASSERT_EQ(status, -1) << "the save failed before step " << k;
    const std::string step = ReadWholeFile(notes.File("step"));
    SCOPED_TRACE("killed after step " + std::to_string(k) + ": " + step);
    stepsKilled.insert(step);

    const bool committed = step == "committed" || step == "leftover removed";
    std::string why;
    EXPECT_EQ(OpenedVersion(file, why), committed ? 2 : 1) << why;
    // The open removed what the save left over, and the lock file of the dead saver.
    EXPECT_EQ(folder.Names(), NamedFiles(file));
  }
  EXPECT_EQ(stepsKilled,
    (std::set<std::string>{ "locked", "data file written", "scene file written", "committed", "leftover removed" }));
  std::string why;
  EXPECT_EQ(OpenedVersion(file, why), 2) << why;
  EXPECT_EQ(folder.Names(), NamedFiles(file)) << "a finished save leaves nothing behind";
}

TEST(XDOCSceneSave, LeftoversGoAtTheNextSaveAndOnlyTheyGo)
{
  TempFolder folder, outside;
  const std::string file = folder.File("session.xml");
  vtkNew<vtkXDOCScene> scene;
  BuildScene(scene, 1);
  ASSERT_EQ(SaveQuietly(scene, file), 1);
  const std::vector<std::string> first = NamedFiles(file);
  // Another scene of the same stem in the folder: its data files have the
  // names this scene's would have.
  vtkNew<vtkXDOCScene> neighbour;
  BuildScene(neighbour, 2);
  const std::string other = folder.File("session.scene");
  ASSERT_EQ(SaveQuietly(neighbour, other), 1);

  const std::string victim = outside.File("victim.csv");
  WriteWholeFile(victim, "keep me\n");
  // What a save that died leaves: a data file it listed in its lock file,
  // its scene file not renamed, and the lock file.
  WriteWholeFile(folder.File("session.0123456789abcdef.vtkXDOCModelNode7.vtp"), "x");
  WriteWholeFile(folder.File(".session.xml.fedcba9876543210"), "x");
  WriteWholeFile(folder.File(".session.xml.lock"), "session.0123456789abcdef.vtkXDOCModelNode7.vtp\n");
  // Not listed anywhere, whatever their names: kept.
  const std::vector<std::string> kept = { "session.notes.txt", "session.1111111111111111.vtkXDOCModelNode9.vtp",
    "other.0123456789abcdef.vtkXDOCModelNode1.vtp" };
  for (const std::string& n : kept)
  {
    WriteWholeFile(folder.File(n), "x");
  }
  // A data file of the current scene replaced by a link out of the folder:
  // removing it removes the link only.
  const std::string linked = first[0] == "session.xml" ? first[1] : first[0];
  ASSERT_EQ(std::remove(folder.File(linked).c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), folder.File(linked).c_str()), 0);
  ASSERT_EQ(SaveQuietly(scene, file), 1);

  std::vector<std::string> expected = NamedFiles(file);
  std::vector<std::string> neighbours;
  vtkXDOCSceneXMLReader::GetDataFileNames(other.c_str(), neighbours);
  neighbours.push_back("session.scene");
  expected.insert(expected.end(), kept.begin(), kept.end());
  expected.insert(expected.end(), neighbours.begin(), neighbours.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
  EXPECT_EQ(ReadWholeFile(victim), "keep me\n");
  std::string why;
  EXPECT_EQ(OpenedVersion(other, why), 2) << why;

  // A scene file edited by hand to name files outside its folder: a save
  // never removes those.
  WriteWholeFile(file, "<?xml version=\"1.0\"?>\n<XDOCScene version=\"1\">\n"
                       "  <Node class=\"vtkXDOCFiducialListNode\" id=\"F\">\n"
                       "    <Data storage=\"vtkXDOCFiducialListStorageNode\" file=\"" + victim + "\"/>\n"
                       "  </Node>\n"
                       "  <Node class=\"vtkXDOCFiducialListNode\" id=\"G\">\n"
                       "    <Data storage=\"vtkXDOCFiducialListStorageNode\" file=\"../" +
    vtkXDOCSceneXMLPaths::Base(outside.Path) + "/victim.csv\"/>\n"
                       "  </Node>\n</XDOCScene>\n");
  ASSERT_EQ(SaveQuietly(scene, file), 1);
  EXPECT_EQ(ReadWholeFile(victim), "keep me\n");
}

TEST(XDOCSceneSave, LinksPlantedInTheFolderAreNeverFollowed)
{
  TempFolder folder, outside;
  const std::string file = folder.File("session.xml");
  const std::string victim = outside.File("victim");
  WriteWholeFile(victim, "keep me\n");
  // Where a save of the last release staged its files, where it put its
  // data, and the lock file.
  for (const char* n : { ".saving.session.xml", ".saving.session.vtkXDOCModelNode1.vtp",
         ".saving.session.vtkXDOCFiducialListNode1.csv", "session.vtkXDOCModelNode1.vtp",
         "session.vtkXDOCFiducialListNode1.csv" })
  {
    ASSERT_EQ(symlink(victim.c_str(), folder.File(n).c_str()), 0);
  }
  vtkNew<vtkXDOCScene> scene;
  BuildScene(scene, 1);
  ASSERT_EQ(SaveQuietly(scene, file), 1);
  EXPECT_EQ(ReadWholeFile(victim), "keep me\n");
  std::string why;
  EXPECT_EQ(OpenedVersion(file, why), 1) << why;

  ASSERT_EQ(symlink(victim.c_str(), folder.File(".session.xml.lock").c_str()), 0);
  const std::string xml = ReadWholeFile(file);
  std::string error;
  EXPECT_EQ(SaveQuietly(scene, file, &error), 0);
  EXPECT_NE(error.find(".session.xml.lock: it is a symbolic link"), std::string::npos) << error;
  EXPECT_EQ(ReadWholeFile(victim), "keep me\n");
  EXPECT_EQ(ReadWholeFile(file), xml);
}

TEST(XDOCSceneSave, ASecondSaverOfTheSameSceneFailsWithWords)
{
  TempFolder folder;
  const std::string file = folder.File("session.xml");
  int locked[2], release[2];
  ASSERT_EQ(pipe(locked), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0)
  {
    vtkNew<vtkXDOCScene> scene;
    BuildScene(scene, 2);
    vtkNew<vtkXDOCSceneXMLWriter> writer;
    // Holds the lock, says so, and goes on only when told.
    vtkNew<vtkCallbackCommand> hold;
    static int pipes[2];
    pipes[0] = release[0];
    pipes[1] = locked[1];
    hold->SetCallback([](vtkObject*, unsigned long, void*, void* callData) {
      if (std::string(static_cast<const char*>(callData)) == "locked")
      {
        char c = 'l';
        if (write(pipes[1], &c, 1) != 1 || read(pipes[0], &c, 1) != 1)
        {
          _exit(3);
        }
      }
    });
    writer->AddObserver(vtkXDOCSceneXMLWriter::SaveStepEvent, hold);
    _exit(writer->Write(scene, file.c_str()) ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(read(locked[0], &c, 1), 1);
  vtkNew<vtkXDOCScene> scene;
  BuildScene(scene, 1);
  std::string error;
  EXPECT_EQ(SaveQuietly(scene, file, &error), 0);
  EXPECT_EQ(error, "another save of " + file + " is under way");
  // The other scene of the folder is not held up.
  EXPECT_EQ(SaveQuietly(scene, folder.File("other.xml")), 1);
  ASSERT_EQ(write(release[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string why;
  EXPECT_EQ(OpenedVersion(file, why), 2) << why;
  EXPECT_EQ(SaveQuietly(scene, file), 1) << "the lock went with the saver";
}

TEST(XDOCSceneSave, ASceneFileThatCannotBeWrittenTakesTheNewDataFilesWithIt)
{
  TempFolder folder;
  const std::string file = folder.File("session.xml");
  vtkNew<vtkXDOCScene> scene;
  BuildScene(scene, 1);
  ASSERT_EQ(SaveQuietly(scene, file), 1);
  const std::vector<std::string> names = folder.Names();
  const std::string xml = ReadWholeFile(file);
  // Small data files, a scene file above the size limit.
  BuildScene(scene, 1);
  for (int i = 0; i < 200; ++i)
  {
    scene->GetNthNode(0)->SetAttribute(("note" + std::to_string(i)).c_str(), "a long enough attribute value");
  }
  int status = RunInChild([&]() {
    struct rlimit rl = { 8192, 8192 };
    setrlimit(RLIMIT_FSIZE, &rl);
    std::string error;
    int written = SaveQuietly(scene, file, &error);
    return written ? 1 : (error.find("File too large") == std::string::npos ? 2 : 0);
  });
  EXPECT_EQ(status, 0) << "1: reported success, 2: another reason";
  EXPECT_EQ(folder.Names(), names) << "no new data file is left";
  EXPECT_EQ(ReadWholeFile(file), xml);
}
