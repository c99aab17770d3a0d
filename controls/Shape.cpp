/*
 * Paints a dotted rounded frame that inverts what lies below it and lets mouse events pass
 * through.
 */
#include "Shape.h"

#include <QPainter>
#include <algorithm>

namespace kd {

TShape::TShape(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  QPen pen(Qt::black);
  pen.setCosmetic(true);
  pen.setWidth(0);
  pen.setDashPattern({1.0, 1.0});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // An 80 by 40 frame gives corner 10, drawn with radii of 5.
  const int corner = std::min(width(), height()) / 4;
  p.drawRoundedRect(QRectF(0, 0, width() - 1, height() - 1), corner / 2.0, corner / 2.0);
}

}  // namespace kd
