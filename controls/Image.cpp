/*
 * Shows a picture and turns a left press and release inside the widget into one click.
 */
#include "Image.h"

#include <QMouseEvent>
#include <QPainter>

namespace kd {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const TBitmap& bitmap, qreal ratio) {
  picture_ = bitmap.Image();
  // At ratio 2 a picture 200 pixels wide covers 100 logical pixels.
  picture_.setDevicePixelRatio(ratio);
  ++pictureChanges_;
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

void TImage::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pressed_ = true;
}

void TImage::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // A release outside gives no click, yet still clears the press.
  const bool click = pressed_ && rect().contains(e->position().toPoint());
  pressed_ = false;
  if (click) emit clicked();
}

}  // namespace kd
