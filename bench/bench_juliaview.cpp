// A Julia view at 3840 by 2160 pixels over the detail picture's square (centre
// 0, 4 units across the height), limit 1000, on every core: the time to the
// exact picture, its counts and their three bands, best of the repeats.
//   build/bench/bench_juliaview [repeats]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BenchCommon.h"
#include "ColumnJob.h"
#include "Picture.h"

using namespace kd;

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  struct Case {
    const char* name;
    Extended re, im;
  };
  // A set of dust and thin arms, and one whose points mostly stay inside.
  const Case cases[] = {{"c = -0.8+0.156i", -0.8L, 0.156L}, {"c = -0.12+0.74i", -0.12L, 0.74L}};
  const std::atomic<bool> stop{false};
  std::printf(
      "Julia view 3840 x 2160, centre 0, scale 540 (4 units across the height), limit "
      "1000, %d workers, best of %d\n",
      DrawingWorkers(), repeats);
  for (const Case& c : cases) {
    PictureSettings s;
    s.julia = s.juliaView = true;
    s.cRe = c.re;
    s.cIm = c.im;
    s.view = {0.0L, 0.0L, 540.0L};
    s.limit = 1000;
    s.width = 3840;
    s.height = 2160;
    std::vector<Colour> pixels;
    std::uint64_t inside = 0;
    const double seconds = kdbench::Seconds(
        [&] {
          if (!RenderPicture(s, DrawingWorkers(), stop, pixels)) std::exit(1);
        },
        repeats);
    std::vector<std::uint32_t> counts;
    RenderCounts(s, DrawingWorkers(), stop, counts);
    for (const std::uint32_t n : counts)
      inside += n == std::uint32_t(s.limit);
    std::printf("  %-18s %8.1f ms to the picture  (%.1f%% of the points inside)\n", c.name,
                seconds * 1e3, 100.0 * double(inside) / double(counts.size()));
  }
  return 0;
}
