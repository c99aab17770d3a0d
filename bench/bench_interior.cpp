// Points inside the set: the renderer's exact shortcuts against the plain loop,
// the pieces of work on all cores, and how soon an exit ends a drawing.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_interior [repeats]
#include <QTimer>
#include <cstdio>
#include <thread>

#include "BenchCommon.h"
#include "ColumnJob.h"
#include "Drawing.h"
#include "MainUnit.h"

using namespace kd;
using namespace kdbench;

int main(int argc, char** argv) {
  // Text that is not a number gives 0 from atoi, and the maximum turns that into one repeat.
  if (argc > 1) repeats = std::max(1, std::atoi(argv[1]));
  // Must come before the application object, because Qt picks its platform plugin when that is
  // constructed; a value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  app.SetTitle("Kiviosa dodidu");
  const int cores = DrawingWorkers();
  const View initial{};
  const View deep{-0.743643887037151L, -0.131825904205330L, 1e12L};

  std::printf("one core, against the plain loop (best of %d; the plain loop best of 2)\n", repeats);
  for (int limit : {50000, 150000}) {
    // At most two runs, as the plain loop is the slow side; with repeats at 1 it stays at one.
    const double plain = Seconds([&] { PlainLoop(initial, limit); }, std::min(repeats, 2));
    const double repeat = Seconds([&] { BareMandelbrot(initial, limit, false); });
    const double both = Seconds([&] { BareMandelbrot(initial, limit, true); });
    std::printf(
        "initial view, N = %-8d plain %8.3f s  shortcuts without mirror %7.3f s (%.1fx)  with "
        "mirror %7.3f s (%.1fx)\n",
        limit, plain, repeat, plain / repeat, both, plain / both);
  }
  {
    const double plain = Seconds([&] { PlainLoop(deep, 20000); });
    const double ours = Seconds([&] { BareMandelbrot(deep, 20000); });
    // The last figure is plain time over renderer time, so above 1 the renderer is faster: 2.0 s
    // against 1.6 s prints 1.250.
    std::printf(
        "deep view, N = 20000      plain %8.3f s  renderer   %7.3f s (%.3f of the plain loop's "
        "speed)\n",
        plain, ours, plain / ours);
  }

  TMainForm* form = ShowMainWindow(app);

  std::printf("\nall %d cores, initial view, N = 10000000\n", cores);
  form->EditBox->InnerEdit->setText("10000000");
  SetDrawingWorkers(1);
  const double one = Seconds([&] { form->DrawBtnClick(nullptr); }, std::min(repeats, 2));
  // Puts back the count read at the start; the mirror runs below ask DrawingWorkers() again and
  // depend on it. The printed target grows with it: 8 workers give 6.00x.
  SetDrawingWorkers(cores);
  const double all = Seconds([&] { form->DrawBtnClick(nullptr); });
  std::printf("DrawBtnClick  1 worker %8.3f s  %d workers %7.3f s  (%.2fx, target %.2fx)\n", one,
              cores, all, one / all, 0.75 * cores);
  const double unmirrored = Seconds([&] { OnWorkers(initial, 10000000, DrawingWorkers(), false); });
  const double mirrored = Seconds([&] { OnWorkers(initial, 10000000, DrawingWorkers(), true); });
  std::printf("mirror rows   without %8.3f s  with %7.3f s  (%.2fx)\n", unmirrored, mirrored,
              unmirrored / mirrored);

  // The exit is clicked once the drawing has reached column 40; workers are
  // then deep in the real axis left of -1.4, whose orbits never repeat.
  std::printf("\nexit during a drawing of $7FFFFFFF, initial view, %d workers\n", cores);
  form->EditBox->InnerEdit->setText("$7FFFFFFF");
  std::vector<double> latencies;
  for (int run = 0; run < 20; ++run) {
    std::chrono::steady_clock::time_point clicked;
    QTimer probe;
    probe.setInterval(0);
    // With interval 0 this runs whenever the drawing lets events through. The Terminated() test
    // keeps it to one click a run, since a later tick would move the start time forward and
    // shorten the latency.
    QObject::connect(&probe, &QTimer::timeout, [&] {
      if (form->Gauge->Progress() < 40 || Application->Terminated()) return;
      clicked = std::chrono::steady_clock::now();
      form->ExitBtn->click();
    });
    probe.start();
    form->DrawBtnClick(nullptr);
    const auto ended = std::chrono::steady_clock::now();
    probe.stop();
    latencies.push_back(std::chrono::duration<double, std::milli>(ended - clicked).count());
    // Without this the next run's probe would return at every tick, never click, and leave the
    // drawing to run to its huge limit.
    app.ClearTermination();
  }
  std::sort(latencies.begin(), latencies.end());
  // Of 20 sorted values, index 10 is the upper of the middle two.
  std::printf("exit to the end of the drawing: median %.2f ms  worst of 20 %.2f ms\n",
              latencies[10], latencies.back());

  delete form;
  // The global pointer must not outlive the form it named.
  MainForm = nullptr;
  return 0;
}
