// A drawing at two device pixels per logical pixel against one at one: the
// whole DrawBtnClick on every core, initial view N = 250 and deep view
// N = 20000. The ratio is the process's, so each is measured in a process of
// its own.
//   build/bench/bench_hidpi [repeats]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchCommon.h"
#include "MainUnit.h"

using namespace kd;
using namespace kdbench;

namespace {

// In a child: the times of the two drawings, in seconds.
int Measure(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  app.SetTitle("Kiviosa dodidu");
  TMainForm* form = ShowMainWindow(app);
  form->EditBox->InnerEdit->setText("250");
  form->State.Store(View{});
  const double initial = Seconds([&] { form->DrawBtnClick(nullptr); });
  form->EditBox->InnerEdit->setText("20000");
  form->State.Store(View{-0.743643887037151L, -0.131825904205330L, 4e12L});
  const double deep = Seconds([&] { form->DrawBtnClick(nullptr); });
  std::printf("%g %d %d %.6f %.6f\n", form->devicePixelRatioF(), form->Image->Picture().width(),
              form->Image->Picture().height(), initial, deep);
  delete form;
  MainForm = nullptr;
  return 0;
}

struct Times {
  double ratio = 0;
  int w = 0, h = 0;
  double initial = 0, deep = 0;
};

Times Child(const char* self, const char* ratio) {
  const std::string command = std::string("QT_SCALE_FACTOR=") + ratio + " KD_BENCH_CHILD=1 '" +
                              self + "' " + std::to_string(repeats);
  Times t;
  if (FILE* p = popen(command.c_str(), "r")) {
    if (std::fscanf(p, "%lf %d %d %lf %lf", &t.ratio, &t.w, &t.h, &t.initial, &t.deep) != 5) t = {};
    pclose(p);
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) repeats = std::max(1, std::atoi(argv[1]));
  if (!qEnvironmentVariableIsEmpty("KD_BENCH_CHILD")) return Measure(argc, argv);
  const Times one = Child(argv[0], "1"), two = Child(argv[0], "2");
  if (!one.ratio || !two.ratio) {
    std::fprintf(stderr, "a measuring process failed\n");
    return 1;
  }
  std::printf("DrawBtnClick on all cores, best of %d (target: ratio 2 at most 4.4x ratio 1)\n",
              repeats);
  std::printf("ratio %g, %dx%d: initial view N = 250 %8.4f s  deep view N = 20000 %8.4f s\n",
              one.ratio, one.w, one.h, one.initial, one.deep);
  std::printf("ratio %g, %dx%d: initial view N = 250 %8.4f s  deep view N = 20000 %8.4f s\n",
              two.ratio, two.w, two.h, two.initial, two.deep);
  std::printf("ratio 2 against 1: initial %.2fx  deep %.2fx\n", two.initial / one.initial,
              two.deep / one.deep);
  return 0;
}
