#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "Application.h"
#include "Bevel.h"
#include "BevelEdit.h"
#include "Colours.h"
#include "Explorer.h"
#include "Form.h"
#include "Gauge.h"
#include "Image.h"
#include "PaintBox.h"
#include "Panel.h"
#include "Picture.h"
#include "Real48.h"
#include "Shape.h"
#include "StatusBar.h"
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

  // The window's commands and their keys. A drawing disables those that
  // would start one and enables StopAction, which takes Back's keys.
  QAction* SaveAction;       // Ctrl+S
  QAction* OpenAction;       // Ctrl+O
  QAction* CopyViewAction;   // Ctrl+C
  QAction* PasteViewAction;  // Ctrl+V
  QAction* BackAction;       // Alt+Left, the mouse's back button
  QAction* ForwardAction;    // Alt+Right, the mouse's forward button
  QAction* StopAction;       // Alt+Left, the mouse's back button, during a drawing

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
  // The mouse wheel over the picture zooms about the pointer.
  void BoxMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, int X, int Y);
  // The picture as it is shown, into a PNG file.
  void SaveActionExecute(TObject* Sender);
  // A picture saved by the program, chosen in a file dialog.
  void OpenActionExecute(TObject* Sender);
  // The shown view as one line of text, on the clipboard.
  void CopyViewActionExecute(TObject* Sender);
  // The view that the clipboard's text names.
  void PasteViewActionExecute(TObject* Sender);
  void BackActionExecute(TObject* Sender);
  void ForwardActionExecute(TObject* Sender);
  // Ends the running drawing at once; the picture on screen stays, and its view.
  void StopActionExecute(TObject* Sender);

  // Opens a picture saved by the program (Ctrl+O, a file dropped on the
  // window, the command line): a Mandelbrot picture's view, limit and
  // colour order are drawn, a Julia picture opens the Julia window. Any
  // other file is reported and changes nothing.
  void OpenPicture(const QString& path);

  // What the user explores: the view, the total, the history and the Julia
  // parameter. The window asks it for a new view, then draws.
  Explorer State;

  // What the picture on screen shows, as it was drawn (in logical pixels),
  // the device pixels per logical one it was drawn at, and its total.
  PictureSettings ShownPicture;
  qreal ShownRatio = 1;
  Extended ShownTotal = 1;

 private:
  class DrawingScope;
  // Creates the controls in their places, with their texts and names.
  void CreateControls();
  // The running drawing's stop request, while one runs.
  bool* stopDrawing_ = nullptr;
};

extern TMainForm* MainForm;

// The colour order that the main window's radio buttons select.
ChannelOrder SelectedChannelOrder(const TMainForm& form);

// The user's decimal separator, as the readouts use it.
char16_t DecimalSeparator();

// The main window made and shown as start-up does (its creation event and the
// first drawing included) and set as MainForm; the caller owns it.
TMainForm* ShowMainWindow(TApplication& app);

// Program entry: title, the two windows, the message loop; with a picture
// file to open first.
void StartProgram(TApplication& app, const QString& picture = QString());

}  // namespace kd
