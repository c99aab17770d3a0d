/*
 * Implements the widgets that the forms are built from, and the bitmap whose pixels they show.
 * Setters store a value and request a repaint; the paint handlers then draw from the stored state,
 * sharing DrawBevel for sunken and raised edges. A finished TBitmap reaches the screen through
 * TImage::SetPicture, which keeps its own QImage. Mouse input goes the other way: the handlers
 * turn Qt events into signals, using flags kept between press and release.
 */
#include "Controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <new>

namespace kd {

namespace {

// Each round draws a ring one pixel thick and shrinks r by it, so the caller gets back the area
// inside the bevel: 100x20 with width 1 becomes 98x18. With None, r is unchanged.
void DrawBevel(QPainter& p, QRect& r, TBevelCut cut, int width, const QPalette& pal) {
  if (cut == TBevelCut::None) return;
  const QColor shadow = pal.color(QPalette::Dark);
  const QColor light = pal.color(QPalette::Light);
  const QColor topLeft = cut == TBevelCut::Lowered ? shadow : light;
  const QColor bottomRight = cut == TBevelCut::Lowered ? light : shadow;
  for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    r.adjust(1, 1, -1, -1);
  }
}

}  // namespace

// --- TCustomPanel ---

TCustomPanel::TCustomPanel(QWidget* parent) : QWidget(parent) {
  resize(185, 41);
  color_ = palette().color(QPalette::Window);
  setFocusPolicy(Qt::NoFocus);
}

void TCustomPanel::SetBevelOuter(TBevelCut b) {
  bevelOuter_ = b;
  update();
}

void TCustomPanel::SetBevelInner(TBevelCut b) {
  bevelInner_ = b;
  update();
}

QColor TCustomPanel::Color() const {
  // Looked up at each call, so a change of the parent's palette shows at the next paint.
  if (parentColor_ && parentWidget()) return parentWidget()->palette().color(QPalette::Window);
  return color_;
}

void TCustomPanel::SetColor(const QColor& c) {
  color_ = c;
  // Without this, Color() would go on returning the parent's colour.
  parentColor_ = false;
  update();
}

void TCustomPanel::SetParentColor(bool on) {
  parentColor_ = on;
  update();
}

void TCustomPanel::paintEvent(QPaintEvent*) {
  Paint();
}

void TCustomPanel::Paint() {
  QPainter p(this);
  QRect r = rect();
  DrawBevel(p, r, bevelOuter_, bevelWidth_, palette());
  // The border lies between the two bevels. With both bevels and widths of 1 and a border of 2, a
  // 185x41 panel shrinks to 183x39, 179x35 and finally 177x33, which is filled.
  r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
  DrawBevel(p, r, bevelInner_, bevelWidth_, palette());
  p.fillRect(r, Color());
  if (!caption_.isEmpty()) p.drawText(r, Qt::AlignCenter, caption_);
}

// --- TBevel ---

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  DrawBevel(p, r, TBevelCut::Lowered, 1, palette());
}

// --- TGauge ---

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
  pendingPaint_.setSingleShot(true);
  connect(&pendingPaint_, &QTimer::timeout, this, [this] { update(); });
}

