// Figures for scene files: the time to save a scene (data files flushed,
// the scene file renamed into place) and to open it into an empty scene, per
// node, at each size given. The scene is made of groups of five nodes as a
// session makes them: a transform under the registration, a model with its
// display and storage nodes under it (one data file), and a fiducial list
// (one data file). The figure that matters is the ratio of the per-node cost
// at the largest size to that at 100 nodes, both measured in this run: 1.0
// is linear. For scale, the file system's own share is measured beside the
// save: the same number of files created, written with as many bytes,
// flushed and removed a round later, with one rename and one flush of the
// folder, as a save does.
#include "vtkXDOCDisplayNode.h"
#include "vtkXDOCFiducialListNode.h"
#include "vtkXDOCLinearTransformNode.h"
#include "vtkXDOCModelDisplayNode.h"
#include "vtkXDOCModelNode.h"
#include "vtkXDOCModelStorageNode.h"
#include "vtkXDOCScene.h"
#include "vtkXDOCSceneXMLReader.h"
#include "vtkXDOCSceneXMLWriter.h"

#include <vtkCellArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
  return std::chrono::duration<double>(b - a).count();
}

vtkPolyData* Triangle()
{
  static vtkPolyData* triangle = [] {
    auto* data = vtkPolyData::New();
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(0, 1, 0);
    vtkNew<vtkCellArray> polys;
    const vtkIdType ids[3] = { 0, 1, 2 };
    polys->InsertNextCell(3, ids);
    data->SetPoints(points);
    data->SetPolys(polys);
    return data;
  }();
  return triangle;
}

void BuildScene(vtkXDOCScene* scene, int nodes)
{
  vtkNew<vtkXDOCLinearTransformNode> registration;
  registration->SetName("Registration");
  scene->AddNode(registration);
  for (int i = 1; i + 5 <= nodes; i += 5)
  {
    vtkNew<vtkXDOCLinearTransformNode> transform;
    transform->GetMatrixTransformToParent()->SetElement(0, 3, i);
    scene->AddNode(transform);
    transform->SetAndObserveTransformNodeID(registration->GetID());
    vtkNew<vtkXDOCModelDisplayNode> display;
    display->SetColor(0.5, 0.25, 1);
    scene->AddNode(display);
    vtkNew<vtkXDOCModelStorageNode> storage;
    storage->SetFileName("/elsewhere/model.vtp");
    scene->AddNode(storage);
    vtkNew<vtkXDOCModelNode> model;
    model->SetName(("model " + std::to_string(i)).c_str());
    model->SetAndObservePolyData(Triangle());
    model->SetAndObserveDisplayNodeID(display->GetID());
    model->SetAndObserveStorageNodeID(storage->GetID());
    model->SetAndObserveTransformNodeID(transform->GetID());
    scene->AddNode(model);
    vtkNew<vtkXDOCFiducialListNode> fiducials;
    fiducials->AddFiducialWithLabelXYZSelectedVisibility("F-1", 1, 2, 3, 1, 1);
    fiducials->SetAndObserveTransformNodeID(transform->GetID());
    scene->AddNode(fiducials);
  }
  while (scene->GetNumberOfNodes() < nodes)
  {
    vtkNew<vtkXDOCLinearTransformNode> extra;
    scene->AddNode(extra);
  }
}

/** What a save costs the file system alone: @a sizes files, a rename, a folder flush, last round's files removed. */
void FilesAlone(const std::string& folder, const std::vector<size_t>& sizes, int round, std::vector<std::string>& last)
{
  std::vector<std::string> made;
  const std::string bytes(65536, 'x');
  for (size_t i = 0; i < sizes.size(); ++i)
  {
    const std::string path = folder + "/plain." + std::to_string(round) + "." + std::to_string(i);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0 || write(fd, bytes.data(), std::min(sizes[i], bytes.size())) < 0 || fsync(fd) != 0)
    {
      std::perror("plain file");
      std::exit(1);
    }
    close(fd);
    made.push_back(path);
  }
  const std::string temporary = folder + "/.plain.xml.new";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || fsync(fd) != 0 || close(fd) != 0 || rename(temporary.c_str(), (folder + "/plain.xml").c_str()) != 0)
  {
    std::perror("plain scene file");
    std::exit(1);
  }
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  fsync(dir);
  close(dir);
  for (const std::string& f : last)
  {
    unlink(f.c_str());
  }
  last = made;
}

