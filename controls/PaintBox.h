#pragma once

#include <QWidget>

#include "Events.h"

namespace kd {

// A transparent surface that reports the pointer over it. As on the original
// desktop, only the left button captures the pointer: moves and releases outside
// arrive only while it is held. The mouse's back and forward buttons are not
// its own: they go on to its parent.
class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPaintBox(QWidget* parent = nullptr);
  // A wheel's notch, as WheelDelta counts it.
  static constexpr int kWheelNotch = 120;
  // The left button went down here and has not come up since.
  bool LeftHeld() const { return leftHeld_; }

 signals:
  void mouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void mouseMove(TShiftState shift, int x, int y);
  void mouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Once a notch: +kWheelNotch turned away from the user, -kWheelNotch towards.
  void mouseWheel(TShiftState shift, int wheelDelta, int x, int y);

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;

 private:
  bool leftHeld_ = false;
  int wheel_ = 0;  // turned since the last notch, for wheels finer than a notch
};

}  // namespace kd
