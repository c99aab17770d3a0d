#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "Events.h"

namespace kd {

// Vertical up-down arrows with a position between Min and Max (no wrap-around).
// A click on an arrow steps once, holding it repeats; every step reports the
// position it produces before it takes effect.
class TUpDown : public QWidget {
  Q_OBJECT
 public:
  explicit TUpDown(QWidget* parent = nullptr);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMin(int v) { min_ = v; }
  void SetMax(int v) { max_ = v; }
  void SetPosition(int v);

  // One step as a click on the upper (+1) or lower (-1) arrow makes it.
  void Step(int direction);
  // Whether a held arrow is stepping on its own.
  bool Repeating() const { return repeat_.isActive(); }

  static constexpr int kRepeatDelayMs = 400;
  static constexpr int kRepeatIntervalMs = 100;

 signals:
  // Before every step, with the position it produces.
  void changing(bool& allowChange, int newPosition);
  void mouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void mouseUp(TMouseButton button, TShiftState shift, int x, int y);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  int ArrowAt(QPoint p) const;
  void Repeat();

  int min_ = 0, max_ = 100, position_ = 0;
  int pressed_ = 0;  // arrow held with the left button: +1, -1 or 0
  bool overPressed_ = false;
  QTimer repeat_;
};

}  // namespace kd
