#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace kd {

// Progress bar: a horizontal bar from MinValue to MaxValue, no text. Progress
// takes every value it is given; the screen follows at most once a frame, so a
// drawing that sets it per column does not spend its time repainting the bar.
class TGauge : public QWidget {
  Q_OBJECT
 public:
  explicit TGauge(QWidget* parent = nullptr);
  static constexpr int kFrameMs = 16;
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  int Progress() const { return progress_; }
  void SetMinValue(int v);
  void SetMaxValue(int v);
  void SetProgress(int v);

 signals:
  // Every new position, at once (a drawing moves it once a column).
  void progressChanged(int progress);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int FilledWidth() const;
  void Repaint();
  int min_ = 0, max_ = 100, progress_ = 0;
  QElapsedTimer sincePaint_;
  QTimer pendingPaint_;
};

}  // namespace kd
