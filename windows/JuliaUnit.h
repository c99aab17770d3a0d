#pragma once

#include <QAction>

#include <QPushButton>

#include "Colours.h"
#include "Extended.h"
#include "Form.h"
#include "Gauge.h"
#include "Image.h"

namespace kd {

// The modal window with the detailed Julia picture of the pressed point.
class TJuliaForm : public TForm {
 public:
  explicit TJuliaForm(QWidget* owner = nullptr);

  TImage* Image;
  QPushButton* CloseBtn;
  TGauge* Gauge;

  void CloseBtnClick(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  // Ctrl+S: the finished detail picture into a PNG file.
  QAction* SaveAction;
  void SaveActionExecute(TObject* Sender);
  // Ctrl+C: the picture as one line of the render command's options.
  QAction* CopyAction;
  void CopyActionExecute(TObject* Sender);
  // F11: this Julia set on the whole screen, from the detail picture's
  // square; left, this window has the keyboard again.
  QAction* FullScreenAction;
  void FullScreenActionExecute(TObject* Sender);

  // What the window shows, given by its opener before it is shown: the
  // parameter c, the text that names it in the caption, the channel order.
  void SetPoint(Extended re, Extended im, const QString& text, ChannelOrder order);

 private:
  Extended re_ = 0, im_ = 0;
  QString text_;
  ChannelOrder order_ = ChannelOrder::RedGreenBlue;
  bool drawn_ = false;
};

extern TJuliaForm* JuliaForm;

}  // namespace kd
