/*
 * Turns picture settings into escape counts or colours, by two routes. The column route wraps a
 * kernel in a compute function, lets a ColumnJob run it on workers, and transposes the finished
 * columns into row-major pixels. The band route computes a few rows at a time straight into row
 * order, so a tall picture never needs all its pixels in memory. Both can keep the counts apart
 * from the colours, because a colour scheme's density depends on the counts of the whole picture.
 * A set stop flag makes the rendering functions return false, and their output is then incomplete.
 */
#include "Picture.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace kd {

namespace {

// A Mandelbrot picture's columns, each piece given by piece(x, halfH, split,
// piece, out, stop) for the centred column x.
template <class Piece>
PictureColumns Columns(const View& view, int w, int h, Piece piece) {
  const int halfW = w / 2;
  // Rows -halfH .. halfH - 1; an odd height drops the top one.
  const int halfH = (h + 1) / 2;
  const ColumnSplit split = SplitColumn(view, halfH);
  // With h = 5, halfH is 3 and a column holds the six rows -3 .. 2; the first row used is then 1,
  // so picture row 0 is centred row -2. With h = 4 it holds -2 .. 1 and nothing is skipped.
  return {w, 2 * halfH, split.pieces, h % 2,
          [=](int col, int p, Colour* out, const std::atomic<bool>& stop) {
            piece(col - halfW, halfH, split, p, out, &stop);
          }};
}

}  // namespace

PictureColumns MandelbrotColumns(const View& view, int w, int h, int limit, ChannelOrder order) {
  const Extended threshold = EscapeThreshold();
  // The capture by value copies the View behind the reference, so the returned columns may outlive
  // the caller's view.
  return Columns(view, w, h,
                 [=](int x, int halfH, const ColumnSplit& split, int piece, Colour* out,
                     const std::atomic<bool>* stop) {
                   MandelbrotPiece(view, x, halfH, split, piece, limit, threshold, order, out,
                                   stop);
                 });
}

PictureColumns MandelbrotCountColumns(const View& view, int w, int h, int limit) {
  const Extended threshold = EscapeThreshold();
  return Columns(view, w, h,
                 [=](int x, int halfH, const ColumnSplit& split, int piece, Colour* out,
                     const std::atomic<bool>* stop) {
                   MandelbrotPieceCounts(view, x, halfH, split, piece, limit, threshold, out, stop);
                 });
}

namespace {
// Rows a piece of a Julia view's column holds: a slow column is shared out.
constexpr int kJuliaPieceRows = 128;
}  // namespace

PictureColumns JuliaViewCountColumns(const View& view, Extended cRe, Extended cIm, int w, int h,
                                     int limit) {
  const Extended threshold = EscapeThreshold();
  // Rounded up, and at least one piece: 300 rows make 3 pieces, 128 rows make 1.
  const int pieces = std::max(1, (h + kJuliaPieceRows - 1) / kJuliaPieceRows);
  return {w, h, pieces, 0, [=](int col, int p, Colour* out, const std::atomic<bool>& stop) {
            // Neighbouring pieces share a bound, so they cover the rows without gap or overlap:
            // 300 rows in 3 pieces give 0, 100, 200, 300. The product is taken in 64 bits because
            // h * p can exceed an int.
            const int first = int(std::int64_t(h) * p / pieces);
            const int end = int(std::int64_t(h) * (p + 1) / pieces);
            // The row function writes its first row at the pointer it is given, hence out + first:
            // the pieces of a column fill separate parts of one buffer.
            JuliaViewRowCounts(view, cRe, cIm, w, h, col, first, end, limit, threshold, out + first,
                               1, &stop);
          }};
}

PictureColumns CountColumns(const PictureSettings& s) {
  return s.julia ? JuliaViewCountColumns(s.view, s.cRe, s.cIm, s.width, s.height, s.limit)
                 : MandelbrotCountColumns(s.view, s.width, s.height, s.limit);
}

PlanePixels MandelbrotPlane(const View& view, int w, int h, int limit) {
  // Rows Y and mirror - Y are conjugate when the view is centred on the real axis: h = 5 gives 4,
  // pairing rows 1 and 3 around row 2. -1 means there is no such pairing.
  const Extended threshold = EscapeThreshold();
  // Centred row y is Y - h/2, and -0 is on the axis too.
  const int mirror = view.centerIm == 0 ? 2 * (h / 2) : -1;
  return {[=](int X, const int* ys, int n, std::uint32_t* out, const std::atomic<bool>& stop) {
            MandelbrotListCounts(view, X - w / 2, ys, n, h / 2, limit, threshold, out, &stop);
          },
          mirror};
}

PlanePixels JuliaViewPlane(const View& view, Extended cRe, Extended cIm, int w, int h, int limit) {
  const Extended threshold = EscapeThreshold();
  // A Julia set is in general symmetric about the origin, not about the real axis, so no mirror
  // row is given.
  return {[=](int X, const int* ys, int n, std::uint32_t* out, const std::atomic<bool>& stop) {
            JuliaViewListCounts(view, cRe, cIm, w, h, X, ys, n, limit, threshold, out, &stop);
          },
          -1};
}

