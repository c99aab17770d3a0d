// The Mandelbrot and Julia iterations, their ramps and the channel order
// written straight from their definitions, calling nothing of the renderer:
// the oracle of the picture tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

int PlainCount(long double cr, long double ci, int limit) {
  const long double root = std::sqrt(2.0L) + 1.0L;
  const long double b = root * root;
  long double zr = 0, zi = 0;
  int n = 0;
  while (n < limit) {
    const long double tr = ((zr * zr) + cr) - (zi * zi);
    const long double ti = ((zr * 2) * zi) + ci;
    zr = tr;
    zi = ti;
    if (!((tr * tr) + (ti * ti) < b)) break;
    ++n;
  }
  return n;
}

// 80-bit quotient rounded to nearest, halves to even: exact for these operands.
long long Rnd(long long a, long long b) {
  return std::llrint((long double)a / (long double)b);
}

// Red + 256 green + 65536 blue from the three ramp values, by radio button.
inline std::uint32_t PlainOrdered(const long long v[3], int order) {
  // Which ramp value each of red, green, blue takes.
  static const int take[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
  return std::uint32_t(v[take[order][0]] + 256 * v[take[order][1]] + 65536 * v[take[order][2]]);
}

std::uint32_t PlainColour(int n, int limit, int order) {
  const long long l = (long long)limit + 1, q = l / 4, h = l / 2;
  long long v[3];
  if (n <= q - 1) {
    v[0] = 255, v[1] = Rnd(255 * (long long)n, q - 1), v[2] = 0;
  } else if (n <= h - 1) {
    const long long r = std::min(255LL, Rnd(255 * ((long long)n - q), q - 1));
    v[0] = 255 - r, v[1] = 255, v[2] = r;
  } else {
    const long long s = Rnd(255 * ((long long)n - h), h);
    v[0] = 0, v[1] = 255 - s, v[2] = 255;
  }
  return PlainOrdered(v, order);
}

// A whole Mandelbrot picture of w by h pixels (both even), rows from the top:
// pixel (X, Y) is c = (X - w/2) / scale + cr, (Y - h/2) / scale + ci.
inline std::vector<std::uint32_t> PlainMandelbrotPicture(long double cr, long double ci,
                                                         long double scale, int w, int h, int limit,
                                                         int order) {
  std::vector<std::uint32_t> p(std::size_t(w) * std::size_t(h));
  for (int x = -w / 2; x < w / 2; ++x) {
    const long double re = (long double)x / scale + cr;
    for (int y = -h / 2; y < h / 2; ++y) {
      const long double im = (long double)y / scale + ci;
      p[std::size_t(y + h / 2) * std::size_t(w) + std::size_t(x + w / 2)] =
          PlainColour(PlainCount(re, im, limit), limit, order);
    }
  }
  return p;
}

// FNV-1a over the red, green and blue bytes of every pixel, rows from the top.
inline unsigned long long PlainChecksum(const std::vector<std::uint32_t>& picture) {
  unsigned long long h = 14695981039346656037ULL;
  for (std::uint32_t c : picture)
    for (int shift : {0, 8, 16}) {
      h ^= (c >> shift) & 0xFF;
      h *= 1099511628211ULL;
    }
  return h;
}

// Julia steps from the start point (x, y), which itself is not tested.
inline int PlainJuliaCount(long double x, long double y, long double cr, long double ci,
                           int limit) {
  const long double root = std::sqrt(2.0L) + 1.0L;
  const long double b = root * root;
  for (int k = 0;;) {
    const long double nx = (x * x - y * y) + cr;
    const long double ny = ((x * 2) * y) + ci;
    x = nx;
    y = ny;
    if (!(b > x * x + y * y)) return k;
    if (++k == limit) return k;
  }
}

// The counts of a Julia view of w by h pixels at the limit, rows from the
// top: pixel (X, Y) starts at the number the readouts show for it,
// (X - w/2) / scale + re, -((Y - h/2) / scale + im), with the view's centre
// re, im (im growing downwards, as the rows do).
inline std::vector<int> PlainJuliaViewCounts(long double cr, long double ci, long double re,
                                             long double im, long double scale, int w, int h,
                                             int limit) {
  std::vector<int> counts(std::size_t(w) * std::size_t(h));
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const long double x0 = (long double)(col - w / 2) / scale + re;
      const long double y0 = -((long double)(row - h / 2) / scale + im);
      counts[std::size_t(row) * std::size_t(w) + std::size_t(col)] =
          PlainJuliaCount(x0, y0, cr, ci, limit);
    }
  return counts;
}

// The two Julia ramps as tables of their values: the preview's 17 colours,
// and the detail's rounded multiples of 36.42 and 15.93.
inline std::uint32_t PlainJuliaColour(int k, bool detail, int order) {
  long long v[3];
  if (!detail) {
    static const int preview[17][3] = {
        {255, 0, 0},    {255, 85, 0},  {255, 170, 0}, {255, 255, 0}, {255, 255, 0}, {170, 255, 85},
        {85, 255, 170}, {0, 255, 255}, {0, 255, 255}, {0, 223, 255}, {0, 191, 255}, {0, 159, 255},
        {0, 128, 255},  {0, 96, 255},  {0, 64, 255},  {0, 32, 255},  {0, 0, 255}};
    for (int i = 0; i < 3; ++i)
      v[i] = preview[k][i];
  } else {
    static const int by36[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    static const int by15[17] = {0,   16,  32,  48,  64,  80,  96,  112, 127,
                                 143, 159, 175, 191, 207, 223, 239, 255};
    if (k <= 7) {
      v[0] = 255, v[1] = by36[k], v[2] = 0;
    } else if (k <= 15) {
      v[0] = 255 - by36[k - 8], v[1] = 255, v[2] = by36[k - 8];
    } else {
      v[0] = 0, v[1] = 255 - by15[k - 16], v[2] = 255;
    }
  }
  return PlainOrdered(v, order);
}

// A whole Julia picture, rows from the top: the square -2..2 stretched to w by h.
inline std::vector<std::uint32_t> PlainJuliaPicture(long double cr, long double ci, int w, int h,
                                                    bool detail, int order) {
  std::vector<std::uint32_t> p(std::size_t(w) * std::size_t(h));
  const int limit = detail ? 32 : 16;
  for (int col = 0; col < w; ++col) {
    const long double x0 = (long double)col / ((long double)w * 0.25L) + (-2.0L);
    for (int row = 0; row < h; ++row) {
      const long double y0 = 2.0L - (long double)row / ((long double)h * 0.25L);
      p[std::size_t(row) * std::size_t(w) + std::size_t(col)] =
          PlainJuliaColour(PlainJuliaCount(x0, y0, cr, ci, limit), detail, order);
    }
  }
  return p;
}

}  // namespace
