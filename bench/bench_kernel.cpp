// Two orbits in flight against one orbit after another: the renderer's
// kernels on one core, and the paired one on every core.
//   build/bench/bench_kernel [repeats]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "BenchCommon.h"
#include "ColumnJob.h"
#include "Drawing.h"

using namespace kd;
using namespace kdbench;

namespace {

// The 400 by 320 picture on this thread, column by column, with one kernel.
void OneCore(const View& v, int limit, Kernel kernel) {
  std::vector<Colour> column(320);
  const Extended b = EscapeThreshold();
  for (int x = -200; x < 200; ++x)
    MandelbrotColumn(v, x, 160, limit, b, ChannelOrder::RedGreenBlue, column.data(), nullptr, true,
                     kernel);
  sink = column[7];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) repeats = std::max(1, std::atoi(argv[1]));
  const View initial{};
  const View deep{-0.743643887037151L, -0.131825904205330L, 4e12L};
  const View zoomedOut{-0.5L, 0.0L, 100.0L / 8};
  struct Case {
    const char* name;
    View view;
    int limit;
    double target;
  };
  const Case cases[] = {{"deep view, N = 20000", deep, 20000, 1.3},
                        {"initial view, N = 250", initial, 250, 0.97},
                        {"initial view, N = 50000", initial, 50000, 0.97},
                        {"zoomed out, N = 250", zoomedOut, 250, 0.97},
                        {"zoomed out, N = 5000", zoomedOut, 5000, 0.97}};
  std::printf("one core, best of %d: one orbit after another against two in flight\n", repeats);
  for (const Case& c : cases) {
    // Taken in turns, so that the machine's other load meets both alike.
    double single = 1e30, paired = 1e30;
    for (int i = 0; i < repeats; ++i) {
      single = std::min(single, Seconds([&] { OneCore(c.view, c.limit, Kernel::Single); }, 1));
      paired = std::min(paired, Seconds([&] { OneCore(c.view, c.limit, Kernel::Paired); }, 1));
    }
    const double plain = Seconds([&] { OneCore(c.view, c.limit, Kernel::PairedPlain); }, 1);
    std::printf("%-24s one %8.4f s  two %8.4f s  %.2fx (target %.2fx)  two in C++ %8.4f s\n",
                c.name, single, paired, single / paired, c.target, plain);
  }
  const int cores = DrawingWorkers();
  double one = 1e30, all = 1e30;
  for (int i = 0; i < repeats; ++i) {
    one = std::min(one, Seconds([&] { OnWorkers(deep, 20000, 1); }, 1));
    all = std::min(all, Seconds([&] { OnWorkers(deep, 20000, cores); }, 1));
  }
  std::printf(
      "\ndeep view, N = 20000, two in flight: 1 worker %.3f s, %d workers %.3f s  (%.2fx, "
      "target %.2fx)\n",
      one, cores, all, one / all, 0.75 * cores);
  double one1 = 1e30, all1 = 1e30;
  for (int i = 0; i < repeats; ++i) {
    one1 = std::min(one1, Seconds([&] { OnWorkers(deep, 20000, 1, true, Kernel::Single); }, 1));
    all1 = std::min(all1, Seconds([&] { OnWorkers(deep, 20000, cores, true, Kernel::Single); }, 1));
  }
  std::printf(
      "deep view, N = 20000, one orbit after another: 1 worker %.3f s, %d workers %.3f s  "
      "(%.2fx); two in flight on all cores are %.2fx as fast\n",
      one1, cores, all1, one1 / all1, all1 / all);
  return 0;
}
