/*
 * Draws the bar and thins out its repaints. The setters go through Repaint, which updates at once
 * or arms one timer, and paintEvent restarts the clock that decides between them.
 */
#include "Gauge.h"

#include <QPainter>
#include <algorithm>

namespace kd {

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
  pendingPaint_.setSingleShot(true);
  connect(&pendingPaint_, &QTimer::timeout, this, [this] { update(); });
}

void TGauge::Repaint() {
  // The clock is invalid until the first paint, so earlier changes update at once. A change 5 ms
  // after a paint waits the remaining 11.
  if (!sincePaint_.isValid() || sincePaint_.elapsed() >= kFrameMs)
    update();
  else if (!pendingPaint_.isActive())
    pendingPaint_.start(int(kFrameMs - sincePaint_.elapsed()));
}

void TGauge::SetMinValue(int v) {
  if (v == min_) return;
  min_ = v;
  Repaint();
}

void TGauge::SetMaxValue(int v) {
  if (v == max_) return;
  max_ = v;
  Repaint();
}

int TGauge::FilledWidth() const {
  const int inner = width() - 2;
  if (max_ <= min_ || inner <= 0) return 0;
  // Positions outside the range give an empty or full bar. With 0 to 100, progress 25 and width
  // 202, 50 pixels fill.
  const long long done = std::clamp<long long>(progress_ - min_, 0, max_ - min_);
  return int(done * inner / (max_ - min_));
}

void TGauge::SetProgress(int v) {
  if (v == progress_) return;
  const int before = FilledWidth();
  progress_ = v;
  // A step too small to change the filled pixels skips the repaint but is still signalled.
  if (FilledWidth() != before) Repaint();
  emit progressChanged(v);
}

void TGauge::paintEvent(QPaintEvent*) {
  sincePaint_.restart();
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.fillRect(QRect(1, 1, FilledWidth(), height() - 2), palette().color(QPalette::Highlight));
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace kd
