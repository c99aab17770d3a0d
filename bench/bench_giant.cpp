// Giant pictures of render, drawn and written band by band: the whole run at
// 16384x16384 against its drawing alone, and the peak memory of 32768x32768
// (and, with --huge, of 65535x65535), all of the initial view at limit 250.
//   build/bench/bench_giant [--huge]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <string>

#include "BenchCommon.h"
#include "Picture.h"

extern char** environ;

using namespace kd;
using namespace kdbench;

namespace {

struct Run {
  double seconds = 0;
  double megabytes = 0;  // peak resident
};

// One whole run of the program, as a shell starts it.
Run RunProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Run run;
  run.seconds = Seconds(
      [&] {
        pid_t pid;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
        int status;
        rusage usage = {};
        wait4(pid, &status, 0, &usage);
        run.megabytes = double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
      },
      1);
  return run;
}

Run Render(const std::string& out, int side) {
  const std::string size = std::to_string(side) + "x" + std::to_string(side);
  return RunProgram({KD_BINARY, "render", "--size", size, "-o", out});
}

}  // namespace

int main(int argc, char** argv) {
  const bool huge = argc > 1 && std::strcmp(argv[1], "--huge") == 0;
  QCoreApplication app(argc, argv);
  const int cores = DrawingWorkers();
  QTemporaryDir dir;
  const std::string out = QDir(dir.path()).filePath("giant.png").toStdString();

  // The runs first: a child started by a large process starts its peak there.
  const Run run = Render(out, 16384);
  const Run big = Render(out, 32768);
  Run largest;
  if (huge) largest = Render(out, 65535);
  PictureSettings initial;
  initial.width = initial.height = 16384;
  const std::atomic<bool> stop{false};
  // The drawing alone: the bands the run draws, given to nothing.
  const double bands = Seconds(
      [&] { RenderBands(initial, cores, stop, [](int, int, const Colour*) { return true; }); }, 1);
  // The whole-picture path's columns, mirrored about the axis, as before.
  std::vector<Colour> pixels;
  const double columns = Seconds([&] { RenderPicture(initial, cores, stop, pixels); }, 1);
  std::vector<Colour>().swap(pixels);
  std::printf("16384x16384 initial view, limit 250, %d workers\n", cores);
  std::printf(
      "  whole run %.2f s, %.0f MB peak; drawing alone %.2f s in bands (%.2f s in "
      "mirrored columns)\n",
      run.seconds, run.megabytes, bands, columns);
  std::printf("  whole run / drawing in bands %.2fx, / mirrored columns %.2fx (target <= 1.5x)\n",
              run.seconds / bands, run.seconds / columns);

  std::printf("32768x32768: %.2f s, %.0f MB peak (target < 600 MB)\n", big.seconds, big.megabytes);
  if (huge) {
    std::printf("65535x65535: %.2f s, %.0f MB peak\n", largest.seconds, largest.megabytes);
  }
  return 0;
}
