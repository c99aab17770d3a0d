/*
 * Computes the view of a frame between two views, with a logarithm and an exponential of its own
 * built from basic operations. Files on disk are matched against these results, so changing the
 * order of the operations can make existing frames unrecognised.
 */
#include "ZoomPath.h"

#include <cmath>

namespace kd {

Extended ZoomLn(Extended x) {
  int e = 0;
  Extended m = std::frexp(x, &e);  // m in [0.5, 1), exactly
  // For 8, frexp gives 0.5 and 4, which become 1 and 3: z is 0 and the result 3 ln 2.
  if (m < 0.75L) {
    m = m * 2;
    e = e - 1;
  }
  const Extended z = (m - 1) / (m + 1);
  const Extended w = z * z;
  Extended s = Extended(1) / Extended(33);
  for (int j = 15; j >= 0; --j)
    s = s * w + Extended(1) / Extended(2 * j + 1);
  return Extended(e) * kZoomLn2 + (z * s) * 2;
}

Extended ZoomExp(Extended t) {
  const Extended j = std::floor(t / kZoomLn2 + 0.5L);
  // Subtracting ln 2 in two parts keeps low bits that one rounded product would lose.
  const Extended f = (t - j * kZoomLn2Hi) - j * kZoomLn2Lo;
  Extended e = 1;
  for (int i = 17; i >= 1; --i)
    e = 1 + (f * e) / Extended(i);
  return std::ldexp(e, int(j));
}

namespace {

// One axis of a frame between the first and the last.
Extended Centre(Extended a, Extended b, Extended sA, Extended sB, Extended s) {
  // From centre 0 at scale 1 to centre 1 at scale 4, u and p are both 4/3. At scale 2 the centre
  // is 4/3 - 2/3 = 2/3.
  const Extended u = ((b - a) * sA) * (sB / (sB - sA));
  const Extended p = b + u / sB;
  return p - u / s;
}

}  // namespace

View ZoomFrameView(const ZoomPath& zoom, int k) {
  const View& a = zoom.from;
  const View& b = zoom.to;
  const int n = zoom.frames - 1;
  if (k <= 0) return a;
  if (k >= n) return b;
  // Equal scales would make Centre divide by zero.
  if (a.pixelScale == b.pixelScale)
    return {a.centerRe + ((b.centerRe - a.centerRe) * Extended(k)) / Extended(n),
            a.centerIm + ((b.centerIm - a.centerIm) * Extended(k)) / Extended(n), a.pixelScale};
  const Extended L = ZoomLn(b.pixelScale / a.pixelScale);
  const Extended t = (Extended(k) * L) / Extended(n);
  const Extended s = a.pixelScale * ZoomExp(t);
  return {Centre(a.centerRe, b.centerRe, a.pixelScale, b.pixelScale, s),
          Centre(a.centerIm, b.centerIm, a.pixelScale, b.pixelScale, s), s};
}

}  // namespace kd
