#include "MainUnit.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "ColumnJob.h"
#include "DevicePixels.h"
#include "Drawing.h"
#include "FocusKeeper.h"
#include "Icon.h"
#include "IterationLimit.h"
#include "JuliaUnit.h"
#include "MainInput.h"
#include "NumberText.h"
#include "Picture.h"
#include "PictureDialogs.h"
#include "PictureDrawing.h"
#include "PictureFile.h"
#include "SavedPicture.h"
#include "VideoJob.h"
#include "ViewLine.h"
#include "WindowTexts.h"

namespace kd {

TMainForm* MainForm = nullptr;

namespace {

std::u16string_view ToU16(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size())};
}

QString ZoomText(Extended total) {
  return QString::fromStdU16String(NumberText(total, DecimalSeparator())) + "x";
}

// The zoom frame centred on a point of the picture, left first, then top.
void PlaceZoomBox(TShape* box, int x, int y) {
  box->move(x - box->width() / 2, box->y());
  box->move(box->x(), y - box->height() / 2);
}

void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled) {
  for (QWidget* w : controls)
    w->setEnabled(enabled);
}

// The seven controls a drawing disables, back on in the order a drawing enables them.
void EnableDrawingControls(TMainForm& f) {
  SetEnabled(
      {f.Box, f.DrawBtn, f.ZoomOutBtn, f.NormalBtn, f.RadioButton1, f.RadioButton2, f.RadioButton3},
      true);
}

// Draws the picture of the current view. When the program is asked to end,
// or the drawing to stop, it stops at once and leaves the old picture: false.
bool DrawMandelbrot(TMainForm& f, const bool& stop) {
  const int w = f.Image->width(), h = f.Image->height();
  // The controls that could change these stay disabled until the drawing ends.
  const PictureSettings settings = f.SelectedSettings(f.Image);
  const View& view = settings.view;
  // The zoom frame stays logical too.
  const qreal ratio = DrawMandelbrotPicture({f.Image, f.Gauge, w - 1, &stop}, settings);
  if (ratio == 0) return false;
  f.ShownPicture = settings;
  f.ShownRatio = ratio;
  const View device{view.centerRe, view.centerIm, view.pixelScale * Extended(ratio)};
  const QSize size = DeviceSize(f.Image, {w, h});
  f.ShownPastPrecision = NeighboursShareC(device, size.width(), size.height());
  f.ShownTotal = f.State.TotalZoom();
  f.State.Shown(settings.limit, settings.order);
  PlaceZoomBox(f.ZoomBox, w / 2, h / 2);
  // In the middle of a zoom drag the frame stays under the pointer.
  if (!f.ZoomBox->isHidden() && f.Box->LeftHeld())
    PlaceZoomBox(f.ZoomBox, f.Pointer().x(), f.Pointer().y());
  return true;
}

// Throws the error box's text for a picture file that cannot be opened.
[[noreturn]] void CannotOpen(const QString& path, const QString& why) {
  throw std::runtime_error(QStringLiteral("\"%1\" açılamadı: %2")
                               .arg(ShownName(QDir::toNativeSeparators(path)), why)
                               .toStdString());
}

// Whether the keyboard's focus is in a text field, where Ctrl+C and Ctrl+V
// are the text's.
bool TextFieldHasFocus() {
  return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
}

// Creates a Julia window, lets setup give it its point, shows it modally and
// frees it once it is closed, also when setup or the showing throws.
void ShowJuliaWindow(TMainForm& f, const std::function<void(TJuliaForm&)>& setup) {
  JuliaForm = new TJuliaForm(&f);
  try {
    setup(*JuliaForm);
    JuliaForm->ShowModal();
  } catch (...) {
    delete JuliaForm;
    JuliaForm = nullptr;
    throw;
  }
  delete JuliaForm;
  JuliaForm = nullptr;
}

