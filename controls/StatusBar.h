#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace kd {

// Status bar with panels; the last one reaches the right end.
class TStatusBar : public QWidget {
 public:
  explicit TStatusBar(QWidget* parent = nullptr);
  void AddPanel(int width, const QString& text = QString());
  int PanelCount() const { return int(panels_.size()); }
  QString PanelText(int i) const { return panels_.at(std::size_t(i)).text; }
  void SetPanelText(int i, const QString& text);
  QRect PanelRect(int i) const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  struct Panel {
    int width;
    QString text;
  };
  std::vector<Panel> panels_;
};

}  // namespace kd
