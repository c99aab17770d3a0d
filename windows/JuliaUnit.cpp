/*
 * Builds the modal window that shows one Julia set in detail, and runs its button and keys.
 * SetPoint must be called before the window is shown, since the caption, the drawing and the key
 * commands read what it stores. Showing sets the caption; activation draws into Image and puts the
 * result in drawn_, which saving and the full screen check first.
 */
#include "JuliaUnit.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <stdexcept>

#include "MainUnit.h"
#include "NumberText.h"
#include "PictureDialogs.h"
#include "PictureDrawing.h"
#include "SavedPicture.h"
#include "ViewLine.h"
#include "WindowSetup.h"
#include "WindowTexts.h"

namespace kd {

TJuliaForm* JuliaForm = nullptr;

TJuliaForm::TJuliaForm(QWidget* owner) : TForm(owner) {
  // Only half a caption: FormShow puts the text from SetPoint in front of it.
  SetUpWindow(*this, 417, 361, QStringLiteral("noktası için Julia"));
  move(257, 129);

  Image = new TImage(this);
  Image->setGeometry(8, 8, 400, 320);
  CloseBtn = new QPushButton(QStringLiteral("Kapat"), this);
  CloseBtn->setGeometry(336, 336, 75, 17);
  CloseBtn->setAutoDefault(false);
  Gauge = new TGauge(this);
  Gauge->setGeometry(8, 336, 321, 17);

  Image->setObjectName(QStringLiteral("Image"));
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  Gauge->setObjectName(QStringLiteral("Gauge"));

  SetDefaultButton(CloseBtn);
  SetCancelButton(CloseBtn);
  SetButtonModalResult(CloseBtn, mrOk);
  BindClick(CloseBtn, this, &TJuliaForm::CloseBtnClick);
  Bind(this, &TForm::shown, this, &TJuliaForm::FormShow);
  Bind(this, &TForm::activated, this, &TJuliaForm::FormActivate);
  SaveAction = new QAction(this);
  SaveAction->setObjectName(QStringLiteral("SaveAction"));
  SaveAction->setShortcuts(QKeySequence::Save);
  addAction(SaveAction);
  // SaveActionExecute throws while no picture is finished, and an exception must not pass through
  // Qt's signal call, so the handler runs inside Dispatch.
  connect(SaveAction, &QAction::triggered, this,
          [this] { Dispatch([this] { SaveActionExecute(SaveAction); }); });
  CopyAction = new QAction(this);
  CopyAction->setObjectName(QStringLiteral("CopyAction"));
  CopyAction->setShortcuts(QKeySequence::Copy);
  addAction(CopyAction);
  connect(CopyAction, &QAction::triggered, this,
          [this] { Dispatch([this] { CopyActionExecute(CopyAction); }); });
  FullScreenAction = new QAction(this);
  FullScreenAction->setObjectName(QStringLiteral("FullScreenAction"));
  FullScreenAction->setShortcut(QKeySequence(Qt::Key_F11));
  addAction(FullScreenAction);
  connect(FullScreenAction, &QAction::triggered, this,
          [this] { Dispatch([this] { FullScreenActionExecute(FullScreenAction); }); });
}

void TJuliaForm::FullScreenActionExecute(TObject*) {
  // Not in the middle of the detail picture's drawing, whose loop runs here.
  if (!drawn_) return;
  // FullJuliaStart fits the detail square to the screen's shorter side: on 1920 by 1080, its 4
  // units span 1080 pixels.
  MainForm->ShowFullJulia(this, MainForm->FullJuliaStart(re_, im_, order_));
}

// No check of drawn_: the line is made from c and the order alone, so copying works during the
// drawing too.
void TJuliaForm::CopyActionExecute(TObject*) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(JuliaLine(re_, im_, order_)));
}

void TJuliaForm::CloseBtnClick(TObject*) {
  close();
}

void TJuliaForm::SetPoint(Extended re, Extended im, const QString& text, ChannelOrder order) {
  re_ = re;
  im_ = im;
  text_ = text;
  order_ = order;
}

void TJuliaForm::FormShow(TObject*) {
  setWindowTitle(text_ + QStringLiteral(" noktası için Julia"));
}

void TJuliaForm::FormActivate(TObject*) {
  // drawn_ changes only when the call returns, so keys handled during the first drawing still find
  // it false.
  drawn_ = DrawJuliaPicture(Image, re_, im_, order_, kDetail, Gauge);
}

void TJuliaForm::SaveActionExecute(TObject*) {
  if (!drawn_) throw std::runtime_error(StillDrawing());
  PictureSettings settings;
  // juliaView is not set, unlike in FullJuliaStart: by that flag OpenPicture picks the full-screen
  // view or this window.
  settings.julia = true;
  settings.cRe = re_;
  settings.cIm = im_;
  settings.order = order_;
  settings.width = Image->Picture().width();  // the device pixels it was drawn at
  settings.height = Image->Picture().height();
  const QString name =
      // In brackets: a minus of c after a hyphen would read as two.
      QStringLiteral("julia(%1).png").arg(QString::fromStdU16String(CoordinateText(re_, im_)));
  SavePictureAs(this, Image->Picture(), DescribePicture(settings), name);
}

}  // namespace kd