// Limits how often progress repaints the gauge. Within kFrameMs of the last paint, a one-shot
// timer waits out the rest, so the latest value is shown even if no further change follows. A
// timer already running covers later changes too, since painting reads the current values.
void TGauge::Repaint() {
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

// Progress outside the range is clamped, and an empty range gives 0 instead of a division by zero.
// For a width of 102 and a range of 0 to 400, progress 100 fills 100 * 100 / 400 = 25 pixels.
int TGauge::FilledWidth() const {
  const int inner = width() - 2;
  if (max_ <= min_ || inner <= 0) return 0;
  const long long done = std::clamp<long long>(progress_ - min_, 0, max_ - min_);
  return int(done * inner / (max_ - min_));
}

void TGauge::SetProgress(int v) {
  if (v == progress_) return;
  const int before = FilledWidth();
  progress_ = v;
  // Steps too small to move the bar by a pixel cost no repaint, but the signal still reports them.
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

// --- TBitmap ---

void TBitmap::Resize(int w, int h) {
  width_ = w;
  height_ = h;
  if (w <= 0 || h <= 0) {
    image_ = QImage();
    bits_ = nullptr;
    stride_ = 0;
    return;
  }
  QImage image(w, h, QImage::Format_RGB32);
  // QImage reports a failed allocation only as a null image; thrown as bad_alloc, it reaches the
  // handlers in Dispatch that show the out-of-memory message.
  if (image.isNull()) throw std::bad_alloc();
  image.fill(Qt::white);
  image_ = std::move(image);
  Detach();
}

void TBitmap::Detach() {
  bits_ = image_.bits();
  stride_ = image_.bytesPerLine();
}

void TBitmap::SetColumn(int x, const TColor* colours, int count) {
  if (unsigned(x) >= unsigned(width_)) return;
  // Image() dropped the pointer because its caller may share the pixels; fetching it again gives
  // this bitmap its own copy to write to.
  if (!bits_) Detach();
  uchar* p = bits_ + std::ptrdiff_t(x) * 4;
  for (int y = 0, n = std::min(count, height_); y < n; ++y, p += stride_)
    *reinterpret_cast<quint32*>(p) = ToRgb32(colours[y]);
}

TColor TBitmap::Pixel(int x, int y) const {
  return FromRgb32(image_.pixel(x, y));
}

// --- TImage ---

qreal PixelRatio(const QWidget* w) {
  return w->devicePixelRatioF();
}

// At a ratio of 1.5, a logical 400x320 becomes 600x480 device pixels.
QSize DeviceSize(const QWidget* w, QSize logical) {
  const qreal ratio = PixelRatio(w);
  return {qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const TBitmap& bitmap, qreal ratio) {
  picture_ = bitmap.Image();
  // Lets device pixels be painted at logical size: 600 pixels at ratio 1.5 cover 400.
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
  // A click needs both its press and its release inside the image; dragging out before letting go
  // cancels it.
  const bool click = pressed_ && rect().contains(e->position().toPoint());
  pressed_ = false;
  if (click) emit clicked();
}

// --- TShape ---

TShape::TShape(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Inverts what lies beneath, so the outline shows on both black and white.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  QPen pen(Qt::black);
  pen.setCosmetic(true);
  pen.setWidth(0);
  pen.setDashPattern({1.0, 1.0});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The radius is half of this: an 80x40 shape gives 10 and so a radius of 5.
  const int corner = std::min(width(), height()) / 4;
  p.drawRoundedRect(QRectF(0, 0, width() - 1, height() - 1), corner / 2.0, corner / 2.0);
}

// --- TPaintBox ---

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt would send moves only while a button is held.
  setMouseTracking(true);
}

static TShiftState Shift(const QMouseEvent* e) {
  return {e->modifiers(), e->buttons()};
}

static bool Navigates(Qt::MouseButton b) {
  return b == Qt::BackButton || b == Qt::ForwardButton;
}

void TPaintBox::mousePressEvent(QMouseEvent* e) {
  // An ignored event goes on to the parent widget, which can handle back and forward.
  if (Navigates(e->button())) return e->ignore();
  if (e->button() == Qt::LeftButton) leftHeld_ = true;
  const QPoint pos = e->position().toPoint();
  emit mouseDown(ToMouseButton(e->button()), Shift(e), pos.x(), pos.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* e) {
  // A flag left over from a lost release would make plain hovering count as a drag.
  if (!(e->buttons() & Qt::LeftButton)) leftHeld_ = false;  // its release went elsewhere
  const QPoint pos = e->position().toPoint();
  // While the left button is held, moves outside are reported too, so coordinates may be negative
  // or beyond the size.
  if (!leftHeld_ && !rect().contains(pos)) return;
  emit mouseMove(Shift(e), pos.x(), pos.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* e) {
  if (Navigates(e->button())) return e->ignore();
  const QPoint pos = e->position().toPoint();
  // Kept before the flag is cleared, since the checks below need the state at the time of the
  // release.
  const bool captured = leftHeld_;
  if (e->button() == Qt::LeftButton) {
    leftHeld_ = false;
    // The left button's press went to whatever had the pointer then (here, only
    // ourselves while disabled), and so does its release.
    if (!captured) return;
  }
  if (!captured && !rect().contains(pos)) return;
  emit mouseUp(ToMouseButton(e->button()), Shift(e), pos.x(), pos.y());
}

void TPaintBox::wheelEvent(QWheelEvent* e) {
  // Fine-grained devices send parts of a notch. They add up here and the remainder is kept: three
  // events of half a notch emit one signal and leave half a notch.
  wheel_ += e->angleDelta().y();
  const QPoint pos = e->position().toPoint();
  const TShiftState shift{e->modifiers(), e->buttons()};
  for (; wheel_ >= kWheelNotch; wheel_ -= kWheelNotch)
    emit mouseWheel(shift, kWheelNotch, pos.x(), pos.y());
  for (; wheel_ <= -kWheelNotch; wheel_ += kWheelNotch)
    emit mouseWheel(shift, -kWheelNotch, pos.x(), pos.y());
}

// --- TStatusBar ---

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {}

void TStatusBar::AddPanel(int width, const QString& text) {
  panels_.push_back({width, text});
  // Repaints the whole bar, because the panel that was last until now shrinks back to its own
  // width.
  update();
}

void TStatusBar::SetPanelText(int i, const QString& text) {
  // at() throws for an index out of range, including a negative one, which converts to a huge
  // number.
  Panel& panel = panels_.at(std::size_t(i));
  if (panel.text == text) return;
  panel.text = text;
  update(PanelRect(i));
}

// Panels stand 2 pixels apart, and the last one ignores its width and takes the rest. Widths of
// 100 and 50 before the last, in a bar of 300, put it at 154 with 146 pixels.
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