QRadioButton* OrderButton(TMainForm& f, ChannelOrder order) {
  if (order == ChannelOrder::GreenBlueRed) return f.RadioButton2;
  if (order == ChannelOrder::BlueRedGreen) return f.RadioButton3;
  return f.RadioButton1;
}

}  // namespace

char16_t DecimalSeparator() {
  const QString sep = QLocale().decimalPoint();
  return sep.isEmpty() ? u'.' : char16_t(sep.at(0).unicode());
}

ChannelOrder SelectedChannelOrder(const TMainForm& f) {
  if (f.RadioButton2->isChecked()) return ChannelOrder::GreenBlueRed;
  if (f.RadioButton3->isChecked()) return ChannelOrder::BlueRedGreen;
  return ChannelOrder::RedGreenBlue;
}

TMainForm::TMainForm() {
  CreateControls();

  connect(&State, &Explorer::totalChanged, this,
          [this](Extended total) { ZoomLbl->setText(ZoomText(total)); });
  // Text that is no integer still draws with 10, as it always has; the field
  // says so while it holds one.
  connect(EditBox->InnerEdit, &QLineEdit::textChanged, this,
          [this, normal = EditBox->InnerEdit->palette()] {
            QLineEdit* field = EditBox->InnerEdit;
            const bool integer = ParseInteger(ToU16(field->text())).has_value();
            QPalette look = normal;
            if (!integer) look.setColor(QPalette::Base, QColor(255, 214, 214));
            field->setPalette(look);
            field->setToolTip(integer ? QString() : LimitIsNoInteger());
          });
  Bind(this, &TForm::created, this, &TMainForm::FormCreate);
  Bind(this, &TForm::activated, this, &TMainForm::FormActivate);
  BindClick(DrawBtn, this, &TMainForm::DrawBtnClick);
  BindClick(ExitBtn, this, &TMainForm::ExitBtnClick);
  BindClick(ZoomOutBtn, this, &TMainForm::ZoomOutBtnClick);
  BindClick(NormalBtn, this, &TMainForm::NormalBtnClick);
  Bind(Box, &TPaintBox::mouseDown, this, &TMainForm::BoxMouseDown);
  Bind(Box, &TPaintBox::mouseMove, this, &TMainForm::BoxMouseMove);
  Bind(Box, &TPaintBox::mouseUp, this, &TMainForm::BoxMouseUp);
  Bind(UpDown, &TUpDown::changing, this, &TMainForm::UpDownChanging);
  Bind(UpDown, &TUpDown::mouseDown, this, &TMainForm::UpDownMouseDown);
  Bind(UpDown, &TUpDown::mouseUp, this, &TMainForm::UpDownMouseUp);
  // The tab widget's own signal carries the new index, which the handler does not take.
  connect(PageControl, &QTabWidget::currentChanged, this,
          [this] { Fire([this](TObject* s) { PageControlChange(s); }, PageControl); });
  connect(PageControl, &QTabWidget::tabBarClicked, this, [this] { LeaveTextField(); });
  Bind(JuliaImg, &TImage::clicked, this, &TMainForm::JuliaImgClick);
  Bind(Box, &TPaintBox::mouseWheel, this, &TMainForm::BoxMouseWheel);

  // The commands, all with the window's keys; a text field keeps its own
  // Ctrl+C and Ctrl+V.
  struct Command {
    QAction*& action;
    const char* name;
    QList<QKeySequence> keys;
    void (TMainForm::*handler)(TObject*);
  };
  const Command commands[] = {
      {SaveAction, "SaveAction", QKeySequence::keyBindings(QKeySequence::Save),
       &TMainForm::SaveActionExecute},
      {OpenAction, "OpenAction", QKeySequence::keyBindings(QKeySequence::Open),
       &TMainForm::OpenActionExecute},
      {CopyViewAction, "CopyViewAction", QKeySequence::keyBindings(QKeySequence::Copy),
       &TMainForm::CopyViewActionExecute},
      {PasteViewAction, "PasteViewAction", QKeySequence::keyBindings(QKeySequence::Paste),
       &TMainForm::PasteViewActionExecute},
      {BackAction,
       "BackAction",
       {QKeySequence(Qt::ALT | Qt::Key_Left)},
       &TMainForm::BackActionExecute},
      {ForwardAction,
       "ForwardAction",
       {QKeySequence(Qt::ALT | Qt::Key_Right)},
       &TMainForm::ForwardActionExecute},
      {StopAction,
       "StopAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Period)},
       &TMainForm::StopActionExecute},
      {PanLeftAction,
       "PanLeftAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Left)},
       &TMainForm::PanLeftActionExecute},
      {PanRightAction,
       "PanRightAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Right)},
       &TMainForm::PanRightActionExecute},
      {PanUpAction,
       "PanUpAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Up)},
       &TMainForm::PanUpActionExecute},
      {PanDownAction,
       "PanDownAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Down)},
       &TMainForm::PanDownActionExecute},
      {FullScreenAction,
       "FullScreenAction",
       {QKeySequence(Qt::Key_F11)},
       &TMainForm::FullScreenActionExecute},
      {VideoAction,
       "VideoAction",
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
       &TMainForm::VideoActionExecute},
      {FullJuliaAction,
       "FullJuliaAction",
       {QKeySequence(Qt::Key_J)},
       &TMainForm::FullJuliaActionExecute},
  };
  for (const Command& c : commands) {
    c.action = new QAction(this);
    c.action->setObjectName(QLatin1String(c.name));
    c.action->setShortcuts(c.keys);
    addAction(c.action);
    connect(c.action, &QAction::triggered, this, [this, action = c.action, handler = c.handler] {
      Dispatch([&] { (this->*handler)(action); });
    });
  }
  StopAction->setEnabled(false);  // only while a drawing runs
  Video = new TVideoMaker(*this);

  Panel->installEventFilter(new NavigationButtons(this));
  Box->installEventFilter(new WheelOverDrawing(this));
  setAcceptDrops(true);
  installEventFilter(new PictureDrops(this));
}

