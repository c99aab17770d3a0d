/*
 * Paints a row of lowered text panels, whose places are summed from the stored widths whenever
 * needed, so a change of text repaints just its own panel.
 */
#include "StatusBar.h"

#include <QPainter>
#include <algorithm>

#include "Panel.h"

namespace kd {

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {}

void TStatusBar::AddPanel(int width, const QString& text) {
  panels_.push_back({width, text});
  update();
}

void TStatusBar::SetPanelText(int i, const QString& text) {
  Panel& panel = panels_.at(std::size_t(i));
  if (panel.text == text) return;
  panel.text = text;
  update(PanelRect(i));
}

// Widths 50 and 80 put panel 2 at 52 + 82 = 134; last in a 300 wide bar, it gets 166 instead of
// its own width, and 0 when the bar ends before it.
QRect TStatusBar::PanelRect(int i) const {
  int left = 0;
  for (int k = 0; k < i; ++k)
    left += panels_[std::size_t(k)].width + 2;
  const bool last = i == PanelCount() - 1;
  const int w = last ? width() - left : panels_[std::size_t(i)].width;
  return QRect(left, 2, std::max(0, w), height() - 2);
}

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  for (int i = 0; i < PanelCount(); ++i) {
    QRect r = PanelRect(i);
    DrawBevel(p, r, TBevelCut::Lowered, 1, palette());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               panels_[std::size_t(i)].text);
  }
}

}  // namespace kd
