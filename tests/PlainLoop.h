// The Mandelbrot iteration, its ramp and the channel order written straight
// from their definitions, calling nothing of the renderer: the oracle of the
// picture tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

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
  // Which ramp value each of red, green, blue takes, by radio button.
  static const int take[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
  return std::uint32_t(v[take[order][0]] + 256 * v[take[order][1]] + 65536 * v[take[order][2]]);
}

}  // namespace
