#include "JuliaDrawing.h"

#include <vector>

#include "Application.h"

namespace kd {

void DrawJuliaPicture(TImage* target, Extended cRe, Extended cIm, ChannelOrder order,
                      JuliaVariant variant, TGauge* gauge) {
  TBitmap bitmap;
  bitmap.SetWidth(target->width());
  bitmap.SetHeight(target->height());
  const int w = bitmap.Width(), h = bitmap.Height();
  const Extended threshold = EscapeThreshold();
  if (gauge) {
    gauge->SetMinValue(0);
    gauge->SetMaxValue(w);
  }
  std::vector<Colour> column(std::size_t(h) + 1);
  for (int col = 0; col <= w; ++col) {
    if (gauge) {
      Application->ProcessMessages();
      if (Application->Terminated())
        break;
      gauge->SetProgress(col);
    }
    JuliaColumn(col, w, h, cRe, cIm, variant, threshold, order, column.data());
    for (int row = 0; row <= h; ++row)
      bitmap.SetPixel(col, row, column[std::size_t(row)]);
  }
  if (!Application->Terminated())
    target->SetPicture(bitmap);
  if (gauge)
    gauge->SetProgress(0);
}

}  // namespace kd
