#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "Colours.h"

namespace kd {

// How many worker threads a drawing uses; 0 computes on the drawing's own thread.
// Starts at the machine's core count.
int DrawingWorkers();
void SetDrawingWorkers(int workers);
// The worker threads kept, at most one a core whatever the jobs ask.
std::size_t PoolThreads();

// The columns of one picture, computed ahead of the thread that shows them by
// worker threads. Each column is made of pieces, and the workers take the
// pieces in order, column after column, so a slow column is shared by all of
// them. The threads are kept between jobs. Destroying the job stops its
// workers and waits until none is still in it.
// f(begin, end) over 0 .. n - 1 in runs of `chunk`, on `workers` threads of
// the pool (0: on this one); returns once all are done.
void ForEachChunk(std::size_t n, std::size_t chunk, int workers,
                  const std::function<void(std::size_t begin, std::size_t end)>& f);

class ColumnJob {
 public:
  // Fills its part of out[0 .. length - 1] for one piece of a column; should
  // return early once stop is set.
  using Compute =
      std::function<void(int column, int piece, Colour* out, const std::atomic<bool>& stop)>;

  // onReady runs on a worker after each column it completes.
  ColumnJob(int columns, int length, int pieces, Compute compute, int workers,
            std::function<void()> onReady = {});
  ~ColumnJob();
  ColumnJob(const ColumnJob&) = delete;
  ColumnJob& operator=(const ColumnJob&) = delete;

  // The column once computed, else nullptr. Without workers it is computed here,
  // and holds only until the next Get.
  const Colour* Get(int column);

 private:
  friend class WorkerPool;
  void Stop();
  void Work();

  const int columns_, length_, pieces_;
  Compute compute_;
  std::function<void()> onReady_;
  std::vector<Colour> buffer_;
  std::unique_ptr<std::atomic<bool>[]> ready_;
  std::unique_ptr<std::atomic<int>[]> piecesLeft_;
  std::atomic<long long> next_{0};
  std::atomic<bool> stop_{false};
  int workers_ = 0;
};

}  // namespace kd
