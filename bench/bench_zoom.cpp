// A zoom of 600 frames at 1920x1080 from the initial view to the spiral at
// -0.743643887037151,0.131825904205330, scale 1e12, limit 3000, on all cores:
// frames a second as PNG files and as H.264. A sample of the frames spread
// evenly over the zoom stands for the whole (the deep frames cost most).
//   build/bench/bench_zoom [sampled frames, default 12]
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ColumnJob.h"
#include "PictureFile.h"
#include "ZoomFrames.h"
#include "ZoomVideo.h"

using namespace kd;

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int sampled = argc > 1 ? std::max(2, std::atoi(argv[1])) : 12;
  ZoomSettings zoom;
  zoom.path = {View{}, View{-0.743643887037151L, -0.131825904205330L, 1e12L}, 600};
  zoom.picture.width = 1920;
  zoom.picture.height = 1080;
  zoom.picture.limit = 3000;
  QTemporaryDir dir;
  ZoomVideo video;
  if (!video.Open(dir.filePath("zoom.mp4"), 1920, 1080, 30, false).isEmpty()) return 1;
  double draw = 0, png = 0, h264 = 0;
  std::vector<Colour> pixels;
  for (int i = 0; i < sampled; ++i) {
    const int k = int((long long)i * 599 / (sampled - 1));
    double t = Now();
    DrawZoomFrame(zoom, k, {}, pixels);
    draw += Now() - t;
    t = Now();
    QSaveFile file(dir.filePath(ZoomFrameName(k)));
    const PictureSettings frame = ZoomFrameSettings(zoom, k);
    if (!OpenPictureFile(file).isEmpty() ||
        !WritePng(1920, 1080, ColourRows(pixels.data(), 1920), ZoomFrameTexts(frame), file)
             .isEmpty())
      return 1;
    png += Now() - t;
    t = Now();
    if (!video.Add(pixels).isEmpty()) return 1;
    h264 += Now() - t;
  }
  const double t = Now();
  if (!video.Finish().isEmpty()) return 1;
  h264 += Now() - t;
  const double n = sampled;
  std::printf("%d of 600 frames at 1920x1080, limit 3000, %d workers\n", sampled,
              std::max(1, DrawingWorkers()));
  std::printf("drawing alone      %6.3f s a frame\n", draw / n);
  std::printf("PNG frames         %6.3f s a frame  %5.2f frames/s  (600 frames: %.0f s)\n",
              (draw + png) / n, n / (draw + png), 600 * (draw + png) / n);
  std::printf("H.264              %6.3f s a frame  %5.2f frames/s  (600 frames: %.0f s)\n",
              (draw + h264) / n, n / (draw + h264), 600 * (draw + h264) / n);
  return 0;
}
