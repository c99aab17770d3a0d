/*
 * Two keepers note the focused widget when constructed and hand the keyboard back later, one in
 * Restore, the other in its destructor. Their guarded pointers turn null if a widget is deleted
 * meanwhile.
 */
#include "FocusKeeper.h"

#include <QApplication>

namespace kd {

TFocusKeeper::TFocusKeeper(QWidget* window) : window_(window), before_(window->focusWidget()) {
  // Nothing moves when no control had the focus, and Restore then does nothing either.
  if (before_ && before_ != window) window->setFocus(Qt::OtherFocusReason);
}

void TFocusKeeper::Restore() {
  if (!window_ || !before_ || before_ == window_) return;
  if (window_->focusWidget() != window_) return;  // the user moved it
  if (before_->isEnabled() && before_->isVisibleTo(window_))
    before_->setFocus(Qt::OtherFocusReason);
}

TActiveWindowKeeper::TActiveWindowKeeper(QWidget* fallback)
    : window_(QApplication::activeWindow()) {
  if (!window_ && fallback) window_ = fallback->window();
  if (window_) focus_ = window_->focusWidget();
}

TActiveWindowKeeper::~TActiveWindowKeeper() {
  if (!window_ || !window_->isVisible()) return;
  window_->activateWindow();
  if (focus_ && focus_->isEnabled() && focus_->isVisibleTo(window_))
    focus_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace kd
