#pragma once

#include <algorithm>
#include <atomic>

#include "Extended.h"

namespace kd {

// |z|^2 limit: (1 + sqrt 2)^2, the extended number just below 3 + 2 sqrt 2.
Extended EscapeThreshold();

// Steps between two looks at a stop request in long iterations.
constexpr int kStopCheckSteps = 1 << 16;
// Steps between two comparisons of the iterate with the saved one.
constexpr int kRepeatStride = 16;

// Tests watch the kernels of their thread: each look of a kernel at its stop
// request first tells the watch how many steps it took since its last look,
// and once they pass the watch's budget the watch sets the stop flag, which
// that look then finds. A kernel that never ends thus fails a check instead
// of hanging its test, and no clock is read.
class StepWatch {
 public:
  // Watches this thread's kernels while it lives; `stop` is the flag they are given.
  StepWatch(std::atomic<bool>& stop, long long budget);
  ~StepWatch();
  StepWatch(const StepWatch&) = delete;
  StepWatch& operator=(const StepWatch&) = delete;

  void Count(long long steps);
  long long Steps() const { return steps_; }
  bool Spent() const { return stepsAtStop_ >= 0; }
  // Steps reported after the look that found the flag set: none if the
  // kernel ended there.
  long long StepsAfterStop() const { return Spent() ? steps_ - stepsAtStop_ : 0; }

 private:
  std::atomic<bool>& stop_;
  long long budget_, steps_ = 0, stepsAtStop_ = -1;
  StepWatch* outer_;
};

namespace detail {
inline thread_local StepWatch* stepWatch = nullptr;
}  // namespace detail

// A kernel's look at its stop request, `steps` after its last one.
inline bool StopAsked(const std::atomic<bool>* stop, long long steps) {
  if (StepWatch* watch = detail::stepWatch) watch->Count(steps);
  return stop && stop->load(std::memory_order_relaxed);
}

namespace detail {

// The escape loop around one step of an orbit: `step` advances z and tells
// whether |z|^2 is still below the threshold; `same` compares z with the one
// saved by `save`.
//
// An iterate equal to an earlier one ends the loop early, and exactly: each
// rounded operation gives equal results for equal operands (a zero's sign
// never changes a later comparison), so the orbit from there on repeats the
// steps in between, all of which stayed below the threshold; the point never
// escapes and its count is the limit. The iterate is compared every
// kRepeatStride steps with one saved at growing distances, so a cycle is found
// soon after the orbit falls into it, and escaping points pay one comparison
// per stride.
template <class Step, class Save, class Same>
inline int EscapeLoop(int limit, const std::atomic<bool>* stop, Step step, Save save, Same same) {
  int n = 0;
  // Both are multiples of the stride, so only the limit ends a stride early.
  long long saveAt = kRepeatStride, lookAt = kStopCheckSteps;
  for (;;) {
    const int end = int(std::min<long long>({limit, saveAt, lookAt}));
    while (end - n >= kRepeatStride) {
      for (int i = 0; i < kRepeatStride; ++i)
        if (!step()) return n + i;
      n += kRepeatStride;
      if (same()) return limit;
    }
    for (; n < end; ++n)
      if (!step()) return n;
    if (n == limit) return n;
    if (n == saveAt) {
      save();
      saveAt += (n / 8 / kRepeatStride + 1) * kRepeatStride;
    }
    if (n == lookAt) {
      if (StopAsked(stop, kStopCheckSteps)) return n;
      lookAt += kStopCheckSteps;
    }
  }
}

}  // namespace detail

// One step of z <- z^2 + c, its operations in their order; true while |z|^2
// stays below the threshold (overflow and NaN are not below).
inline bool MandelbrotStep(Extended& zr, Extended& zi, Extended cRe, Extended cIm,
                           Extended threshold) {
  const Extended tr = ((zr * zr) + cRe) - (zi * zi);
  const Extended ti = ((zr * 2) * zi) + cIm;
  zr = tr;
  zi = ti;
  return (tr * tr) + (ti * ti) < threshold;
}

// Steps of z <- z^2 + c from z = 0 that keep |z|^2 below the threshold.
// Overflow and NaN fail the comparison and so count as an escape. A set stop
// flag abandons the point (the count returned is then meaningless).
inline int MandelbrotCount(Extended cRe, Extended cIm, int limit, Extended threshold,
                           const std::atomic<bool>* stop = nullptr) {
  Extended zr = 0, zi = 0, savedRe = 0, savedIm = 0;
  if (cIm == 0) {
    // On the real axis z_im stays a zero, and subtracting or adding that zero
    // and its square changes no value: the same orbit with half the operations.
    return detail::EscapeLoop(
        limit, stop,
        [&] {
          zr = (zr * zr) + cRe;
          return zr * zr < threshold;
        },
        [&] { savedRe = zr; }, [&] { return zr == savedRe; });
  }
  return detail::EscapeLoop(
      limit, stop, [&] { return MandelbrotStep(zr, zi, cRe, cIm, threshold); },
      [&] { savedRe = zr, savedIm = zi; }, [&] { return zr == savedRe && zi == savedIm; });
}

// One step of a Julia orbit from (x, y), its operations in their order;
// true while |z|^2 stays below the threshold (overflow and NaN are not below).
inline bool JuliaStep(Extended& x, Extended& y, Extended cRe, Extended cIm, Extended threshold) {
  const Extended nx = (x * x - y * y) + cRe;
  const Extended ny = ((x * 2) * y) + cIm;
  x = nx;
  y = ny;
  const Extended m = x * x + y * y;
  return threshold > m;
}

// Julia escape count from start point (x, y); the start point itself is not tested.
inline int JuliaCount(Extended x, Extended y, Extended cRe, Extended cIm, int limit,
                      Extended threshold) {
  int k = 0;
  for (;;) {
    if (!JuliaStep(x, y, cRe, cIm, threshold)) return k;
    if (++k == limit) return k;
  }
}

// JuliaCount at any limit from 1 to 2147483647: the same steps, test and
// count, with MandelbrotCount's exact shortcut for an orbit that comes back
// to an earlier iterate and its looks at a stop request (a set flag
// abandons the point).
inline int JuliaViewCount(Extended x, Extended y, Extended cRe, Extended cIm, int limit,
                          Extended threshold, const std::atomic<bool>* stop = nullptr) {
  Extended savedRe = x, savedIm = y;
  return detail::EscapeLoop(
      limit, stop, [&] { return JuliaStep(x, y, cRe, cIm, threshold); },
      [&] { savedRe = x, savedIm = y; }, [&] { return x == savedRe && y == savedIm; });
}

// The Julia pictures' iteration limits.
constexpr int kPreviewLimit = 16;
constexpr int kDetailLimit = 32;

}  // namespace kd
