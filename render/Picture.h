#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "CoarseToFine.h"
#include "ColourScheme.h"
#include "ColumnJob.h"
#include "Drawing.h"
#include "View.h"

namespace kd {

// Everything a picture is made from: the Mandelbrot set of a view with a
// limit, the detail Julia picture of c, or a Julia view (the Julia set of c
// over a view with a limit); the colour order, or a colour scheme instead
// (not for the detail picture); the size.
//
// A Julia view is drawn and coloured as a Mandelbrot picture is, counts
// first, in the three bands over its limit or its scheme: only the count of
// a pixel differs, JuliaViewCount from the pixel's number (JuliaViewRe,
// JuliaViewIm) with c fixed.
struct PictureSettings {
  bool julia = false;
  bool juliaView = false;     // with julia: the view and limit below, not the detail square
  View view;                  // Mandelbrot and Julia view
  int limit = 250;            // Mandelbrot and Julia view; the detail picture's is fixed
  Extended cRe = 0, cIm = 0;  // Julia
  ChannelOrder order = ChannelOrder::RedGreenBlue;
  int width = 400, height = 320;
  std::optional<ColourScheme> scheme;  // without one, the three-band ramp
};

// Whether the picture is a view with a limit, made of counts that are then
// coloured: a Mandelbrot picture or a Julia view, not the detail square.
inline bool HasView(const PictureSettings& s) {
  return !s.julia || s.juliaView;
}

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

// The escape counts of a w by h Julia view of c: its columns from the left,
// each its rows from the top (pixel (X, Y) is entry Y of column X).
PictureColumns JuliaViewCountColumns(const View& view, Extended cRe, Extended cIm, int w, int h,
                                     int limit);

// The counts' columns of a picture with a view (HasView) at its size:
// MandelbrotCountColumns or JuliaViewCountColumns.
PictureColumns CountColumns(const PictureSettings& settings);

// The same picture's pixels for a drawing coarse to fine: the counts
// MandelbrotCountColumns gives at their places, rows mirrored across the real
// axis when the centre is on it.
PlanePixels MandelbrotPlane(const View& view, int w, int h, int limit);
// The same for a Julia view of c: the counts JuliaViewCountColumns gives,
// no rows mirrored (the set's symmetry is about its centre, not an axis).
PlanePixels JuliaViewPlane(const View& view, Extended cRe, Extended cIm, int w, int h, int limit);

// The Julia set of c, the square -2..2 stretched to w by h; one more column
// and row than the picture, as the window draws it.
PictureColumns JuliaColumns(Extended cRe, Extended cIm, int w, int h, JuliaVariant variant,
                            ChannelOrder order);

// The whole picture, row after row, w times h colours, computed by `workers`
// threads (0: on this one). columnDone(n) runs on this thread once the first n
// columns are in place. False, the picture unfinished, once stop is set; the
// workers have ended by then.
// With a colour scheme, a Mandelbrot picture is its counts (RenderCounts)
// coloured by ColourPicture; a Julia view always is.
bool RenderPicture(const PictureSettings& settings, int workers, const std::atomic<bool>& stop,
                   std::vector<Colour>& pixels, const std::function<void(int)>& columnDone = {});

// How many rows a band of RenderBands holds: fixed, so that what is made of
// the bands depends on the picture alone.
constexpr int kBandRows = 256;

// Receives a band of `rows` rows from row `first` on, w colours a row; false
// stops the drawing.
using BandSink = std::function<bool(int first, int rows, const Colour* colours)>;

// The density a colour scheme at the automatic density colours the picture
// with, from its counts drawn band by band (once, sometimes twice) and
// tallied: AutoDensity of RenderCounts, the picture never whole. rowsDone(n)
// after each band, n rows in all so far. False once stop is set.
bool BandDensity(const PictureSettings& settings, int workers, const std::atomic<bool>& stop,
                 int& density, const std::function<void(std::int64_t rows)>& rowsDone = {});

// Rows first .. first + rows - 1 of the picture RenderPicture draws, w
// colours a row, into colours; a colour scheme's density must be given (not
// kAutoDensity). False, unfinished, once stop is set.
bool DrawBand(const PictureSettings& settings, int first, int rows, int workers,
              const std::atomic<bool>& stop, std::vector<Colour>& colours);

// The whole picture, band after band of kBandRows rows from the top (the
// last one may be shorter), each given to sink once whole: memory holds a
// band, never the picture. An automatic density is found first
// (BandDensity); *density is the one used (0 for the ramp). False,
// unfinished, once stop is set or sink returns false.
bool RenderBands(const PictureSettings& settings, int workers, const std::atomic<bool>& stop,
                 const BandSink& sink, int* density = nullptr);

// The escape counts of a picture with a view (HasView), row after row, as
// RenderPicture computes them; its scheme and order are not read.
bool RenderCounts(const PictureSettings& settings, int workers, const std::atomic<bool>& stop,
                  std::vector<std::uint32_t>& counts,
                  const std::function<void(int)>& columnDone = {});

// The colours of the counts of a picture with a view, on `workers` threads: with
// the settings' scheme (at its density, or the counts' automatic one), else
// the three-band ramp in the settings' order, so that ColourPicture of
// RenderCounts is RenderPicture, byte for byte. Returns the density used (0
// for the ramp).
int ColourPicture(const PictureSettings& settings, const std::vector<std::uint32_t>& counts,
                  int workers, std::vector<Colour>& pixels);

}  // namespace kd
