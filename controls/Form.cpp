#include "Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "Application.h"

namespace kd {

TForm::TForm() : QWidget(nullptr) {}

TForm::~TForm() = default;

void TForm::SetFixedClientSize(int w, int h) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(w, h);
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

void TForm::ShowAndActivate() {
  Fire(OnShow, this);
  CentreOnScreen();
  show();
  activateWindow();
  if (!activated_) {
    activated_ = true;
    Fire(OnActivate, this);
  }
}

void TForm::Show() {
  ShowAndActivate();
}

int TForm::ShowModal() {
  setWindowModality(Qt::ApplicationModal);
  modalShowing_ = true;
  ShowAndActivate();
  // A close asked for before the loop starts (during the activation's drawing)
  // is dropped here, as a modal showing does.
  modalResult_ = mrNone;
  QEventLoop loop;
  modalLoop_ = &loop;
  Application->RunModalLoop(loop);
  modalLoop_ = nullptr;
  modalShowing_ = false;
  hide();
  setWindowModality(Qt::NonModal);
  return modalResult_;
}

void TForm::SetModalResult(int result) {
  modalResult_ = result;
  if (modalLoop_ && result != mrNone) modalLoop_->quit();
}

void TForm::Close() {
  if (modalShowing_) {
    SetModalResult(mrCancel);
    return;
  }
  close();
}

void TForm::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // A focused button takes Enter itself; elsewhere the default button does.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* target = focused ? focused : defaultButton_;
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
  QWidget::keyPressEvent(event);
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
