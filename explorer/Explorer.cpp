#include "Explorer.h"

#include <cmath>


namespace kd {

namespace {

// A view that does not fit is refused: a scale that rounds to 0, or a view
// beyond extended.
void RefuseUnfit(const View& view) {
  if (!std::isfinite(view.centerRe) || !std::isfinite(view.centerIm) ||
      !std::isfinite(view.pixelScale))
    throw FloatingPointOverflow();
  if (view.pixelScale == 0) throw FloatingPointUnderflow();
}

// The total after a zoom in or out by p, stored as its 6-byte real. Below
// the real's range it would store as 0 and stay 0 at every zoom after: that
// is refused as the overflow is.
Real48 ZoomedTotal(Real48 total, bool in, int p) {
  const Real48 zoomed = in ? Extended(total) * Extended(p) : Extended(total) / Extended(p);
  if (Extended(zoomed) == 0 && Extended(total) != 0) throw FloatingPointUnderflow();
  return zoomed;
}

}  // namespace

Explorer::Explorer(QObject* parent) : QObject(parent) {}

void Explorer::SetJuliaC(Extended re, Extended im) {
  juliaRe_ = re;
  juliaIm_ = im;
}

void Explorer::Store(const View& view, Real48 total) {
  view_ = view;
  total_ = total;
  emit totalChanged(total_);
}

void Explorer::Go(const View& view, Real48 total) {
  Store(view, total);
  history_.Add({view, total});
}

void Explorer::ZoomIn(int X, int Y, int w, int h, int factor) {
  const Real48 total = ZoomedTotal(total_, true, factor);
  const View view = ZoomedIn(view_, X, Y, w, h, factor);
  RefuseUnfit(view);
  Go(view, total);
}

void Explorer::ZoomOut(int factor) {
  const View view = ZoomedOut(view_, factor);
  RefuseUnfit(view);  // the scale stays positive
  Go(view, ZoomedTotal(total_, false, factor));
}

void Explorer::ZoomAbout(int X, int Y, int w, int h, int factor, bool in) {
  const Real48 total = ZoomedTotal(total_, in, factor);
  const View view = kd::ZoomedAbout(view_, X, Y, w, h, factor, in);
  RefuseUnfit(view);
  Go(view, total);
}

void Explorer::Pan(int dx, int dy) {
  const View view = Panned(view_, dx, dy);
  RefuseUnfit(view);
  Go(view, total_);
}

void Explorer::Reset() {
  Go(View{}, 1.0L);
}

void Explorer::Paste(const NamedView& named) {
  View view = view_;
  view.centerRe = named.re;
  view.centerIm = FlippedIm(named.im);  // the view's imaginary part grows downwards
  Real48 total = total_;
  if (named.scale) {
    view.pixelScale = *named.scale;
    // A scale whose total leaves the 6-byte real's range, above or below, is
    // refused as a zoom beyond it is.
    total = ImpliedTotalZoom(view.pixelScale);
  }
  Go(view, total);
}

void Explorer::Start(const View& view, Real48 total) {
  Store(view, total);
  history_.Reset({view, total});
}

const ViewStep* Explorer::Back() {
  const ViewStep* step = history_.Back();
  if (step) Store(step->view, step->total);
  return step;
}

const ViewStep* Explorer::Forward() {
  const ViewStep* step = history_.Forward();
  if (step) Store(step->view, step->total);
  return step;
}

void Explorer::Stopped() {
  if (const ViewStep* shown = history_.BackToShown()) Store(shown->view, shown->total);
}

}  // namespace kd
