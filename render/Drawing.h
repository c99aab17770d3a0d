#pragma once

#include "Escape.h"

namespace kd {

// One column of the Mandelbrot picture: centred column index x, rows -halfH to
// halfH - 1 from the top, written to out[0 .. 2 halfH - 1]. A set stop flag
// abandons the column.
void MandelbrotColumn(const View& view, int x, int halfH, int limit, Extended threshold,
                      ChannelOrder order, Colour* out, const std::atomic<bool>* stop = nullptr);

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
void JuliaColumn(int col, int w, int h, Extended cRe, Extended cIm, JuliaVariant variant,
                 Extended threshold, ChannelOrder order, Colour* out);

}  // namespace kd