void TMainForm::FormCreate(TObject*) {
  EditBox->InnerEdit->setText(QStringLiteral("250"));
  ZoomEdit->InnerEdit->setText(QStringLiteral("2x"));
  ZoomEdit->InnerEdit->setReadOnly(true);
}

void TMainForm::FormActivate(TObject*) {
  DrawBtnClick(nullptr);
}

void TMainForm::ExitBtnClick(TObject*) {
  close();
}

void TMainForm::PageControlChange(TObject*) {
  Status->SetPanelText(1, PageControl->currentIndex() == 0 ? ZoomHint() : JuliaHint());
}

// While a drawing runs: the seven controls that would start another drawing
// or change the view are disabled (in the order a drawing disables them), and
// so are the commands that would; Stop takes Back's keys. At its end, also
// when it throws, all of them are enabled again in the order a drawing
// enables them.
class TMainForm::DrawingScope {
 public:
  explicit DrawingScope(TMainForm& f) : f_(f), focus_(&f), outer_(f.stopDrawing_) {
    SetEnabled({f.ZoomOutBtn, f.NormalBtn, f.RadioButton1, f.RadioButton2, f.RadioButton3,
                f.DrawBtn, f.Box},
               false);
    Commands(false);
    f.stopDrawing_ = &stop;
  }
  ~DrawingScope() {
    f_.stopDrawing_ = outer_;
    EnableDrawingControls(f_);
    Commands(true);
    focus_.Restore();
  }
  DrawingScope(const DrawingScope&) = delete;
  DrawingScope& operator=(const DrawingScope&) = delete;

  bool stop = false;

 private:
  void Commands(bool idle) { f_.StopAction->setEnabled(!idle); }
  TMainForm& f_;
  TFocusKeeper focus_;
  bool* outer_;
};

