// Resident memory over a long session: 1,000 zoom commands with their drawings
// and 200 Julia windows opened and closed, in one process.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_session
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "JuliaUnit.h"
#include "MainUnit.h"

using namespace kd;

namespace {

// Linux lists the figure as a line such as "VmRSS:   5120 kB": substr(6) cuts the label, and stol
// skips the blanks and stops before the unit. Without such a line the result is -1.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// sendEvent runs the handlers before it returns, so a press is fully handled before its release is
// sent. The release carries NoButton as its held buttons, because Qt reports the state after the
// event.
void PressBox(TMainForm* f, int x, int y) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), f->Box->mapToGlobal(QPointF(x, y)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f->Box, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y), f->Box->mapToGlobal(QPointF(x, y)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(f->Box, &release);
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the application object, which picks its platform plugin when constructed; a
  // platform the user has set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  app.SetTitle("Kiviosa dodidu");
  TMainForm* f = ShowMainWindow(app);
  // A real error box would wait for a click that nobody gives.
  app.ErrorBox = [](const QString&, const QString&) {};
  std::printf("after start-up          %7ld KiB\n", ResidentKiB());

  // The fixed seed repeats the same sequence of random numbers on each run.
  std::mt19937 rng(5);
  f->PageControl->setCurrentWidget(f->TabSheet1);
  for (int i = 1; i <= 1000; ++i) {
    switch (rng() % 5) {
      case 0:
        f->ZoomOutBtn->click();
        break;
      case 1:
        f->NormalBtn->click();
        break;
      // Changes the value first and then falls through to a press, so three of the five cases
      // press the box.
      case 2:
        f->UpDown->Step(rng() % 2 ? 1 : -1);
        [[fallthrough]];
      default:
        PressBox(f, int(rng() % 400), int(rng() % 320));
        break;
    }
    if (i == 100 || i == 1000) std::printf("after %4d zoom commands %7ld KiB\n", i, ResidentKiB());
  }
  f->PageControl->setCurrentWidget(f->TabSheet2);
  QTimer closer;
  closer.setInterval(1);
  // The loop below only presses the box; closing is left to this timer, which waits until the
  // window is showing modally and has a picture, so no window is closed before it has drawn.
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (JuliaForm && JuliaForm->IsModalShowing() && !JuliaForm->Image->Picture().isNull())
      JuliaForm->CloseBtn->click();
  });
  closer.start();
  for (int i = 1; i <= 200; ++i) {
    PressBox(f, int(rng() % 400), int(rng() % 320));
    if (i == 20 || i == 200) std::printf("after %3d Julia windows  %7ld KiB\n", i, ResidentKiB());
  }
  delete f;
  MainForm = nullptr;
  return 0;
}
