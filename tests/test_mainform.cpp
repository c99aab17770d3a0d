// The main window: start-up state, layout, the drawing as seen on the window,
// keys, the tab hint, the error path and exit during a drawing.
#include <QFontMetrics>
#include <QStyle>
#include <QTabBar>

#include <thread>

#include "ColumnJob.h"
#include "Icon.h"
#include "LimitTexts.h"
#include "MainFixture.h"
#include "TestMain.h"

using namespace kd;
using namespace kdtest;

namespace {

// Logs enable and disable changes of the watched controls, by name.
class EnableLog : public QObject {
 public:
  // One entry for each change, "+name" or "-name", in the order the changes arrive, so a test can
  // compare the whole sequence at once.
  QStringList log;
  // Gives the widget the name its log entries will carry, then filters its events. Qt drops an
  // event filter that is destroyed before the widget it watches, so a log that lives only inside
  // one test is enough.
  void Watch(QWidget* w, const QString& name) {
    w->setObjectName(name);
    w->installEventFilter(this);
  }
  // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
  // state. The cast relies on Watch accepting only widgets. Returning false lets each event go on
  // to its widget, so watching does not alter what the window does.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::EnabledChange)
      log << (static_cast<QWidget*>(o)->isEnabled() ? "+" : "-") + o->objectName();
    return false;
  }
};

// The order matters to drawingAsSeenOnTheWindow, which pairs this list by index with its own list
// of names. A control added or moved here must be added or moved there too.
QList<QWidget*> SevenControls(TMainForm* f) {
  return {f->ZoomOutBtn,   f->NormalBtn, f->RadioButton1, f->RadioButton2,
          f->RadioButton3, f->DrawBtn,   f->Box};
}

}  // namespace

