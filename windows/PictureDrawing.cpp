#include "PictureDrawing.h"

#include <cstdint>
#include <new>
#include <stdexcept>

#include "Application.h"
#include "Bitmap.h"
#include "ColumnJob.h"
#include "DevicePixels.h"
#include "WindowTexts.h"

namespace kd {

namespace {

// Brings a picture's columns into bitmap one by one, from workers that may
// still be computing them: column(i) gives column i (length colours from the
// top) once it is ready, else nullptr, and is asked again after the pending
// messages have run. False, the picture unfinished, when the program is asked
// to end or *stop is set.
bool DrawColumns(TBitmap& bitmap, int columns, int length, TGauge* gauge, int gaugeColumns,
                 const std::function<const Colour*(int)>& column, const bool* stop) {
  const auto ended = [stop] { return Application->Terminated() || (stop && *stop); };
  for (int i = 0; i < columns; ++i) {
    if (gauge) {
      Application->ProcessMessages();
      if (ended()) return false;
      gauge->SetProgress(int(std::int64_t(i) * gaugeColumns / columns));
    }
    const Colour* colours;
    while (!(colours = column(i))) {
      // The window keeps painting and answering while a slow column is computed.
      Application->WaitForMessages();
      if (ended()) return false;
    }
    bitmap.SetColumn(i, colours, length);
  }
  return !ended();
}

int drawingsUnderWay = 0, nestedDrawings = 0;

// The picture drawn at its device size and ratio.
qreal DrawPictureAt(const PictureDrawing& d,
                    const std::function<PictureColumns(QSize device, qreal ratio)>& columns,
                    QSize device, qreal ratio) {
  TBitmap bitmap;
  bitmap.SetWidth(device.width());
  bitmap.SetHeight(device.height());
  if (d.gauge) {
    d.gauge->SetMinValue(0);
    d.gauge->SetMaxValue(d.gaugeMax);
  }
  struct UnderWay {
    UnderWay() {
      if (drawingsUnderWay++ > 0) ++nestedDrawings;
    }
    ~UnderWay() { --drawingsUnderWay; }
  } underWay;
  const PictureColumns picture = columns(device, ratio);
  ColumnJob job(picture.columns, picture.length, picture.pieces, picture.compute,
                d.gauge ? DrawingWorkers() : 0, Application->Waker());
  const bool drawn = DrawColumns(
      bitmap, picture.columns, picture.length, d.gauge, d.gaugeMax + 1,
      [&](int i) { return job.Get(i); }, d.stop);
  if (drawn && d.pictureFirst) d.target->SetPicture(bitmap, ratio);
  if (d.gauge) d.gauge->SetProgress(0);
  if (drawn && !d.pictureFirst) d.target->SetPicture(bitmap, ratio);
  return drawn ? ratio : 0;
}

}  // namespace

int NestedDrawings() {
  return nestedDrawings;
}

qreal DrawPicture(const PictureDrawing& d,
                  const std::function<PictureColumns(QSize device, qreal ratio)>& columns) {
  // Out of memory the picture on screen stays, and the box says so in the
  // window's language.
  try {
    return DrawPictureAt(d, columns, DeviceSize(d.target, d.target->size()), PixelRatio(d.target));
  } catch (const std::bad_alloc&) {
    if (d.gauge) d.gauge->SetProgress(0);
    throw std::runtime_error(NoMemoryForPicture());
  }
}

qreal DrawMandelbrotPicture(const PictureDrawing& drawing, const PictureSettings& settings) {
  return DrawPicture(drawing, [&](QSize device, qreal ratio) {
    const View& view = settings.view;
    const View deviceView{view.centerRe, view.centerIm, view.pixelScale * Extended(ratio)};
    return MandelbrotColumns(deviceView, device.width(), device.height(), settings.limit,
                             settings.order);
  });
}

bool DrawJuliaPicture(TImage* target, Extended cRe, Extended cIm, ChannelOrder order,
                      JuliaVariant variant, TGauge* gauge) {
  // The gauge counts the logical columns and the one beyond, which is
  // computed and dropped.
  return DrawPicture({target, gauge, target->width(), nullptr, true}, [&](QSize device, qreal) {
           return JuliaColumns(cRe, cIm, device.width(), device.height(), variant, order);
         }) > 0;
}

}  // namespace kd
