#include "ColumnDrawing.h"

#include "Application.h"

namespace kd {

bool DrawColumns(TBitmap& bitmap, int columns, int length, TGauge* gauge,
                 const std::function<const TColor*(int)>& column) {
  for (int i = 0; i < columns; ++i) {
    if (gauge) {
      Application->ProcessMessages();
      if (Application->Terminated()) return false;
      gauge->SetProgress(i);
    }
    const TColor* colours;
    while (!(colours = column(i))) {
      // The window keeps painting and answering while a slow column is computed.
      Application->WaitForMessages();
      if (Application->Terminated()) return false;
    }
    bitmap.SetColumn(i, colours, length);
  }
  return !Application->Terminated();
}

}  // namespace kd
