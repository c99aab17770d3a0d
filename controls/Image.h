#pragma once

#include <QImage>
#include <QWidget>

#include "Bitmap.h"

namespace kd {

// Shows a picture that holds its own copy of a bitmap. A bitmap of device
// pixels (ratio above 1) fills the same logical area, pixel for pixel.
class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr);
  void SetPicture(const TBitmap& bitmap, qreal ratio = 1);
  const QImage& Picture() const { return picture_; }
  // Number of times the picture has been replaced.
  int PictureChanges() const { return pictureChanges_; }
  Colour PixelAt(int x, int y) const { return TBitmap::FromRgb32(picture_.pixel(x, y)); }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  QImage picture_;
  int pictureChanges_ = 0;
  bool pressed_ = false;
};

}  // namespace kd
