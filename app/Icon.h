#pragma once

#include <QImage>

namespace kd {

// The application icon: 32 by 32 pixels, 24-bit colour.
QImage AppIcon();

}  // namespace kd
