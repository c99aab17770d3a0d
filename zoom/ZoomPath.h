#pragma once

// The views of a zoom from one view to another: no Qt, plain values.
#include "View.h"

namespace kd {

// A zoom from view `from` to view `to` in `frames` frames (at least 2).
struct ZoomPath {
  View from, to;
  int frames = 2;
  bool operator==(const ZoomPath&) const = default;
};

// The view of frame k (0 to frames - 1). Frame 0 is `from` and the last frame
// `to`, exactly. Between them, with a = from, b = to, n = frames - 1 and every
// operation one rounding in extended precision, in this order:
//
//   scales equal (a pan):   centre = a.c + ((b.c - a.c) * k) / n, scale a.s
//   otherwise:              L = ZoomLn(b.s / a.s)
//                           t = (k * L) / n
//                           s = a.s * ZoomExp(t)
//   and for each axis:      u = ((b.c - a.c) * a.s) * (b.s / (b.s - a.s))
//                           p = b.c + u / b.s
//                           centre = p - u / s
//
// so the scale grows by the same factor every frame, and p, the one point of
// the plane that lies u pixels from the middle of both a and b, stays on that
// pixel in every frame: the zoom closes in on it and nothing moves sideways.
View ZoomFrameView(const ZoomPath& zoom, int k);

// The natural logarithm of x > 0, by a pinned formula of extended operations
// (the same bits on every machine, unlike the library's or the x87 unit's
// transcendental instructions): x = m 2^e with m in [0.75, 1.5),
// z = (m - 1) / (m + 1), w = z z,
//   S = 1/33, then S = S w + 1/(2j+1) for j = 15 down to 0 (1/(2j+1) rounded),
//   result = e kLn2 + (z S) 2.
Extended ZoomLn(Extended x);
// e^t, pinned likewise: j = floor(t / kLn2 + 0.5), f = (t - j kLn2Hi) - j kLn2Lo,
//   E = 1, then E = 1 + (f E) / i for i = 17 down to 1, result = E 2^j.
Extended ZoomExp(Extended t);

// ln 2 rounded to extended; its first 48 bits and the rest, rounded.
constexpr Extended kZoomLn2 = 0xb.17217f7d1cf79acp-4L;
constexpr Extended kZoomLn2Hi = 0xb.17217f7d1cfp-4L;
constexpr Extended kZoomLn2Lo = 0x7.9abc9e3b39803f3p-52L;

}  // namespace kd
