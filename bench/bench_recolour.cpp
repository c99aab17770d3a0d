// Recolouring a 3840 by 2160 picture from its counts, as a key in the
// full-screen picture does: the counts of a deep view are computed once,
// then coloured again and again, on every core and on one, best of the
// repeats. The target is one frame at 60 Hz on all cores.
//   build/bench/bench_recolour [repeats]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BenchCommon.h"
#include "ColumnJob.h"
#include "Picture.h"

using namespace kd;

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  PictureSettings s;
  s.view = {-0.743643887037151L, -0.131825904205330L, 1e9L};  // 1e8 at 400 wide, 9.6 times
  s.limit = 100000;
  s.width = 3840;
  s.height = 2160;
  const std::atomic<bool> stop{false};
  std::vector<std::uint32_t> counts;
  if (!RenderCounts(s, DrawingWorkers(), stop, counts)) return 1;
  std::vector<Colour> pixels;
  const ColourScheme gece = PaletteScheme(Palettes()[0]);
  struct Case {
    const char* name;
    std::optional<ColourScheme> scheme;
    int density;  // kAutoDensity: the counts' own, found each time
  };
  const Case cases[] = {
      {"palette, density 500", gece, 500},
      {"palette, density auto", gece, kAutoDensity},
      {"palette, density 1e7", gece, 10000000},  // no table: a blend a pixel
      {"three-band ramp", std::nullopt, 0},
  };
  std::printf("recolouring %d x %d counts (spiral, limit %d), best of %d\n", s.width, s.height,
              s.limit, repeats);
  for (const int workers : {DrawingWorkers(), 0}) {
    std::printf("%d workers%s\n", workers, workers ? "" : " (this thread alone)");
    for (const Case& c : cases) {
      PictureSettings t = s;
      t.scheme = c.scheme;
      if (t.scheme) t.scheme->density = c.density;
      int density = 0;
      const double seconds =
          kdbench::Seconds([&] { density = ColourPicture(t, counts, workers, pixels); }, repeats);
      std::printf("  %-24s %7.2f ms  (P = %d%s)\n", c.name, seconds * 1e3, density,
                  workers ? ", target 16 ms" : "");
    }
  }
  return 0;
}