void TMainForm::DrawBtnClick(TObject*) {
  // Never one drawing inside another.
  if (Busy()) {
    Command([this] {
      DrawBtnClick(nullptr);
      return true;
    });
    return;
  }
  bool stopped = false, drawn = false;
  // The readout names the number under the pointer in the view drawn now,
  // and the hint is back in place of what a Ctrl+S said.
  if (!Status->PanelText(0).isEmpty()) ShowPointerNumber();
  PageControlChange(nullptr);
  {
    DrawingScope drawing(*this);
    try {
      drawn = DrawMandelbrot(*this, drawing.stop);
    } catch (...) {
      // No memory for it, say: as after a stop, the picture on screen and its view stay.
      State.Stopped();
      throw;
    }
    stopped = !drawn && drawing.stop;
  }
  // Said once, until a picture is within the precision again.
  if (drawn && ShownPastPrecision != precisionTold_) {
    precisionTold_ = ShownPastPrecision;
    if (precisionTold_) Application->Inform(PrecisionEnds());
  }
  // Stopped: the picture on screen stays, and so does its view, unless a
  // command goes on from the view that was being drawn.
  if (stopped && !afterDrawing_) State.Stopped();
  RunCommandsAfterDrawing();
}

void TMainForm::Command(std::function<bool()> command) {
  if (!Busy()) {
    command();
    return;
  }
  afterDrawing_ = std::move(command);
  if (stopDrawing_) *stopDrawing_ = true;
}

void TMainForm::Step(const std::function<void()>& step) {
  // A step that throws has changed nothing, and a drawing goes on.
  step();
  Command([this] {
    DrawBtnClick(nullptr);
    return true;
  });
}

bool TMainForm::DrawUnlessShown() {
  // Back from a drawing to the step on screen: nothing to draw.
  if (State.History().CurrentIsShown()) return false;
  DrawBtnClick(nullptr);
  return true;
}

void TMainForm::RunCommandsAfterDrawing() {
  // Once, from the drawing that ended: the commands' own drawings add theirs here.
  if (runningCommands_ || Busy()) return;
  runningCommands_ = true;
  while (afterDrawing_ && !Application->Terminated()) {
    const std::function<bool()> command = std::exchange(afterDrawing_, nullptr);
    Dispatch([&] {
      bool drew = false;
      try {
        drew = command();
      } catch (...) {
        if (!afterDrawing_) State.Stopped();
        throw;
      }
      if (!drew && !afterDrawing_) State.Stopped();
    });
  }
  afterDrawing_ = nullptr;
  runningCommands_ = false;
}

void TMainForm::ShowStepSettings(const ViewStep* step) {
  if (step->limit) EditBox->InnerEdit->setText(QString::number(*step->limit));
  if (step->order) OrderButton(*this, *step->order)->setChecked(true);
}

namespace {

// A picture as shown, at its device pixels with the scale that goes with
// them, into a PNG file the user names, offered as name.
void SaveShown(QWidget* parent, const QImage& picture, const PictureSettings& shown, qreal ratio,
               Extended total, const QString& name) {
  PictureSettings device = shown;
  device.view.pixelScale = shown.view.pixelScale * Extended(ratio);
  device.width = picture.width();
  device.height = picture.height();
  SavePictureAs(parent, picture, DescribePicture(device, total, shown.view.pixelScale, ratio),
                name);
}

}  // namespace

void SaveMandelbrotPicture(QWidget* parent, const QImage& picture, const PictureSettings& shown,
                           qreal ratio, Extended total) {
  if (picture.isNull()) return;  // nothing drawn yet
  const QString name = QStringLiteral("mandelbrot-%1x-%2.png")
                           .arg(QString::fromStdU16String(NumberText(total, u'.')))
                           .arg(shown.limit);
  SaveShown(parent, picture, shown, ratio, total, name);
}

void SaveJuliaView(QWidget* parent, const QImage& picture, const PictureSettings& shown,
                   qreal ratio, Extended total) {
  if (picture.isNull()) return;
  // In brackets: a minus of c after a hyphen would read as two.
  const QString name = QStringLiteral("julia(%1)-%2x-%3.png")
                           .arg(QString::fromStdU16String(CoordinateText(shown.cRe, shown.cIm)))
                           .arg(QString::fromStdU16String(NumberText(total, u'.')))
                           .arg(shown.limit);
  SaveShown(parent, picture, shown, ratio, total, name);
}

