/*
 * Draws one fixed Mandelbrot view, column by column, into a small image.
 */
#include "Icon.h"

#include "Drawing.h"

namespace kd {

QImage AppIcon() {
  constexpr int kSize = 32;
  QImage icon(kSize, kSize, QImage::Format_RGB888);
  const View view{-0.6L, 0.0L, 12.0L};
  const Extended threshold = EscapeThreshold();
  Colour column[kSize];
  // x counts from the middle, -16 to 15; adding kSize / 2 gives pixel columns 0 to 31.
  for (int x = -kSize / 2; x < kSize / 2; ++x) {
    MandelbrotColumn(view, x, kSize / 2, 40, threshold, ChannelOrder::RedGreenBlue, column);
    for (int y = 0; y < kSize; ++y)
      icon.setPixel(x + kSize / 2, y, qRgb(Red(column[y]), Green(column[y]), Blue(column[y])));
  }
  return icon;
}

}  // namespace kd
