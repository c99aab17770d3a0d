#include "Iteration.h"

#include <cmath>

namespace kd {

Extended EscapeThreshold() {
  const Extended base = std::sqrt(2.0L) + 1.0L;
  return base * base;  // an integral power multiplies: one rounding
}

}  // namespace kd