PictureColumns JuliaColumns(Extended cRe, Extended cIm, int w, int h, JuliaVariant variant,
                            ChannelOrder order) {
  const Extended threshold = EscapeThreshold();
  // The grid has one column and one row more than w by h; GatherColumns reads only the first w and
  // h of them. The stop flag is ignored here, so a column once begun is finished.
  return {w + 1, h + 1, 1, 0, [=](int col, int, Colour* out, const std::atomic<bool>&) {
            JuliaColumn(col, w, h, cRe, cIm, variant, threshold, order, out);
          }};
}

namespace {

// The columns' entries, row after row, as they come in.
bool GatherColumns(const PictureColumns& picture, int w, int h, int workers,
                   const std::atomic<bool>& stop, std::vector<std::uint32_t>& pixels,
                   const std::function<void(int)>& columnDone) {
  pixels.assign(std::size_t(w) * std::size_t(h), 0);
  // The mutex and the condition variable are declared before the job, so they are destroyed after
  // it: its callback uses both.
  std::mutex mutex;
  std::condition_variable columnReady;
  // The column outside the Julia picture is not needed here.
  ColumnJob job(w, picture.length, picture.pieces, picture.compute, workers, [&] {
    // Taking the lock keeps a wake-up from falling between the waiter's failed Get and its wait,
    // where it would be lost until the timeout.
    const std::lock_guard<std::mutex> lock(mutex);
    columnReady.notify_one();
  });
  // Columns are taken from left to right whatever order they finish in, so columnDone receives 1,
  // 2, .. w.
  for (int x = 0; x < w; ++x) {
    const Colour* column;
    {
      std::unique_lock<std::mutex> lock(mutex);
      // The stop flag may be set by a signal handler, which cannot notify:
      // it is looked at every millisecond while waiting.
      while (!(column = job.Get(x)) && !stop.load(std::memory_order_relaxed))
        columnReady.wait_for(lock, std::chrono::milliseconds(1));
    }
    // This must come before the column is read: the wait may have ended on the flag with a null
    // column, and a column that did arrive may hold points abandoned halfway.
    if (stop.load(std::memory_order_relaxed)) return false;
    for (int y = 0; y < h; ++y)
      pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = column[y + picture.firstRow];
    if (columnDone) columnDone(x + 1);
  }
  return true;
}

}  // namespace

bool RenderPicture(const PictureSettings& settings, int workers, const std::atomic<bool>& stop,
                   std::vector<Colour>& pixels, const std::function<void(int)>& columnDone) {
  const int w = settings.width, h = settings.height;
  // These pictures need their counts first: a scheme's density is found from all of them together.
  // The others are coloured by their column functions directly.
  if (HasView(settings) && (settings.scheme || settings.julia)) {
    std::vector<std::uint32_t> counts;
    if (!RenderCounts(settings, workers, stop, counts, columnDone)) return false;
    ColourPicture(settings, counts, workers, pixels);
    return true;
  }
  const PictureColumns picture =
      settings.julia ? JuliaColumns(settings.cRe, settings.cIm, w, h, kDetail, settings.order)
                     : MandelbrotColumns(settings.view, w, h, settings.limit, settings.order);
  return GatherColumns(picture, w, h, workers, stop, pixels, columnDone);
}

bool RenderCounts(const PictureSettings& settings, int workers, const std::atomic<bool>& stop,
                  std::vector<std::uint32_t>& counts, const std::function<void(int)>& columnDone) {
  const int w = settings.width, h = settings.height;
  return GatherColumns(CountColumns(settings), w, h, workers, stop, counts, columnDone);
}

int ColourPicture(const PictureSettings& settings, const std::vector<std::uint32_t>& counts,
                  int workers, std::vector<Colour>& pixels) {
  // The counts are not changed, so the same ones can be coloured again with another scheme. The
  // result is the density used, or 0 for the plain ramp.
  pixels.resize(counts.size());
  if (const auto& scheme = settings.scheme) {
    const int density =
        SchemeDensity(*scheme, counts.data(), counts.size(), settings.limit, workers);
    ColourCounts(*scheme, density, settings.limit, counts.data(), counts.size(), pixels.data(),
                 workers);
    return density;
  }
  // The ramp's own colours for the counts the drawing gives, 0 to the limit.
  std::vector<Colour> table;
  // The table pays only if there are more pixels than the limit: a limit of 1000 needs 1001
  // entries, so at least 1001 pixels. Otherwise it stays empty and each pixel works out its own
  // colour below.
  if (counts.size() > std::size_t(settings.limit) && settings.limit >= 0) {
    table.resize(std::size_t(settings.limit) + 1);
    for (int n = 0; n <= settings.limit; ++n)
      table[std::size_t(n)] = MakeColour(MandelbrotRamp(n, settings.limit), settings.order);
  }
  ForEachChunk(
      counts.size(), std::size_t(1) << 15, workers, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
          const std::uint32_t n = counts[i];
          pixels[i] = n < table.size()
                          ? table[n]
                          : MakeColour(MandelbrotRamp(int(n), settings.limit), settings.order);
        }
      });
  return 0;
}

