#pragma once

#include <QAction>
#include <QLabel>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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
  QLabel* Status;  // on the picture: the number under the pointer, or what Ctrl+S said

  QAction* LeaveAction;      // F11, Esc
  QAction* SaveAction;       // Ctrl+S: this picture at its size, with its view
  QAction* CopyViewAction;   // Ctrl+C
  QAction* PasteViewAction;  // Ctrl+V
  QAction* BackAction;       // Alt+Left
  QAction* ForwardAction;    // Alt+Right
  QAction* StopAction;       // Ctrl+.
  QAction* PanActions[4];    // Ctrl+Left, Ctrl+Right, Ctrl+Up, Ctrl+Down
  QAction* VideoAction;      // Ctrl+Shift+S: a zoom video to this picture's view
  // The colours, anew at once from the counts on screen: R and Shift+R the
  // next and the previous scheme (the three bands among them), + and -
  // denser and sparser, [ and ] the offset back and on, A the automatic density.
  QAction* ColourActions[7];
  QLabel* Hint;  // the colour keys, until the pointer moves or one is pressed

  // Draws the current view at this widget's size. During it the pending
  // messages run: a pan, a zoom or a key takes its step at once and stops
  // the drawing, and only the view the last of them reaches is drawn next.
  // Called during a drawing, it stops it and draws once it has ended.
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
  // A step of the view, then its picture: at once, or during a drawing, the
  // drawing stops and draws the view reached once it has ended. A step that
  // throws has changed nothing, and the drawing goes on.
  void Step(const std::function<void()>& step);
  // One picture of the current view; false when it stopped.
  bool DrawOnce();
  void Pan(int dx, int dy);
  void ShowPoint(QPoint at);
  // A line on the picture's bottom left, where the number under the pointer shows.
  void Say(const QString& text);
  // Back or forward to step (none at either end): its settings, and its
  // picture unless this one shows it.
  void GoTo(const ViewStep* step);
  // Left: at once, also during a drawing; the main window hears of it once
  // no drawing of this picture is under way.
  void Leave();
  // Whether the picture here is the current view with the fields' settings.
  bool ShowsCurrent() const;
  enum class ColourKey { Next, Previous, Denser, Sparser, OffsetBack, OffsetOn, Auto };
  void Colours(ColourKey key);
  // The picture on screen coloured anew from its counts with the scheme chosen.
  void Recolour();
  // The scheme chosen, at the density the picture on screen was coloured with.
  std::optional<ColourScheme> UsedScheme() const;
  QString ColoursText() const;

  TMainForm& main_;
  bool drawing_ = false, stop_ = false;
  // The view reached during a drawing is drawn once it has ended.
  bool redraw_ = false;
  bool leaving_ = false;
  bool dragging_ = false;
  QPoint pressedAt_, dragFrom_;
  // Where the pointer was last seen over the picture; none before it moved there.
  std::optional<QPoint> pointer_;
  int wheelRest_ = 0;
  // The picture on screen's escape counts, device pixels row after row, and
  // the density it was coloured with.
  std::vector<std::uint32_t> counts_;
  int density_ = 0;
};

}  // namespace kd
