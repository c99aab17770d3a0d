#pragma once

#include <QColor>
#include <QPainter>
#include <QString>
#include <QWidget>

namespace kd {

enum class TBevelCut { None, Lowered, Raised };

// A container that paints a bevel, its colour and a centred caption.
class TCustomPanel : public QWidget {
 public:
  explicit TCustomPanel(QWidget* parent = nullptr);

  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut b);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut b);
  int BevelWidth() const { return bevelWidth_; }
  int BorderWidth() const { return borderWidth_; }
  QString Caption() const { return caption_; }

  // The panel's own colour, or its parent's while ParentColor is on.
  QColor Color() const;
  void SetColor(const QColor& c);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool on);

 protected:
  virtual void Paint();
  void paintEvent(QPaintEvent*) final;

 private:
  TBevelCut bevelOuter_ = TBevelCut::Raised;
  TBevelCut bevelInner_ = TBevelCut::None;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  QString caption_;
  QColor color_;
  bool parentColor_ = false;
};

using TPanel = TCustomPanel;

// Paints width rings of a bevel of the cut's kind inside r, and leaves r
// inside them.
void DrawBevel(QPainter& p, QRect& r, TBevelCut cut, int width, const QPalette& pal);

}  // namespace kd
