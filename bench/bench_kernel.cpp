// The kernels against each other: the certified one (double orbits in
// vector lanes, x87 where they prove nothing) against two x87 orbits in
// flight, on one core and on every core; and two orbits in flight against
// one orbit after another. Prints the vector instruction set that ran.
//   build/bench/bench_kernel [repeats] [TARGET] [CASE]
// TARGET: AVX3, AVX2, SSE4, SSSE3, SCALAR (EMU128 with clang), or "best"
// (also when absent); CASE: the number of one case of the table (1-5) alone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "BenchCommon.h"
#include "CertifiedOrbits.h"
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

// The best of the repeats of each of two runs, taken in turns, so that the
// machine's other load meets both alike.
template <class A, class B>
std::pair<double, double> BestOfBoth(A a, B b) {
  double first = 1e30, second = 1e30;
  for (int i = 0; i < repeats; ++i) {
    first = std::min(first, Seconds(a, 1));
    second = std::min(second, Seconds(b, 1));
  }
  return {first, second};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) repeats = std::max(1, std::atoi(argv[1]));
  if (argc > 2)
    for (const std::int64_t t : CertifiedTargets())
      if (std::strcmp(CertifiedTargetName(t), argv[2]) == 0) UseCertifiedTarget(t);
  const int only = argc > 3 ? std::atoi(argv[3]) : 0;
  const View initial{};
  const View spiral5{-0.743643887037151L, -0.131825904205330L, 1e5L};
  const View spiral8{-0.743643887037151L, -0.131825904205330L, 1e8L};
  const View spiral12{-0.743643887037151L, -0.131825904205330L, 4e12L};
  struct Case {
    const char* name;
    View view;
    int limit;
    double oneTarget, allTarget;
  };
  const Case cases[] = {{"initial view, N = 250", initial, 250, 4, 3},
                        {"spiral 1e5, N = 3000", spiral5, 3000, 3, 2.5},
                        {"spiral 1e8, N = 3000", spiral8, 3000, 3, 2.5},
                        {"spiral 4e12, N = 20000", spiral12, 20000, 1, 1},
                        {"initial view, N = 10^7", initial, 10000000, 0.95, 0.95}};
  const int cores = DrawingWorkers();
  std::printf("certified kernel on %s; best of %d; %d workers\n",
              CertifiedTargetName(CertifiedTarget()), repeats, cores);
  std::printf("%-24s %21s %21s\n", "", "one core", "every core");
  std::printf("%-24s %10s %10s %10s %10s\n", "", "paired", "certified", "paired", "certified");
  for (const Case& c : cases) {
    if (only != 0 && &c != &cases[only - 1]) continue;
    const auto [paired1, certified1] =
        BestOfBoth([&] { OneCore(c.view, c.limit, Kernel::Paired); },
                   [&] { OneCore(c.view, c.limit, Kernel::Certified); });
    const auto [pairedN, certifiedN] =
        BestOfBoth([&] { OnWorkers(c.view, c.limit, cores, true, Kernel::Paired); },
                   [&] { OnWorkers(c.view, c.limit, cores, true, Kernel::Certified); });
    std::printf("%-24s %9.4fs %9.4fs %9.4fs %9.4fs   %.2fx (target %.2fx), %.2fx (target %.2fx)\n",
                c.name, paired1, certified1, pairedN, certifiedN, paired1 / certified1, c.oneTarget,
                pairedN / certifiedN, c.allTarget);
  }
  if (only != 0) return 0;
  std::printf("\none core, best of %d: one x87 orbit after another against two in flight\n",
              repeats);
  for (const Case& c : {cases[0], cases[3]}) {
    const auto [single, paired] = BestOfBoth([&] { OneCore(c.view, c.limit, Kernel::Single); },
                                             [&] { OneCore(c.view, c.limit, Kernel::Paired); });
    std::printf("%-24s one %8.4f s  two %8.4f s  %.2fx\n", c.name, single, paired, single / paired);
  }
  return 0;
}
