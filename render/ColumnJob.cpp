#include "ColumnJob.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace kd {

// Threads kept from one job to the next: starting and joining one per core
// costs about as long as drawing the first view on all of them. There are
// as many as the jobs alive at once have asked for, and never more than cores.
class WorkerPool {
 public:
  static WorkerPool& Instance() {
    static WorkerPool pool;
    return pool;
  }

  static std::size_t Cores() { return std::max(1u, std::thread::hardware_concurrency()); }

  std::size_t Threads() {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_.size();
  }

  void Add(ColumnJob* job, int workers) {
    std::unique_lock<std::mutex> lock(mutex_);
    jobs_.push_back({job, workers, 0});
    std::size_t wanted = 0;
    for (const Entry& e : jobs_)
      wanted += std::size_t(e.open + e.active);
    // One thread a core at most: jobs alive at once share them.
    wanted = std::min(wanted, Cores());
    try {
      while (threads_.size() < wanted)
        threads_.emplace_back([this] { Loop(); });
    } catch (...) {
      // Fewer threads than asked: the jobs still end, more slowly; with none
      // at all this one could not.
      if (threads_.empty()) {
        jobs_.pop_back();
        throw;
      }
    }
    lock.unlock();
    wake_.notify_all();
  }

  // After the job's stop is set: returns once no thread is in it.
  void Remove(ColumnJob* job) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto at =
        std::find_if(jobs_.begin(), jobs_.end(), [&](const Entry& e) { return e.job == job; });
    if (at == jobs_.end()) return;
    at->open = 0;
    left_.wait(lock, [&] { return at->active == 0; });
    jobs_.erase(at);
  }

 private:
  struct Entry {
    ColumnJob* job;
    int open, active;
  };

  WorkerPool() = default;
  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
      for (Entry& e : jobs_)
        e.job->stop_.store(true);
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
      t.join();
  }

  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      auto at = jobs_.end();
      wake_.wait(lock, [&] {
        at = std::find_if(jobs_.begin(), jobs_.end(), [](const Entry& e) { return e.open > 0; });
        return quit_ || at != jobs_.end();
      });
      if (quit_) return;
      --at->open;
      ++at->active;
      lock.unlock();
      at->job->Work();
      lock.lock();
      if (--at->active == 0) left_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, left_;
  std::list<Entry> jobs_;  // a list: each worker keeps its entry across the unlock
  std::vector<std::thread> threads_;
  bool quit_ = false;
};

namespace {
std::atomic<int> workers{int(std::max(1u, std::thread::hardware_concurrency()))};
}

std::size_t PoolThreads() {
  return WorkerPool::Instance().Threads();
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
  if (n > 0) WorkerPool::Instance().Add(this, n);
  workers_ = n;
}

ColumnJob::~ColumnJob() {
  Stop();
}

void ColumnJob::Stop() {
  stop_.store(true);
  if (workers_ > 0) WorkerPool::Instance().Remove(this);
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
  if (workers_ == 0) {
    for (int piece = 0; piece < pieces_; ++piece)
      compute_(column, piece, buffer_.data(), stop_);
    return buffer_.data();
  }
  const Colour* out = buffer_.data() + std::size_t(column) * std::size_t(length_);
  return ready_[std::size_t(column)].load(std::memory_order_acquire) ? out : nullptr;
}

void ForEachChunk(std::size_t n, std::size_t chunk, int workers,
                  const std::function<void(std::size_t begin, std::size_t end)>& f) {
  const std::size_t chunks = (n + chunk - 1) / chunk;
  if (workers <= 0 || chunks <= 1) {
    if (n > 0) f(0, n);
    return;
  }
  std::mutex mutex;
  std::condition_variable done;
  std::size_t finished = 0;
  ColumnJob job(
      int(chunks), 1, 1,
      [&](int c, int, Colour*, const std::atomic<bool>&) {
        const std::size_t begin = std::size_t(c) * chunk;
        f(begin, std::min(n, begin + chunk));
      },
      workers,
      [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        if (++finished == chunks) done.notify_one();
      });
  std::unique_lock<std::mutex> lock(mutex);
  done.wait(lock, [&] { return finished == chunks; });
}

}  // namespace kd