double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}

int main(int argc, char* argv[])
{
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i)
  {
    sizes.push_back(std::atoi(argv[i]));
  }
  if (sizes.empty())
  {
    sizes = { 10, 100, 1000, 5000 };
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-scene-XXXXXX";
  if (!mkdtemp(&pattern[0]))
  {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string folder = pattern;
  std::printf("scene files in %s (groups of 5 nodes, 2 data files per group)\n", folder.c_str());
  std::printf("%8s %12s %14s %14s %12s %14s\n", "nodes", "save ms", "save us/node", "files us/node", "open ms",
    "open us/node");
  std::map<int, std::pair<double, double>> perNode;
  std::map<int, double> filesPerNode;
  for (int n : sizes)
  {
    vtkNew<vtkXDOCScene> scene;
    BuildScene(scene, n);
    const std::string file = folder + "/scene" + std::to_string(n) + ".xml";
    // Enough rounds for about 20,000 nodes in all, at least three.
    const int rounds = std::max(3, 20000 / std::max(n, 1));
    std::vector<double> save, open, files;
    std::vector<std::string> lastFiles;
    std::vector<size_t> dataSizes;
    for (int r = 0; r < rounds; ++r)
    {
      vtkNew<vtkXDOCSceneXMLWriter> writer;
      auto t0 = Clock::now();
      if (!writer->Write(scene, file.c_str()))
      {
        return 1;
      }
      auto t1 = Clock::now();
      vtkNew<vtkXDOCScene> opened;
      vtkNew<vtkXDOCSceneXMLReader> reader;
      if (!reader->Read(opened, file.c_str()) || opened->GetNumberOfNodes() != scene->GetNumberOfNodes())
      {
        std::fprintf(stderr, "open failed: %s\n", reader->GetErrorText());
        return 1;
      }
      auto t2 = Clock::now();
      if (dataSizes.empty())
      {
        std::vector<std::string> names;
        vtkXDOCSceneXMLReader::GetDataFileNames(file.c_str(), names);
        for (const std::string& name : names)
        {
          struct stat st;
          dataSizes.push_back(stat((folder + "/" + name).c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0);
        }
      }
      FilesAlone(folder, dataSizes, r, lastFiles);
      auto t3 = Clock::now();
      save.push_back(Seconds(t0, t1));
      open.push_back(Seconds(t1, t2));
      files.push_back(Seconds(t2, t3));
    }
    for (const std::string& f : lastFiles)
    {
      unlink(f.c_str());
    }
    const double s = Median(save), o = Median(open), f = Median(files);
    perNode[n] = { s / n, o / n };
    filesPerNode[n] = f / n;
    std::printf(
      "%8d %12.2f %14.2f %14.2f %12.2f %14.2f\n", n, 1e3 * s, 1e6 * s / n, 1e6 * f / n, 1e3 * o, 1e6 * o / n);
    std::fflush(stdout);
  }
  const int largest = sizes.back();
  if (perNode.count(100) && largest != 100)
  {
    std::printf("per-node cost at %d nodes against 100: save %.2fx (the file system's share alone %.2fx), "
                "open %.2fx (1.00x is linear)\n",
      largest, perNode[largest].first / perNode[100].first, filesPerNode[largest] / filesPerNode[100],
      perNode[largest].second / perNode[100].second);
  }
  std::string command = "rm -rf '" + folder + "'";
  return std::system(command.c_str()) == 0 ? 0 : 1;
}
