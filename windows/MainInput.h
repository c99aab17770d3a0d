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

// A picture file dropped on the window opens; only one, and only a PNG file.
class PictureDrops : public QObject {
 public:
  explicit PictureDrops(TMainForm* form);
  bool eventFilter(QObject*, QEvent* e) override;

 private:
  TMainForm* f_;
};

}  // namespace kd