void TMainForm::SaveActionExecute(TObject*) {
  // Said where the drawing goes on, not in a box that would hold it up.
  if (stopDrawing_) {
    Status->SetPanelText(1, QString::fromStdString(StillDrawing()) + QLatin1Char('.'));
    return;
  }
  SaveMandelbrotPicture(this, Image->Picture(), ShownPicture, ShownRatio, ShownTotal);
}

void TMainForm::VideoActionExecute(TObject*) {
  Video->Ask(this, ShownPicture, ShownRatio, ShownTotal);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!Video->MayQuit()) {
    event->ignore();
    return;
  }
  TForm::closeEvent(event);
}

void TMainForm::OpenActionExecute(TObject*) {
  Command([this] {
    const QString path = AskPictureToOpen(this);
    return !path.isEmpty() && OpenPicture(path);
  });
}

bool TMainForm::OpenPicture(const QString& path) {
  Reason why;
  const auto saved = ReadSavedPicture(path, nullptr, &why);
  if (!saved) CannotOpen(path, why.turkish);
  const PictureSettings& picture = saved->settings;
  if (picture.julia) {
    if (!Activated()) {  // from the command line: once the main window is there
      QTimer::singleShot(0, this, [this, path] { Dispatch([&] { OpenPicture(path); }); });
      return true;
    }
    RememberFolder(path);
    if (picture.juliaView) {
      // Saved at device pixels: the view on the screen had the scale per logical pixel.
      PictureSettings view = picture;
      view.view.pixelScale = saved->viewScale;
      OpenJuliaView(view);
    } else {
      OpenJulia(picture.cRe, picture.cIm, picture.order);
    }
    return false;
  }
  // Saved at device pixels: the view on the screen had the scale per logical pixel.
  const View view{picture.view.centerRe, picture.view.centerIm, saved->viewScale};
  const Real48 total = saved->total;
  RememberFolder(path);
  // The limit as the field takes it, the decimal number.
  EditBox->InnerEdit->setText(QString::number(picture.limit));
  OrderButton(*this, picture.order)->setChecked(true);
  if (!Activated()) {
    // Before the first drawing, which draws it.
    State.Start(view, total);
    return true;
  }
  State.Go(view, total);
  DrawBtnClick(nullptr);
  return true;
}

void TMainForm::CopyViewActionExecute(TObject*) {
  if (TextFieldHasFocus() || Image->Picture().isNull()) return;
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(ViewLine(ShownPicture.view, ShownPicture.limit, ShownPicture.order)));
}

NamedView ClipboardView() {
  QString text = QGuiApplication::clipboard()->text();
  // Beyond the bound the grammar refuses it anyway: nothing past one character
  // more is copied, and no pair of surrogates is cut.
  if (text.size() > qsizetype(kViewTextLimit)) {
    qsizetype end = 0;
    for (std::size_t n = 0; n <= kViewTextLimit && end < text.size(); ++n)
      end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()
                 ? 2
                 : 1;
    text.truncate(end);
  }
  // The status bar's decimal separator; one beyond ASCII reads as a point.
  const char16_t separator = DecimalSeparator();
  if (separator > 127) text.replace(QChar(separator), QLatin1Char('.'));
  std::string reason;
  const auto named =
      ParseViewText(text.toStdString(), separator > 127 ? '.' : char(separator), &reason);
  if (!named) throw std::runtime_error("Panodaki metin bir görünüm değil: " + reason);
  return *named;
}

void TMainForm::PasteView(const NamedView& view) {
  State.Paste(view);
  // The text itself: the drawing takes from it what the field would.
  if (view.limit) EditBox->InnerEdit->setText(QString::fromStdString(*view.limit));
  if (view.order) OrderButton(*this, *view.order)->setChecked(true);
}

