#pragma once

#include "Escape.h"

namespace kd {

// One column of the Mandelbrot picture: centred column index x, rows -halfH to
// halfH - 1 from the top, written to out[0 .. 2 halfH - 1].
inline void MandelbrotColumn(const View& view, int x, int halfH, int limit, Extended threshold,
                             ChannelOrder order, Colour* out,
                             const std::atomic<bool>* stop = nullptr) {
  const Extended cRe = ViewRe(view, x);
  for (int y = -halfH; y < halfH; ++y) {
    const int n = MandelbrotCount(cRe, ViewIm(view, y), limit, threshold, stop);
    out[y + halfH] = MakeColour(MandelbrotRamp(n, limit), order);
  }
}

using RampFunction = RampValues (*)(int);

// Settings of the two Julia pictures.
struct JuliaVariant {
  int limit;
  RampFunction ramp;
};
inline constexpr JuliaVariant kPreview{kPreviewLimit, &PreviewRamp};
inline constexpr JuliaVariant kDetail{kDetailLimit, &DetailRamp};

// One column of a Julia picture of w by h pixels: rows 0 .. h (row h lies outside
// the picture and is computed like the others), written to out[0 .. h].
inline void JuliaColumn(int col, int w, int h, Extended cRe, Extended cIm, JuliaVariant variant,
                        Extended threshold, ChannelOrder order, Colour* out) {
  const Extended x0 = JuliaX0(col, w);
  for (int row = 0; row <= h; ++row) {
    const int k = JuliaCount(x0, JuliaY0(row, h), cRe, cIm, variant.limit, threshold);
    out[row] = MakeColour(variant.ramp(k), order);
  }
}

}  // namespace kd
