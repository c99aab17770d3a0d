#include "PictureDrawing.h"

#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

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
bool DrawColumns(int columns, TGauge* gauge, int gaugeColumns,
                 const std::function<const Colour*(int)>& column,
                 const std::function<void(int, const Colour*)>& put, const bool* stop) {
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
    put(i, colours);
  }
  return !ended();
}

int drawingsUnderWay = 0, nestedDrawings = 0;

// The view at ratio device pixels a logical one: the same centre, the scale times the ratio.
View DeviceView(const View& view, qreal ratio) {
  return {view.centerRe, view.centerIm, view.pixelScale * Extended(ratio)};
}

// Out of memory the picture on screen stays, and the box says so in the
// window's language.
template <class Draw>
qreal InTurkishOutOfMemory(const PictureDrawing& d, const Draw& draw) {
  try {
    return draw();
  } catch (const std::bad_alloc&) {
    if (d.gauge) d.gauge->SetProgress(0);
    throw std::runtime_error(NoMemoryForPicture());
  }
}

// A drawing of counts: each column shown as it comes, the whole picture
// coloured once it is there.
struct CountHooks {
  std::function<void(int column, const Colour* counts)> column;
  std::function<void(TBitmap&)> finished;
};

// The picture drawn at its device size and ratio.
qreal DrawPictureAt(const PictureDrawing& d,
                    const std::function<PictureColumns(QSize device, qreal ratio)>& columns,
                    QSize device, qreal ratio, const CountHooks* hooks) {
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
  // Pixel (X, Y) is entry Y + firstRow of column X: an odd height drops the top one.
  const int rows = picture.length - picture.firstRow;
  const bool drawn = DrawColumns(
      picture.columns, d.gauge, d.gaugeMax + 1,
      [&](int i) -> const Colour* {
        const Colour* column = job.Get(i);
        return column ? column + picture.firstRow : nullptr;
      },
      [&](int i, const Colour* column) {
        // Counts are kept, and the bitmap made of them once all are there.
        if (hooks)
          hooks->column(i, column);
        else
          bitmap.SetColumn(i, column, rows);
      },
      d.stop);
  if (drawn && hooks) hooks->finished(bitmap);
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
  return InTurkishOutOfMemory(d, [&] {
    return DrawPictureAt(d, columns, DeviceSize(d.target, d.target->size()), PixelRatio(d.target),
                         nullptr);
  });
}

qreal DrawMandelbrotPicture(const PictureDrawing& drawing, const PictureSettings& settings) {
  return DrawPicture(drawing, [&](QSize device, qreal ratio) {
    const View deviceView = DeviceView(settings.view, ratio);
    return MandelbrotColumns(deviceView, device.width(), device.height(), settings.limit,
                             settings.order);
  });
}

namespace {

qreal DrawCountsAt(const PictureDrawing& d, const PictureSettings& settings,
                   const std::function<std::optional<ColourScheme>()>& scheme,
                   std::vector<std::uint32_t>& counts, int& density) {
  const QSize device = DeviceSize(d.target, d.target->size());
  const qreal ratio = PixelRatio(d.target);
  const int w = device.width(), h = device.height();
  const View deviceView = DeviceView(settings.view, ratio);
  std::vector<std::uint32_t> drawn;
  // Column after column as they come, then turned into rows on the workers.
  std::vector<std::uint32_t> byColumn;
  const CountHooks hooks{
      [&](int x, const Colour* values) {
        std::copy(values, values + h, byColumn.begin() + std::ptrdiff_t(x) * h);
      },
      [&](TBitmap& bitmap) {
        ForEachChunk(std::size_t(h), 16, DrawingWorkers(), [&](std::size_t begin, std::size_t end) {
          for (std::size_t y = begin; y < end; ++y)
            for (std::size_t x = 0; x < std::size_t(w); ++x)
              drawn[y * std::size_t(w) + x] = byColumn[x * std::size_t(h) + y];
        });
        // The scheme chosen by the time the picture is whole.
        PictureSettings whole = settings;
        whole.width = w;
        whole.height = h;
        whole.scheme = scheme();
        density = ColourBitmap(whole, drawn, bitmap);
      }};
  const qreal result = DrawPictureAt(
      d,
      [&](QSize, qreal) {
        // Once the bitmap is there: one too large for memory is refused first.
        byColumn.resize(std::size_t(w) * std::size_t(h));
        drawn.resize(byColumn.size());
        PictureSettings atDevice = settings;
        atDevice.view = deviceView;
        atDevice.width = w;
        atDevice.height = h;
        return CountColumns(atDevice);
      },
      device, ratio, &hooks);
  if (result > 0) counts = std::move(drawn);
  return result;
}

}  // namespace

qreal DrawMandelbrotCounts(const PictureDrawing& d, const PictureSettings& settings,
                           const std::function<std::optional<ColourScheme>()>& scheme,
                           std::vector<std::uint32_t>& counts, int& density) {
  return InTurkishOutOfMemory(d,
                              [&] { return DrawCountsAt(d, settings, scheme, counts, density); });
}

int ColourBitmap(const PictureSettings& settings, const std::vector<std::uint32_t>& counts,
                 TBitmap& bitmap) {
  std::vector<Colour> pixels;
  const int density = ColourPicture(settings, counts, DrawingWorkers(), pixels);
  bitmap.SetWidth(settings.width);
  bitmap.SetHeight(settings.height);
  bitmap.SetRows(pixels.data(), DrawingWorkers());
  return density;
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
