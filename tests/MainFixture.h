#pragma once

// A main window as the program starts it, and helpers to drive it.
#include <QtTest>
#include <functional>
#include <memory>

#include "Drawing.h"
#include "ExactText.h"
#include "IterationLimit.h"
#include "JuliaUnit.h"
#include "MainUnit.h"

namespace kdtest {

using namespace kd;

// Creates and shows the main window the way start-up does (first drawing included).
inline TMainForm* StartMainForm() {
  return ShowMainWindow(*Application);
}

// What the main window explores.
inline Explorer& State() {
  return MainForm->State;
}

inline void StopMainForm() {
  delete MainForm;
  MainForm = nullptr;
  Application->SetMainForm(nullptr);
  Application->ClearTermination();
  Application->ErrorBox = nullptr;
}

inline void Mouse(QWidget* w, QEvent::Type type, int x, int y,
                  Qt::MouseButton button = Qt::LeftButton) {
  Qt::MouseButtons held = Qt::NoButton;
  if (type == QEvent::MouseButtonPress) held = button;
  if (type == QEvent::MouseMove) held = button;
  QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)),
                type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
  Mouse(w, QEvent::MouseButtonPress, x, y, b);
}
inline void Release(QWidget* w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
  Mouse(w, QEvent::MouseButtonRelease, x, y, b);
}
// A move with no button held (held = NoButton) or with one.
inline void Move(QWidget* w, int x, int y, Qt::MouseButton held = Qt::NoButton) {
  Mouse(w, QEvent::MouseMove, x, y, held);
}
inline void Click(QWidget* w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
  Press(w, x, y, b);
  Release(w, x, y, b);
}
// A drag with the left button from one point to another, held in every move.
inline void Drag(QWidget* w, QPoint from, QPoint to) {
  Press(w, from.x(), from.y());
  const QPoint half = (from + to) / 2;
  Move(w, half.x(), half.y(), Qt::LeftButton);
  Move(w, to.x(), to.y(), Qt::LeftButton);
  Release(w, to.x(), to.y());
}

// Every bit of an extended number, as a hexadecimal float.
inline QString Hex(Extended x) {
  return QString::fromStdString(HexText(x));
}

// Every bit of the view and of the total.
inline QString ViewState() {
  return Hex(State().CenterRe()) + " " + Hex(State().CenterIm()) + " " + Hex(State().PixelScale()) +
         " total " + Hex(State().TotalZoom());
}

// The mouse wheel turned by delta (120 a notch, away from the user above 0)
// at x, y of w.
inline void Wheel(QWidget* w, int x, int y, int delta) {
  QWheelEvent e(QPointF(x, y), w->mapToGlobal(QPointF(x, y)), QPoint(), QPoint(0, delta),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

inline std::u16string U16Text(const QString& s) {
  return s.toStdU16String();
}

inline QString U16(const std::u16string& s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

// The up-down at zoom factor p, a step at a time as its arrows go.
inline void SetFactor(TMainForm* f, int p) {
  while (f->UpDown->Position() < p)
    f->UpDown->Step(1);
  while (f->UpDown->Position() > p)
    f->UpDown->Step(-1);
}

// The main picture the renderer gives for a view, limit and order.
inline QImage ReferenceMandelbrot(const View& view, int limit, ChannelOrder order, int w = 400,
                                  int h = 320) {
  QImage img(w, h, QImage::Format_RGB32);
  std::vector<Colour> column(static_cast<std::size_t>(h));
  const Extended b = EscapeThreshold();
  for (int x = -w / 2; x < w / 2; ++x) {
    MandelbrotColumn(view, x, h / 2, limit, b, order, column.data());
    for (int y = 0; y < h; ++y)
      img.setPixel(x + w / 2, y, TBitmap::ToRgb32(column[std::size_t(y)]));
  }
  return img;
}

inline QImage ReferenceJulia(Extended cRe, Extended cIm, JuliaVariant variant, ChannelOrder order,
                             int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  std::vector<Colour> column(std::size_t(h + 1));
  const Extended b = EscapeThreshold();
  for (int col = 0; col < w; ++col) {
    JuliaColumn(col, w, h, cRe, cIm, variant, b, order, column.data());
    for (int row = 0; row < h; ++row)
      img.setPixel(col, row, TBitmap::ToRgb32(column[std::size_t(row)]));
  }
  return img;
}

// Runs action once, from the message pump of a drawing, when the drawing has
// reached the given column. Drawing or not, the timer lives as long as the
// returned object.
inline std::unique_ptr<QTimer> OnceAtColumn(TMainForm* f, int column,
                                            std::function<void()> action) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(0);
  QObject::connect(timer.get(), &QTimer::timeout, [t = timer.get(), f, column, action] {
    if (f->Gauge->Progress() < column) return;
    t->stop();
    action();
  });
  timer->start();
  return timer;
}

// Runs action on the Julia window once it is shown modally, active and its
// picture drawn; the action must close it.
inline void WhenJuliaWindowDrawn(std::function<void(TJuliaForm*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    TJuliaForm* f = JuliaForm;
    if (!f || !f->IsModalShowing() || f->Image->Picture().isNull()) return;
    if (QApplication::activeWindow() != f) return;  // as the user meets it: in front, focused
    timer->stop();
    timer->deleteLater();
    action(f);
  });
  timer->start();
}

}  // namespace kdtest
