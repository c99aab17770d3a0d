#include "Drawing.h"

namespace kd {

// Out of line, so that every caller runs the very same machine code. The
// counts of a column come first and their colours after: a call inside the
// iteration loop would push the x87 registers out to memory at every pixel.

void MandelbrotColumn(const View& view, int x, int halfH, int limit, Extended threshold,
                      ChannelOrder order, Colour* out, const std::atomic<bool>* stop) {
  const Extended cRe = ViewRe(view, x);
  for (int y = -halfH; y < halfH; ++y)
    out[y + halfH] = Colour(MandelbrotCount(cRe, ViewIm(view, y), limit, threshold, stop));
  for (int i = 0; i < 2 * halfH; ++i)
    out[i] = MakeColour(MandelbrotRamp(int(out[i]), limit), order);
}

void JuliaColumn(int col, int w, int h, Extended cRe, Extended cIm, JuliaVariant variant,
                 Extended threshold, ChannelOrder order, Colour* out) {
  const Extended x0 = JuliaX0(col, w);
  for (int row = 0; row <= h; ++row)
    out[row] = Colour(JuliaCount(x0, JuliaY0(row, h), cRe, cIm, variant.limit, threshold));
  Colour colours[kDetailLimit + 1];
  for (int k = 0; k <= variant.limit; ++k)
    colours[k] = MakeColour(variant.ramp(k), order);
  for (int row = 0; row <= h; ++row)
    out[row] = colours[out[row]];
}

}  // namespace kd
