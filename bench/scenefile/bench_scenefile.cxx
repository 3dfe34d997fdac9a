// Figures for scene files: the time to save a scene (data files flushed,
// the scene file renamed into place) and to open it into an empty scene, per
// node, at each size given. The scene is made of groups of five nodes as a
// session makes them: a transform under the registration, a model with its
// display and storage nodes under it (one data file), and a fiducial list
// (one data file). The figure that matters is the ratio of the per-node cost
// at the largest size to that at 100 nodes, both measured in this run: 1.0
// is linear.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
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
  std::printf("%8s %14s %14s %14s %14s\n", "nodes", "save ms", "save us/node", "open ms", "open us/node");
  std::map<int, std::pair<double, double>> perNode;
  for (int n : sizes)
  {
    vtkNew<vtkXDOCScene> scene;
    BuildScene(scene, n);
    const std::string file = folder + "/scene" + std::to_string(n) + ".xml";
    // Enough rounds for about 20,000 nodes in all, at least three.
    const int rounds = std::max(3, 20000 / std::max(n, 1));
    std::vector<double> save, open;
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
      save.push_back(Seconds(t0, t1));
      open.push_back(Seconds(t1, t2));
    }
    const double s = Median(save), o = Median(open);
    perNode[n] = { s / n, o / n };
    std::printf("%8d %14.2f %14.2f %14.2f %14.2f\n", n, 1e3 * s, 1e6 * s / n, 1e3 * o, 1e6 * o / n);
    std::fflush(stdout);
  }
  const int largest = sizes.back();
  if (perNode.count(100) && largest != 100)
  {
    std::printf("per-node cost at %d nodes against 100: save %.2fx, open %.2fx (1.00x is linear)\n", largest,
      perNode[largest].first / perNode[100].first, perNode[largest].second / perNode[100].second);
  }
  std::string command = "rm -rf '" + folder + "'";
  return std::system(command.c_str()) == 0 ? 0 : 1;
}
