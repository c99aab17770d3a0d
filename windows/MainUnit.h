#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

#include "Application.h"
#include "Bevel.h"
#include "BevelEdit.h"
#include "Colours.h"
#include "Explorer.h"
#include "Form.h"
#include "FullPicture.h"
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

class TVideoMaker;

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

  // The window's commands and their keys. During a drawing, Back, Forward,
  // Open, Paste, a dropped file and the wheel stop it and take effect from
  // the view being drawn once it has ended; Stop only stops it.
  QAction* SaveAction;       // Ctrl+S
  QAction* OpenAction;       // Ctrl+O
  QAction* CopyViewAction;   // Ctrl+C
  QAction* PasteViewAction;  // Ctrl+V
  QAction* BackAction;       // Alt+Left, the mouse's back button
  QAction* ForwardAction;    // Alt+Right, the mouse's forward button
  QAction* StopAction;       // Ctrl+. (Ctrl and the full stop), during a drawing
  QAction* PanLeftAction;    // Ctrl+Left, Ctrl+Right, Ctrl+Up, Ctrl+Down: a quarter
  QAction* PanRightAction;   // of the picture that way
  QAction* PanUpAction;
  QAction* PanDownAction;
  QAction* FullScreenAction;  // F11: the view on the whole screen
  QAction* VideoAction;       // Ctrl+Shift+S: a zoom video to the view shown
  QAction* FullJuliaAction;   // J on the Julia tab: the Julia set under the pointer, full screen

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
  void PanLeftActionExecute(TObject* Sender);
  void PanRightActionExecute(TObject* Sender);
  void PanUpActionExecute(TObject* Sender);
  void PanDownActionExecute(TObject* Sender);
  void FullScreenActionExecute(TObject* Sender);
  // The dialog of a zoom video from the initial view to the picture shown,
  // or the video under way.
  void VideoActionExecute(TObject* Sender);
  // The Julia set of the c under the pointer on the whole screen, when the
  // pointer is over the picture of the Julia tab.
  void FullJuliaActionExecute(TObject* Sender);
  // The Julia view of julia (c, view per logical pixel, limit, order, scheme)
  // on the whole screen, over opener, which gets the keyboard back when it
  // is left. The main window's view, history and fields stay as they are.
  void ShowFullJulia(QWidget* opener, const PictureSettings& julia);
  // A Julia view of c on the whole screen at the detail picture's square, its
  // limit and the three bands in order.
  PictureSettings FullJuliaStart(Extended cRe, Extended cIm, ChannelOrder order) const;
  // The zoom video, written in the background (one at a time).
  TVideoMaker* Video = nullptr;
  // The full-screen picture while it is shown, else null.
  QPointer<TFullPicture> FullPicture;
  // The colour scheme of the full-screen picture, kept from one showing to
  // the next; none: the three bands, as here.
  std::optional<ColourScheme> FullScheme;
  // The limit that the Detay field gives.
  int SelectedLimit() const;
  // The current view with the fields' limit and colour order, at the size of picture.
  PictureSettings SelectedSettings(const QWidget* picture) const;
  // Whether shown is the current view with the fields' limit and colour order.
  bool ShowsSelected(const PictureSettings& shown) const;
  // One notch of the mouse wheel at (X, Y) of the picture while a drawing
  // has disabled it (the panel below it gets the wheel then).
  void WheelDuringDrawing(int WheelDelta, int X, int Y);

  // Opens a picture saved by the program (Ctrl+O, a file dropped on the
  // window, the command line): a Mandelbrot picture's view, limit and
  // colour order are drawn, a Julia picture opens the Julia window. Any
  // other file is reported and changes nothing. During a drawing, the
  // drawing stops first. True when the main picture was drawn (or will be,
  // at start-up).
  bool OpenPicture(const QString& path);

  // What the user explores: the view, the total, the history and the Julia
  // parameter. The window asks it for a new view, then draws.
  Explorer State;

  // Where the pointer was over the picture last.
  QPoint Pointer() const { return pointer_; }

  // What the picture on screen shows, as it was drawn (in logical pixels),
  // the device pixels per logical one it was drawn at, and its total.
  PictureSettings ShownPicture;
  qreal ShownRatio = 1;
  Extended ShownTotal = 1;
  // Neighbouring pixels of the picture on screen share their c.
  bool ShownPastPrecision = false;

 protected:
  // During a video, closing asks first whether to stop it.
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class TFullPicture;
  class DrawingScope;
  // Runs command now, or, while a drawing runs (here or on the whole
  // screen), stops it and runs command once it has ended, in place of any
  // command still waiting: a burst draws only its last view. The command
  // says whether it drew a picture of its own: if not, the view of the
  // picture on screen is current again.
  void Command(std::function<bool()> command);
  // A step of the view taken at once, then its picture, by Command.
  void Step(const std::function<void()>& step);
  // The current view's picture, unless it is the one on screen; whether it drew.
  bool DrawUnlessShown();
  void RunCommandsAfterDrawing();
  // A drawing is under way, or the whole screen explores the view.
  bool Busy() const { return stopDrawing_ || FullPicture; }
  // The limit and colour order a step was drawn with, into their controls.
  void ShowStepSettings(const ViewStep* step);
  // A pasted view, its limit and colour order into their controls.
  void PasteView(const NamedView& view);
  // Back or forward to step (none at either end): its settings, and its
  // picture unless it is the one on screen.
  void GoTo(const ViewStep* step);
  void Pan(int quartersX, int quartersY);
  // The number under the pointer, for the current view, in the status bar
  // (and its Julia preview on the Julia page).
  void ShowPointerNumber();
  void LeaveTextField();
  // The Julia window for c, once no drawing is under way.
  void OpenJulia(Extended cRe, Extended cIm, ChannelOrder order);
  // A Julia view, pasted or opened, its scale per logical pixel (the size
  // the main picture's, or its file's): on the whole screen, once no drawing
  // is under way.
  void OpenJuliaView(const PictureSettings& view);
  std::function<bool()> afterDrawing_;
  bool runningCommands_ = false;
  bool precisionTold_ = false;
  QPoint pointer_;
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

// The view the clipboard's text names; throws the error box's text if none.
NamedView ClipboardView();

// A Mandelbrot picture as shown, drawn with shown (logical pixels) at ratio
// device pixels per logical one, into a PNG file the user names.
void SaveMandelbrotPicture(QWidget* parent, const QImage& picture, const PictureSettings& shown,
                           qreal ratio, Extended total);

// A Julia view as shown, the same way, as render --julia writes its file.
void SaveJuliaView(QWidget* parent, const QImage& picture, const PictureSettings& shown,
                   qreal ratio, Extended total);

// The main window made and shown as start-up does (its creation event and the
// first drawing included) and set as MainForm; the caller owns it.
TMainForm* ShowMainWindow(TApplication& app);

// Program entry: title, the two windows, the message loop; with a picture
// file to open first.
void StartProgram(TApplication& app, const QString& picture = QString());

}  // namespace kd
