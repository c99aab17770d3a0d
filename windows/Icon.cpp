#include "Icon.h"

#include <vector>

#include "Drawing.h"

// The icons are compiled into this library; a static library's resources
// are there only once initialised by name.
static void InitIconResources() {
  Q_INIT_RESOURCE(icons);
}

namespace kd {

QImage AppIcon(int size) {
  QImage icon(size, size, QImage::Format_RGB888);
  const View view{-0.6L, 0.0L, Extended(12 * size) / 32};
  const Extended threshold = EscapeThreshold();
  std::vector<Colour> column(static_cast<std::size_t>(size));
  for (int x = -size / 2; x < size / 2; ++x) {
    MandelbrotColumn(view, x, size / 2, 40, threshold, ChannelOrder::RedGreenBlue, column.data());
    for (int y = 0; y < size; ++y) {
      const Colour c = column[std::size_t(y)];
      icon.setPixel(x + size / 2, y, qRgb(Red(c), Green(c), Blue(c)));
    }
  }
  return icon;
}

QIcon WindowIcon() {
  InitIconResources();
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace kd
