#include "Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "Application.h"
#include "FocusKeeper.h"

namespace kd {

// An owned window is a dialog to the window system: X11 marks only those as
// transient for their owner.
TForm::TForm(QWidget* owner) : QDialog(owner, owner ? Qt::Dialog : Qt::Window) {}

TForm::~TForm() = default;

void TForm::SetFixedClientSize(int w, int h) {
  setWindowFlags((windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(w, h);
}

void TForm::SetDefaultButton(QPushButton* button) {
  if (defaultButton_) defaultButton_->setDefault(false);
  defaultButton_ = button;
  if (button) button->setDefault(true);
}

void TForm::SetButtonModalResult(QPushButton* button, int result) {
  connect(button, &QAbstractButton::clicked, this, [this, result] { SetModalResult(result); });
}

void TForm::CentreOnScreen() {
  // Placed by us, so the window is centred also where no window manager places it.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void TForm::FocusFirstControl() {
  // A new window starts on the first control of its tab order, as the window
  // system would choose if it activated the window before anything is disabled.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
}

void TForm::setVisible(bool visible) {
  if (!visible || isVisible() || showing_) {
    QDialog::setVisible(visible);
    return;
  }
  showing_ = true;
  for (QPushButton* b : findChildren<QPushButton*>()) {
    // In a dialog a focused auto-default button takes Enter and the default frame.
    b->setAutoDefault(false);
    b->installEventFilter(this);
  }
  emit shown();
  if (!focusWidget()) FocusFirstControl();
  CentreOnScreen();
  dialogShowing_ = true;
  QDialog::setVisible(true);
  dialogShowing_ = false;
  activateWindow();
  if (!activated_) {
    activated_ = true;
    emit activated();
  }
  showing_ = false;
  // The modal loop starts only after this returns: an end asked for meanwhile
  // waits for it.
  if (modalShowing_ && (endAfterShowing_ || (Application && Application->Terminated()))) {
    endAfterShowing_ = false;
    QMetaObject::invokeMethod(this, &TForm::EndModal, Qt::QueuedConnection);
  }
}

int TForm::ShowModal() {
  const TActiveWindowKeeper keyboard(parentWidget());
  modalShowing_ = true;
  modalResult_ = mrNone;
  exec();
  modalShowing_ = false;
  return modalResult_;
}

void TForm::EndModal() {
  if (!modalShowing_) return;
  if (showing_)
    endAfterShowing_ = true;
  else
    done(modalResult_);
}

void TForm::SetModalResult(int result) {
  // A result set while the window is being shown (during the activation's
  // drawing) is dropped, as a modal showing does.
  if (modalShowing_ && showing_) return;
  modalResult_ = result;
  if (modalShowing_ && result != mrNone) done(result);
}

void TForm::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // A button the user focused takes Enter itself; elsewhere the default button does.
    QPushButton* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* target = focused && focused == enterButton_ ? focused : defaultButton_;
    if (target && target->isEnabled() && target->isVisible()) {
      target->click();
      return;
    }
  } else if (key == Qt::Key_Escape) {
    if (cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible()) {
      cancelButton_->click();
      return;
    }
  }
  QWidget::keyPressEvent(event);  // not QDialog's: Esc alone would reject
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QPushButton*>(watched);
  // While showing, the dialog hands the focus widget a focus event of its own.
  if (button && event->type() == QEvent::FocusIn && !dialogShowing_) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason ||
        why == Qt::ShortcutFocusReason)
      enterButton_ = button;
  } else if (button && event->type() == QEvent::MouseButtonPress) {
    enterButton_ = button;  // a click on a button that already has the focus
  } else if (button && event->type() == QEvent::EnabledChange && !button->isEnabled()) {
    if (enterButton_ == button) enterButton_ = nullptr;
  }
  return QDialog::eventFilter(watched, event);
}

void TForm::closeEvent(QCloseEvent* event) {
  if (modalShowing_) {
    event->ignore();
    SetModalResult(mrCancel);
    return;
  }
  if (Application && Application->MainForm() == this) {
    // The main window stays on screen; the application ends when its loop sees this.
    event->ignore();
    Application->Terminate();
    return;
  }
  event->accept();
}

}  // namespace kd
