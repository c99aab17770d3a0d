#include "Drawing.h"

namespace kd {

namespace {
// Rows a piece holds at most: small enough to spread a slow column of a tall
// picture over the workers, large enough that handing out pieces costs
// nothing worth measuring and that the certified kernel's lanes find points
// to take (at 32 rows the initial view took 30% longer on one core).
constexpr int kPieceRows = 192;

// Limits up to this have their colours in a table.
constexpr int kTableLimit = 4096;

// The colour of every count under a limit, kept for this thread's next
// piece: a look into a table where each pixel would divide. None for larger
// limits.
const Colour* CountColours(int limit, ChannelOrder order) {
  if (limit < 0 || limit > kTableLimit) return nullptr;
  thread_local Colour table[kTableLimit + 1];
  thread_local int tableLimit = -1;
  thread_local ChannelOrder tableOrder = ChannelOrder::RedGreenBlue;
  if (limit != tableLimit || order != tableOrder) {
    for (int n = 0; n <= limit; ++n)
      table[n] = MakeColour(MandelbrotRamp(n, limit), order);
    tableLimit = limit;
    tableOrder = order;
  }
  return table;
}
}  // namespace

ColumnSplit SplitColumn(const View& view, int halfH, bool mirror) {
  // -0 is on the axis too; y / scale + -0 is y / scale.
  const bool mirrored = mirror && view.centerIm == 0 && halfH > 1;
  const int rows = mirrored ? halfH + 1 : 2 * halfH;
  return {mirrored, rows, std::max(1, (rows + kPieceRows - 1) / kPieceRows)};
}

// Out of line, so that every caller runs the very same machine code. The
// counts of a piece come first and their colours after: a call inside the
// iteration loop would push the x87 registers out to memory at every pixel.

namespace {
// The counts of a piece's rows first .. end - 1; false once stop is set.
bool PieceCounts(const View& view, int x, int halfH, const ColumnSplit& split, int piece, int limit,
                 Extended threshold, const std::atomic<bool>* stop, Kernel kernel, int& first,
                 int& end, int* counts) {
  first = -halfH + int(std::int64_t(split.rows) * piece / split.pieces);
  end = -halfH + int(std::int64_t(split.rows) * (piece + 1) / split.pieces);
  // A piece is at most ceil(rows / pieces) rows.
  Extended cIm[kPieceRows] = {};
  for (int y = first; y < end; ++y)
    cIm[y - first] = ViewIm(view, y);
  ColumnCounts(ViewRe(view, x), cIm, end - first, limit, threshold, stop, counts, kernel);
  return !(stop && stop->load(std::memory_order_relaxed));
}
}  // namespace

namespace {
// A piece's counts, each as value(n) into its row and, mirrored, into the
// row across the axis.
template <class T, class Value>
void WritePiece(const View& view, int x, int halfH, const ColumnSplit& split, int piece, int limit,
                Extended threshold, const std::atomic<bool>* stop, Kernel kernel, T* out,
                const Value& value) {
  int first, end;
  int counts[kPieceRows] = {};
  if (!PieceCounts(view, x, halfH, split, piece, limit, threshold, stop, kernel, first, end,
                   counts))
    return;
  for (int y = first; y < end; ++y) {
    const T v = value(counts[y - first]);
    out[y + halfH] = v;
    if (split.mirrored && y < 0 && y > -halfH) out[halfH - y] = v;
  }
}
}  // namespace

void MandelbrotPiece(const View& view, int x, int halfH, const ColumnSplit& split, int piece,
                     int limit, Extended threshold, ChannelOrder order, Colour* out,
                     const std::atomic<bool>* stop, Kernel kernel) {
  const Colour* table = CountColours(limit, order);
  WritePiece(view, x, halfH, split, piece, limit, threshold, stop, kernel, out, [&](int n) {
    return table && unsigned(n) <= unsigned(limit) ? table[n]
                                                   : MakeColour(MandelbrotRamp(n, limit), order);
  });
}

void MandelbrotPieceCounts(const View& view, int x, int halfH, const ColumnSplit& split, int piece,
                           int limit, Extended threshold, std::uint32_t* out,
                           const std::atomic<bool>* stop, Kernel kernel) {
  WritePiece(view, x, halfH, split, piece, limit, threshold, stop, kernel, out,
             [](int n) { return std::uint32_t(n); });
}

void MandelbrotRowCounts(const View& view, int x, int first, int end, int limit, Extended threshold,
                         std::uint32_t* out, std::size_t stride, const std::atomic<bool>* stop) {
  const Extended cRe = ViewRe(view, x);
  for (int from = first; from < end; from += kPieceRows) {
    const int to = std::min(end, from + kPieceRows);
    Extended cIm[kPieceRows] = {};
    int counts[kPieceRows] = {};
    for (int y = from; y < to; ++y)
      cIm[y - from] = ViewIm(view, y);
    ColumnCounts(cRe, cIm, to - from, limit, threshold, stop, counts, Kernel::Certified);
    if (stop && stop->load(std::memory_order_relaxed)) return;
    for (int y = from; y < to; ++y)
      out[std::size_t(y - first) * stride] = std::uint32_t(counts[y - from]);
  }
}

void MandelbrotListCounts(const View& view, int x, const int* ys, int n, int yOffset, int limit,
                          Extended threshold, std::uint32_t* out, const std::atomic<bool>* stop) {
  const Extended cRe = ViewRe(view, x);
  for (int from = 0; from < n; from += kPieceRows) {
    const int to = std::min(n, from + kPieceRows);
    Extended cIm[kPieceRows] = {};
    int counts[kPieceRows] = {};
    for (int i = from; i < to; ++i)
      cIm[i - from] = ViewIm(view, ys[i] - yOffset);
    ColumnCounts(cRe, cIm, to - from, limit, threshold, stop, counts, Kernel::Certified);
    if (stop && stop->load(std::memory_order_relaxed)) return;
    for (int i = from; i < to; ++i)
      out[i] = std::uint32_t(counts[i - from]);
  }
}

void MandelbrotColumn(const View& view, int x, int halfH, int limit, Extended threshold,
                      ChannelOrder order, Colour* out, const std::atomic<bool>* stop, bool mirror,
                      Kernel kernel) {
  const ColumnSplit split = SplitColumn(view, halfH, mirror);
  for (int piece = 0; piece < split.pieces; ++piece)
    MandelbrotPiece(view, x, halfH, split, piece, limit, threshold, order, out, stop, kernel);
}

void JuliaViewRowCounts(const View& view, Extended cRe, Extended cIm, int w, int h, int X,
                        int first, int end, int limit, Extended threshold, std::uint32_t* out,
                        std::size_t stride, const std::atomic<bool>* stop) {
  const Extended x0 = JuliaViewRe(view, X, w);
  for (int Y = first; Y < end; ++Y) {
    out[std::size_t(Y - first) * stride] = std::uint32_t(
        JuliaViewCount(x0, JuliaViewIm(view, Y, h), cRe, cIm, limit, threshold, stop));
    if (stop && stop->load(std::memory_order_relaxed)) return;
  }
}

void JuliaViewListCounts(const View& view, Extended cRe, Extended cIm, int w, int h, int X,
                         const int* ys, int n, int limit, Extended threshold, std::uint32_t* out,
                         const std::atomic<bool>* stop) {
  const Extended x0 = JuliaViewRe(view, X, w);
  for (int i = 0; i < n; ++i) {
    out[i] = std::uint32_t(
        JuliaViewCount(x0, JuliaViewIm(view, ys[i], h), cRe, cIm, limit, threshold, stop));
    if (stop && stop->load(std::memory_order_relaxed)) return;
  }
}

void JuliaColumn(int col, int w, int h, Extended cRe, Extended cIm, JuliaVariant variant,
                 Extended threshold, ChannelOrder order, Colour* out) {
  const Extended x0 = JuliaX0(col, w);
  for (int row = 0; row <= h; ++row)
    out[row] = Colour(JuliaCount(x0, JuliaY0(row, h), cRe, cIm, variant.limit, threshold));
  Colour colours[kJuliaMaxLimit + 1];
  for (int k = 0; k <= variant.limit; ++k)
    colours[k] = MakeColour(variant.ramp(k), order);
  for (int row = 0; row <= h; ++row)
    out[row] = colours[out[row]];
}

void JuliaRows(int col, int w, int h, int first, int end, Extended cRe, Extended cIm,
               JuliaVariant variant, Extended threshold, ChannelOrder order, Colour* out,
               std::size_t stride) {
  const Extended x0 = JuliaX0(col, w);
  for (int row = first; row < end; ++row)
    out[std::size_t(row - first) * stride] =
        Colour(JuliaCount(x0, JuliaY0(row, h), cRe, cIm, variant.limit, threshold));
  Colour colours[kJuliaMaxLimit + 1];
  for (int k = 0; k <= variant.limit; ++k)
    colours[k] = MakeColour(variant.ramp(k), order);
  for (int row = first; row < end; ++row) {
    Colour& c = out[std::size_t(row - first) * stride];
    c = colours[c];
  }
}

}  // namespace kd
