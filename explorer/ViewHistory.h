#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "Colours.h"
#include "View.h"

namespace kd {

// A view with the total magnification shown for it, and the limit and
// colour order it was last drawn with (none before its first drawing).
struct ViewStep {
  ViewStep(const View& v = {}, Extended t = 1) : view(v), total(t) {}  // NOLINT: a step is its view
  View view;
  Extended total = 1;
  std::optional<int> limit;
  std::optional<ChannelOrder> order;
};

// The views the user has gone through, and the one among them that the
// picture on screen shows. A new step after going back drops the steps
// ahead, unless it is the current view itself, which is no new step; past
// kCapacity steps the oldest is forgotten.
class ViewHistory {
 public:
  static constexpr std::size_t kCapacity = 1000;

  explicit ViewHistory(ViewStep first = {}) { Reset(first); }

  // One step, the current one; no picture shown yet.
  void Reset(ViewStep first) {
    steps_.assign(1, first);
    current_ = 0;
    shown_ = kNone;
  }
  void Add(ViewStep step) {
    const ViewStep& now = steps_[current_];
    if (step.view == now.view && step.total == now.total) return;
    steps_.resize(current_ + 1);
    if (shown_ != kNone && shown_ > current_) shown_ = kNone;
    steps_.push_back(step);
    if (steps_.size() > kCapacity) {
      steps_.pop_front();
      if (shown_ != kNone) shown_ = shown_ == 0 ? kNone : shown_ - 1;
    }
    current_ = steps_.size() - 1;
  }
  // The step before or after the current one, which becomes current; null
  // at either end.
  const ViewStep* Back() {
    if (current_ == 0) return nullptr;
    return &steps_[--current_];
  }
  const ViewStep* Forward() {
    if (current_ + 1 >= steps_.size()) return nullptr;
    return &steps_[++current_];
  }
  const ViewStep& Current() const { return steps_[current_]; }

  std::size_t Size() const { return steps_.size(); }
  std::size_t Index() const { return current_; }

  // The current step is the one the picture on screen shows, drawn with
  // this limit and colour order.
  void Shown(int limit, ChannelOrder order) {
    shown_ = current_;
    steps_[current_].limit = limit;
    steps_[current_].order = order;
  }
  bool CurrentIsShown() const { return shown_ == current_; }
  // The step the picture on screen shows becomes current again; null when no
  // picture is shown (or its step has been forgotten).
  const ViewStep* BackToShown() {
    if (shown_ == kNone) return nullptr;
    current_ = shown_;
    return &steps_[current_];
  }

 private:
  static constexpr std::size_t kNone = std::size_t(-1);
  std::deque<ViewStep> steps_;
  std::size_t current_ = 0;
  std::size_t shown_ = kNone;
};

}  // namespace kd
