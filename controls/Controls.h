#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "Events.h"

namespace kd {

// A colour as the window system gives it: red in the low byte, then green, then blue.
using TColor = std::uint32_t;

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

// A lowered box; two pixels high it reads as an etched line.
class TBevel : public QWidget {
 public:
  explicit TBevel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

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

// Off-screen bitmap whose single pixels are set; pixels outside are ignored.
class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  void SetWidth(int w) { Resize(w, height_); }
  void SetHeight(int h) { Resize(width_, h); }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void SetPixel(int x, int y, TColor c) {
    if (unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_)) {
      if (!bits_) Detach();
      reinterpret_cast<quint32*>(bits_ + std::ptrdiff_t(y) * stride_)[x] = ToRgb32(c);
    }
  }
  // The pixels of column x from the top, one by one, as SetPixel sets them.
  void SetColumn(int x, const TColor* colours, int count);
  TColor Pixel(int x, int y) const;
  // Whoever keeps this image holds a copy: the next pixel set here writes to a
  // bitmap of our own again.
  const QImage& Image() const {
    bits_ = nullptr;
    return image_;
  }

  static quint32 ToRgb32(TColor c) {
    return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
  }
  static TColor FromRgb32(QRgb p) {
    return TColor(qRed(p)) | TColor(qGreen(p)) << 8 | TColor(qBlue(p)) << 16;
  }

 private:
  void Resize(int w, int h);
  void Detach();

  QImage image_;
  mutable uchar* bits_ = nullptr;
  qsizetype stride_ = 0;
  int width_ = 0, height_ = 0;
};

// The window's device pixels per logical pixel, and a logical size in device
// pixels, rounded: what a picture is drawn at to be crisp on the screen.
qreal PixelRatio(const QWidget* w);
QSize DeviceSize(const QWidget* w, QSize logical);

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
  TColor PixelAt(int x, int y) const { return TBitmap::FromRgb32(picture_.pixel(x, y)); }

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

// The zoom frame: a rounded rectangle (corner ellipse a quarter of the shorter
// side) outlined with a dotted pen that inverts the pixels below; inside clear.
class TShape : public QWidget {
 public:
  explicit TShape(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A transparent surface that reports the pointer over it. As on the original
// desktop, only the left button captures the pointer: moves and releases outside
// arrive only while it is held. The mouse's back and forward buttons are not
// its own: they go on to its parent.
class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPaintBox(QWidget* parent = nullptr);
  // A wheel's notch, as WheelDelta counts it.
  static constexpr int kWheelNotch = 120;

 signals:
  void mouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void mouseMove(TShiftState shift, int x, int y);
  void mouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Once a notch: +kWheelNotch turned away from the user, -kWheelNotch towards.
  void mouseWheel(TShiftState shift, int wheelDelta, int x, int y);

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;

 private:
  bool leftHeld_ = false;
  int wheel_ = 0;  // turned since the last notch, for wheels finer than a notch
};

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
