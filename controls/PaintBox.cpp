/*
 * Turns Qt mouse and wheel events into signals with widget coordinates. A left press sets
 * leftHeld_, which lets moves and releases outside the widget through until the left release
 * clears it. Wheel turns gather separately in wheel_.
 */
#include "PaintBox.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace kd {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends moves only while a button is held.
  setMouseTracking(true);
}

namespace {

TShiftState Shift(const QMouseEvent* e) {
  return {e->modifiers(), e->buttons()};
}

bool Navigates(Qt::MouseButton b) {
  return b == Qt::BackButton || b == Qt::ForwardButton;
}

}  // namespace

void TPaintBox::mousePressEvent(QMouseEvent* e) {
  if (Navigates(e->button())) return e->ignore();
  if (e->button() == Qt::LeftButton) leftHeld_ = true;
  const QPoint pos = e->position().toPoint();
  emit mouseDown(ToMouseButton(e->button()), Shift(e), pos.x(), pos.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) leftHeld_ = false;  // its release went elsewhere
  const QPoint pos = e->position().toPoint();
  // Qt also delivers outside moves during a right or middle drag; those are dropped here.
  if (!leftHeld_ && !rect().contains(pos)) return;
  emit mouseMove(Shift(e), pos.x(), pos.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* e) {
  if (Navigates(e->button())) return e->ignore();
  const QPoint pos = e->position().toPoint();
  // Read before the left release clears it, so that a captured release outside is still reported.
  const bool captured = leftHeld_;
  if (e->button() == Qt::LeftButton) {
    leftHeld_ = false;
    // The left button's press went to whatever had the pointer then (here, only
    // ourselves while disabled), and so does its release.
    if (!captured) return;
  }
  if (!captured && !rect().contains(pos)) return;
  emit mouseUp(ToMouseButton(e->button()), Shift(e), pos.x(), pos.y());
}

void TPaintBox::wheelEvent(QWheelEvent* e) {
  wheel_ += e->angleDelta().y();
  const QPoint pos = e->position().toPoint();
  const TShiftState shift{e->modifiers(), e->buttons()};
  // Whole notches are taken off and the rest is kept: three turns of 50 signal once and leave 30.
  // Turning back first uses up that rest.
  for (; wheel_ >= kWheelNotch; wheel_ -= kWheelNotch)
    emit mouseWheel(shift, kWheelNotch, pos.x(), pos.y());
  for (; wheel_ <= -kWheelNotch; wheel_ += kWheelNotch)
    emit mouseWheel(shift, -kWheelNotch, pos.x(), pos.y());
}

}  // namespace kd
