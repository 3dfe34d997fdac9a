// Failing writes: every writer of the scene library, against a folder as
// target, a folder it may not write in and a file size limit. Each must say
// that it failed, and why, and leave the previous file as it was.
#include "vtkXDOCFileTestUtilities.h"

#include "vtkXDOCAtomicFile.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCFiducialListStorageNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCLinearTransformStorageNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLWriter.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace
{
const std::string OldContents = "old contents\n";
// Bytes. The two plain writers produce four times this, 4096, so the limit cuts them off partway.
const rlim_t SizeLimit = 1024;

/** Writes something larger than SizeLimit to a path; false with a reason on failure. */
struct Writer
{
  // Used as the trace label, and compared by text in the test to choose the size limit.
  const char* Name;
  // The extension matters: the four model rows share WriteModel and differ only in this name.
  const char* FileName;
  std::function<bool(const std::string& path, std::string& error)> Write;
};

vtkSmartPointer<vtkPolyData> Sphere()
{
  vtkNew<vtkSphereSource> sphere;
  // 30 rings of 32 points and two poles make 962 points, enough to take each model format past the
  // limit.
  sphere->SetThetaResolution(32);
  sphere->SetPhiResolution(32);
  sphere->Update();
  // The smart pointer takes a reference, so the data outlives the source destroyed on return.
  return sphere->GetOutput();
}

/** Runs a storage node's WriteData quietly: the error text is the result. */
template <class Storage>
bool WriteThrough(vtkXDOCNode* node, const std::string& path, std::string& error)
{
  vtkNew<Storage> storage;
  vtkNew<vtkCallbackCommand> quiet;
  // With an observer for ErrorEvent, VTK sends the error there instead of printing it. The command
  // has no callback, so the event ends there.
  storage->AddObserver(vtkCommand::ErrorEvent, quiet);
  storage->SetFileName(path.c_str());
  bool ok = storage->WriteData(node) == 1;
  // Read after the write and while the storage node still exists; it is copied on success too,
  // where the test expects it empty.
  error = storage->GetErrorText();
  return ok;
}

bool WriteModel(const std::string& path, std::string& error)
{
  vtkNew<vtkXDOCModelNode> model;
  model->SetAndObservePolyData(Sphere());
  return WriteThrough<vtkXDOCModelStorageNode>(model, path, error);
}

std::vector<Writer> Writers()
{
  return {
    { "bytes", "target.bin",
      [](const std::string& path, std::string& error) {
        std::string data(4 * SizeLimit, 'x');
        return vtkXDOCAtomicFile::WriteText(path, data, error);
      } },
    { "named-file writer", "target.bin",
      [](const std::string& path, std::string& error) {
        // As a writer that only takes a file name and checks its stream.
        return vtkXDOCAtomicFile::WriteWith(
          path,
          [](const std::string& temporary, std::string& why) {
            FILE* f = std::fopen(temporary.c_str(), "wb");
            if (!f)
            {
              why = "fopen failed";
              return false;
            }
            std::string data(4 * SizeLimit, 'y');
            bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
            // fclose writes out what is still buffered, so a full disk or a size limit may show
            // only here. It stands before the && so that the file is closed even when fwrite has
            // failed.
            ok = (std::fclose(f) == 0) && ok;
            if (!ok)
            {
              why = "fwrite failed";
            }
            return ok;
          },
          error);
      } },
    { "model .vtp", "target.vtp", WriteModel },
    { "model .vtk", "target.vtk", WriteModel },
    { "model .stl", "target.stl", WriteModel },
    { "model .ply", "target.ply", WriteModel },
    { "fiducials .csv", "target.csv",
      [](const std::string& path, std::string& error) {
        vtkNew<vtkXDOCFiducialListNode> list;
        // The label has 29 characters, so 40 of them make 1160 bytes, above the limit before a
        // single coordinate is counted. Its comma also sits in a comma-separated file.
        for (int i = 0; i < 40; ++i)
        {
          list->AddFiducialWithLabelXYZSelectedVisibility("a fiducial, with a long label", 0.1f * i, -3.3f, 1e-7f, 1, 0);
        }
        return WriteThrough<vtkXDOCFiducialListStorageNode>(list, path, error);
      } },
    { "transform", "target.txt",
      [](const std::string& path, std::string& error) {
        vtkNew<vtkXDOCLinearTransformNode> transform;
        for (int i = 0; i < 12; ++i)
        {
          // Fills the upper three rows, four elements each: i = 6 goes to row 1, column 2 with
          // about 1/9. Fractions that do not end keep the written numbers long.
          transform->GetMatrixTransformToParent()->SetElement(i / 4, i % 4, 1.0 / (3 + i) + 1e-12);
        }
        return WriteThrough<vtkXDOCLinearTransformStorageNode>(transform, path, error);
      } },
    { "scene", "target.xml",
      [](const std::string& path, std::string& error) {
        vtkNew<vtkXDOCScene> scene;
        vtkNew<vtkXDOCModelNode> model;
        model->SetAndObservePolyData(Sphere());
        scene->AddNode(model);
        vtkNew<vtkXDOCSceneXMLWriter> writer;
        vtkNew<vtkCallbackCommand> quiet;
        writer->AddObserver(vtkCommand::ErrorEvent, quiet);
        // The scene writer is called directly, not through a storage node, so its error text is
        // fetched here.
        bool ok = writer->Write(scene, path.c_str()) == 1;
        error = writer->GetErrorText();
        return ok;
      } },
  };
}

bool HasTemporaryFiles(const TempFolder& folder, const std::string& sub)
{
  for (const std::string& n : folder.Names(sub))
  {
    // Names() already omits "." and "..", so a leading dot is taken as the mark of a temporary
    // file. A temporary named otherwise would go unnoticed here.
    if (n[0] == '.')
    {
      return true;
    }
  }
  return false;
}
}

