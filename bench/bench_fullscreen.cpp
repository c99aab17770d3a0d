// The full-screen picture at 3840 by 2160, ratio 1, on every core: the time
// from the request to the first level on screen (8x8 blocks) and to the
// exact picture, through the window's own drawing (workers beside the event
// loop, levels, gauge, bitmap), best of the repeats; the colour keys'
// recolouring of the picture on screen from its counts; then a drag at the
// initial view, 32 pixels a move: the moves a second whose uncovered strips
// show (their first level) before the next move, and with them exact; and
// the Julia set of two c on the whole screen at the detail square (centre 0,
// 4 units across the height), limit 1000: first level and exact picture.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_fullscreen [repeats]
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Application.h"
#include "ColumnJob.h"
#include "FullPicture.h"
#include "MainUnit.h"

using namespace kd;

namespace {
using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}
}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  app.SetTitle("Kiviosa dodidu");
  TMainForm* form = ShowMainWindow(app);
  TFullPicture full(*form);
  full.resize(3840, 2160);
  full.show();
  Clock::time_point start;
  double first = -1, exact = -1;
  QObject::connect(&full, &TFullPicture::levelShown, [&](int) {
    if (first < 0) first = Since(start);
  });
  QObject::connect(&full, &TFullPicture::drawn, [&] { exact = Since(start); });
  const auto wait = [&](const std::function<bool()>& done) {
    while (!done())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  };
  const auto draw = [&] {
    first = exact = -1;
    start = Clock::now();
    full.Draw();
    wait([&] { return exact >= 0; });
  };
  struct Case {
    const char* name;
    View view;
    const char* limit;
    double target;
  };
  const Case cases[] = {
      {"initial view, N = 250", View{}, "250", 0.1},
      {"spiral 1e8, N = 3000", {-0.743643887037151L, -0.131825904205330L, 1e8L}, "3000", 1.0},
  };
  draw();
  std::printf("full-screen picture %d x %d at ratio 1, %d workers, best of %d\n",
              full.Image->Picture().width(), full.Image->Picture().height(), DrawingWorkers(),
              repeats);
  for (const Case& c : cases) {
    form->EditBox->InnerEdit->setText(c.limit);
    form->State.Store(c.view);
    double bestFirst = 1e9, bestExact = 1e9;
    for (int r = 0; r < repeats; ++r) {
      const int before = full.Image->PictureChanges();
      draw();
      if (full.Image->PictureChanges() != before + 1) {
        std::printf("%s: no picture\n", c.name);
        return 1;
      }
      bestFirst = std::min(bestFirst, first);
      bestExact = std::min(bestExact, exact);
    }
    std::printf("%-24s %8.1f ms  first level (target 16 ms)\n", c.name, bestFirst * 1e3);
    std::printf("%-24s %8.1f ms  exact picture (target %.0f ms)\n", "", bestExact * 1e3,
                c.target * 1e3);
    // R: the next scheme, coloured anew from the counts with no drawing.
    QAction* next = full.ColourActions[0];
    double recolour = 1e9;
    for (int r = 0; r < 2 * repeats; ++r) {
      const int before = full.Image->PictureChanges();
      const auto at = Clock::now();
      next->trigger();
      const double s = Since(at);
      if (full.Image->PictureChanges() != before + 1) {
        std::printf("%s: no recolouring\n", c.name);
        return 1;
      }
      recolour = std::min(recolour, s);
    }
    std::printf("%-24s %8.1f ms  recoloured by a key (target 16 ms)\n", "", recolour * 1e3);
  }
  // A drag at the initial view: each move waits for its strips' first
  // level (then, the second time, for its finest), as a hand would see them.
  form->EditBox->InnerEdit->setText("250");
  form->State.Store(View{});
  draw();
  const int moves = 60;
  for (const int level : {0, kCoarseLevels - 1}) {
    double best = 1e9;
    for (int r = 0; r < repeats; ++r) {
      const QPoint from(1920, 1080);
      Mouse(&full, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
      const auto at = Clock::now();
      for (int i = 1; i <= moves; ++i) {
        Mouse(&full, QEvent::MouseMove, from + QPoint(32 * i, 16 * i), Qt::NoButton,
              Qt::LeftButton);
        wait([&] { return full.LevelShown() >= level; });
      }
      best = std::min(best, Since(at));
      // Back where it was pressed: no pan, nothing drawn.
      Mouse(&full, QEvent::MouseMove, from, Qt::NoButton, Qt::LeftButton);
      Mouse(&full, QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
      wait([&] { return !full.Drawing(); });
    }
    std::printf("drag at the initial view     %6.1f moves a second, each with its strips %s\n",
                moves / best, level == 0 ? "at their first level" : "exact");
  }
  // The Julia set on the whole screen, its own view at the detail square.
  struct JuliaCase {
    const char* name;
    Extended re, im;
  };
  const JuliaCase julias[] = {{"Julia -0.8+0.156i", -0.8L, 0.156L},
                              {"Julia -0.12+0.74i", -0.12L, 0.74L}};
  for (const JuliaCase& c : julias) {
    PictureSettings settings;
    settings.julia = settings.juliaView = true;
    settings.cRe = c.re;
    settings.cIm = c.im;
    settings.view = TFullPicture::DetailSquare(2160);
    settings.limit = 1000;
    TFullPicture julia(*form, form, settings);
    julia.resize(3840, 2160);
    julia.show();
    double bestFirst = 1e9, bestExact = 1e9;
    QObject::connect(&julia, &TFullPicture::levelShown, [&](int) {
      if (first < 0) first = Since(start);
    });
    QObject::connect(&julia, &TFullPicture::drawn, [&] { exact = Since(start); });
    for (int r = 0; r < repeats; ++r) {
      first = exact = -1;
      start = Clock::now();
      julia.Draw();
      wait([&] { return exact >= 0; });
      bestFirst = std::min(bestFirst, first);
      bestExact = std::min(bestExact, exact);
    }
    if (julia.Image->Picture().size() != QSize(3840, 2160)) {
      std::printf("%s: no picture\n", c.name);
      return 1;
    }
    std::printf("%-24s %8.1f ms  first level, limit 1000 at the detail square\n", c.name,
                bestFirst * 1e3);
    std::printf("%-24s %8.1f ms  exact picture\n", "", bestExact * 1e3);
  }
  return 0;
}
