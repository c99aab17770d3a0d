#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ColumnJob.h"

namespace kd {

// A picture drawn coarse to fine: level 0 is every 8th pixel of every 8th
// row, then every 4th, 2nd and every pixel; each level computes only the
// pixels the earlier ones did not, and pixel (X, Y) is then known at every
// level whose step divides both.
constexpr int kCoarseLevels = 4;
constexpr int CoarseStep(int level) {
  return 8 >> level;
}

// What is drawn: the counts of some pixels of one column of a w by h plane.
struct PlanePixels {
  // Counts of column X at rows ys[0 .. n - 1] into out[0 .. n - 1]; may return
  // early once stop is set.
  std::function<void(int X, const int* ys, int n, std::uint32_t* out,
                     const std::atomic<bool>& stop)>
      counts;
  // Rows Y and mirror - Y have the same counts in every column; negative: no
  // two rows do.
  int mirror = -1;
};

// A rectangle of pixels, from (x0, y0) up to but without (x1, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Whether the 8 by 8 block of (X, Y), aligned at multiples of 8, lies
  // wholly inside: the pixels a picture shifted over the plane hides.
  bool HidesBlockOf(int X, int Y) const {
    const int bx = X & ~7, by = Y & ~7;
    return bx >= x0 && by >= y0 && bx + 8 <= x1 && by + 8 <= y1;
  }
};

// The levels of one w by h plane computed on the drawings' workers, level
// after level, beside the thread that made it. Pixels whose block `hidden`
// hides are not computed. onLevel runs on a worker each time a level is
// whole. Destroying it stops the workers and waits until none is in it.
class CoarseToFine {
 public:
  // counts is the memory to reuse for the counts (any contents); throws
  // std::bad_alloc, nothing started, if there is none for the plane.
  // With hold, the levels from that one on wait for Resume.
  CoarseToFine(int w, int h, PlanePixels pixels, PixelRect hidden, int workers,
               std::function<void()> onLevel, std::vector<std::uint32_t> counts = {},
               int hold = -1);
  ~CoarseToFine();
  CoarseToFine(const CoarseToFine&) = delete;
  CoarseToFine& operator=(const CoarseToFine&) = delete;

  int Width() const { return w_; }
  int Height() const { return h_; }
  const PixelRect& Hidden() const { return hidden_; }
  // The levels whole, the first ones: after 2, every pixel at multiples of 4
  // (and not hidden) holds its count.
  int LevelsDone() const;
  // The pieces of work done so far and in all.
  int PiecesDone() const { return piecesDone_.load(std::memory_order_relaxed); }
  int Pieces() const { return int(items_.size()); }
  // Row after row; a pixel's count is there once its level is whole.
  const std::vector<std::uint32_t>& Counts() const { return counts_; }
  // The pieces held go on.
  void Resume();
  // Stops the workers and hands the counts over.
  std::vector<std::uint32_t> TakeCounts();

  // The rows of column X that level computes (and whose mirrors it fills),
  // top down, into rows.
  void LevelRows(int level, int X, std::vector<int>& rows) const;

 private:
  struct Item {
    int level, X, piece, pieces;
  };
  void Compute(const Item& item, const std::atomic<bool>& stop);
  bool InLevel(int level, int X, int Y) const;

  const int w_, h_;
  const PlanePixels pixels_;
  const PixelRect hidden_;
  std::function<void()> onLevel_;
  std::vector<std::uint32_t> counts_;
  std::vector<Item> items_;
  std::atomic<int> left_[kCoarseLevels];
  std::atomic<int> piecesDone_{0};
  const int workers_;
  int started_ = 0;  // pieces handed to jobs
  std::unique_ptr<ColumnJob> job_, rest_;
  void StartPieces(int from, int to, std::unique_ptr<ColumnJob>& job);
};

}  // namespace kd
