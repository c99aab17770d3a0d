#include "ColumnJob.h"

namespace kd {

namespace {
std::atomic<int> workers{int(std::max(1u, std::thread::hardware_concurrency()))};
}

int DrawingWorkers() {
  return workers.load();
}
void SetDrawingWorkers(int n) {
  workers.store(n < 0 ? 0 : n);
}

ColumnJob::ColumnJob(int columns, int length, int pieces, Compute compute, int workerCount,
                     std::function<void()> onReady)
    : columns_(columns),
      length_(length),
      pieces_(std::max(1, pieces)),
      compute_(std::move(compute)),
      onReady_(std::move(onReady)),
      // Without workers one column at a time is computed into the same place.
      buffer_(std::size_t(workerCount > 0 ? columns : 1) * std::size_t(length)),
      ready_(new std::atomic<bool>[std::size_t(workerCount > 0 ? columns : 0)]),
      piecesLeft_(new std::atomic<int>[std::size_t(workerCount > 0 ? columns : 0)]) {
  const int n = int(std::min<long long>(workerCount, (long long)columns * pieces_));
  for (int i = 0; i < columns && n > 0; ++i) {
    ready_[std::size_t(i)].store(false, std::memory_order_relaxed);
    piecesLeft_[std::size_t(i)].store(pieces_, std::memory_order_relaxed);
  }
  try {
    for (int i = 0; i < n; ++i)
      threads_.emplace_back([this] { Work(); });
  } catch (...) {
    Stop();
    throw;
  }
}

ColumnJob::~ColumnJob() {
  Stop();
}

void ColumnJob::Stop() {
  stop_.store(true);
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

void ColumnJob::Work() {
  for (;;) {
    const long long unit = next_.fetch_add(1);
    if (unit >= (long long)columns_ * pieces_ || stop_.load(std::memory_order_relaxed)) return;
    const int column = int(unit / pieces_), piece = int(unit % pieces_);
    compute_(column, piece, buffer_.data() + std::size_t(column) * std::size_t(length_), stop_);
    // The last piece done publishes the whole column, the others' writes included.
    if (piecesLeft_[std::size_t(column)].fetch_sub(1, std::memory_order_acq_rel) != 1) continue;
    ready_[std::size_t(column)].store(true, std::memory_order_release);
    if (onReady_) onReady_();
  }
}

const Colour* ColumnJob::Get(int column) {
  if (threads_.empty()) {
    for (int piece = 0; piece < pieces_; ++piece)
      compute_(column, piece, buffer_.data(), stop_);
    return buffer_.data();
  }
  const Colour* out = buffer_.data() + std::size_t(column) * std::size_t(length_);
  return ready_[std::size_t(column)].load(std::memory_order_acquire) ? out : nullptr;
}

}  // namespace kd
