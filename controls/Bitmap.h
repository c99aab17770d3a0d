#pragma once

#include <QImage>

#include "Colours.h"

namespace kd {

// Off-screen bitmap whose single pixels are set; pixels outside are ignored.
class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  void SetWidth(int w) { Resize(w, height_); }
  void SetHeight(int h) { Resize(width_, h); }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void SetPixel(int x, int y, Colour c) {
    if (unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_)) {
      if (!bits_) Detach();
      reinterpret_cast<quint32*>(bits_ + std::ptrdiff_t(y) * stride_)[x] = ToRgb32(c);
    }
  }
  // The pixels of column x from the top, one by one, as SetPixel sets them.
  void SetColumn(int x, const Colour* colours, int count);
  // Every pixel from the top row down, on `workers` threads of the drawings' pool.
  void SetRows(const Colour* colours, int workers);
  Colour Pixel(int x, int y) const;
  // Whoever keeps this image holds a copy: the next pixel set here writes to a
  // bitmap of our own again.
  const QImage& Image() const {
    bits_ = nullptr;
    return image_;
  }

  static quint32 ToRgb32(Colour c) {
    return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
  }
  static Colour FromRgb32(QRgb p) {
    return Colour(qRed(p)) | Colour(qGreen(p)) << 8 | Colour(qBlue(p)) << 16;
  }

 private:
  void Resize(int w, int h);
  void Detach();

  QImage image_;
  mutable uchar* bits_ = nullptr;
  qsizetype stride_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace kd
