#include "FocusKeeper.h"

namespace kd {

TFocusKeeper::TFocusKeeper(QWidget* window) : window_(window), before_(window->focusWidget()) {
  if (before_ && before_ != window) window->setFocus(Qt::OtherFocusReason);
}

void TFocusKeeper::Restore() {
  if (!window_ || !before_ || before_ == window_) return;
  if (window_->focusWidget() != window_) return;  // the user moved it
  if (before_->isEnabled() && before_->isVisibleTo(window_))
    before_->setFocus(Qt::OtherFocusReason);
}

}  // namespace kd