void TMainForm::PasteViewActionExecute(TObject*) {
  if (TextFieldHasFocus()) return;
  const NamedView view = ClipboardView();
  // A Julia view: the view's words as a pasted view takes them, the scale
  // render's default, the limit and order the fields' unless given.
  if (view.julia && view.juliaCentre) {
    PictureSettings julia;
    julia.julia = julia.juliaView = true;
    julia.cRe = view.re;
    julia.cIm = view.im;
    julia.view = {view.juliaCentre->first, FlippedIm(view.juliaCentre->second),
                  view.scale.value_or(julia.view.pixelScale)};
    julia.limit = SelectedLimit();
    if (view.limit)
      julia.limit = std::max(
          8, ParseInteger(std::u16string(view.limit->begin(), view.limit->end())).value_or(10));
    julia.order = view.order.value_or(SelectedChannelOrder(*this));
    julia.scheme = view.scheme;
    julia.width = Image->width();
    julia.height = Image->height();
    OpenJuliaView(julia);
    return;
  }
  // The Julia window's line opens its picture again.
  if (view.julia) {
    OpenJulia(view.re, view.im, view.order.value_or(SelectedChannelOrder(*this)));
    return;
  }
  Step([&] { PasteView(view); });
}

void TMainForm::OpenJulia(Extended cRe, Extended cIm, ChannelOrder order) {
  // A window of its own: never opened in the middle of a drawing.
  Command([this, cRe, cIm, order] {
    ShowJuliaWindow(*this, [&](TJuliaForm& j) {
      State.SetJuliaC(cRe, cIm);
      j.SetPoint(cRe, cIm, QString::fromStdU16String(CoordinateText(cRe, cIm, DecimalSeparator())),
                 order);
    });
    return false;
  });
}

void TMainForm::OpenJuliaView(const PictureSettings& view) {
  Command([this, view] {
    ShowFullJulia(this, view);
    return true;
  });
}

void TMainForm::BackActionExecute(TObject*) {
  GoTo(State.Back());
}

void TMainForm::ForwardActionExecute(TObject*) {
  GoTo(State.Forward());
}

void TMainForm::GoTo(const ViewStep* step) {
  if (!step) return;
  ShowStepSettings(step);
  Command([this] { return DrawUnlessShown(); });
}

void TMainForm::StopActionExecute(TObject*) {
  // What waits is dropped too: the picture on screen stays, and its view.
  afterDrawing_ = nullptr;
  if (stopDrawing_) *stopDrawing_ = true;
}

// A quarter of the picture that way; during a drawing, from the view being drawn.
void TMainForm::Pan(int quartersX, int quartersY) {
  const int dx = quartersX * (Image->width() / 4), dy = quartersY * (Image->height() / 4);
  Step([&] { State.Pan(dx, dy); });
}

int TMainForm::SelectedLimit() const {
  return IterationLimit(ToU16(EditBox->InnerEdit->text()));
}

PictureSettings TMainForm::SelectedSettings(const QWidget* picture) const {
  PictureSettings settings;
  settings.view = State.CurrentView();
  settings.limit = SelectedLimit();
  settings.order = SelectedChannelOrder(*this);
  settings.width = picture->width();
  settings.height = picture->height();
  return settings;
}

bool TMainForm::ShowsSelected(const PictureSettings& shown) const {
  return shown.view == State.CurrentView() && shown.limit == SelectedLimit() &&
         shown.order == SelectedChannelOrder(*this);
}

