#pragma once

#include <stdexcept>

#include "Extended.h"

namespace kd {

// The floating-point overflow error of a store that does not fit.
class FloatingPointOverflow : public std::overflow_error {
 public:
  FloatingPointOverflow() : std::overflow_error("Floating point overflow") {}
};

class FloatingPointUnderflow : public std::underflow_error {
 public:
  FloatingPointUnderflow() : std::underflow_error("Floating point underflow") {}
};

// The 6-byte real: 40 significant bits, magnitudes from 2^-128 to below 2^127,
// no infinities, NaNs or subnormals. It widens exactly to extended; a store cuts
// the significand to 40 bits rounding on the first dropped bit (halves away from
// zero), gives 0 below 2^-128 and throws FloatingPointOverflow at 2^127 and above.
class Real48 {
 public:
  Real48() = default;
  Real48(Extended value) : value_(Store(value)) {}  // NOLINT: stores like an assignment

  operator Extended() const { return value_; }  // NOLINT: exact widening

  // The value a store of x would hold.
  static Extended Store(Extended x);

 private:
  Extended value_ = 0;
};

// The total magnification a scale implies (a pasted view's, a picture's that
// carries none): scale / 100, stored as a 6-byte real. FloatingPointOverflow
// from 2^127, FloatingPointUnderflow where it would store as 0, which would
// stay 0 at every zoom.
Extended ImpliedTotalZoom(Extended scale);

}  // namespace kd
