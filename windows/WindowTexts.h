#pragma once

#include <QString>
#include <string>

namespace kd {

// The windows' own texts, beyond their controls' captions.

// The status bar's hint for the page shown: what a click on the picture does.
inline QString ZoomHint() {
  return QStringLiteral("Şekle yakınlaşmak için resme tıklayın.");
}
inline QString JuliaHint() {
  return QStringLiteral("Detaylı Julia kümesi için resme tıklayın.");
}

// The "Detay:" field's tooltip while its text is no integer.
inline QString LimitIsNoInteger() {
  return QStringLiteral("Bu bir tam sayı değil: çizim 10 yinelemeyle yapılır.");
}

// Why Ctrl+S saved nothing: the picture is still being drawn.
inline std::string StillDrawing() {
  return "Resim henüz çiziliyor, kaydedilmedi: çizim bitince yeniden kaydedin";
}

}  // namespace kd
