#pragma once

#include <QPointer>
#include <QWidget>

namespace kd {

// Disabling the control that has the keyboard focus moves the focus on along
// the chain, where Enter or Space may then click another button. While
// controls are disabled the window itself holds the focus (Enter finds the
// default button disabled, Esc still cancels), and the control gets it back
// once they are enabled again, unless the user has moved the focus meanwhile.
class TFocusKeeper {
 public:
  // Before the controls are disabled.
  explicit TFocusKeeper(QWidget* window);
  // After they are enabled again.
  void Restore();

 private:
  QPointer<QWidget> window_, before_;
};

// A modal dialog (a message box, a file dialog, a modal window) takes the
// keyboard. Where no window manager hands it back when the dialog closes,
// the window that was active before, or the fallback, gets it back here,
// and its focused control with it.
class TActiveWindowKeeper {
 public:
  explicit TActiveWindowKeeper(QWidget* fallback = nullptr);
  ~TActiveWindowKeeper();
  TActiveWindowKeeper(const TActiveWindowKeeper&) = delete;
  TActiveWindowKeeper& operator=(const TActiveWindowKeeper&) = delete;

 private:
  QPointer<QWidget> window_, focus_;
};

}  // namespace kd
