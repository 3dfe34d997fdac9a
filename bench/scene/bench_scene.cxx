// Figures for the scene's cost per node as the scene grows:
//  1. adding N new model nodes, each with a name (what a scene reader does
//     per node, without the file);
//  2. GetNodeByID and GetFirstNodeByName of every node of a scene of N nodes;
// at N = 10, 100, 1,000, 5,000, each as a ratio against the same work per node
// at N = 100, measured in the same round. For scale, the lookup of a plain
// scan over the nodes comparing IDs (how a scene without an index finds a
// node) is measured beside it. Medians over the rounds.
#include "vtkXDOCModelNode.h"
#include "vtkXDOCScene.h"

#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
  return std::chrono::duration<double>(b - a).count();
}

volatile std::size_t Sink = 0;

struct Round
{
  double Add;    // seconds per node
  double Lookup; // seconds per node, ID and name lookups together
  double Scan;   // seconds per node, the scan by ID
};

Round Measure(int n)
{
  // Enough repetitions that small scenes are timed over a few milliseconds.
  const int repeat = std::max(1, 20000 / n);
  Round r{ 0, 0, 0 };
  for (int k = 0; k < repeat; ++k)
  {
    vtkNew<vtkXDOCScene> scene;
    std::vector<std::string> names(n);
    for (int i = 0; i < n; ++i)
    {
      names[i] = "Model " + std::to_string(i);
    }
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i)
    {
      vtkNew<vtkXDOCModelNode> node;
      node->SetName(names[i].c_str());
      scene->AddNode(node);
    }
    auto t1 = Clock::now();
    std::vector<std::string> ids(n);
    for (int i = 0; i < n; ++i)
    {
      ids[i] = scene->GetNthNode(i)->GetID();
    }
    auto t2 = Clock::now();
    for (int i = 0; i < n; ++i)
    {
      Sink = Sink + reinterpret_cast<std::size_t>(scene->GetNodeByID(ids[i].c_str()));
      Sink = Sink + reinterpret_cast<std::size_t>(scene->GetFirstNodeByName(names[i].c_str()));
    }
    auto t3 = Clock::now();
    r.Add += Seconds(t0, t1);
    r.Lookup += Seconds(t2, t3);
    // The scan is quadratic in total; a few hundred lookups spread over the
    // scene give its per-lookup cost.
    const int probes = std::min(n, 200);
    auto t4 = Clock::now();
    for (int p = 0; p < probes; ++p)
    {
      const char* id = ids[(static_cast<long>(p) * n) / probes].c_str();
      for (int i = 0; i < n; ++i)
      {
        vtkXDOCNode* node = scene->GetNthNode(i);
        if (std::strcmp(node->GetID(), id) == 0)
        {
          Sink = Sink + reinterpret_cast<std::size_t>(node);
          break;
        }
      }
    }
    auto t5 = Clock::now();
    r.Scan += Seconds(t4, t5) * n / probes;
  }
  const double perNode = 1.0 / (static_cast<double>(repeat) * n);
  return { r.Add * perNode, r.Lookup * perNode, r.Scan * perNode };
}

double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}

int main(int argc, char** argv)
{
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const int sizes[] = { 10, 100, 1000, 5000 };
  const int baseIndex = 1;
  std::vector<std::vector<double>> add(4), addRatio(4), look(4), lookRatio(4), scan(4);
  for (int r = 0; r < rounds; ++r)
  {
    Round m[4];
    // Alternate the order so that no size always runs on a warm or cold machine.
    for (int j = 0; j < 4; ++j)
    {
      const int s = (r % 2) ? 3 - j : j;
      m[s] = Measure(sizes[s]);
    }
    for (int s = 0; s < 4; ++s)
    {
      add[s].push_back(m[s].Add);
      addRatio[s].push_back(m[s].Add / m[baseIndex].Add);
      look[s].push_back(m[s].Lookup);
      lookRatio[s].push_back(m[s].Lookup / m[baseIndex].Lookup);
      scan[s].push_back(m[s].Scan);
    }
  }
  std::printf("scene: per node, medians of %d rounds; ratios against 100 nodes in the same round\n",
    rounds);
  std::printf("%8s %12s %8s %16s %8s %18s\n", "nodes", "add (us)", "ratio", "lookup ID+name (us)",
    "ratio", "ID scan, no index (us)");
  for (int s = 0; s < 4; ++s)
  {
    std::printf("%8d %12.3f %8.2f %16.3f %8.2f %18.3f\n", sizes[s], 1e6 * Median(add[s]),
      Median(addRatio[s]), 1e6 * Median(look[s]), Median(lookRatio[s]), 1e6 * Median(scan[s]));
  }
  std::printf("goal: add at 5000 nodes <= 1.1 x add at 100: %s\n",
    Median(addRatio[3]) <= 1.1 ? "met" : "NOT met");
  return 0;
}
