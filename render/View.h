#pragma once

#include "Extended.h"

namespace kd {

// Which part of the plane the main picture shows. The defaults are the
// initial view, to which the reset command returns.
struct View {
  Extended centerRe = -0.5L;
  Extended centerIm = 0.0L;      // grows downwards, as the picture's rows do
  Extended pixelScale = 100.0L;  // pixels per unit, the same on both axes
  bool operator==(const View&) const = default;
};

// The view's imaginary part as the readouts and texts give it, growing
// upwards, and back: its negative. A zero keeps its sign both ways, so that
// the initial view's centre reads +0 and every value comes back bit for bit.
inline Extended FlippedIm(Extended im) {
  return im == 0 ? im : -im;
}

// The c of centred column x and centred row y, in the renderer's orientation.
inline Extended ViewRe(const View& v, int x) {
  return Extended(x) / v.pixelScale + v.centerRe;
}
inline Extended ViewIm(const View& v, int y) {
  return Extended(y) / v.pixelScale + v.centerIm;
}

// The number shown for pixel (X, Y) of a w by h picture: the same real part as
// the renderer's, the imaginary part growing upwards.
inline Extended PointRe(const View& v, int X, int w) {
  return Extended(X - w / 2) / v.pixelScale + v.centerRe;
}
inline Extended PointIm(const View& v, int Y, int h) {
  return Extended(h / 2 - Y) / v.pixelScale - v.centerIm;
}

// Whether two neighbouring pixels of a w by h picture of the view, centred
// as the pictures are, share their c: the numbers have no more precision to
// tell them apart.
inline bool NeighboursShareC(const View& v, int w, int h) {
  for (int x = -w / 2; x + 1 < w - w / 2; ++x)
    if (ViewRe(v, x) == ViewRe(v, x + 1)) return true;
  for (int y = -h / 2; y + 1 < h - h / 2; ++y)
    if (ViewIm(v, y) == ViewIm(v, y + 1)) return true;
  return false;
}

// Zooming in on pixel (X, Y) of a w by h picture: centred there, factor times
// the scale. The result may leave the extended range; the caller decides.
inline View ZoomedIn(const View& v, int X, int Y, int w, int h, int factor) {
  return {ViewRe(v, X - w / 2), ViewIm(v, Y - h / 2), Extended(factor) * v.pixelScale};
}
// Zooming out keeps the centre; the scale may round to 0.
inline View ZoomedOut(const View& v, int factor) {
  return {v.centerRe, v.centerIm, v.pixelScale / Extended(factor)};
}
// Moved by dx columns and dy rows at the same scale: centred on the c of
// that pixel, as the renderer computes it.
inline View Panned(const View& v, int dx, int dy) {
  return {ViewRe(v, dx), ViewIm(v, dy), v.pixelScale};
}
// Zooming in (or out) by factor about pixel (X, Y) of a w by h picture: the c
// of that pixel stays under it. The new centre is that c less the pixel's
// distance from the middle at the new scale.
inline View ZoomedAbout(const View& v, int X, int Y, int w, int h, int factor, bool in) {
  const int x = X - w / 2, y = Y - h / 2;
  const Extended scale =
      in ? ZoomedIn(v, X, Y, w, h, factor).pixelScale : ZoomedOut(v, factor).pixelScale;
  return {ViewRe(v, x) - Extended(x) / scale, ViewIm(v, y) - Extended(y) / scale, scale};
}

// The start point z0 of pixel (X, Y) of a w by h Julia view: the pixel's c
// in the Mandelbrot picture of the same view (ViewRe, ViewIm of its centred
// column and row), its imaginary part negated so that it grows upwards, as
// the readouts show that pixel's number. (A zero's sign changes no count: y
// only enters squared or in x2y, whose zero adds to c's imaginary part.)
inline Extended JuliaViewRe(const View& v, int X, int w) {
  return ViewRe(v, X - w / 2);
}
inline Extended JuliaViewIm(const View& v, int Y, int h) {
  return -ViewIm(v, Y - h / 2);
}

// The detail Julia picture always shows the square -2..2 stretched to W by H.
inline Extended JuliaX0(int col, int w) {
  return Extended(col) / (Extended(w) * 0.25L) + (-2.0L);
}
inline Extended JuliaY0(int row, int h) {
  return 2.0L - Extended(row) / (Extended(h) * 0.25L);
}

}  // namespace kd
