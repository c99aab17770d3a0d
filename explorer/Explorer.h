#pragma once

#include <QObject>

#include "Real48.h"
#include "View.h"
#include "ViewHistory.h"
#include "ViewLine.h"

namespace kd {

// What the user explores, apart from any window: the main picture's view
// (CenterRe, CenterIm, PixelScale, the imaginary part growing downwards), the
// total magnification TotalZoom, the history of the views and the Julia
// parameter JuliaRe, JuliaIm. It does the view arithmetic and refuses what
// does not fit, changing nothing then; the windows ask it, then draw.
class Explorer : public QObject {
  Q_OBJECT
 public:
  explicit Explorer(QObject* parent = nullptr);

  const View& CurrentView() const { return view_; }
  Extended CenterRe() const { return view_.centerRe; }
  Extended CenterIm() const { return view_.centerIm; }
  Extended PixelScale() const { return view_.pixelScale; }
  Real48 TotalZoom() const { return total_; }
  Extended JuliaRe() const { return juliaRe_; }
  Extended JuliaIm() const { return juliaIm_; }
  void SetJuliaC(Extended re, Extended im);
  const ViewHistory& History() const { return history_; }

  // Stores a view and its total, as it is: no step of the history.
  void Store(const View& view, Real48 total);
  void Store(const View& view) { Store(view, total_); }
  // A view the user goes to: stored and a new step of the history.
  void Go(const View& view, Real48 total);

  // The zooms, on pixel (X, Y) of a w by h picture, by factor. Each computes
  // everything before it stores anything: a total beyond the 6-byte real or
  // a view beyond extended (FloatingPointOverflow), or a scale that rounds to
  // 0 (FloatingPointUnderflow), is thrown and leaves the view as it was.
  void ZoomIn(int X, int Y, int w, int h, int factor);
  void ZoomOut(int factor);
  void ZoomAbout(int X, int Y, int w, int h, int factor, bool in);
  // Moved by dx columns and dy rows, the total kept; a centre beyond
  // extended is refused.
  void Pan(int dx, int dy);
  // The initial view and a total of 1.
  void Reset();
  // The centre a text names, with its scale and the total that scale
  // implies when it names one.
  void Paste(const NamedView& named);
  // A saved picture's view, as the first one before anything is drawn: the
  // history starts from it.
  void Start(const View& view, Real48 total);

  // The step before or after the current one, stored; null at either end.
  const ViewStep* Back();
  const ViewStep* Forward();

  // The current view is on screen now, drawn with this limit and colour order.
  void Shown(int limit, ChannelOrder order) { history_.Shown(limit, order); }
  // A drawing of the current view stopped: the view of the picture on
  // screen is current again (none before the first picture).
  void Stopped();

 signals:
  // The total magnification stored, for the window that shows it.
  void totalChanged(Extended total);

 private:
  View view_;
  Real48 total_ = 1.0L;
  Extended juliaRe_ = 0, juliaIm_ = 0;
  ViewHistory history_;
};

}  // namespace kd
