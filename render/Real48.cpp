/*
 * Rounds extended values to what a 6-byte real can hold, working entirely in extended arithmetic,
 * and throws when the result is too large.
 */
#include "Real48.h"

#include <cmath>

namespace kd {

Extended Real48::Store(Extended x) {
  if (std::isnan(x) || std::isinf(x)) throw FloatingPointOverflow();
  if (x == 0) return 0;
  int e;
  const Extended m = std::frexp(std::fabs(x), &e);  // [0.5, 1)
  Extended bits = std::ldexp(m, 40);                // [2^39, 2^40), exact
  const Extended whole = std::floor(bits);
  // The carry may reach 2^40, which needs no renormalizing: 1 - 2^-41 gives 2^40 - 0.5, rounds to
  // 2^40 and scales back to exactly 1.
  bits = whole + (bits - whole >= 0.5L ? 1 : 0);
  const Extended r = std::ldexp(bits, e - 40);
  // The range is judged after rounding, so a value just under 2^127 that rounds up to it throws.
  if (r < std::ldexp(1.0L, -128)) return 0;
  if (r >= std::ldexp(1.0L, 127)) throw FloatingPointOverflow();
  return std::signbit(x) ? -r : r;
}

Extended ImpliedTotalZoom(Extended scale) {
  const Extended total = Real48::Store(scale / 100.0L);
  if (total == 0) throw FloatingPointUnderflow();
  return total;
}

}  // namespace kd
