/*
 * Paints a sunken frame one pixel thick and lets mouse events through to the widget beneath.
 */
#include "Bevel.h"

#include <QPainter>

#include "Panel.h"

namespace kd {

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  DrawBevel(p, r, TBevelCut::Lowered, 1, palette());
}

}  // namespace kd
