#pragma once

#include <QAbstractButton>
#include <QObject>
#include <functional>

namespace kd {

using TObject = QObject;

enum class TMouseButton { Left, Right, Middle };

// Modifier keys and held mouse buttons of a pointer event.
struct TShiftState {
  Qt::KeyboardModifiers keys;
  Qt::MouseButtons buttons;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

// Runs an event handler; an exception that leaves it goes to the application's
// error box, and the program carries on with the next event.
void Dispatch(const std::function<void()>& handler);

inline void Fire(const TNotifyEvent& handler, TObject* sender) {
  if (handler) Dispatch([&] { handler(sender); });
}

// Binds a handler to a button's click (also Space, Enter and Esc where the
// window routes them there).
void BindClick(QAbstractButton* button, TNotifyEvent handler);

TMouseButton ToMouseButton(Qt::MouseButton b);

}  // namespace kd
