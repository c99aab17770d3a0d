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

ColumnJob::ColumnJob(int columns, int length, Compute compute, int workerCount,
                     std::function<void()> onReady)
    : columns_(columns),
      length_(length),
      compute_(std::move(compute)),
      onReady_(std::move(onReady)),
      // Without workers one column at a time is computed into the same place.
      buffer_(std::size_t(workerCount > 0 ? columns : 1) * std::size_t(length)),
      ready_(new std::atomic<bool>[std::size_t(workerCount > 0 ? columns : 0)]) {
  const int n = std::min(workerCount, columns);
  for (int i = 0; i < columns && n > 0; ++i)
    ready_[std::size_t(i)].store(false, std::memory_order_relaxed);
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
    const int column = next_.fetch_add(1);
    if (column >= columns_ || stop_.load(std::memory_order_relaxed)) return;
    compute_(column, buffer_.data() + std::size_t(column) * std::size_t(length_), stop_);
    ready_[std::size_t(column)].store(true, std::memory_order_release);
    if (onReady_) onReady_();
  }
}

const Colour* ColumnJob::Get(int column) {
  if (threads_.empty()) {
    compute_(column, buffer_.data(), stop_);
    return buffer_.data();
  }
  const Colour* out = buffer_.data() + std::size_t(column) * std::size_t(length_);
  return ready_[std::size_t(column)].load(std::memory_order_acquire) ? out : nullptr;
}

}  // namespace kd
