#include "JuliaDrawing.h"

#include <vector>

#include "Application.h"
#include "ColumnJob.h"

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
  if (!gauge) {
    // The preview is too small to gain from threads; it runs here, without pumping.
    std::vector<Colour> column(std::size_t(h + 1));
    for (int col = 0; col <= w; ++col) {
      JuliaColumn(col, w, h, cRe, cIm, variant, threshold, order, column.data());
      bitmap.SetColumn(col, column.data(), h + 1);
    }
    target->SetPicture(bitmap);
    return;
  }
  ColumnJob job(
      w + 1, h + 1,
      [=](int col, Colour* out, const std::atomic<bool>&) {
        JuliaColumn(col, w, h, cRe, cIm, variant, threshold, order, out);
      },
      DrawingWorkers(), Application->Waker());
  for (int col = 0; col <= w; ++col) {
    Application->ProcessMessages();
    if (Application->Terminated()) break;
    gauge->SetProgress(col);
    const Colour* column = Application->AwaitColumn(job, col);
    if (!column) break;
    bitmap.SetColumn(col, column, h + 1);
  }
  if (!Application->Terminated()) target->SetPicture(bitmap);
  gauge->SetProgress(0);
}

}  // namespace kd
