#pragma once

// What reaches the main window besides its controls' own events: the
// mouse's back and forward buttons over the picture, and dropped files.
#include <QObject>

namespace kd {

class TMainForm;

// The mouse's back and forward buttons over the picture, also while a
// drawing has disabled it: the press comes to the picture's panel then.
class NavigationButtons : public QObject {
 public:
  explicit NavigationButtons(TMainForm* form);
  bool eventFilter(QObject*, QEvent* e) override;

 private:
  TMainForm* f_;
};

// The wheel over the picture while a drawing has disabled it: each notch
// stops the drawing and zooms on from the view being drawn.
class WheelOverDrawing : public QObject {
 public:
  explicit WheelOverDrawing(TMainForm* form);
  bool eventFilter(QObject*, QEvent* e) override;

 private:
  TMainForm* f_;
  int wheel_ = 0;  // turned since the last notch
};

// A picture file dropped on the window opens; only one, and only a PNG file.
class PictureDrops : public QObject {
 public:
  explicit PictureDrops(TMainForm* form);
  bool eventFilter(QObject*, QEvent* e) override;

 private:
  TMainForm* f_;
};

}  // namespace kd
