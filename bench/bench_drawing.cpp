// Figures for the drawings: the renderer against a plain long double loop, and the
// whole window handlers against the bare computation they contain.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_drawing [repeats]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

#include "BenchCommon.h"
#include "ColumnJob.h"
#include "Drawing.h"
#include "JuliaUnit.h"
#include "MainUnit.h"
#include "PictureDrawing.h"

using namespace kd;
using namespace kdbench;

namespace {

// Parameters read at run time, so the compiler cannot fold them into the loops
// (the window's drawings do not know them in advance either).
volatile long double runtimeZero = 0;

// The steps a plain calculation of the 400 by 320 picture runs, counted as PlainLoop counts them,
// so that both speeds rest on the same amount of work.
long long Steps(const View& v, int limit) {
  long long steps = 0;
  const Extended b = EscapeThreshold();
  for (int x = -200; x < 200; ++x)
    for (int y = -160; y < 160; ++y) {
      const int n = MandelbrotCount(ViewRe(v, x), ViewIm(v, y), limit, b);
      // The step that escapes is not in n but was run: a point that escapes at once has n = 0 and
      // costs 1 step, one that never escapes under a limit of 250 costs 250.
      steps += n < limit ? n + 1 : n;
    }
  return steps;
}

// w and h are the last column and row, not sizes: 105 and 81 draw 106 by 82 points. The one column
// buffer is overwritten for each column.
void BareJulia(Extended re, Extended im, int w, int h, JuliaVariant variant) {
  std::vector<Colour> column(std::size_t(h + 1));
  const Extended b = EscapeThreshold();
  for (int col = 0; col <= w; ++col)
    JuliaColumn(col, w, h, re, im, variant, b, ChannelOrder::RedGreenBlue, column.data());
  // A volatile store makes the result count as used, so the compiler cannot drop the work being
  // timed. It needs h of at least 3.
  sink = column[3];
}

// Both speeds divide the same step count, so the ratio is that of the times: 0.2 s for the plain
// loop against 0.1 s for the renderer gives 2.000.
void CompareRenderer(const char* name, const View& v, int limit) {
  const long long steps = Steps(v, limit);
  const double plain = Seconds([&] { PlainLoop(v, limit); });
  const double ours = Seconds([&] { BareMandelbrot(v, limit); });
  std::printf(
      "%-28s %12lld steps  plain loop %8.1f Msteps/s  renderer %8.1f Msteps/s  ratio %.3f\n", name,
      steps, steps / plain / 1e6, steps / ours / 1e6, plain / ours);
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is no number gives 0 and so one run. Seconds needs at least one, because it takes
  // the smallest of the times it collected.
  if (argc > 1) repeats = std::max(1, std::atoi(argv[1]));
  // Must come before the application object, which picks its platform when constructed. A platform
  // set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  app.SetTitle("Kiviosa dodidu");

  const View initial{};
  // At this scale neighbouring points lie 1e-12 apart.
  const View deep{-0.743643887037151L, -0.131825904205330L, 1e12L};
  std::printf("renderer against a plain long double loop (best of %d)\n", repeats);
  CompareRenderer("default view, N = 250", initial, 250);
  CompareRenderer("deep view, N = 5000", deep, 5000);

  TMainForm* form = ShowMainWindow(app);

  // The cost of pumping, gauge and pixel setting shows on the window's own thread.
  const int cores = DrawingWorkers();
  SetDrawingWorkers(0);
  std::printf(
      "\nwhole handlers on the offscreen window (no worker threads) against their bare "
      "computation\n");
  // The handler draws what the form holds, so this pair is timed before drawWith below stores
  // other views and limits.
  const double bare = Seconds([&] { BareMandelbrot(initial, 250); });
  const double whole = Seconds([&] { form->DrawBtnClick(nullptr); });
  std::printf("%-28s bare %8.2f ms  whole %8.2f ms  ratio %.3f\n", "DrawBtnClick, N = 250",
              bare * 1e3, whole * 1e3, whole / bare);

  // The largest preview at a point inside the set: every point runs all 16 steps.
  const double barePreview = Seconds([&] {
    for (int i = 0; i < 100; ++i)
      BareJulia(runtimeZero, runtimeZero, 105, 81, kPreview);
  });
  const double move = Seconds([&] {
    for (int i = 0; i < 100; ++i)
      form->BoxMouseMove(form->Box, {}, 250, 160);
  });
  // Each run made 100 pictures, so seconds times 10 are milliseconds for one: 0.05 s is 0.5 ms.
  std::printf("%-28s bare %8.3f ms  whole %8.3f ms  ratio %.3f\n", "BoxMouseMove, 105 x 81",
              barePreview * 10, move * 10, move / barePreview);

  TJuliaForm julia;
  julia.show();
  const double bareDetail =
      Seconds([&] { BareJulia(runtimeZero, runtimeZero, 400, 320, kDetail); });
  const double detail = Seconds([&] {
    DrawJuliaPicture(julia.Image, 0, 0, ChannelOrder::RedGreenBlue, kDetail, julia.Gauge);
  });
  std::printf("%-28s bare %8.2f ms  whole %8.2f ms  ratio %.3f\n", "detail Julia, 400 x 320",
              bareDetail * 1e3, detail * 1e3, detail / bareDetail);

  std::printf("\nworker threads (this machine: %u cores)\n", std::thread::hardware_concurrency());
  // Sets the worker count, the view and the limit, then times the button's own handler. All three
  // settings stay in force afterwards.
  auto drawWith = [&](int workers, const View& v, const char* limit) {
    SetDrawingWorkers(workers);
    form->State.Store(v);
    form->EditBox->InnerEdit->setText(limit);
    return Seconds([&] { form->DrawBtnClick(nullptr); });
  };
  // The limit is text because it goes into the form's edit box.
  for (const auto& [name, view, limit] : {std::tuple{"default view, N = 250", initial, "250"},
                                          std::tuple{"deep view, N = 20000", deep, "20000"}}) {
    // The time without workers is the base of both speedups: 800 ms against 400 ms prints as
    // 2.00x.
    const double one = drawWith(0, view, limit);
    const double two = drawWith(2, view, limit);
    const double all = drawWith(cores, view, limit);
    std::printf(
        "%-28s DrawBtnClick single %8.1f ms  2 workers %8.1f ms (%.2fx)  %d workers %8.1f ms "
        "(%.2fx)\n",
        name, one * 1e3, two * 1e3, one / two, cores, all * 1e3, one / all);
  }
  SetDrawingWorkers(cores);
  // Whether the preview would gain from threads: one 105 x 81 picture on a job.
  const double previewJob = Seconds([&] {
    for (int i = 0; i < 100; ++i) {
      const Extended b = EscapeThreshold();
      // A new job for every picture, so the cost of setting it up and ending it is part of the
      // time. It takes sizes, 106 and 82, where JuliaColumn takes the last indexes, 105 and 81.
      ColumnJob job(
          106, 82, 1,
          [&](int col, int, Colour* out, const std::atomic<bool>&) {
            JuliaColumn(col, 105, 81, 0, 0, kPreview, b, ChannelOrder::RedGreenBlue, out);
          },
          cores);
      // Waits until every column has been delivered, so the time covers the whole picture.
      for (int c = 0; c < 106; ++c)
        while (!job.Get(c))
          std::this_thread::yield();
    }
  });
  std::printf("%-28s serial %8.3f ms  on %d workers %8.3f ms\n", "preview 105 x 81",
              barePreview * 10, cores, previewJob * 10);

  // Deleted while the application object still exists, as Qt's widgets require. MainForm is
  // cleared so that it cannot lead to a deleted form.
  delete form;
  MainForm = nullptr;
  return 0;
}
