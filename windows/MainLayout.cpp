// The main window's controls, where they lie and what they say, their names
// and their tab order.
#include <QTabBar>

#include "Icon.h"
#include "MainUnit.h"
#include "WindowSetup.h"
#include "WindowTexts.h"

namespace kd {

namespace {

// Positions count from the parent's top left corner. Handing the widget back with its own type
// lets one statement create, place and store it.
template <class W>
W* Place(W* widget, int left, int top, int width, int height) {
  widget->setGeometry(left, top, width, height);
  return widget;
}

}  // namespace

// Runs first in the constructor, before the main window's handlers are bound, so values set here
// do not reach them. Texts that depend on a value, such as the 2x on ZoomOutBtn for position 2,
// must be written to match.
void TMainForm::CreateControls() {
  SetUpWindow(*this, 537, 379, QStringLiteral("Kiviosa dodidu 3.5"));
  setWindowIcon(WindowIcon());

  // Creation order is stacking order: later siblings lie above earlier ones.
  Gauge = Place(new TGauge(this), 8, 336, 401, 17);
  Bevel1 = Place(new TBevel(this), 416, 240, 113, 2);
  Bevel2 = Place(new TBevel(this), 416, 136, 113, 2);
  DrawBtn = Place(new QPushButton(QStringLiteral("Çiz"), this), 416, 248, 113, 80);
  ExitBtn = Place(new QPushButton(QStringLiteral("Çık"), this), 416, 336, 113, 17);
  Panel = Place(new TPanel(this), 8, 8, 400, 320);
  Panel->SetBevelOuter(TBevelCut::None);
  Image = Place(new TImage(Panel), 0, 0, 400, 320);
  Image->setCursor(Qt::CrossCursor);
  // This place is provisional: the first finished drawing centres the frame, its left at 200 - 99
  // = 101 and its top at 160 - 79 = 81.
  ZoomBox = Place(new TShape(Panel), 104, 72, 199, 159);
  ZoomBox->setCursor(Qt::CrossCursor);
  ZoomBox->hide();
  // Created last in Panel, so it lies over picture and frame and gets the mouse for both. It must
  // keep Image's origin and size, because the mouse handlers use its X and Y with Image's width
  // and height.
  Box = Place(new TPaintBox(Panel), 0, 0, 400, 320);
  Box->setCursor(Qt::CrossCursor);
  RadioButton1 =
      Place(new QRadioButton(QStringLiteral("Kırmızı-Yeşil-Mavi"), this), 424, 148, 105, 17);
  RadioButton1->setChecked(true);
  RadioButton2 =
      Place(new QRadioButton(QStringLiteral("Yeşil-Mavi-Kırmızı"), this), 424, 180, 105, 17);
  RadioButton3 =
      Place(new QRadioButton(QStringLiteral("Mavi-Kırmızı-Yeşil"), this), 424, 212, 105, 17);

  PageControl = Place(new QTabWidget(this), 416, 8, 113, 125);
  PageControl->setUsesScrollButtons(false);
  PageControl->setElideMode(Qt::ElideNone);
  PageControl->tabBar()->setExpanding(false);
  // The pages start without a parent; addTab below hands them to PageControl, which then owns
  // them.
  TabSheet1 = new QWidget;
  Label1 = Place(new QLabel(QStringLiteral("Detay:"), TabSheet1), 0, 0, 31, 13);
  Label2 = Place(new QLabel(QStringLiteral("Yaklaşım:"), TabSheet1), 40, 0, 45, 13);
  Label3 = Place(new QLabel(QStringLiteral("Toplam yaklaşım:"), TabSheet1), 0, 64, 81, 13);
  EditBox = Place(new TBevelEdit(TabSheet1), 0, 16, 41, 17);
  EditBox->SetBevelOuter(TBevelCut::Lowered);
  EditBox->SetParentColor(true);
  ZoomOutBtn = Place(new QPushButton(QStringLiteral("2x Küçült"), TabSheet1), 0, 36, 73, 25);
  ZoomOutBtn->setToolTip(QStringLiteral("Küçült"));
  ZoomEdit = Place(new TBevelEdit(TabSheet1), 41, 16, 48, 17);
  ZoomEdit->SetBevelOuter(TBevelCut::Lowered);
  ZoomEdit->SetParentColor(true);
  UpDown = Place(new TUpDown(TabSheet1), 90, 16, 15, 17);
  // UpDownChanging divides the picture's sides by the position, so it must not reach 0. At 16 the
  // frame is 25 by 20.
  UpDown->SetMin(1);
  UpDown->SetMax(16);
  UpDown->SetPosition(2);
  ZoomLbl = Place(new QLineEdit(QStringLiteral("1x"), TabSheet1), 0, 80, 105, 14);
  ZoomLbl->setReadOnly(true);
  ZoomLbl->setFrame(false);
  // TextFieldHasFocus counts any QLineEdit, so with the focus here Ctrl+C and Ctrl+V would no
  // longer act on the view.
  ZoomLbl->setFocusPolicy(Qt::NoFocus);
  // A long total is read from its first digit, as a read-only field shows a text just set.
  connect(ZoomLbl, &QLineEdit::textChanged, ZoomLbl, [this] { ZoomLbl->setCursorPosition(0); });
  {
    QPalette pal = ZoomLbl->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    ZoomLbl->setPalette(pal);
  }
  NormalBtn = Place(new QPushButton(QStringLiteral("N"), TabSheet1), 78, 36, 27, 25);
  NormalBtn->setToolTip(QStringLiteral("Normal boyut"));
  TabSheet2 = new QWidget;
  PageControl->addTab(TabSheet1, QStringLiteral("Yaklaşım"));
  PageControl->addTab(TabSheet2, QStringLiteral("Julia"));
  Label4 = Place(new QLabel(QStringLiteral("Boyut için tıklayın"), TabSheet2), 0, 0, 105, 13);
  Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // JuliaImgClick repeats this geometry to restore it. Each click takes 13 off the width, 105, 92
  // and so on to 40 and 27; the next finds it below 36 and starts over.
  JuliaImg = Place(new TImage(TabSheet2), 0, 16, 105, 81);
  PageControl->setCurrentWidget(TabSheet2);

  Status = Place(new TStatusBar(this), 0, 360, 537, 19);
  Status->AddPanel(268);
  // The hint has to suit the page selected above, as PageControlChange is not connected yet.
  Status->AddPanel(50, JuliaHint());

  // Controls are found by the names they have in the program.
#define KD_NAME(control) control->setObjectName(QStringLiteral(#control))
  KD_NAME(DrawBtn), KD_NAME(ExitBtn), KD_NAME(Gauge), KD_NAME(Panel), KD_NAME(Image);
  KD_NAME(ZoomBox), KD_NAME(Box), KD_NAME(Bevel1), KD_NAME(Bevel2), KD_NAME(RadioButton1);
  KD_NAME(RadioButton2), KD_NAME(RadioButton3), KD_NAME(PageControl), KD_NAME(TabSheet1);
  KD_NAME(Label1), KD_NAME(Label2), KD_NAME(Label3), KD_NAME(EditBox), KD_NAME(ZoomOutBtn);
  KD_NAME(ZoomEdit), KD_NAME(UpDown), KD_NAME(ZoomLbl), KD_NAME(NormalBtn), KD_NAME(TabSheet2);
  KD_NAME(Status), KD_NAME(JuliaImg), KD_NAME(Label4);
#undef KD_NAME

  for (QPushButton* b : {DrawBtn, ExitBtn, ZoomOutBtn, NormalBtn})
    b->setAutoDefault(false);
  SetDefaultButton(DrawBtn);
  SetCancelButton(ExitBtn);

  // Tab order: the radio group, the two buttons, then the page's fields.
  setTabOrder(RadioButton1, RadioButton2);
  // Each call puts its second widget right after its first, so the chain is built from front to
  // back.
  setTabOrder(RadioButton2, RadioButton3);
  setTabOrder(RadioButton3, DrawBtn);
  setTabOrder(DrawBtn, ExitBtn);
  setTabOrder(ExitBtn, PageControl);
  setTabOrder(PageControl, EditBox->InnerEdit);
  setTabOrder(EditBox->InnerEdit, ZoomOutBtn);
  setTabOrder(ZoomOutBtn, ZoomEdit->InnerEdit);
  setTabOrder(ZoomEdit->InnerEdit, NormalBtn);
}

}  // namespace kd
