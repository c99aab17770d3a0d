#include "JuliaDrawing.h"

#include "Application.h"
#include "ColumnDrawing.h"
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
  // The detail picture is worth worker threads; the small preview is computed
  // here, without pumping.
  ColumnJob job(
      w + 1, h + 1, 1,
      [=](int col, int, Colour* out, const std::atomic<bool>&) {
        JuliaColumn(col, w, h, cRe, cIm, variant, threshold, order, out);
      },
      gauge ? DrawingWorkers() : 0, Application->Waker());
  if (DrawColumns(bitmap, w + 1, h + 1, gauge, [&](int col) { return job.Get(col); }))
    target->SetPicture(bitmap);
  if (gauge) gauge->SetProgress(0);
}

}  // namespace kd
