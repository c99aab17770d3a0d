/*
 * Holds a 32-bit image and writes its pixels through a cached raw pointer. Image() clears that
 * pointer, so the next writer calls Detach, where QImage copies the pixels if somebody still
 * shares them. A resize starts again with a white image.
 */
#include "Bitmap.h"

#include <algorithm>
#include <new>

#include "ColumnJob.h"

namespace kd {

void TBitmap::Resize(int w, int h) {
  width_ = w;
  height_ = h;
  if (w <= 0 || h <= 0) {
    image_ = QImage();
    bits_ = nullptr;
    stride_ = 0;
    return;
  }
  QImage image(w, h, QImage::Format_RGB32);
  if (image.isNull()) throw std::bad_alloc();
  image.fill(Qt::white);
  image_ = std::move(image);
  Detach();
}

void TBitmap::Detach() {
  bits_ = image_.bits();
  stride_ = image_.bytesPerLine();
}

void TBitmap::SetColumn(int x, const Colour* colours, int count) {
  // A negative x becomes a huge unsigned number, so one comparison rejects both sides.
  if (unsigned(x) >= unsigned(width_)) return;
  if (!bits_) Detach();
  uchar* p = bits_ + std::ptrdiff_t(x) * 4;
  for (int y = 0, n = std::min(count, height_); y < n; ++y, p += stride_)
    *reinterpret_cast<quint32*>(p) = ToRgb32(colours[y]);
}

void TBitmap::SetRows(const Colour* colours, int workers) {
  // Must happen before the threads start: bits() may move the pixels to new memory.
  if (!bits_) Detach();
  uchar* const bits = bits_;
  ForEachChunk(std::size_t(height_), 64, workers, [&](std::size_t begin, std::size_t end) {
    for (std::size_t y = begin; y < end; ++y) {
      auto* row = reinterpret_cast<quint32*>(bits + std::ptrdiff_t(y) * stride_);
      const Colour* from = colours + y * std::size_t(width_);
      for (int x = 0; x < width_; ++x)
        row[x] = ToRgb32(from[x]);
    }
  });
}

Colour TBitmap::Pixel(int x, int y) const {
  return FromRgb32(image_.pixel(x, y));
}

}  // namespace kd
