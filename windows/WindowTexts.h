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

// Said once when a picture is past the precision of the 80-bit numbers.
inline QString PrecisionEnds() {
  return QStringLiteral(
      "80 bitlik hassasiyet burada bitiyor: komşu pikseller aynı sayıyı gösteriyor, resim "
      "bloklara bölünüyor. Yakınlaşma yine çalışır, ama daha fazla ayrıntı göstermez");
}

// The whole screen's colour keys, and what they chose.
inline QString ColourKeysHint() {
  return QStringLiteral(
      "R: renkler (Shift+R geri)   + −: yoğunluk   [ ]: kaydırma   A: otomatik yoğunluk");
}
inline QString ThreeBands() {
  return QStringLiteral("Üç renk bandı: yinelemeler Detay'a yayılır (R: bir renk şeması)");
}
inline QString SchemeShown(const QString& name, int density, bool automatic, int offset) {
  return QStringLiteral("%1: her %2 yinelemede bir döngü%3, kaydırma %4")
      .arg(name)
      .arg(density)
      .arg(automatic ? QStringLiteral(" (otomatik)") : QString())
      .arg(offset);
}

// A pasted Julia line on the whole screen, which explores the Mandelbrot set.
inline std::string JuliaNotHere() {
  return "Bir Julia resmi burada açılmaz: ana pencerede yapıştırın";
}

// The full-screen Julia set's limit, with its keys.
inline QString LimitShown(int limit) {
  return QStringLiteral("Detay: %1   (L: iki katı, Shift+L: yarısı)").arg(limit);
}
// Keys of the Mandelbrot view that the full-screen Julia set does not take.
inline std::string NoPasteOnJulia() {
  return "Julia kümesinde yapıştırılmaz: ana pencerede yapıştırın";
}
inline std::string NoJuliaVideo() {
  return "Julia kümesinin yaklaşım videosu yapılmaz";
}

// Why Ctrl+S saved nothing: the picture is still being drawn.
inline std::string StillDrawing() {
  return "Resim henüz çiziliyor, kaydedilmedi: çizim bitince yeniden kaydedin";
}

// Why a drawing left the picture as it was: its pixels found no memory.
inline std::string NoMemoryForPicture() {
  return "Bellek yetmedi: resim çizilemedi";
}

}  // namespace kd
