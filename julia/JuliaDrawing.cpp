#include "JuliaDrawing.h"

#include "Application.h"
#include "ColumnDrawing.h"
#include "Picture.h"

namespace kd {

bool DrawJuliaPicture(TImage* target, Extended cRe, Extended cIm, ChannelOrder order,
                      JuliaVariant variant, TGauge* gauge) {
  // At the screen's device pixels: the square -2..2 stretched to them. The
  // gauge counts logical columns.
  const int logicalW = target->width();
  const QSize device = DeviceSize(target, target->size());
  TBitmap bitmap;
  bitmap.SetWidth(device.width());
  bitmap.SetHeight(device.height());
  const int w = bitmap.Width(), h = bitmap.Height();
  if (gauge) {
    gauge->SetMinValue(0);
    gauge->SetMaxValue(logicalW);
  }
  const PictureColumns picture = JuliaColumns(cRe, cIm, w, h, variant, order);
  // The detail picture is worth worker threads; the small preview is computed
  // here, without pumping.
  ColumnJob job(picture.columns, picture.length, picture.pieces, picture.compute,
                gauge ? DrawingWorkers() : 0, Application->Waker());
  const bool drawn = DrawColumns(
      bitmap, picture.columns, picture.length, gauge, [&](int col) { return job.Get(col); },
      nullptr, logicalW + 1);
  if (drawn) target->SetPicture(bitmap, PixelRatio(target));
  if (gauge) gauge->SetProgress(0);
  return drawn;
}

}  // namespace kd
