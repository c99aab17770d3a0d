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

// Runs an event handler; an exception that leaves it goes to the application's
// error box, and the program carries on with the next event.
void Dispatch(const std::function<void()>& handler);

inline void Fire(const TNotifyEvent& handler, TObject* sender) {
  if (handler) Dispatch([&] { handler(sender); });
}

// Binds a handler to a button's click (also Space, Enter and Esc where the
// window routes them there).
void BindClick(QAbstractButton* button, TNotifyEvent handler);
template <class Window>
void BindClick(QAbstractButton* button, Window* window, void (Window::*handler)(TObject*)) {
  BindClick(button, [window, handler](TObject* sender) { (window->*handler)(sender); });
}

// Connects an event signal of a control (or of the window itself) to a
// handler of the window, which gets the control as its sender followed by the
// signal's arguments; an exception that leaves the handler goes to the error box.
template <class Sender, class SignalOwner, class Window, class... Args>
void Bind(Sender* sender, void (SignalOwner::*event)(Args...), Window* window,
          void (Window::*handler)(TObject*, Args...)) {
  QObject::connect(sender, event, window, [sender, window, handler](Args... args) {
    Dispatch([&] { (window->*handler)(sender, args...); });
  });
}

TMouseButton ToMouseButton(Qt::MouseButton b);

}  // namespace kd
