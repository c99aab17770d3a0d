/*
 * Maps an iteration count to three ramp values in three bands: the second value rises, the first
 * falls as the third rises, then the second falls.
 */
#include "Colours.h"

#include <cmath>

#include "Extended.h"

namespace kd {

RampValues MandelbrotRamp(int n, int limit) {
  // 64-bit products: 255 * n leaves 32 bits for limits above 16,843,009.
  const std::int64_t l = std::int64_t(limit) + 1, q = l / 4, h = l / 2;
  if (n <= q - 1) return {255, int(RoundDiv(255 * std::int64_t(n), q - 1)), 0};
  if (n <= h - 1) {
    std::int64_t r = RoundDiv(255 * (std::int64_t(n) - q), q - 1);
    // When limit + 1 leaves 2 or 3 over 4, this band has q + 1 counts: at limit 1001, n = 500
    // gives 256, and the first value would be -1.
    if (r > 255) r = 255;
    return {int(255 - r), 255, int(r)};
  }
  const std::int64_t s = RoundDiv(255 * (std::int64_t(n) - h), h);
  return {0, int(255 - s), 255};
}

static int RoundScaled(int n, Extended factor) {
  return int(std::lrint(Extended(n) * factor));
}

RampValues PreviewRamp(int k) {
  if (k <= 3) return {255, 85 * k, 0};
  if (k <= 7) {
    const int v = 85 * (k - 4);
    return {255 - v, 255, v};
  }
  const int v = RoundScaled(k - 8, 31.87L);
  return {0, 255 - v, 255};
}

RampValues DetailRamp(int k) {
  // k = 7 gives 254.94, rounded to 255, the value the next band holds.
  if (k <= 7) return {255, RoundScaled(k, 36.42L), 0};
  if (k <= 15) {
    const int v = RoundScaled(k - 8, 36.42L);
    return {255 - v, 255, v};
  }
  const int v = RoundScaled(k - 16, 15.93L);
  return {0, 255 - v, 255};
}

}  // namespace kd
