#pragma once

#include <QString>

namespace kd {

// The status bar's hint for the page shown: what a click on the picture does.
inline QString ZoomHint() {
  return QStringLiteral("Şekle yakınlaşmak için resme tıklayın.");
}
inline QString JuliaHint() {
  return QStringLiteral("Detaylı Julia kümesi için resme tıklayın.");
}

}  // namespace kd
