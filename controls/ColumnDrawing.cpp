/*
 * Copies columns from left to right as they become ready, running the message loop while one is
 * missing and checking for an end after each round.
 */
#include "ColumnDrawing.h"

#include <cstdint>

#include "Application.h"

namespace kd {

bool DrawColumns(TBitmap& bitmap, int columns, int length, TGauge* gauge,
                 const std::function<const TColor*(int)>& column, const bool* stop,
                 int gaugeColumns) {
  const auto ended = [stop] { return Application->Terminated() || (stop && *stop); };
  if (gaugeColumns <= 0) gaugeColumns = columns;
  for (int i = 0; i < columns; ++i) {
    if (gauge) {
      Application->ProcessMessages();
      if (ended()) return false;
      // The product is 64-bit so it can't overflow; column 300 of 800 with 400 gauge steps shows
      // 150.
      gauge->SetProgress(int(std::int64_t(i) * gaugeColumns / columns));
    }
    const TColor* colours;
    while (!(colours = column(i))) {
      // The window keeps painting and answering while a slow column is computed.
      Application->WaitForMessages();
      if (ended()) return false;
    }
    bitmap.SetColumn(i, colours, length);
  }
  return !ended();
}

}  // namespace kd