// Qt Test runs init and cleanup around each test, and around each row of a test with a _data
// function. Tests may therefore end the program, resize the image or change the view without
// undoing it for the next one, and every picture count starts from the drawing made at start-up.
class TestMainForm : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;

 private slots:
  void init() { f = StartMainForm(); }
  void cleanup() {
    StopMainForm();
    f = nullptr;
  }

  void startUpState() {
    QCOMPARE(f->windowTitle(), QStringLiteral("Kiviosa dodidu 3.5"));
    QCOMPARE(f->size(), QSize(537, 379));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(f->PageControl->currentWidget(), f->TabSheet2);
    QCOMPARE(f->Status->PanelText(1), QStringLiteral("Detaylı Julia kümesi için resme tıklayın."));
    QCOMPARE(f->Status->PanelText(0), QString());
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("250"));
    QCOMPARE(f->ZoomEdit->InnerEdit->text(), QStringLiteral("2x"));
    QVERIFY(f->ZoomEdit->InnerEdit->isReadOnly());
    QVERIFY(!f->EditBox->InnerEdit->isReadOnly());
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("1x"));
    QCOMPARE(f->ZoomOutBtn->text(), QStringLiteral("2x Küçült"));
    // isHidden() asks whether the box itself was hidden. !isVisible() would also be true if only a
    // parent were not showing.
    QVERIFY(f->ZoomBox->isHidden());
    QVERIFY(f->RadioButton1->isChecked());
    QVERIFY(!f->RadioButton2->isChecked() && !f->RadioButton3->isChecked());
    QCOMPARE(f->UpDown->Position(), 2);
    QVERIFY(f->JuliaImg->Picture().isNull());
    // Drawn once, while the window was being shown.
    QCOMPARE(f->Image->PictureChanges(), 1);
    // The limit 250 is the text of the EditBox field checked above, so the first drawing has to
    // use the field's own start value.
    QCOMPARE(f->Image->Picture(), ReferenceMandelbrot(View{}, 250, ChannelOrder::RedGreenBlue));
    QCOMPARE(f->Gauge->Progress(), 0);
    for (QWidget* w : SevenControls(f))
      QVERIFY(w->isEnabled());
  }

  void iconFilesAreTheRenderersPicture_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
      QTest::addRow("%d", size) << size;
  }
  // The file and the window's icon are each compared with AppIcon, so they also equal each other.
  // A failing row means that the renderer's picture changed without the files being made again, or
  // the reverse.
  void iconFilesAreTheRenderersPicture() {
    // The installed files come from scripts/make-icons.sh; the window's icon
    // holds the same files, and both are the renderer's picture.
    QFETCH(int, size);
    // The single size fills both %1 marks: 16 gives the directory 16x16.
    const QString path = QStringLiteral(KD_SOURCE_DIR
                                        "/packaging/icons/hicolor/%1x%1/apps/"
                                        "kiviosa-dodidu.png")
                             .arg(size);
    const QImage file(path);
    // QImage reports a missing or unreadable file only by being null, so this check names the path
    // before the pictures are compared.
    QVERIFY2(!file.isNull(), qPrintable(path));
    // QImage counts pictures of different pixel formats as unequal, hence the conversion. RGB888
    // holds no alpha, so transparency is not compared.
    QCOMPARE(file.convertToFormat(QImage::Format_RGB888), AppIcon(size));
    // The window carries every size, for the ratio of any screen.
    QCOMPARE(f->windowIcon().pixmap(size).toImage().convertToFormat(QImage::Format_RGB888),
             AppIcon(size));
  }

  // The drawing at start-up belongs to the first showing only. This sends a bare activation event,
  // then hides and shows, then minimises and restores, and the count must stay at 1.
  void laterActivationsDoNotRedraw() {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(f, &activate);
    f->hide();
    f->show();
    f->showMinimized();
    f->showNormal();
    // Activation reaches the window through the event loop. Without this wait and the
    // processEvents after it, the count could be read before a late event had its chance to cause
    // a drawing.
    QVERIFY(QTest::qWaitForWindowActive(f));
    QCoreApplication::processEvents();
    QCOMPARE(f->Image->PictureChanges(), 1);
  }

  // Each rectangle is x, y, width and height within the widget's own parent, which is why Image
  // and Box start at 0, 0 inside Panel. The name is the objectName that findChild looks up.
  void layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Gauge") << "Gauge" << QRect(8, 336, 401, 17) << "";
    QTest::newRow("Bevel1") << "Bevel1" << QRect(416, 240, 113, 2) << "";
    QTest::newRow("Bevel2") << "Bevel2" << QRect(416, 136, 113, 2) << "";
    QTest::newRow("DrawBtn") << "DrawBtn" << QRect(416, 248, 113, 80) << "Çiz";
    QTest::newRow("ExitBtn") << "ExitBtn" << QRect(416, 336, 113, 17) << "Çık";
    QTest::newRow("Panel") << "Panel" << QRect(8, 8, 400, 320) << "";
    QTest::newRow("Image") << "Image" << QRect(0, 0, 400, 320) << "";
    QTest::newRow("ZoomBox") << "ZoomBox" << QRect(101, 81, 199, 159) << "";
    QTest::newRow("Box") << "Box" << QRect(0, 0, 400, 320) << "";
    QTest::newRow("RadioButton1") << "RadioButton1" << QRect(424, 148, 105, 17)
                                  << "Kırmızı-Yeşil-Mavi";
    QTest::newRow("RadioButton2") << "RadioButton2" << QRect(424, 180, 105, 17)
                                  << "Yeşil-Mavi-Kırmızı";
    QTest::newRow("RadioButton3") << "RadioButton3" << QRect(424, 212, 105, 17)
                                  << "Mavi-Kırmızı-Yeşil";
    QTest::newRow("PageControl") << "PageControl" << QRect(416, 8, 113, 125) << "";
    QTest::newRow("Label1") << "Label1" << QRect(0, 0, 31, 13) << "Detay:";
    QTest::newRow("Label2") << "Label2" << QRect(40, 0, 45, 13) << "Yaklaşım:";
    QTest::newRow("Label3") << "Label3" << QRect(0, 64, 81, 13) << "Toplam yaklaşım:";
    QTest::newRow("EditBox") << "EditBox" << QRect(0, 16, 41, 17) << "250";
    QTest::newRow("ZoomOutBtn") << "ZoomOutBtn" << QRect(0, 36, 73, 25) << "2x Küçült";
    QTest::newRow("ZoomEdit") << "ZoomEdit" << QRect(41, 16, 48, 17) << "2x";
    QTest::newRow("UpDown") << "UpDown" << QRect(90, 16, 15, 17) << "";
    QTest::newRow("ZoomLbl") << "ZoomLbl" << QRect(0, 80, 105, 14) << "1x";
    QTest::newRow("NormalBtn") << "NormalBtn" << QRect(78, 36, 27, 25) << "N";
    QTest::newRow("Label4") << "Label4" << QRect(0, 0, 105, 13) << "Boyut için tıklayın";
    QTest::newRow("JuliaImg") << "JuliaImg" << QRect(0, 16, 105, 81) << "";
    QTest::newRow("Status") << "Status" << QRect(0, 360, 537, 19) << "";
  }
  void layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QWidget* w = f->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), geometry);
    // A widget of none of these classes leaves the text empty, as its row expects. A TBevelEdit
    // holds its text in its inner field, so it needs a case of its own.
    QString shown;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) shown = e->text();
    if (auto* be = dynamic_cast<TBevelEdit*>(w)) shown = be->InnerEdit->text();
    QCOMPARE(shown, text);
  }

  // Qt stacks sibling widgets in child order, the last on top, so Box lies over both the picture
  // and the zoom frame and receives the mouse. The page size checked below follows from the layout
  // rows: UpDown ends at 90 + 15 = 105 and JuliaImg at 16 + 81 = 97.
  void stackingAndPages() {
    const QObjectList panelChildren = f->Panel->children();
    QCOMPARE(panelChildren.indexOf(f->Image), 0);
    QCOMPARE(panelChildren.indexOf(f->ZoomBox), 1);
    QCOMPARE(panelChildren.indexOf(f->Box), 2);
    QCOMPARE(f->PageControl->count(), 2);
    QCOMPARE(f->PageControl->tabText(0), QStringLiteral("Yaklaşım"));
    QCOMPARE(f->PageControl->tabText(1), QStringLiteral("Julia"));
    QCOMPARE(f->PageControl->widget(0), f->TabSheet1);
    // The page area holds the widest and tallest controls of both pages.
    QVERIFY(f->TabSheet2->width() >= 105 && f->TabSheet2->height() >= 97);
    // QRect::right() is the last pixel inside, so 536 means that the second panel reaches the edge
    // of the 537 pixel window.
    QCOMPARE(f->Status->PanelRect(0).width(), 268);
    QCOMPARE(f->Status->PanelRect(1).right(), 536);
    // The fields take their size at their first paint, once their page shows.
    f->PageControl->setCurrentWidget(f->TabSheet1);
    // grab() paints the window at once, without waiting for the event loop, and that first paint
    // sizes the fields. The bevel takes 2 pixels on each side: 41 - 4 = 37 and 48 - 4 = 44 wide,
    // 17 - 4 = 13 high.
    f->grab();
    QCOMPARE(f->EditBox->InnerEdit->geometry(), QRect(2, 2, 37, 13));
    QCOMPARE(f->ZoomEdit->InnerEdit->geometry(), QRect(2, 2, 44, 13));
  }

  void textsFitTheirControls() {
    QStyle* s = f->style();
    // A radio button's text starts after its indicator and a gap, both set by the style, so they
    // count towards the width.
    const int radioExtra = s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                           s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    for (QRadioButton* r : {f->RadioButton1, f->RadioButton2, f->RadioButton3})
      QVERIFY2(radioExtra + r->fontMetrics().horizontalAdvance(r->text()) <= r->width(),
               qPrintable(r->text()));
    for (QLabel* l : {f->Label1, f->Label2, f->Label3, f->Label4}) {
      QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
      QVERIFY2(l->fontMetrics().height() <= l->height() + 1, qPrintable(l->text()));
    }
    for (QPushButton* b : {f->DrawBtn, f->ExitBtn, f->ZoomOutBtn, f->NormalBtn})
      QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 4 <= b->width(),
               qPrintable(b->text()));
    QVERIFY(f->fontMetrics().horizontalAdvance("Detaylı Julia kümesi için resme tıklayın.") <
            f->Status->PanelRect(1).width());
    // These texts are not on the window at start-up, so they are measured directly. The bounds 268
    // and 44 are the widths of the first status panel and of the inner zoom field, as checked in
    // stackingAndPages.
    QVERIFY(f->fontMetrics().horizontalAdvance("16x Küçült") + 4 <= f->ZoomOutBtn->width());
    QVERIFY(f->fontMetrics().horizontalAdvance("-3.90625E-5-3.90625E-5i") < 268);
    QVERIFY(f->fontMetrics().horizontalAdvance("16x") <= 44);
    QVERIFY(f->PageControl->tabBar()->sizeHint().width() <= f->PageControl->width());
  }

  void tabOrder() {
    f->activateWindow();
    f->RadioButton1->setFocus();
    QStringList seen;
    const QMap<QWidget*, QString> names{
        {f->RadioButton1, "RB1"},   {f->RadioButton2, "RB2"},
        {f->RadioButton3, "RB3"},   {f->DrawBtn, "Draw"},
        {f->ExitBtn, "Exit"},       {f->EditBox->InnerEdit, "Edit"},
        {f->ZoomOutBtn, "ZoomOut"}, {f->ZoomEdit->InnerEdit, "Zoom"},
        {f->NormalBtn, "N"}};
    f->PageControl->setCurrentWidget(f->TabSheet1);
    // Twelve presses for nine named stops leave room for stops without a name, which are passed
    // over without being recorded.
    for (int i = 0; i < 12; ++i) {
      QWidget* w = QApplication::focusWidget();
      if (names.contains(w)) seen << names.value(w);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The panels themselves are never stops; the fields are, in their order.
    const int edit = seen.indexOf("Edit");
    QVERIFY2(edit >= 0, qPrintable(seen.join(",")));
    // Taking four entries from "Edit" on requires these stops to follow each other with no other
    // named control between them.
    QCOMPARE(seen.mid(edit, 4), QStringList({"Edit", "ZoomOut", "Zoom", "N"}));
    QVERIFY(seen.indexOf("Draw") < seen.indexOf("Exit"));
  }

  // Zero workers means that the columns are computed on the window's own thread.
  // hardware_concurrency() may return 0 where the number of cores is unknown, and the last row
  // then repeats the first.
  void drawingAsSeenOnTheWindow_data() {
    QTest::addColumn<int>("workers");
    QTest::newRow("on the window's thread") << 0;
    QTest::newRow("one worker") << 1;
    QTest::newRow("every core") << int(std::thread::hardware_concurrency());
  }
  void drawingAsSeenOnTheWindow() {
    QFETCH(int, workers);
    // The number of workers outlives this window, so it is put back as soon as the drawing ends.
    // That comes before the first check, because a failing QVERIFY or QCOMPARE leaves the function
    // at once.
    const int before = DrawingWorkers();
    SetDrawingWorkers(workers);
    EnableLog enables;
    const QStringList names{"ZoomOutBtn",   "NormalBtn", "RadioButton1", "RadioButton2",
                            "RadioButton3", "DrawBtn",   "Box"};
    const QList<QWidget*> seven = SevenControls(f);
    for (int i = 0; i < seven.size(); ++i)
      enables.Watch(seven[i], names[i]);
    // Moved off its place on purpose, so that the position checked at the end proves that the
    // drawing put it back.
    f->ZoomBox->move(5, 5);
    // What the message pump sees between columns.
    QList<int> progress;
    // Each tick is joined to these with &&, so one wrong moment during the drawing is enough to
    // fail the test.
    bool allDisabled = true, pictureKept = true;
    int minSeen = -1, maxSeen = -1;
    QTimer probe;
    // A timer with interval 0 fires whenever events are processed, so its ticks count the pumps
    // made by the drawing.
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, [&] {
      progress << f->Gauge->Progress();
      minSeen = f->Gauge->MinValue();
      maxSeen = f->Gauge->MaxValue();
      for (QWidget* w : seven)
        allDisabled = allDisabled && !w->isEnabled();
      pictureKept = pictureKept && f->Image->PictureChanges() == 1;
    });
    probe.start();
    // The call returns only when the drawing is complete, so the probe's ticks come from inside
    // it.
    f->DrawBtnClick(nullptr);
    probe.stop();
    SetDrawingWorkers(before);
    // One pump per column; waiting for a worker's column may pump more often.
    if (workers == 0) QCOMPARE(progress.size(), 400);
    QVERIFY(progress.size() >= 400);
    // Every value from 0 to 398 must be seen, but 399 need not be. With no workers, 400 ticks
    // cover these 399 values with one to spare, and the check on the last value accepts 398 or
    // 399.
    for (int column = 0; column < 399; ++column)
      QVERIFY(progress.contains(column));
    QVERIFY(allDisabled);
    QVERIFY(pictureKept);
    QCOMPARE(minSeen, 0);
    QCOMPARE(maxSeen, 399);
    // Equal neighbours count as sorted, so several pumps during one column are allowed, but the
    // gauge may never go back.
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    QVERIFY(progress.last() >= 398 && progress.last() <= 399);
    QCOMPARE(f->Gauge->Progress(), 0);
    QCOMPARE(f->Image->PictureChanges(), 2);
    QCOMPARE(f->ZoomBox->pos(), QPoint(101, 81));
    // Exactly one change each way for each control, in a fixed order. Box and DrawBtn come back
    // first, which is not the reverse of the order in which the controls were disabled.
    QCOMPARE(enables.log,
             QStringList({"-ZoomOutBtn", "-NormalBtn", "-RadioButton1", "-RadioButton2",
                          "-RadioButton3", "-DrawBtn", "-Box", "+Box", "+DrawBtn", "+ZoomOutBtn",
                          "+NormalBtn", "+RadioButton1", "+RadioButton2", "+RadioButton3"}));
  }

  // The radio column counts from 1, like the button names. A leading $ marks a hexadecimal number:
  // $28 is 2 * 16 + 8 = 40.
  void drawButtonUsesLimitAndColourOrder_data() {
    QTest::addColumn<QString>("limitText");
    QTest::addColumn<int>("radio");
    QTest::addColumn<ChannelOrder>("order");
    QTest::newRow("8, first order") << "8" << 1 << ChannelOrder::RedGreenBlue;
    QTest::newRow("9, second order") << "9" << 2 << ChannelOrder::GreenBlueRed;
    QTest::newRow("not a number, third order") << "abc" << 3 << ChannelOrder::BlueRedGreen;
    QTest::newRow("hex 40, second order") << "$28" << 2 << ChannelOrder::GreenBlueRed;
  }
  void drawButtonUsesLimitAndColourOrder() {
    QFETCH(QString, limitText);
    QFETCH(int, radio);
    QFETCH(ChannelOrder, order);
    f->EditBox->InnerEdit->setText(limitText);
    QList<QRadioButton*>{f->RadioButton1, f->RadioButton2, f->RadioButton3}[radio - 1]->setChecked(
        true);
    f->DrawBtn->click();
    // The expected limit comes from IterationLimit itself, so this test proves that the button
    // draws with the field's text, not which number a text stands for. The view points into
    // limitText, which outlives the call.
    const int limit = IterationLimit(
        {reinterpret_cast<const char16_t*>(limitText.utf16()), std::size_t(limitText.size())});
    QCOMPARE(f->Image->Picture(), ReferenceMandelbrot(View{}, limit, order));
    QCOMPARE(f->EditBox->InnerEdit->text(), limitText);  // the field keeps its text
  }

  // Enter draws from a text field and from a radio button alike, on the main key and on the
  // keypad. Escape only marks the program as terminated.
  void enterDrawsEscapeEnds() {
    f->activateWindow();
    f->EditBox->InnerEdit->setFocus();
    QTest::keyClick(f->EditBox->InnerEdit, Qt::Key_Return);
    QCOMPARE(f->Image->PictureChanges(), 2);
    f->RadioButton2->setFocus();
    QTest::keyClick(f->RadioButton2, Qt::Key_Enter);
    QCOMPARE(f->Image->PictureChanges(), 3);
    QVERIFY(!Application->Terminated());
    QTest::keyClick(f->EditBox->InnerEdit, Qt::Key_Escape);
    QVERIFY(Application->Terminated());
    QVERIFY(f->isVisible());  // the main window stays until the loop ends
  }

  void closeBoxEnds() {
    f->close();
    QVERIFY(Application->Terminated());
  }

  // "Detay:" text that is no integer still draws with 10, and the field
  // says so, in its colour and its tooltip, until it holds an integer again.
  void limitFieldSaysWhenItIsNoInteger_data() { LimitTextRows(); }
  void limitFieldSaysWhenItIsNoInteger() {
    QFETCH(QString, text);
    QFETCH(int, limit);
    QLineEdit* field = f->EditBox->InnerEdit;
    // The normal colour is read from the field itself, so the test holds under any style or
    // palette.
    const QColor normal = field->palette().color(QPalette::Base);
    QCOMPARE(field->toolTip(), QString());
    field->setText(text);
    const bool integer = limit != 10;  // in this table 10 comes only from no integer
    QCOMPARE(field->toolTip(),
             integer ? QString()
                     : QStringLiteral("Bu bir tam sayı değil: çizim 10 yinelemeyle yapılır."));
    // Comparing the two truth values checks both directions: the colour must stay for an integer
    // and must change for any other text. No drawing runs here, so the field has to react to the
    // text alone.
    QCOMPARE(field->palette().color(QPalette::Base) == normal, integer);
    field->setText("250");
    QCOMPARE(field->toolTip(), QString());
    QCOMPARE(field->palette().color(QPalette::Base), normal);
  }

  // Changing the tab rewrites only the second panel. The "x" placed in the first one must survive.
  void tabHint() {
    f->PageControl->tabBar()->setCurrentIndex(0);
    QCOMPARE(f->Status->PanelText(1), QStringLiteral("Şekle yakınlaşmak için resme tıklayın."));
    f->Status->SetPanelText(0, "x");
    f->PageControl->tabBar()->setCurrentIndex(1);
    QCOMPARE(f->Status->PanelText(1), QStringLiteral("Detaylı Julia kümesi için resme tıklayın."));
    QCOMPARE(f->Status->PanelText(0), QStringLiteral("x"));
  }

  // After a failed drawing the controls must be usable again and the old picture kept. Once the
  // size is back to normal, the same button has to draw as usual.
  void failedDrawingReenablesAndReports() {
    QStringList boxes;
    Application->ErrorBox = [&](const QString& c, const QString& t) { boxes << c + "|" + t; };
    f->Image->resize(100000, 100000);  // no bitmap can be made for this
    f->DrawBtn->click();
    // In the window's language, as the command says it in its own.
    QCOMPARE(boxes, QStringList{"Kiviosa dodidu|Bellek yetmedi: resim çizilemedi."});
    for (QWidget* w : SevenControls(f))
      QVERIFY(w->isEnabled());
    QCOMPARE(f->Image->PictureChanges(), 1);
    f->Image->resize(400, 320);
    f->DrawBtn->click();
    QCOMPARE(f->Image->PictureChanges(), 2);
  }

  // Out of memory: one line, and the window as it was, its picture, view
  // and history.
  void outOfMemoryKeepsTheWindow_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Çiz") << "draw";
    QTest::newRow("a notch of the wheel") << "wheel";
    QTest::newRow("Ctrl+Right") << "ctrl+right";
    QTest::newRow("a zoom by a click") << "click";
    QTest::newRow("2x Küçült") << "zoom out";
    QTest::newRow("Alt+Left") << "back";
  }
  // Each action would normally draw, and all but the first would also change the view or the step
  // in the history. An action name that matches no branch below draws nothing, and the missing
  // message then fails the test.
  void outOfMemoryKeepsTheWindow() {
    QFETCH(QString, action);
    QStringList boxes;
    Application->ErrorBox = [&](const QString& c, const QString& t) { boxes << c + "|" + t; };
    // On this tab a click zooms, while on the Julia tab a press would open the modal window.
    f->PageControl->setCurrentWidget(f->TabSheet1);
    Click(f->Box, 300, 100);  // a step to go back from
    // The state to keep is taken after the zoom, so going back to the start-up view would also
    // count as a failure.
    const QImage picture = f->Image->Picture();
    const QString view = ViewState();
    const std::size_t step = State().History().Index();
    f->Image->resize(100000, 100000);  // no bitmap can be made for this
    if (action == "draw") f->DrawBtn->click();
    // 120 is Qt's angle delta for one notch of an ordinary wheel.
    if (action == "wheel") Wheel(f->Box, 200, 160, 120);
    if (action == "ctrl+right") QTest::keyClick(f, Qt::Key_Right, Qt::ControlModifier);
    if (action == "click") Click(f->Box, 100, 100);
    if (action == "zoom out") f->ZoomOutBtn->click();
    if (action == "back") QTest::keyClick(f, Qt::Key_Left, Qt::AltModifier);
    f->Image->resize(400, 320);
    // Comparing with a list of one entry also rules out a second message for the same failure.
    QCOMPARE(boxes, QStringList{"Kiviosa dodidu|Bellek yetmedi: resim çizilemedi."});
    QCOMPARE(f->Image->Picture(), picture);
    QCOMPARE(ViewState(), view);
    QCOMPARE(State().History().Index(), step);
    QVERIFY(State().History().CurrentIsShown());
  }
};

KD_TEST_MAIN(TestMainForm)
#include "test_mainform.moc"
