// The render command: a large deep picture on every core against one worker,
// and what start-up and PNG writing cost of a small picture's whole run.
//   build/bench/bench_render [repeats]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <thread>

#include "BenchCommon.h"
#include "PictureFile.h"
#include "SavedPicture.h"

extern char** environ;

using namespace kd;
using namespace kdbench;

namespace {

// The stop flag stays false, so no call is cancelled and both worker counts draw the complete
// picture.
double Render(const PictureSettings& settings, int workers) {
  const std::atomic<bool> stop{false};
  std::vector<Colour> pixels;
  return Seconds([&] { RenderPicture(settings, workers, stop, pixels); });
}

// One whole run of the program, as a shell starts it.
double RunProgram(const std::vector<std::string>& arguments) {
  // The entries point into the strings of arguments, which outlive the child's start; the closing
  // null marks the end of the list for posix_spawn.
  std::vector<char*> argv;
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // The child's standard output goes to /dev/null, so it can't mix with the report; its error
  // output is still inherited.
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  return Seconds([&] {
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) return;
    int status;
    // Waiting inside the timed part makes the time span the child's whole life, from its start to
    // its exit, and reaps it.
    waitpid(pid, &status, 0);
  });
}

}  // namespace

int main(int argc, char** argv) {
  // Text that isn't a number gives 0 from atoi, which is raised to 1.
  if (argc > 1) repeats = std::max(1, std::atoi(argv[1]));
  QCoreApplication app(argc, argv);
  const int cores = DrawingWorkers();

  PictureSettings deep;
  deep.view = {-0.743643887037151L, 0.131825904205330L, 4e12L};
  deep.limit = 20000;
  deep.width = 1600;
  deep.height = 1280;
  const double one = Render(deep, 1), all = Render(deep, cores);
  std::printf("1600x1280 deep view, scale 4e12, limit 20000\n");
  // The target is three quarters of ideal scaling: 8 workers should reach 6.00x.
  std::printf("  1 worker %.3f s, %d workers %.3f s: %.2fx (target >= %.2fx)\n", one, cores, all,
              one / all, 0.75 * cores);

  PictureSettings small;  // the initial view at 400x320, limit 250
  QTemporaryDir dir;
  const std::string out = QDir(dir.path()).filePath("p.png").toStdString();
  const double whole = RunProgram({KD_BINARY, "render", "-o", out});
  const double drawing = Render(small, cores);
  // Render keeps its pixels to itself, so the picture is drawn once more, untimed, to give the PNG
  // writer its input.
  std::vector<Colour> pixels;
  const std::atomic<bool> stop{false};
  RenderPicture(small, cores, stop, pixels);
  const double png = Seconds([&] {
    QSaveFile file(QString::fromStdString(out));
    OpenPictureFile(file);
    WritePng(400, 320, ColourRows(pixels.data(), 400), DescribePicture(small), file);
  });
  const double empty = RunProgram({KD_BINARY, "--version"});
  std::printf("400x320 initial view, limit 250, %d workers\n", cores);
  std::printf(
      "  whole run %.2f ms: drawing %.2f ms, PNG writing %.2f ms, start-up alone "
      "(--version) %.2f ms\n",
      whole * 1e3, drawing * 1e3, png * 1e3, empty * 1e3);
  // The share is what remains of the whole run after the drawing, which was timed in this process:
  // 50 ms with 46 ms of drawing gives 8 %. The separate PNG and --version times don't enter it.
  std::printf("  start-up and PNG writing: %.0f %% of the whole run (target <= 10 %%)\n",
              100.0 * (whole - drawing) / whole);
  return 0;
}
