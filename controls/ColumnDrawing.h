#pragma once

#include <functional>

#include "Controls.h"

namespace kd {

// Draws a picture into bitmap column by column, from columns that other
// threads may still be computing: column(i) gives column i (length colours
// from the top) once it is ready, else nullptr, and is asked again after the
// pending messages have run. With a gauge, the pending messages run before
// each column and the gauge follows the columns; without one nothing else runs
// meanwhile. False, with the picture unfinished, when the program is asked to
// end or *stop is set (by a handler that ran between two columns). The gauge
// counts gaugeColumns steps (the picture's logical columns) however many
// device columns there are; 0 for one a column.
bool DrawColumns(TBitmap& bitmap, int columns, int length, TGauge* gauge,
                 const std::function<const TColor*(int)>& column, const bool* stop = nullptr,
                 int gaugeColumns = 0);

}  // namespace kd
