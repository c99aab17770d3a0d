#pragma once

#include <QSize>
#include <QWidget>

namespace kd {

// The window's device pixels per logical pixel, and a logical size in device
// pixels, rounded: what a picture is drawn at to be crisp on the screen.
qreal PixelRatio(const QWidget* w);
QSize DeviceSize(const QWidget* w, QSize logical);

}  // namespace kd
