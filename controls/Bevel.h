#pragma once

#include <QWidget>

namespace kd {

// A lowered box; two pixels high it reads as an etched line.
class TBevel : public QWidget {
 public:
  explicit TBevel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace kd
