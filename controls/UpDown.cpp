/*
 * Steps a position between two limits from mouse presses on two stacked arrows. A left press steps
 * at once through Step and starts one timer, whose timeouts go to Repeat and step again until the
 * release. pressed_ holds the arrow taken and overPressed_ whether the pointer is still on it;
 * together they decide both the repeating and the sunken look.
 */
#include "UpDown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace kd {

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  repeat_.setSingleShot(false);
  connect(&repeat_, &QTimer::timeout, this, [this] { Repeat(); });
}

// Emits no changing signal; min_ must not exceed max_, as std::clamp requires.
void TUpDown::SetPosition(int v) {
  position_ = std::clamp(v, min_, max_);
  update();
}

void TUpDown::Step(int direction) {
  const int next = std::clamp(position_ + direction, min_, max_);
  bool allow = true;
  // Handlers connected directly can clear allow; at a limit the signal still comes, so at 100 of 0
  // to 100 a step up reports 100.
  emit changing(allow, next);
  if (allow && next != position_) {
    position_ = next;
    update();
  }
}

int TUpDown::ArrowAt(QPoint p) const {
  if (!rect().contains(p)) return 0;
  return p.y() < height() / 2 ? 1 : -1;
}

void TUpDown::Repeat() {
  // The first timeout comes after 400 ms, the following ones every 100.
  repeat_.setInterval(kRepeatIntervalMs);
  // Off the arrow the timer runs on without stepping, so returning to it resumes the steps.
  if (pressed_ != 0 && overPressed_) Step(pressed_);
}

void TUpDown::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (e->button() == Qt::LeftButton && pressed_ == 0) {
    pressed_ = ArrowAt(pos);
    overPressed_ = pressed_ != 0;
    if (pressed_ != 0) {
      Step(pressed_);  // the first step comes before the press handler
      repeat_.start(kRepeatDelayMs);
    }
    update();
  }
  emit mouseDown(ToMouseButton(e->button()), {e->modifiers(), e->buttons()}, pos.x(), pos.y());
}

void TUpDown::mouseMoveEvent(QMouseEvent* e) {
  const bool over = pressed_ != 0 && ArrowAt(e->position().toPoint()) == pressed_;
  if (over != overPressed_) {
    overPressed_ = over;
    update();
  }
}

void TUpDown::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    pressed_ = 0;
    overPressed_ = false;
    repeat_.stop();
    update();
  }
  const QPoint pos = e->position().toPoint();
  emit mouseUp(ToMouseButton(e->button()), {e->modifiers(), e->buttons()}, pos.x(), pos.y());
}

void TUpDown::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int half = height() / 2;
  const QRect up(0, 0, width(), half), down(0, half, width(), height() - half);
  for (int dir : {1, -1}) {
    const QRect r = dir == 1 ? up : down;
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = r;
    button.state |= (pressed_ == dir && overPressed_) ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &p, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = r.adjusted(3, 2, -3, -2);
    style()->drawPrimitive(dir == 1 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &arrow, &p, this);
  }
}

}  // namespace kd
