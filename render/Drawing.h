#pragma once

#include "Colours.h"
#include "Iteration.h"
#include "Orbits.h"
#include "View.h"

namespace kd {

// A Mandelbrot column is computed in pieces of rows, so that the few slow
// pixels of a column are shared out among the workers.
//
// When the centre lies on the real axis, rows y and -y have conjugate c, whose
// orbits are mirror images in rounded arithmetic as well (rounding to nearest
// is symmetric in sign), so their counts are equal: only rows -halfH .. 0 are
// computed, and each count is also written to its mirror row.
struct ColumnSplit {
  bool mirrored;  // rows 1 .. halfH - 1 copy rows -1 .. -(halfH - 1)
  int rows;       // rows computed
  int pieces;
};
ColumnSplit SplitColumn(const View& view, int halfH, bool mirror = true);

// Piece `piece` of the centred column index x: its rows (-halfH to halfH - 1
// from the top) are written to out[0 .. 2 halfH - 1]. A set stop flag abandons
// the piece.
void MandelbrotPiece(const View& view, int x, int halfH, const ColumnSplit& split, int piece,
                     int limit, Extended threshold, ChannelOrder order, Colour* out,
                     const std::atomic<bool>* stop = nullptr, Kernel kernel = Kernel::Certified);

// The escape counts of the same piece, where MandelbrotPiece writes their
// colours: the counts a colour scheme colours.
void MandelbrotPieceCounts(const View& view, int x, int halfH, const ColumnSplit& split, int piece,
                           int limit, Extended threshold, std::uint32_t* out,
                           const std::atomic<bool>* stop = nullptr,
                           Kernel kernel = Kernel::Certified);

// The counts of the centred column x at the centred rows first .. end - 1,
// row y to out[(y - first) * stride]: every row computed, none mirrored, so
// that a band of rows needs nothing outside it. A point's count is the same
// in any piece.
void MandelbrotRowCounts(const View& view, int x, int first, int end, int limit, Extended threshold,
                         std::uint32_t* out, std::size_t stride,
                         const std::atomic<bool>* stop = nullptr);

// The counts of the centred column x at the picture rows ys[0 .. n - 1], row
// Y being the centred row Y - yOffset, to out[0 .. n - 1]: any rows in any
// order, none mirrored, as a point's count is the same in any piece.
void MandelbrotListCounts(const View& view, int x, const int* ys, int n, int yOffset, int limit,
                          Extended threshold, std::uint32_t* out,
                          const std::atomic<bool>* stop = nullptr);

// The whole column, all its pieces in order.
void MandelbrotColumn(const View& view, int x, int halfH, int limit, Extended threshold,
                      ChannelOrder order, Colour* out, const std::atomic<bool>* stop = nullptr,
                      bool mirror = true, Kernel kernel = Kernel::Certified);

// The escape counts of a w by h Julia view of c (JuliaViewRe, JuliaViewIm
// give each pixel's start point) at the limit: column X's rows first .. end - 1,
// row Y to out[(Y - first) * stride]; or any pixels, pixels[i] to out[i]. A
// set stop flag abandons the rest.
void JuliaViewRowCounts(const View& view, Extended cRe, Extended cIm, int w, int h, int X,
                        int first, int end, int limit, Extended threshold, std::uint32_t* out,
                        std::size_t stride, const std::atomic<bool>* stop = nullptr);
// The same counts of column X at the picture rows ys[0 .. n - 1], to
// out[0 .. n - 1], any rows in any order.
void JuliaViewListCounts(const View& view, Extended cRe, Extended cIm, int w, int h, int X,
                         const int* ys, int n, int limit, Extended threshold, std::uint32_t* out,
                         const std::atomic<bool>* stop = nullptr);

using RampFunction = RampValues (*)(int);

// The largest limit of a Julia picture: a column's colours come from a table
// of this many entries plus one.
constexpr int kJuliaMaxLimit = kDetailLimit;

// Settings of the two Julia pictures. Made only at compile time, so a limit
// beyond the colour table does not compile.
struct JuliaVariant {
  consteval JuliaVariant(int l, RampFunction r) : limit(l), ramp(r) {
    if (l < 1 || l > kJuliaMaxLimit) throw "Julia limit beyond the colour table";
  }
  int limit;
  RampFunction ramp;
};
inline constexpr JuliaVariant kPreview{kPreviewLimit, &PreviewRamp};
inline constexpr JuliaVariant kDetail{kDetailLimit, &DetailRamp};

// One column of a Julia picture of w by h pixels: rows 0 .. h (row h lies outside
// the picture and is computed like the others), written to out[0 .. h].
void JuliaColumn(int col, int w, int h, Extended cRe, Extended cIm, JuliaVariant variant,
                 Extended threshold, ChannelOrder order, Colour* out);

// Rows first .. end - 1 of the same column, row to out[(row - first) * stride],
// as JuliaColumn colours them.
void JuliaRows(int col, int w, int h, int first, int end, Extended cRe, Extended cIm,
               JuliaVariant variant, Extended threshold, ChannelOrder order, Colour* out,
               std::size_t stride);

}  // namespace kd
