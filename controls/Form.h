#pragma once

#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include "Events.h"

namespace kd {

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// A top-level window with creation, shown and activation events, a default and a
// cancel button, and modal showing. Modality, the modal loop and its result
// are QDialog's; Enter and Esc are ours, because a dialog's auto-default
// buttons would let Enter click wherever the focus happens to land.
class TForm : public QDialog {
  Q_OBJECT
 public:
  // With an owner the window is its transient: the window manager keeps it
  // above the owner and minimises and restores the two together.
  explicit TForm(QWidget* owner = nullptr);
  ~TForm() override;

  void DoCreate() { emit created(); }

  // Single fixed border, system menu and minimise only, client area w by h.
  void SetFixedClientSize(int w, int h);

  // The default button also carries the frame the style draws for it.
  void SetDefaultButton(QPushButton* button);
  void SetCancelButton(QPushButton* button) { cancelButton_ = button; }
  // Clicking the button sets the form's modal result before its own handler runs.
  void SetButtonModalResult(QPushButton* button, int result);

  // Showing raises the shown event each time, then the activation once.
  void setVisible(bool visible) override;
  // Runs the window's modal loop; returns the modal result (mrNone when the
  // program ended meanwhile).
  int ShowModal();
  bool IsModalShowing() const { return modalShowing_; }
  // Leaves the modal loop with the result as it stands (the program's end).
  void EndModal();

  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result);
  bool Activated() const { return activated_; }

 signals:
  void created();
  // Each time the window is shown, before it appears.
  void shown();
  // Once, when the window is first shown, whether or not the window system
  // sends an activation of its own (a bare X server sends none).
  void activated();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FocusFirstControl();
  void CentreOnScreen();

  QPushButton* defaultButton_ = nullptr;
  // The push button the user focused by Tab or click and that has not been
  // disabled since: Enter clicks it instead of the default button.
  QPointer<QPushButton> enterButton_;
  QPushButton* cancelButton_ = nullptr;
  bool activated_ = false;
  // From the start of a showing to the end of its activation event.
  bool showing_ = false;
  bool dialogShowing_ = false;
  bool modalShowing_ = false;
  bool endAfterShowing_ = false;
  int modalResult_ = mrNone;
};

}  // namespace kd
