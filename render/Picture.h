#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "ColumnJob.h"
#include "Drawing.h"
#include "View.h"

namespace kd {

// Everything a picture is made from: the Mandelbrot set of a view with a
// limit, or the detail Julia picture of c; the colour order; the size.
struct PictureSettings {
  bool julia = false;
  View view;                  // Mandelbrot
  int limit = 250;            // Mandelbrot; a Julia picture's limit is fixed
  Extended cRe = 0, cIm = 0;  // Julia
  ChannelOrder order = ChannelOrder::RedGreenBlue;
  int width = 400, height = 320;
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

// The Julia set of c, the square -2..2 stretched to w by h; one more column
// and row than the picture, as the window draws it.
PictureColumns JuliaColumns(Extended cRe, Extended cIm, int w, int h, JuliaVariant variant,
                            ChannelOrder order);

// The whole picture, row after row, w times h colours, computed by `workers`
// threads (0: on this one). columnDone(n) runs on this thread once the first n
// columns are in place. False, the picture unfinished, once stop is set; the
// workers have ended by then.
bool RenderPicture(const PictureSettings& settings, int workers, const std::atomic<bool>& stop,
                   std::vector<Colour>& pixels, const std::function<void(int)>& columnDone = {});

}  // namespace kd
