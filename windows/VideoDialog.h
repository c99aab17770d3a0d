#pragma once

// The zoom video's dialog: from the initial view to the view a window shows,
// its size, length, frame rate and file, every entry checked before a video
// is started.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QString>

#include "Extended.h"
#include "Form.h"
#include "Picture.h"
#include "ZoomFrames.h"

namespace kd {

// What the dialog's entries give, once they are right.
struct VideoChoice {
  int width = 0, height = 0;
  int fps = 30;
  int frames = 0;  // the seconds times fps, as the command line counts them
  QString path;
};

// The zoom the command line's `zoom --to RE,IM --to-scale S --size WxH
// --seconds T --fps F` (with --limit and --order, or --colours, --density and
// --offset) draws for the picture shown: from the initial view to its view,
// both at ratio device pixels a logical one (the scale times the ratio, as
// the screen shows them), with its limit and its colours. The scheme's
// density may be automatic: the frames then join the ends' own.
ZoomSettings VideoZoom(const PictureSettings& shown, qreal ratio, const VideoChoice& choice);

// Why the entries cannot make a video of that picture (one Turkish line),
// empty when they can; choice then holds them. A relative file name is
// taken in the folder of the suggested name.
QString ReadVideoEntries(const QString& width, const QString& height, const QString& seconds,
                         const QString& fps, const QString& file, const QString& folder,
                         const PictureSettings& shown, qreal ratio, VideoChoice& choice);

class TVideoDialog : public TForm {
  Q_OBJECT
 public:
  // For the picture shown (logical view, at ratio), its size on the screen
  // `screen` in device pixels; the file suggested in the last folder, named
  // after the total.
  TVideoDialog(QWidget* owner, const PictureSettings& shown, qreal ratio, Extended total,
               QSize screen);

  QLineEdit* WidthEdit;
  QLineEdit* HeightEdit;
  QLineEdit* SecondsEdit;
  QLineEdit* FpsEdit;
  QLineEdit* FileEdit;
  QPushButton* ChooseBtn;  // Qt's file dialog for the file
  QPushButton* StartBtn;   // the entries checked: closes with mrOk, or says why not
  QPushButton* CancelBtn;
  QLabel* ErrorLabel;  // why an entry is refused

  // The entries, once StartBtn has taken them.
  const VideoChoice& Choice() const { return choice_; }

 private:
  void Start();
  void Choose();

  PictureSettings shown_;
  qreal ratio_;
  QString folder_;
  VideoChoice choice_;
};

}  // namespace kd
