#include "CoarseToFine.h"

#include <algorithm>

namespace kd {

namespace {
// Computed rows a piece holds about: enough for the certified kernel's lanes,
// few enough that a slow column is shared out.
constexpr int kPieceRows = 128;
}  // namespace

bool CoarseToFine::InLevel(int level, int X, int Y) const {
  const int s = CoarseStep(level);
  if (X < 0 || Y < 0 || X >= w_ || Y >= h_ || X % s || Y % s) return false;
  if (hidden_.HidesBlockOf(X, Y)) return false;
  // Not a pixel of a coarser level: one of its two numbers is an odd multiple.
  return level == 0 || (X / s) % 2 || (Y / s) % 2;
}

void CoarseToFine::LevelRows(int level, int X, std::vector<int>& rows) const {
  rows.clear();
  const int s = CoarseStep(level);
  // In a column of the coarser level only the odd multiples are new.
  const bool coarser = level > 0 && (X / s) % 2 == 0;
  for (int Y = coarser ? s : 0; Y < h_; Y += coarser ? 2 * s : s) {
    if (hidden_.HidesBlockOf(X, Y)) continue;
    // The lower of two mirrored rows is computed, the other copied.
    const int m = pixels_.mirror - Y;
    if (pixels_.mirror >= 0 && m < Y && InLevel(level, X, m)) continue;
    rows.push_back(Y);
  }
}

CoarseToFine::CoarseToFine(int w, int h, PlanePixels pixels, PixelRect hidden, int workers,
                           std::function<void()> onLevel, std::vector<std::uint32_t> counts,
                           int hold)
    : w_(w),
      h_(h),
      pixels_(std::move(pixels)),
      hidden_(hidden),
      onLevel_(std::move(onLevel)),
      counts_(std::move(counts)),
      workers_(std::max(1, workers)) {
  counts_.resize(std::size_t(w) * std::size_t(h));
  for (int level = 0; level < kCoarseLevels; ++level) {
    const int s = CoarseStep(level);
    int items = 0;
    for (int X = 0; X < w; X += s) {
      // About as many rows as the column's list holds, worked out without it.
      const bool coarser = level > 0 && (X / s) % 2 == 0;
      const int rows = h / (coarser ? 2 * s : s) / (pixels_.mirror >= 0 ? 2 : 1);
      const int pieces = std::max(1, (rows + kPieceRows / 2) / kPieceRows);
      for (int p = 0; p < pieces; ++p)
        items_.push_back({level, X, p, pieces});
      items += pieces;
    }
    left_[level].store(items, std::memory_order_relaxed);
  }
  const int n = int(items_.size());
  // Items are in level order: those of the levels before hold go first.
  int first = n;
  if (hold >= 0)
    first = int(std::find_if(items_.begin(), items_.end(),
                             [hold](const Item& item) { return item.level >= hold; }) -
                items_.begin());
  StartPieces(0, first, job_);
}

void CoarseToFine::StartPieces(int from, int to, std::unique_ptr<ColumnJob>& job) {
  started_ = to;
  if (to <= from) return;
  job = std::make_unique<ColumnJob>(
      to - from, 1, 1,
      [this, from](int item, int, Colour*, const std::atomic<bool>& stop) {
        Compute(items_[std::size_t(from + item)], stop);
      },
      workers_);
}

void CoarseToFine::Resume() {
  if (!rest_) StartPieces(started_, int(items_.size()), rest_);
}

CoarseToFine::~CoarseToFine() {
  rest_.reset();
  job_.reset();
}

std::vector<std::uint32_t> CoarseToFine::TakeCounts() {
  rest_.reset();
  job_.reset();
  return std::move(counts_);
}

int CoarseToFine::LevelsDone() const {
  int done = 0;
  while (done < kCoarseLevels && left_[done].load(std::memory_order_acquire) == 0)
    ++done;
  return done;
}

void CoarseToFine::Compute(const Item& item, const std::atomic<bool>& stop) {
  thread_local std::vector<int> rows;
  thread_local std::vector<std::uint32_t> found;
  LevelRows(item.level, item.X, rows);
  const std::size_t n = rows.size();
  const std::size_t from = n * std::size_t(item.piece) / std::size_t(item.pieces);
  const std::size_t to = n * std::size_t(item.piece + 1) / std::size_t(item.pieces);
  found.resize(to - from);
  pixels_.counts(item.X, rows.data() + from, int(to - from), found.data(), stop);
  if (stop.load(std::memory_order_relaxed)) return;
  for (std::size_t i = from; i < to; ++i) {
    const int Y = rows[i];
    const std::uint32_t count = found[i - from];
    counts_[std::size_t(Y) * std::size_t(w_) + std::size_t(item.X)] = count;
    const int m = pixels_.mirror - Y;
    if (pixels_.mirror >= 0 && m > Y && InLevel(item.level, item.X, m))
      counts_[std::size_t(m) * std::size_t(w_) + std::size_t(item.X)] = count;
  }
  piecesDone_.fetch_add(1, std::memory_order_relaxed);
  // The last piece of a level publishes it, the others' writes included.
  if (left_[item.level].fetch_sub(1, std::memory_order_acq_rel) == 1 && onLevel_) onLevel_();
}

}  // namespace kd
