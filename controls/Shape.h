#pragma once

#include <QWidget>

namespace kd {

// The zoom frame: a rounded rectangle (corner ellipse a quarter of the shorter
// side) outlined with a dotted pen that inverts the pixels below; inside clear.
class TShape : public QWidget {
 public:
  explicit TShape(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace kd
