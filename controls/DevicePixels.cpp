/*
 * Converts logical sizes to device pixels: at ratio 1.5, 101 by 50 becomes 152 by 75.
 */
#include "DevicePixels.h"

namespace kd {

qreal PixelRatio(const QWidget* w) {
  return w->devicePixelRatioF();
}

QSize DeviceSize(const QWidget* w, QSize logical) {
  const qreal ratio = PixelRatio(w);
  return {qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
}

}  // namespace kd
