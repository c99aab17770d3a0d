// The kernels against each other: the certified one (double orbits in
// vector lanes, x87 where they prove nothing) against two x87 orbits in
// flight, on one core and on every core; and two orbits in flight against
// one orbit after another. Prints the vector instruction set that ran.
//   build/bench/bench_kernel [repeats] [TARGET] [CASE] [--size WxH] [--one-core] [--vectors]
//                            [--no-shadow] [--trials always|never]
// TARGET: AVX3, AVX2, SSE4, SSSE3, SCALAR (EMU128 with clang), or "best"
// (also when absent); CASE: the number of one case of the table (1-6) alone,
// 0 for all. --size: the one-core picture's size (400x320 unless said);
// --one-core: no run on every core; --vectors: the certified kernel takes
// every chunk through its vectors, with no choice of the pair where they do
// not pay; --no-shadow: no shadow orbits for the points the double orbits
// leave; --trials: trial discs in every chunk or none, not as measured.
// After each case, who counted its points on one core.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "BenchCommon.h"
#include "CertifiedOrbits.h"
#include "ColumnJob.h"
#include "Drawing.h"

using namespace kd;
using namespace kdbench;

namespace {

int width = 400, height = 320;

// The picture on this thread, column by column, with one kernel: a larger
// one shows more of the view at the same scale, as a larger window does.
void OneCore(const View& v, int limit, Kernel kernel) {
  std::vector<Colour> column(static_cast<std::size_t>(height));
  const Extended b = EscapeThreshold();
  for (int x = -width / 2; x < width - width / 2; ++x)
    MandelbrotColumn(v, x, height / 2, limit, b, ChannelOrder::RedGreenBlue, column.data(), nullptr,
                     true, kernel);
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
  bool everyCore = true;
  std::vector<const char*> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 2 || height < 2) {
        std::fprintf(stderr, "--size WxH\n");
        return 2;
      }
    } else if (std::strcmp(argv[i], "--one-core") == 0) {
      everyCore = false;
    } else if (std::strcmp(argv[i], "--vectors") == 0) {
      UseCertifiedChoice(CertifiedChoice::Vectors);
    } else if (std::strcmp(argv[i], "--no-shadow") == 0) {
      UseShadowOrbits(ShadowOrbits::Off);
    } else if (std::strcmp(argv[i], "--trials") == 0 && i + 1 < argc) {
      const char* how = argv[++i];
      UseTrialDiscs(std::strcmp(how, "always") == 0  ? TrialDiscs::Always
                    : std::strcmp(how, "never") == 0 ? TrialDiscs::Never
                                                     : TrialDiscs::Measured);
    } else {
      args.push_back(argv[i]);
    }
  }
  if (args.size() > 0) repeats = std::max(1, std::atoi(args[0]));
  if (args.size() > 1)
    for (const std::int64_t t : CertifiedTargets())
      if (std::strcmp(CertifiedTargetName(t), args[1]) == 0) UseCertifiedTarget(t);
  const int only = args.size() > 2 ? std::atoi(args[2]) : 0;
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
                        {"initial view, N = 10^7", initial, 10000000, 0.95, 0.95},
                        {"initial view, N = 3000", initial, 3000, 4, 3}};
  const int cores = DrawingWorkers();
  std::printf("certified kernel on %s; best of %d; %d workers; one core %dx%d\n",
              CertifiedTargetName(CertifiedTarget()), repeats, cores, width, height);
  std::printf("%-24s %21s %21s\n", "", "one core", "every core");
  std::printf("%-24s %10s %10s %10s %10s\n", "", "paired", "certified", "paired", "certified");
  KernelShares shares = CertifiedShares();
  for (const Case& c : cases) {
    if (only != 0 && &c != &cases[only - 1]) continue;
    const auto [paired1, certified1] =
        BestOfBoth([&] { OneCore(c.view, c.limit, Kernel::Paired); },
                   [&] { OneCore(c.view, c.limit, Kernel::Certified); });
    const auto [pairedN, certifiedN] =
        everyCore ? BestOfBoth([&] { OnWorkers(c.view, c.limit, cores, true, Kernel::Paired); },
                               [&] { OnWorkers(c.view, c.limit, cores, true, Kernel::Certified); })
                  : std::pair<double, double>(0, 0);
    if (everyCore)
      std::printf(
          "%-24s %9.4fs %9.4fs %9.4fs %9.4fs   %.2fx (target %.2fx), %.2fx (target %.2fx)\n",
          c.name, paired1, certified1, pairedN, certifiedN, paired1 / certified1, c.oneTarget,
          pairedN / certifiedN, c.allTarget);
    else  // --one-core: no figures for every core
      std::printf("%-24s %9.4fs %9.4fs %10s %10s   %.2fx (target %.2fx)\n", c.name, paired1,
                  certified1, "-", "-", paired1 / certified1, c.oneTarget);
    // Who counted the one-core pictures' points, this thread's certified runs.
    const KernelShares now = CertifiedShares(), counted = now - shares;
    const double all = double(counted.All());
    std::printf("%-24s points: double orbits %.1f %%, shadow orbits %.1f %%, x87 %.1f %%\n", "",
                100 * double(counted.doubles) / all, 100 * double(counted.shadows) / all,
                100 * double(counted.pair) / all);
    const double chunks = double(counted.withDiscs + counted.withoutDiscs);
    std::printf("%-24s chunks of the double orbits with trial discs: %.1f %%\n", "",
                chunks > 0 ? 100 * double(counted.withDiscs) / chunks : 0.0);
    shares = now;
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
