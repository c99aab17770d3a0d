/*
 * Paints a panel from the outside in. Paint passes one rectangle through both DrawBevel calls,
 * each shrinking it, then fills what remains and centres the caption there. The setters store
 * their value and schedule a repaint.
 */
#include "Panel.h"

namespace kd {

void DrawBevel(QPainter& p, QRect& r, TBevelCut cut, int width, const QPalette& pal) {
  if (cut == TBevelCut::None) return;
  const QColor shadow = pal.color(QPalette::Dark);
  const QColor light = pal.color(QPalette::Light);
  const QColor topLeft = cut == TBevelCut::Lowered ? shadow : light;
  const QColor bottomRight = cut == TBevelCut::Lowered ? light : shadow;
  // Ends early once the rectangle is used up. A width of 2 on 185 by 41 leaves 181 by 37.
  for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    // Drawn after the top and left edges, so the shared corners take the bottom and right colour.
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    r.adjust(1, 1, -1, -1);
  }
}

TCustomPanel::TCustomPanel(QWidget* parent) : QWidget(parent) {
  resize(185, 41);
  color_ = palette().color(QPalette::Window);
  setFocusPolicy(Qt::NoFocus);
}

void TCustomPanel::SetBevelOuter(TBevelCut b) {
  bevelOuter_ = b;
  update();
}

void TCustomPanel::SetBevelInner(TBevelCut b) {
  bevelInner_ = b;
  update();
}

QColor TCustomPanel::Color() const {
  // A panel without a parent falls back to its own colour.
  if (parentColor_ && parentWidget()) return parentWidget()->palette().color(QPalette::Window);
  return color_;
}

void TCustomPanel::SetColor(const QColor& c) {
  color_ = c;
  // Otherwise Color would go on returning the parent's colour and hide the new one.
  parentColor_ = false;
  update();
}

void TCustomPanel::SetParentColor(bool on) {
  // color_ is left alone, so switching this off brings the panel's own colour back.
  parentColor_ = on;
  update();
}

void TCustomPanel::paintEvent(QPaintEvent*) {
  Paint();
}

void TCustomPanel::Paint() {
  QPainter p(this);
  QRect r = rect();
  DrawBevel(p, r, bevelOuter_, bevelWidth_, palette());
  r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
  DrawBevel(p, r, bevelInner_, bevelWidth_, palette());
  p.fillRect(r, Color());
  if (!caption_.isEmpty()) p.drawText(r, Qt::AlignCenter, caption_);
}

}  // namespace kd