// The view on the whole screen; during a drawing, the view being drawn. Left,
// the main picture shows the view reached.
void TMainForm::FullScreenActionExecute(TObject*) {
  Command([this] {
    if (FullPicture) return true;
    auto* full = new TFullPicture(*this);
    FullPicture = full;
    connect(full, &TFullPicture::left, this, [this] {
      // Left from no drawing of its own: deleted once its handler has returned.
      if (FullPicture) FullPicture->deleteLater();
      FullPicture = nullptr;
      activateWindow();
      QTimer::singleShot(0, this, [this] {
        Dispatch([this] {
          // Shown again meanwhile: the view is drawn when that one is left.
          if (Busy()) return;
          // A command that came once the picture was hidden goes first.
          if (const auto command = std::exchange(afterDrawing_, nullptr)) command();
          if (!Busy() && !ShowsSelected(ShownPicture)) DrawBtnClick(nullptr);
        });
      });
    });
    // Its size at once, not when the desktop gets round to it: the first drawing has it.
    full->setGeometry(screen()->geometry());
    full->showFullScreen();
    full->activateWindow();
    full->Draw();
    // The main picture is drawn again once the full picture is left.
    return true;
  });
}

PictureSettings TMainForm::FullJuliaStart(Extended cRe, Extended cIm, ChannelOrder order) const {
  PictureSettings julia;
  julia.julia = julia.juliaView = true;
  julia.cRe = cRe;
  julia.cIm = cIm;
  const QSize size = screen()->geometry().size();
  julia.view = TFullPicture::DetailSquare(std::min(size.width(), size.height()));
  julia.limit = kDetailLimit;
  julia.order = order;
  return julia;
}

void TMainForm::ShowFullJulia(QWidget* opener, const PictureSettings& julia) {
  if (FullPicture) return;
  auto* full = new TFullPicture(*this, opener, julia);
  FullPicture = full;
  connect(full, &TFullPicture::left, this, [this] {
    // Nothing of the main window's changed: it draws nothing.
    if (FullPicture) FullPicture->deleteLater();
    FullPicture = nullptr;
  });
  full->setGeometry(screen()->geometry());
  full->showFullScreen();
  full->activateWindow();
  full->Draw();
}

void TMainForm::FullJuliaActionExecute(TObject*) {
  if (PageControl->currentWidget() != TabSheet2 ||
      !Box->rect().contains(Box->mapFromGlobal(QCursor::pos())))
    return;
  // The c the readout shows for the pointer, as a press there takes it.
  const View& view = State.CurrentView();
  const Extended re = PointRe(view, pointer_.x(), Image->width());
  const Extended im = PointIm(view, pointer_.y(), Image->height());
  const ChannelOrder order = SelectedChannelOrder(*this);
  Command([this, re, im, order] {
    ShowFullJulia(this, FullJuliaStart(re, im, order));
    return true;
  });
}

void TMainForm::PanLeftActionExecute(TObject*) {
  Pan(-1, 0);
}
void TMainForm::PanRightActionExecute(TObject*) {
  Pan(1, 0);
}
void TMainForm::PanUpActionExecute(TObject*) {
  Pan(0, -1);
}
void TMainForm::PanDownActionExecute(TObject*) {
  Pan(0, 1);
}

void TMainForm::BoxMouseWheel(TObject*, TShiftState, int WheelDelta, int X, int Y) {
  State.ZoomAbout(X, Y, Image->width(), Image->height(), UpDown->Position(), WheelDelta > 0);
  DrawBtnClick(nullptr);
}

void TMainForm::WheelDuringDrawing(int WheelDelta, int X, int Y) {
  Step([&] {
    State.ZoomAbout(X, Y, Image->width(), Image->height(), UpDown->Position(), WheelDelta > 0);
  });
}

void TMainForm::BoxMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  pointer_ = {X, Y};
  LeaveTextField();
  if (PageControl->currentIndex() == 0) {
    PlaceZoomBox(ZoomBox, X, Y);
    ZoomBox->show();
  }
  if (PageControl->currentIndex() == 1) {
    ShowJuliaWindow(*this, [&](TJuliaForm& j) {
      const View& view = State.CurrentView();
      State.SetJuliaC(PointRe(view, X, Image->width()), PointIm(view, Y, Image->height()));
      // The main window takes no input while the Julia window is open, so
      // these hold for the whole of its drawing.
      j.SetPoint(State.JuliaRe(), State.JuliaIm(), Status->PanelText(0),
                 SelectedChannelOrder(*this));
    });
  }
}

