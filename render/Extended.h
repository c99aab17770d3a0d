#pragma once

#include <cfloat>

// The pictures are defined by 80-bit x87 arithmetic, one rounding per operation.
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");

namespace kd {
using Extended = long double;
}  // namespace kd
