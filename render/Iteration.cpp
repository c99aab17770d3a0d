/*
 * Computes the escape threshold and links step watches into a per-thread stack, so nested watches
 * must be destroyed in reverse order, on their own thread.
 */
#include "Iteration.h"

#include <cmath>

namespace kd {

Extended EscapeThreshold() {
  const Extended base = std::sqrt(2.0L) + 1.0L;
  return base * base;  // an integral power multiplies: one rounding
}

StepWatch::StepWatch(std::atomic<bool>& stop, long long budget)
    : stop_(stop), budget_(budget), outer_(detail::stepWatch) {
  detail::stepWatch = this;
}

StepWatch::~StepWatch() {
  detail::stepWatch = outer_;
}

void StepWatch::Count(long long steps) {
  steps_ += steps;
  // Only the first overrun is recorded; a total equal to the budget still passes.
  if (!Spent() && steps_ > budget_) {
    stepsAtStop_ = steps_;
    stop_.store(true, std::memory_order_relaxed);
  }
}

}  // namespace kd
