#pragma once

#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Bitmap.h"
#include "Drawing.h"
#include "Gauge.h"
#include "Image.h"
#include "Picture.h"

namespace kd {

// How a window draws one of its pictures.
struct PictureDrawing {
  TImage* target;
  // With a gauge, the pending messages run before each column and the gauge
  // goes from 0 to gaugeMax, one step a logical column, however many device
  // columns there are; it is back at 0 afterwards. Without one nothing else
  // runs meanwhile, and the columns are computed on this thread.
  TGauge* gauge = nullptr;
  int gaugeMax = 0;
  // Set by a handler that ran between two columns: the drawing ends there.
  const bool* stop = nullptr;
  // The new picture is shown before the gauge goes back to 0, not after.
  bool pictureFirst = false;
};

// How many times a drawing has begun inside another's message pump since
// the program started; never, unless a command slipped past its window's
// queue.
int NestedDrawings();

// Draws a picture at the screen's device pixels of the target, the logical
// size of the target times the ratio: columns(device size, ratio) gives its
// columns, computed by the drawing's workers while this thread brings them
// into a bitmap, which then replaces the target's picture. The ratio it was
// drawn at; 0, the old picture kept, when the program is asked to end or the
// drawing to stop meanwhile.
qreal DrawPicture(const PictureDrawing& drawing,
                  const std::function<PictureColumns(QSize device, qreal ratio)>& columns);

// The Mandelbrot picture of settings (the view, limit and order; the size is
// the target's) at the target's device pixels: the same centre, the scale
// times the ratio, while the view and the gauge stay logical. Returns as
// DrawPicture.
qreal DrawMandelbrotPicture(const PictureDrawing& drawing, const PictureSettings& settings);

// The picture of settings with a view (a Mandelbrot picture or a Julia view,
// HasView) as DrawMandelbrotPicture draws a Mandelbrot one, its
// escape counts kept in counts (device pixels, row after row) so that it can
// be coloured anew at once (ColourBitmap). scheme() gives the colour scheme
// (none: the three bands in the settings' order); the whole picture takes the
// one chosen when it is whole, and density is then the density it used (0 for
// the bands). Returns as DrawPicture; on a stop counts and density stay as
// they were.
qreal DrawMandelbrotCounts(const PictureDrawing& drawing, const PictureSettings& settings,
                           const std::function<std::optional<ColourScheme>()>& scheme,
                           std::vector<std::uint32_t>& counts, int& density);

// A whole Mandelbrot picture of settings' size coloured from its counts into
// bitmap, on the drawings' workers: exactly the picture render draws. Returns
// the density used, as ColourPicture.
int ColourBitmap(const PictureSettings& settings, const std::vector<std::uint32_t>& counts,
                 TBitmap& bitmap);

// The filled Julia set of c in target, the square -2..2 stretched to it; with
// a gauge (the detail picture) as DrawPicture runs it, without one (the
// preview) at once. False, the old picture kept, when the program is asked
// to end meanwhile.
bool DrawJuliaPicture(TImage* target, Extended cRe, Extended cIm, ChannelOrder order,
                      JuliaVariant variant, TGauge* gauge);

}  // namespace kd
