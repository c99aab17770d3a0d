#pragma once

#include <QAction>
#include <QLabel>
#include <QPoint>
#include <QWidget>
#include <deque>
#include <functional>

#include "Gauge.h"
#include "Image.h"
#include "Picture.h"
#include "ViewHistory.h"

namespace kd {

class TMainForm;

// The main window's view on the whole screen, at the screen's device pixels:
// the same centre and scale, more of the plane. It explores the main
// window's own view, total and history, with the limit and colour order of
// its fields. Dragging pans, the wheel zooms about the pointer by the
// up-down's factor, the main window's keys work here on this picture, and
// F11 or Esc leaves it: the main window then draws the view reached.
class TFullPicture : public QWidget {
  Q_OBJECT
 public:
  explicit TFullPicture(TMainForm& main);

  TImage* Image;
  TGauge* Gauge;   // on the picture, while a drawing runs
  QLabel* Status;  // on the picture: the number under the pointer

  QAction* LeaveAction;      // F11, Esc
  QAction* SaveAction;       // Ctrl+S: this picture at its size, with its view
  QAction* CopyViewAction;   // Ctrl+C
  QAction* PasteViewAction;  // Ctrl+V
  QAction* BackAction;       // Alt+Left
  QAction* ForwardAction;    // Alt+Right
  QAction* StopAction;       // Ctrl+.
  QAction* PanActions[4];    // Ctrl+Left, Ctrl+Right, Ctrl+Up, Ctrl+Down

  // Draws the current view at this widget's size; a drawing under way stops
  // first. During it the pending messages run, and a pan, a zoom or a key
  // stops it and goes on from the view being drawn.
  void Draw();
  bool Drawing() const { return drawing_; }

  // What the picture on screen shows, as drawn (logical pixels), and the
  // device pixels per logical one.
  PictureSettings Shown;
  qreal ShownRatio = 1;
  Extended ShownTotal = 1;

 signals:
  // Left by F11 or Esc, or closed.
  void left();

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  // Runs command now, or after the drawing under way has stopped.
  void Command(std::function<void()> command);
  void Pan(int dx, int dy);
  void Leave();
  void ShowPoint(QPoint at);
  // Back or forward to step (none at either end): its settings, and its
  // picture unless this one shows it.
  void GoTo(const ViewStep* step);
  // Whether the picture here is the current view with the fields' settings.
  bool ShowsCurrent() const;

  TMainForm& main_;
  bool drawing_ = false, stop_ = false, runningCommands_ = false;
  std::deque<std::function<void()>> pending_;
  bool dragging_ = false;
  QPoint pressedAt_;
  int wheelRest_ = 0;
};

}  // namespace kd