namespace {

// Columns a worker takes at a time in a band: neighbours, so that its rows
// are written a few lines of cache at a time.
constexpr std::size_t kBandColumns = 8;

// The counts of band rows first .. first + rows - 1 of a picture with a view.
bool BandCounts(const PictureSettings& settings, int first, int rows, int workers,
                const std::atomic<bool>& stop, std::vector<std::uint32_t>& counts) {
  const int w = settings.width, h = settings.height;
  const Extended threshold = EscapeThreshold();
  // Picture row Y is the centred row Y + h % 2 - (h + 1) / 2, as Columns has it.
  const int top = first + h % 2 - (h + 1) / 2;
  // Column x starts at entry x and advances by w, so the workers write separate entries of a
  // row-major band and no transposing is needed. The Julia function takes picture rows, the
  // Mandelbrot one centred rows: for h = 5, band row 0 is centred row -2.
  counts.resize(std::size_t(w) * std::size_t(rows));
  ForEachChunk(std::size_t(w), kBandColumns, workers, [&](std::size_t begin, std::size_t end) {
    for (std::size_t x = begin; x < end; ++x)
      if (settings.julia)
        JuliaViewRowCounts(settings.view, settings.cRe, settings.cIm, w, h, int(x), first,
                           first + rows, settings.limit, threshold, counts.data() + x,
                           std::size_t(w), &stop);
      else
        MandelbrotRowCounts(settings.view, int(x) - w / 2, top, top + rows, settings.limit,
                            threshold, counts.data() + x, std::size_t(w), &stop);
  });
  return !stop.load(std::memory_order_relaxed);
}

}  // namespace

bool BandDensity(const PictureSettings& settings, int workers, const std::atomic<bool>& stop,
                 int& density, const std::function<void(std::int64_t rows)>& rowsDone) {
  const int h = settings.height;
  DensityTally tally(settings.limit);
  std::vector<std::uint32_t> counts;
  std::int64_t done = 0;
  // The tally may ask for further passes. The counts of earlier bands are not kept, so each pass
  // computes the whole picture again, and the rows reported go on adding up: two passes over 1000
  // rows end at 2000.
  for (bool more = true; more; more = tally.NextPass()) {
    for (int first = 0; first < h; first += kBandRows) {
      const int rows = std::min(kBandRows, h - first);
      if (!BandCounts(settings, first, rows, workers, stop, counts)) return false;
      tally.Add(counts.data(), counts.size());
      done += rows;
      if (rowsDone) rowsDone(done);
    }
  }
  // Written only on success; a stopped tally leaves the caller's value as it was.
  density = tally.Density();
  return true;
}

bool DrawBand(const PictureSettings& settings, int first, int rows, int workers,
              const std::atomic<bool>& stop, std::vector<Colour>& colours) {
  const int w = settings.width, h = settings.height;
  // Without a view the colours are drawn directly, and the stop flag is looked at only once the
  // band is complete.
  if (!HasView(settings)) {
    colours.resize(std::size_t(w) * std::size_t(rows));
    const Extended threshold = EscapeThreshold();
    ForEachChunk(std::size_t(w), kBandColumns, workers, [&](std::size_t begin, std::size_t end) {
      for (std::size_t x = begin; x < end; ++x)
        JuliaRows(int(x), w, h, first, first + rows, settings.cRe, settings.cIm, kDetail, threshold,
                  settings.order, colours.data() + x, std::size_t(w));
    });
    return !stop.load(std::memory_order_relaxed);
  }
  std::vector<std::uint32_t> counts;
  if (!BandCounts(settings, first, rows, workers, stop, counts)) return false;
  // Only this band's counts are at hand here, so an automatic density has to be settled over the
  // whole picture beforehand, as RenderBands does.
  ColourPicture(settings, counts, workers, colours);
  return true;
}

bool RenderBands(const PictureSettings& settings, int workers, const std::atomic<bool>& stop,
                 const BandSink& sink, int* density) {
  // A copy, because the scheme may be dropped or its density filled in below, and the caller's
  // settings must stay as they are.
  PictureSettings drawn = settings;
  // A picture without a view is drawn without counts, so a scheme has nothing to colour; dropping
  // it also skips the density passes and reports 0.
  if (!HasView(drawn)) drawn.scheme.reset();
  // The density is written into the same settings the passes read. That works because BandDensity
  // assigns it only after its last band.
  if (drawn.scheme && drawn.scheme->density == kAutoDensity &&
      !BandDensity(drawn, workers, stop, drawn.scheme->density))
    return false;
  // Set before the first band goes out, so the sink can already rely on it.
  if (density) *density = drawn.scheme ? drawn.scheme->density : 0;
  std::vector<Colour> colours;
  for (int first = 0; first < drawn.height; first += kBandRows) {
    const int rows = std::min(kBandRows, drawn.height - first);
    // Bands go to the sink from top to bottom. The buffer is reused for the next band, so the sink
    // must finish with the colours before it returns; returning false ends the drawing.
    if (!DrawBand(drawn, first, rows, workers, stop, colours) || !sink(first, rows, colours.data()))
      return false;
  }
  return true;
}

}  // namespace kd
