// PNG writing: this program's row-by-row encoder against Qt's image writer at
// the level it used, for time and size, on pictures the program draws; and
// reading them back (every chunk checked, the image data inflated), also a
// file given, such as one of 16384 by 16384 pixels.
//   build/bench/bench_png [repeats] [FILE.png]
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchCommon.h"
#include "Picture.h"
#include "PictureFile.h"
#include "PngFile.h"
#include "SavedPicture.h"

using namespace kd;
using namespace kdbench;

namespace {
QRgb ToQRgb(Colour c) {
  return qRgb(Red(c), Green(c), Blue(c));
}

// The reader's time for a whole file: its texts and size, every chunk checked.
double ReadTime(const QString& path) {
  return Seconds([&] {
    TextChunks texts;
    QSize size;
    Reason error;
    if (!ReadPng(path, texts, size, error)) std::printf("  %s\n", qPrintable(error.english));
  });
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) repeats = std::max(1, std::atoi(argv[1]));
  QCoreApplication app(argc, argv);
  struct Case {
    const char* name;
    View view;
    int limit, width, height;
  };
  const Case cases[] = {
      {"initial view 1600x1280", View{}, 250, 1600, 1280},
      {"deep view 1600x1280", {-0.743643887037151L, 0.131825904205330L, 4e12L}, 2000, 1600, 1280},
      {"initial view 4096x3277", View{-0.5L, 0, 1024}, 250, 4096, 3277},
  };
  for (const Case& c : cases) {
    PictureSettings s;
    s.view = c.view;
    s.limit = c.limit;
    s.width = c.width;
    s.height = c.height;
    std::vector<Colour> pixels;
    const std::atomic<bool> stop{false};
    RenderPicture(s, std::max(1, DrawingWorkers()), stop, pixels);
    QImage image(c.width, c.height, QImage::Format_RGB32);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        image.setPixel(x, y,
                       ToQRgb(pixels[std::size_t(y) * std::size_t(c.width) + std::size_t(x)]));
    const TextChunks texts = DescribePicture(s, 2.5L);
    QByteArray qt, ours;
    const double qtTime = Seconds([&] {
      qt.clear();
      QBuffer buffer(&qt);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter writer(&buffer, "png");
      for (const auto& [k, v] : texts)
        writer.setText(QString::fromStdString(k), QString::fromStdString(v));
      writer.setCompression(30);
      writer.write(image.convertToFormat(QImage::Format_RGB888));
    });
    const double ourTime = Seconds([&] {
      ours.clear();
      QBuffer buffer(&ours);
      buffer.open(QIODevice::WriteOnly);
      EncodePng(c.width, c.height, ColourRows(pixels.data(), c.width), texts, buffer);
    });
    const bool same = QImage::fromData(ours, "png").convertToFormat(QImage::Format_RGB32) == image;
    std::printf(
        "%s\n  Qt's writer %.1f ms, %lld bytes; ours %.1f ms, %lld bytes: %.2fx the time, "
        "%.2fx the size; pixels %s\n",
        c.name, qtTime * 1e3, (long long)qt.size(), ourTime * 1e3, (long long)ours.size(),
        ourTime / qtTime, double(ours.size()) / double(qt.size()), same ? "the same" : "DIFFER");
    QTemporaryDir dir;
    QFile file(dir.filePath("p.png"));
    file.open(QIODevice::WriteOnly);
    file.write(ours);
    file.close();
    std::printf("  read back %.1f ms\n", ReadTime(file.fileName()) * 1e3);
  }
  if (argc > 2) std::printf("%s: read in %.1f ms\n", argv[2], ReadTime(argv[2]) * 1e3);
  return 0;
}
