#pragma once

// What the benchmarks share: best-of timing and the plain loop they measure
// the renderer against.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include <thread>

#include "ColumnJob.h"
#include "Drawing.h"

namespace kdbench {

inline int repeats = 5;

// The fastest of `runs` runs: the machine's other load only ever adds time.
inline double Seconds(const std::function<void()>& f, int runs = repeats) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return *std::min_element(times.begin(), times.end());
}

inline volatile unsigned sink;

// The formulas written out by hand for the 400 by 320 picture, with nothing of
// ours around them; returns the steps it ran.
inline long long PlainLoop(const kd::View& v, int limit) {
  const long double b = (std::sqrt(2.0L) + 1.0L) * (std::sqrt(2.0L) + 1.0L);
  long long steps = 0;
  unsigned acc = 0;
  for (int x = -200; x < 200; ++x) {
    const long double cr = (long double)x / v.pixelScale + v.centerRe;
    for (int y = -160; y < 160; ++y) {
      const long double ci = (long double)y / v.pixelScale + v.centerIm;
      long double zr = 0, zi = 0;
      int n = 0;
      while (n < limit) {
        const long double tr = ((zr * zr) + cr) - (zi * zi);
        const long double ti = ((zr * 2) * zi) + ci;
        zr = tr;
        zi = ti;
        if (!((tr * tr) + (ti * ti) < b)) break;
        ++n;
      }
      steps += n < limit ? n + 1 : n;
      acc += unsigned(n);
    }
  }
  sink = acc;
  return steps;
}

// The renderer alone on one thread, the 400 by 320 picture column by column.
inline void BareMandelbrot(const kd::View& v, int limit, bool mirror = true) {
  std::vector<kd::Colour> column(320);
  const kd::Extended b = kd::EscapeThreshold();
  for (int x = -200; x < 200; ++x)
    kd::MandelbrotColumn(v, x, 160, limit, b, kd::ChannelOrder::RedGreenBlue, column.data(),
                         nullptr, mirror);
  sink = column[7];
}

// The drawings' machinery without the window: the 400 by 320 picture's
// pieces on `workers` threads.
inline void OnWorkers(const kd::View& v, int limit, int workers, bool mirror = true,
                      kd::Kernel kernel = kd::Kernel::Paired) {
  const kd::Extended b = kd::EscapeThreshold();
  const kd::ColumnSplit split = kd::SplitColumn(v, 160, mirror);
  kd::ColumnJob job(
      400, 320, split.pieces,
      [&](int col, int piece, kd::Colour* out, const std::atomic<bool>& stop) {
        kd::MandelbrotPiece(v, col - 200, 160, split, piece, limit, b,
                            kd::ChannelOrder::RedGreenBlue, out, &stop, kernel);
      },
      workers);
  for (int col = 0; col < 400; ++col)
    while (!job.Get(col))
      std::this_thread::yield();
}

}  // namespace kdbench
