// The kernels under a step watch (render's StepWatch): a call that takes more
// steps than its points' limits allow is stopped at its next look at the stop
// flag, and its test fails instead of hanging.
#pragma once

#include <atomic>

#include "Iteration.h"
#include "Orbits.h"

namespace {

// Steps `points` orbits to `limit` take at most: each one's passes through
// its limit, three times over (the certified kernel's double orbits, its
// shadow orbits, then the x87 kernel where neither proves anything).
inline long long StepBudget(long long points, int limit) {
  return 3 * points * ((long long)limit + 1);
}

// A stop flag for the kernels of this thread and a watch that sets it once
// they go past the budget of `points` orbits to `limit`.
struct KernelWatch {
  KernelWatch(long long points, int limit) : watch(stop, StepBudget(points, limit)) {}
  bool Ended() const { return !watch.Spent(); }
  std::atomic<bool> stop{false};
  kd::StepWatch watch;
};

// ColumnCounts under a watch: false if the kernel went on past every
// orbit's limit and was stopped.
inline bool WatchedCounts(kd::Extended cRe, const kd::Extended* cIm, int count, int limit,
                          int* counts, kd::Kernel kernel) {
  KernelWatch w(count, limit);
  kd::ColumnCounts(cRe, cIm, count, limit, kd::EscapeThreshold(), &w.stop, counts, kernel);
  return w.Ended();
}

}  // namespace
