#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "Application.h"
#include "BevelEdit.h"
#include "Colours.h"
#include "Controls.h"
#include "Form.h"
#include "Picture.h"
#include "Real48.h"
#include "UpDown.h"
#include "View.h"

namespace kd {

// The main window: the Mandelbrot picture, its controls and the Julia preview.
class TMainForm : public TForm {
 public:
  TMainForm();

  QPushButton* DrawBtn;
  QPushButton* ExitBtn;
  TGauge* Gauge;
  TPanel* Panel;
  TImage* Image;
  TShape* ZoomBox;
  TPaintBox* Box;
  TBevel* Bevel1;
  TBevel* Bevel2;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QTabWidget* PageControl;
  QWidget* TabSheet1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  TBevelEdit* EditBox;
  QPushButton* ZoomOutBtn;
  TBevelEdit* ZoomEdit;
  TUpDown* UpDown;
  QLineEdit* ZoomLbl;
  QPushButton* NormalBtn;
  QWidget* TabSheet2;
  TStatusBar* Status;
  TImage* JuliaImg;
  QLabel* Label4;

  void ExitBtnClick(TObject* Sender);
  void DrawBtnClick(TObject* Sender);
  void FormCreate(TObject* Sender);
  void BoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void BoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void BoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ZoomOutBtnClick(TObject* Sender);
  void UpDownChanging(TObject* Sender, bool& AllowChange, int NewPosition);
  void UpDownMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void UpDownMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void NormalBtnClick(TObject* Sender);
  void DrawJulia(Extended Re, Extended Im);
  void FormActivate(TObject* Sender);
  void PageControlChange(TObject* Sender);
  void JuliaImgClick(TObject* Sender);
  // Ctrl+S: the picture as it is shown, into a PNG file.
  void SaveShortcutActivated(TObject* Sender);

  // What the picture on screen shows, as it was drawn.
  PictureSettings ShownPicture;

 private:
  bool drawing_ = false;
};

extern TMainForm* MainForm;

// The view of the main picture, also under the names of its parts (CenterIm
// grows downwards), the total magnification and the Julia parameter.
extern View MainView;
extern Extended& CenterRe;
extern Extended& CenterIm;
extern Extended& PixelScale;
extern Real48 TotalZoom;
extern Extended JuliaRe;
extern Extended JuliaIm;

// The colour order that the main window's radio buttons select.
ChannelOrder SelectedChannelOrder(const TMainForm& form);

// The user's decimal separator, as the readouts use it.
char16_t DecimalSeparator();

// The main window made and shown as start-up does (its creation event and the
// first drawing included) and set as MainForm; the caller owns it.
TMainForm* ShowMainWindow(TApplication& app);

// Program entry: title, the two windows, the message loop.
void StartProgram(TApplication& app);

}  // namespace kd
