#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "ColourScheme.h"
#include "ColumnJob.h"
#include "Drawing.h"
#include "View.h"

namespace kd {

// Everything a picture is made from: the Mandelbrot set of a view with a
// limit, or the detail Julia picture of c; the colour order, or a Mandelbrot
// picture's colour scheme instead; the size.
struct PictureSettings {
  bool julia = false;
  View view;                  // Mandelbrot
  int limit = 250;            // Mandelbrot; a Julia picture's limit is fixed
  Extended cRe = 0, cIm = 0;  // Julia
  ChannelOrder order = ChannelOrder::RedGreenBlue;
  int width = 400, height = 320;
  std::optional<ColourScheme> scheme;  // Mandelbrot; without one, the three-band ramp
};

// How a job computes the columns of a picture: `columns` columns of `length`
// entries from the top, in `pieces` pieces each; pixel (X, Y) is entry
// Y + firstRow of column X.
struct PictureColumns {
  int columns, length, pieces, firstRow;
  ColumnJob::Compute compute;
};

// Column X is the centred column X - w/2 and row Y the centred row Y - h/2,
// so the centre of the view is the middle pixel, also of an odd size (whose
// extra column and row lie right and below).
PictureColumns MandelbrotColumns(const View& view, int w, int h, int limit, ChannelOrder order);

// The same columns' escape counts (a Colour holds a count), where
// MandelbrotColumns has their colours.
PictureColumns MandelbrotCountColumns(const View& view, int w, int h, int limit);

// The Julia set of c, the square -2..2 stretched to w by h; one more column
// and row than the picture, as the window draws it.
PictureColumns JuliaColumns(Extended cRe, Extended cIm, int w, int h, JuliaVariant variant,
                            ChannelOrder order);

// The whole picture, row after row, w times h colours, computed by `workers`
// threads (0: on this one). columnDone(n) runs on this thread once the first n
// columns are in place. False, the picture unfinished, once stop is set; the
// workers have ended by then.
// With a colour scheme, a Mandelbrot picture is its counts (RenderCounts)
// coloured by ColourPicture.
bool RenderPicture(const PictureSettings& settings, int workers, const std::atomic<bool>& stop,
                   std::vector<Colour>& pixels, const std::function<void(int)>& columnDone = {});

// A Mandelbrot picture's escape counts, row after row, as RenderPicture
// computes them; its scheme and order are not read.
bool RenderCounts(const PictureSettings& settings, int workers, const std::atomic<bool>& stop,
                  std::vector<std::uint32_t>& counts,
                  const std::function<void(int)>& columnDone = {});

// The colours of a Mandelbrot picture's counts, on `workers` threads: with
// the settings' scheme (at its density, or the counts' automatic one), else
// the three-band ramp in the settings' order, so that ColourPicture of
// RenderCounts is RenderPicture, byte for byte. Returns the density used (0
// for the ramp).
int ColourPicture(const PictureSettings& settings, const std::vector<std::uint32_t>& counts,
                  int workers, std::vector<Colour>& pixels);

}  // namespace kd