TEST(XDOCAtomicFile, EveryWriterFailsCleanlyAndKeepsTheOldFile)
{
  for (const Writer& w : Writers())
  {
    SCOPED_TRACE(w.Name);
    // A matrix file, and a scene file without its data, stay under a
    // kilobyte: they get lower limits.
    const std::string name = w.Name;
    // A limit must lie below the size of the finished file: 64 bytes for the transform, 200 for
    // the scene, 1024 for the rest.
    const rlim_t limit = name == "transform" ? 64 : name == "scene" ? 200 : SizeLimit;

    // Control: the write works and is larger than the size limit used below.
    {
      TempFolder folder;
      const std::string target = folder.File(w.FileName);
      WriteWholeFile(target, OldContents);
      std::string error;
      ASSERT_TRUE(w.Write(target, error)) << error;
      EXPECT_TRUE(error.empty()) << error;
      const std::string written = ReadWholeFile(target);
      // Were the file to fit within the limit, the limited run further down would succeed and
      // prove nothing.
      EXPECT_GT(written.size(), limit);
      EXPECT_FALSE(HasTemporaryFiles(folder, ""));
    }

    // A folder where the file should be.
    {
      TempFolder folder;
      const std::string target = folder.File(w.FileName);
      ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
      std::string error;
      EXPECT_FALSE(w.Write(target, error));
      EXPECT_NE(error.find("folder"), std::string::npos) << error;
      struct stat st;
      ASSERT_EQ(stat(target.c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_TRUE(folder.Names(w.FileName).empty());
      // The folder in the target's place is the sole entry, so no temporary was left beside it.
      EXPECT_EQ(folder.Names(), std::vector<std::string>{ w.FileName });
    }

    // A folder the writer may not write in (as an ordinary user when we are root).
    {
      TempFolder folder;
      // mkdtemp creates the folder with mode 0700. A child that changes its user could not pass
      // through it to the locked folder.
      ASSERT_EQ(chmod(folder.Path.c_str(), 0755), 0);
      const std::string sub = "locked";
      ASSERT_EQ(mkdir(folder.File(sub).c_str(), 0755), 0);
      const std::string target = folder.File(sub + "/" + w.FileName);
      WriteWholeFile(target, OldContents);
      // Takes away the right to create or rename entries in the folder. The target's own mode is
      // not changed.
      ASSERT_EQ(chmod(folder.File(sub).c_str(), 0555), 0);
      int status = RunInChild([&]() {
        // Root ignores the mode bits, so the child gives up its rights first. That cannot be
        // undone in the process, which is why it happens in a child.
        if (geteuid() == 0 && setuid(65534) != 0)
        {
          return 3;
        }
        std::string error;
        bool ok = w.Write(target, error);
        // Only a refusal with a reason gives 0; the text itself stays in the child, so the status
        // must carry the verdict.
        return ok ? 1 : (error.empty() ? 2 : 0);
      });
      EXPECT_EQ(status, 0) << "1: reported success, 2: no reason given, 3: cannot drop privileges";
      EXPECT_EQ(ReadWholeFile(target), OldContents);
      EXPECT_FALSE(HasTemporaryFiles(folder, sub));
    }

    // A file size limit, with SIGXFSZ left at its default (which would kill).
    {
      TempFolder folder;
      const std::string target = folder.File(w.FileName);
      WriteWholeFile(target, OldContents);
      // The limit and the signal setting belong to the process. Set in a child, they cannot touch
      // the later cases or the test's own output.
      int status = RunInChild([&]() {
        std::signal(SIGXFSZ, SIG_DFL);
        // Soft and hard limit are both lowered, so the writer cannot raise its own limit again
        // without privileges.
        struct rlimit rl = { limit, limit };
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
        {
          return 3;
        }
        std::string error;
        bool ok = w.Write(target, error);
        return ok ? 1 : (error.empty() ? 2 : 0);
      });
      EXPECT_EQ(status, 0) << "-1: killed by a signal, 1: reported success, 2: no reason given";
      // Checked in the parent, where no limit applies, and after the child has ended.
      EXPECT_EQ(ReadWholeFile(target), OldContents);
      EXPECT_FALSE(HasTemporaryFiles(folder, ""));
    }
  }
}

TEST(XDOCAtomicFile, ReplacementKeepsPermissionsAndFollowsLinks)
{
  TempFolder folder;
  const std::string real = folder.File("real.txt");
  const std::string link = folder.File("link.txt");
  WriteWholeFile(real, OldContents);
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);

  std::string error;
  ASSERT_TRUE(vtkXDOCAtomicFile::WriteText(link, "new\n", error)) << error;
  struct stat st;
  // lstat looks at the link itself; stat would follow it and could not tell whether the link had
  // been replaced by a file.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";
  EXPECT_EQ(ReadWholeFile(real), "new\n");
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  // The mask removes the file type and keeps the permission bits. 0640 was set on the old file, so
  // the replacement must have taken it over.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A new file gets what the umask leaves of 0666, not the 0600 of a temporary file.
  mode_t previous = umask(027);
  const std::string fresh = folder.File("fresh.txt");
  ASSERT_TRUE(vtkXDOCAtomicFile::WriteText(fresh, "new\n", error)) << error;
  // Put back at once, since the umask holds for the whole process and would affect files made
  // later.
  umask(previous);
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  // 0666 without the bits of 027 leaves 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  EXPECT_FALSE(vtkXDOCAtomicFile::WriteText("", "x", error));
  EXPECT_EQ(error, "no file name");
  // The missing folders are not created; the system's own message must reach the caller.
  EXPECT_FALSE(vtkXDOCAtomicFile::WriteText(folder.File("no/such/folder.txt"), "x", error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  // The path exists but is a device, which must be refused and not replaced by an ordinary file.
  EXPECT_FALSE(vtkXDOCAtomicFile::WriteText("/dev/null", "x", error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}
