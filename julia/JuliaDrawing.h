#pragma once

#include "Controls.h"
#include "Drawing.h"

namespace kd {

// Draws the filled Julia set of c into target. With a gauge (the detail
// picture) pending messages run once per column and the gauge follows the
// columns; without one (the preview) nothing else runs meanwhile. False, the
// old picture kept, when the program is asked to end meanwhile.
bool DrawJuliaPicture(TImage* target, Extended cRe, Extended cIm, ChannelOrder order,
                      JuliaVariant variant, TGauge* gauge);

}  // namespace kd
