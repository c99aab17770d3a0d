#pragma once

#include <QIcon>
#include <QImage>

namespace kd {

// The application icon, size by size pixels, 24-bit colour: the same part of
// the set at every size. The window's own is 32 by 32.
QImage AppIcon(int size = 32);

// The icon as the windows show it: the committed files, 16 to 256 pixels, so
// that every screen's ratio finds its size.
QIcon WindowIcon();

}  // namespace kd