void TMainForm::BoxMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
  if (PageControl->currentIndex() != 0) return;
  ZoomBox->hide();
  State.ZoomIn(X, Y, Image->width(), Image->height(), UpDown->Position());
  DrawBtnClick(nullptr);
}

void TMainForm::ZoomOutBtnClick(TObject*) {
  State.ZoomOut(UpDown->Position());
  DrawBtnClick(nullptr);
}

void TMainForm::NormalBtnClick(TObject*) {
  State.Reset();
  DrawBtnClick(nullptr);
}

void TMainForm::UpDownChanging(TObject*, bool&, int NewPosition) {
  const int p = NewPosition;
  const int w = Image->width(), h = Image->height();
  ZoomBox->resize(w / p, ZoomBox->height());
  ZoomBox->resize(ZoomBox->width(), h / p);
  ZoomBox->move((w - ZoomBox->width()) / 2, ZoomBox->y());
  ZoomBox->move(ZoomBox->x(), (h - ZoomBox->height()) / 2);
  ZoomEdit->InnerEdit->setText(QString::number(p) + "x");
  ZoomOutBtn->setText(QString::number(p) + QStringLiteral("x Küçült"));
}

void TMainForm::UpDownMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ZoomBox->show();
}

void TMainForm::UpDownMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  ZoomBox->hide();
}

void TMainForm::BoxMouseMove(TObject*, TShiftState, int X, int Y) {
  pointer_ = {X, Y};
  if (!ZoomBox->isHidden()) PlaceZoomBox(ZoomBox, X, Y);
  ShowPointerNumber();
}

void TMainForm::ShowPointerNumber() {
  const Extended re = PointRe(State.CurrentView(), pointer_.x(), Image->width());
  const Extended im = PointIm(State.CurrentView(), pointer_.y(), Image->height());
  if (PageControl->currentWidget() == TabSheet2) DrawJulia(re, im);
  Status->SetPanelText(0, QString::fromStdU16String(CoordinateText(re, im, DecimalSeparator())));
}

void TMainForm::LeaveTextField() {
  // The keyboard leaves the field, so Ctrl+C and Ctrl+V act on the view again.
  if (TextFieldHasFocus()) setFocus(Qt::MouseFocusReason);
}

void TMainForm::DrawJulia(Extended Re, Extended Im) {
  DrawJuliaPicture(JuliaImg, Re, Im, SelectedChannelOrder(*this), kPreview, nullptr);
}

void TMainForm::JuliaImgClick(TObject*) {
  if (JuliaImg->width() < 36) {
    JuliaImg->setGeometry(0, 16, 105, 81);
  } else {
    JuliaImg->setGeometry(JuliaImg->x() + 7, JuliaImg->y() + 5, JuliaImg->width() - 13,
                          JuliaImg->height() - 10);
  }
  DrawJulia(0, 0);
}

TMainForm* ShowMainWindow(TApplication& app) {
  auto* form = new TMainForm();
  MainForm = form;
  app.SetMainForm(form);
  form->DoCreate();
  form->show();
  return form;
}

void StartProgram(TApplication& app, const QString& picture) {
  app.Initialize();
  app.SetTitle(QStringLiteral("Kiviosa dodidu"));
  // Also the window class on X11, which the desktop entry's StartupWMClass names.
  app.setApplicationName(QStringLiteral("kiviosa-dodidu"));
  app.setApplicationVersion(QStringLiteral(KD_VERSION));
  // Docks and Wayland compositors find the desktop entry and its icon by this.
  app.setDesktopFileName(QStringLiteral("kiviosa-dodidu"));
  app.setWindowIcon(WindowIcon());
  app.CreateForm(MainForm);
  app.CreateForm(JuliaForm);
  // A picture named on the command line: its view is the first drawing's.
  if (!picture.isEmpty()) Dispatch([&] { MainForm->OpenPicture(picture); });
  app.Run();
}

}  // namespace kd
