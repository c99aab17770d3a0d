#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CoarseToFine.h"
#include "Explorer.h"

#include "Gauge.h"
#include "Image.h"
#include "Picture.h"
#include "ViewHistory.h"

namespace kd {

class TMainForm;

// The picture being drawn, coarse to fine, over the exact one: one pixel a
// block of the level shown, each block filled with it, clear where it has
// nothing to show.
class TSketch : public QWidget {
 public:
  explicit TSketch(QWidget* parent);
  // The picture of a level to write into: one pixel a block of step device
  // pixels (its contents kept when it has the size already), then shown.
  QImage& Canvas(int columns, int rows, int step, qreal ratio);
  void Shown();
  // The level's pixels, and the device pixels a side of one's block.
  const QImage& Picture() const { return picture_; }
  int Step() const { return step_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage picture_;
  int step_ = 1;
  qreal ratio_ = 1;
};

// The main window's view on the whole screen, at the screen's device pixels:
// the same centre and scale, more of the plane. It explores the main
// window's own view, total and history, with the limit and colour order of
// its fields. Dragging pans, the wheel zooms about the pointer by the
// up-down's factor, the main window's keys work here on this picture, and
// F11 or Esc leaves it: the main window then draws the view reached.
//
// Or the Julia set of one c, over a view, total, history, limit, colour order
// and scheme of its own, the same keys and mouse exploring them; the main
// window's are not touched. It is a window of opener's, which gets the
// keyboard back when it is left.
class TFullPicture : public QWidget {
  Q_OBJECT
 public:
  explicit TFullPicture(TMainForm& main);
  // The Julia view of julia (its c, view per logical pixel, limit, order and
  // scheme), its history starting there.
  TFullPicture(TMainForm& main, QWidget* opener, const PictureSettings& julia);
  ~TFullPicture() override;

  TImage* Image;    // the exact picture of the view Shown, the one Ctrl+S saves
  TSketch* Sketch;  // over it, while its next picture is drawn coarse to fine
  TGauge* Gauge;    // on the picture, while a drawing runs
  QLabel* Status;   // on the picture: the number under the pointer, or what Ctrl+S said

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
  // The Julia set's limit: L doubles it, Shift+L halves it (from 8 to the
  // largest), each drawn anew; Limit shows it at the top right.
  QAction* LimitActions[2];
  QLabel* Limit;
  QLabel* Hint;  // the colour keys, until the pointer moves or one is pressed

  // Starts drawing the current view at this widget's size, coarse to fine,
  // on the workers beside the event loop; the levels show as they are
  // whole, at most one a frame, and the exact picture replaces Image's at
  // the end. Called during a drawing, it stops it and starts anew.
  void Draw();
  // A drawing of a view is under way (not a drag's strips).
  bool Drawing() const { return drawing_; }
  // The finest level on screen of the drawing under way (or of a drag's
  // strips); -1 before the first.
  int LevelShown() const { return levelShown_; }
  // Levels are being drawn, or a drag's strips are (or were, until the next
  // move) drawn.
  bool Sketching() const { return levels_ != nullptr; }

  // For the tests: the next drawing of a view holds its workers once this
  // many levels are whole, until Resume() or its end.
  static inline int HoldAfterLevels = -1;
  void Resume() {
    if (levels_) levels_->Resume();
  }

  // Whether this explores a Julia set; its view, total and history, else the
  // main window's.
  bool IsJulia() const { return julia_ != nullptr; }
  // The Julia set's c (0 for the Mandelbrot view).
  Extended JuliaRe() const { return julia_ ? julia_->cRe : 0; }
  Extended JuliaIm() const { return julia_ ? julia_->cIm : 0; }
  Explorer& State() const;
  // The limit, colour order and scheme a new picture is drawn with.
  int SelectedLimit() const;
  ChannelOrder SelectedOrder() const;
  std::optional<ColourScheme>& Scheme() const;

  // The Julia view a square of side pixels shows the detail picture's
  // square in: centred on 0, 4 units across it.
  static View DetailSquare(int side);

  // What the picture on screen shows, as drawn (logical pixels), and the
  // device pixels per logical one.
  PictureSettings Shown;
  qreal ShownRatio = 1;
  Extended ShownTotal = 1;

 signals:
  // Left by F11 or Esc, or closed.
  void left();
  // A level of a drawing (or of a drag's strips) is on screen; the exact
  // picture of a view is in Image.
  void levelShown(int level);
  void drawn();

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
  // The drawing of a view, or of the moved view's strips that a dragged
  // picture uncovers; the levels of a view show only where keep does not
  // hide them (the picture shifted by a drag stays there until the end).
  void Start(const View& view, bool strips, PixelRect keep);
  // The drawing under way stops; revert: its view is no longer current.
  void StopDrawing(bool revert);
  // Takes what the workers have done: a new level, the gauge, the end.
  void Collect();
  void ShowLevel(int level);
  void Finish();
  // Where the picture lies, in device pixels: what a drag keeps in sight.
  PixelRect ImageRect() const;
  // The view dragged to, while the button is held.
  View DraggedView(QPoint at) const;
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

  // The children, keys and look, for either plane.
  void Build();
  // The current view's settings at this picture's size.
  PictureSettings Selected() const;
  // The limit and colour order a step was drawn with, made the selected ones.
  void StepSettings(const ViewStep* step);
  void SetLimit(bool doubled);
  void ShowLimit();

  TMainForm& main_;
  // Where the keyboard goes back to when it is left.
  QWidget* opener_;
  // The Julia set explored, with its own state and settings.
  struct Julia {
    Extended cRe = 0, cIm = 0;
    Explorer state;
    int limit = 0;
    ChannelOrder order = ChannelOrder::RedGreenBlue;
    std::optional<ColourScheme> scheme;
  };
  std::unique_ptr<Julia> julia_;
  bool drawing_ = false;
  bool dragging_ = false;
  // The levels under way and what they draw: the settings of a view, at
  // device pixels with ratio.
  std::unique_ptr<CoarseToFine> levels_;
  bool strips_ = false;
  PictureSettings drawn_;
  qreal ratio_ = 1;
  PixelRect keep_;
  int levelShown_ = -1;
  // Which drawing a worker's word is about.
  unsigned generation_ = 0;
  QTimer frame_;
  QElapsedTimer sinceShown_;
  std::vector<std::uint32_t> spare_;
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
