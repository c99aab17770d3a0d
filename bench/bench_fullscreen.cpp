// The full-screen picture at 3840 by 2160, ratio 1, on every core: the time
// from the request to the whole picture on screen, through the window's own
// drawing (workers, pump, gauge, bitmap), best of the repeats; then the
// colour keys' recolouring of the picture on screen from its counts.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_fullscreen [repeats]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Application.h"
#include "ColumnJob.h"
#include "FullPicture.h"
#include "MainUnit.h"

using namespace kd;

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  app.SetTitle("Kiviosa dodidu");
  TMainForm* form = ShowMainWindow(app);
  TFullPicture full(*form);
  full.resize(3840, 2160);
  full.show();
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
  full.Draw();
  std::printf("full-screen picture %d x %d at ratio 1, %d workers, best of %d\n",
              full.Image->Picture().width(), full.Image->Picture().height(), DrawingWorkers(),
              repeats);
  for (const Case& c : cases) {
    form->EditBox->InnerEdit->setText(c.limit);
    form->State.Store(c.view);
    double best = 1e9;
    for (int r = 0; r < repeats; ++r) {
      const int before = full.Image->PictureChanges();
      const auto start = std::chrono::steady_clock::now();
      full.Draw();
      const double s =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (full.Image->PictureChanges() != before + 1) {
        std::printf("%s: no picture\n", c.name);
        return 1;
      }
      best = std::min(best, s);
    }
    std::printf("%-24s %8.1f ms  (target %.0f ms)\n", c.name, best * 1e3, c.target * 1e3);
    // R: the next scheme, coloured anew from the counts with no drawing.
    QAction* next = full.ColourActions[0];
    double recolour = 1e9;
    for (int r = 0; r < 2 * repeats; ++r) {
      const int before = full.Image->PictureChanges();
      const auto start = std::chrono::steady_clock::now();
      next->trigger();
      const double s =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (full.Image->PictureChanges() != before + 1) {
        std::printf("%s: no recolouring\n", c.name);
        return 1;
      }
      recolour = std::min(recolour, s);
    }
    std::printf("%-24s %8.1f ms  recoloured by a key (target 16 ms)\n", "", recolour * 1e3);
  }
  return 0;
}
