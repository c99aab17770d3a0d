// Our own controls: the bevelled field, the gauge, the zoom frame's shape, the
// up-down, the paint box's pointer capture and the form's keys and modality.
#include <QLabel>
#include <QMessageBox>

#include "Bevel.h"
#include "BevelEdit.h"
#include "Bitmap.h"
#include "Form.h"
#include "Gauge.h"
#include "Image.h"
#include "PaintBox.h"
#include "Panel.h"
#include "Shape.h"
#include "StatusBar.h"
#include "TestMain.h"
#include "UpDown.h"

using namespace kd;

namespace {
// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  PaintCounter(QWidget* w, int* count) : count_(count) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++*count_;
    return false;
  }

 private:
  int* count_;
};

// Delivers the event straight to the widget before returning, so a position outside its rectangle
// still arrives. The held set is the state after the event: a press includes its own button, a
// release leaves it out, and a move passes NoButton with the buttons still down.
void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
}  // namespace

// Qt Test runs each private slot as a test of its own and feeds a slot named with _data to the
// test of the same name. A failing check returns from its slot at once, so whatever has to be put
// back must be put back before the checks.
class TestControls : public QObject {
  Q_OBJECT
 private slots:
  void bevelEditDefaults() {
    TBevelEdit edit;
    QCOMPARE(edit.size(), QSize(137, 17));
    // The field sits two pixels in on every side: 137 - 4 = 133 wide and 17 - 4 = 13 high.
    QCOMPARE(edit.InnerEdit->geometry(), QRect(2, 2, 133, 13));
    QCOMPARE(edit.InnerEdit->parentWidget(), &edit);
    QVERIFY(edit.InnerEdit->text().isEmpty());
    QVERIFY(!edit.InnerEdit->hasFrame());
    QVERIFY(!edit.InnerEdit->isReadOnly());
    QCOMPARE(edit.Caption(), QString());
    // The frame takes no focus itself; tabbing lands on the inner field instead.
    QCOMPARE(edit.focusPolicy(), Qt::NoFocus);
    QVERIFY(edit.InnerEdit->focusPolicy() & Qt::TabFocus);
    QVERIFY(edit.ParentColor());
  }

  void bevelEditResizeReachesInnerEditAtPaint() {
    TBevelEdit edit;
    edit.resize(41, 17);
    QCOMPARE(edit.InnerEdit->size(), QSize(133, 13));  // not before the next paint
    // Rendering into a pixmap runs the paint code without showing the widget, and the paint is
    // what refits the inner field: 41 - 4 = 37.
    edit.grab();
    QCOMPARE(edit.InnerEdit->geometry(), QRect(2, 2, 37, 13));
  }

  void bevelEditDestroysInnerEditOnce() {
    auto* edit = new TBevelEdit;
    // A QPointer turns null when its object is destroyed, so it can be asked after the delete
    // without touching freed memory.
    QPointer<QLineEdit> inner = edit->InnerEdit;
    delete edit;
    QVERIFY(inner.isNull());
  }

  void bevelEditLoweredFrame() {
    QWidget parent;
    parent.resize(60, 30);
    // The parent owns this one and deletes it, and it must be grabbed through the parent for the
    // colour behind the ring to show.
    auto* edit = new TBevelEdit(&parent);
    edit->setGeometry(0, 0, 48, 17);
    edit->SetBevelOuter(TBevelCut::Lowered);
    const QImage img = parent.grab().toImage();
    const QPalette pal = edit->palette();
    // The frame is 48 wide, so its vertical edges are columns 0 and 47. Row 5 lies between the
    // horizontal edges, and column 1 is the gap before the inner field starts at 2.
    QCOMPARE(img.pixel(0, 5), pal.color(QPalette::Dark).rgb());    // sunken: shadow top-left
    QCOMPARE(img.pixel(47, 5), pal.color(QPalette::Light).rgb());  // highlight bottom-right
    QCOMPARE(img.pixel(1, 5), parent.palette().color(QPalette::Window).rgb());  // ring
    QCOMPARE(edit->InnerEdit->geometry(), QRect(2, 2, 44, 13));
  }

  void readOnlyFieldShowsWrittenText() {
    TBevelEdit edit;
    edit.InnerEdit->setReadOnly(true);
    edit.show();
    edit.InnerEdit->setFocus();
    // Typing is refused by a read-only field, while setText from code still goes through.
    QTest::keyClicks(edit.InnerEdit, "7");
    QVERIFY(edit.InnerEdit->text().isEmpty());
    edit.InnerEdit->setText("3x");
    QCOMPARE(edit.InnerEdit->text(), QStringLiteral("3x"));
  }

  void gaugeShowsItsProgressAsABar() {
    TGauge g;
    // One pixel of border on each side leaves 399 pixels for the range 0 to 399, so a progress of
    // 200 ends the bar near x = 200. Column 100 is then well inside it and column 300 well past
    // it.
    g.resize(401, 17);
    g.SetMinValue(0);
    g.SetMaxValue(399);
    g.SetProgress(200);
    QCOMPARE(g.Progress(), 200);
    const QImage img = g.grab().toImage();
    QCOMPARE(img.pixel(100, 8), g.palette().color(QPalette::Highlight).rgb());
    QCOMPARE(img.pixel(300, 8), QColor(Qt::white).rgb());
  }

  void gaugeRepaintsOnlyWhenBarMoves() {
    // 99 pixels of bar for 400 values: most steps leave the bar where it is.
    TGauge g;
    g.resize(101, 17);
    g.SetMaxValue(399);
    g.show();
    // The first paints must be over before the counter is installed, or they would be counted as
    // repaints.
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    int paints = 0;
    PaintCounter counter(&g, &paints);
    // At 4 the bar would be 4 * 99 / 399 = 0.99 pixels long, still short of a whole one. Events
    // are processed after every step so that a needless repaint would come out singly and be
    // counted.
    for (int v = 1; v <= 4; ++v) {  // all within the first pixel
      g.SetProgress(v);
      QCoreApplication::processEvents();
    }
    // The value is stored even when nothing is redrawn.
    QCOMPARE(g.Progress(), 4);
    QCOMPARE(paints, 0);
    // Many moves before the window gets to paint come out as one painting.
    for (int v = 8; v <= 399; v += 8)
      g.SetProgress(v);
    QTRY_COMPARE(paints, 1);
    // A second round of events gives a surplus paint the chance to show up before the count is
    // checked again.
    QCoreApplication::processEvents();
    QCOMPARE(paints, 1);
  }

  void bitmapIgnoresPixelsOutside() {
    TBitmap b;
    b.SetWidth(3);
    b.SetHeight(2);
    // The last valid pixel of a 3 by 2 bitmap is (2, 1). The three writes after it miss by one on
    // the right, the left and the bottom, and must neither change the size nor spill into a
    // neighbour.
    b.SetPixel(2, 1, 0x0000FF);
    b.SetPixel(3, 0, 0x00FF00);
    b.SetPixel(-1, 0, 0x00FF00);
    b.SetPixel(0, 2, 0x00FF00);
    QCOMPARE(b.Pixel(2, 1), Colour(0x0000FF));
    // The lowest byte of a colour value is red, so 0x0000FF reads back as full red in the QImage.
    QCOMPARE(qRed(b.Image().pixel(2, 1)), 255);
    QCOMPARE(b.Image().size(), QSize(3, 2));
  }

  void imageTakesACopy() {
    TBitmap b;
    b.SetWidth(2);
    b.SetHeight(2);
    b.SetPixel(0, 0, 0x0000FF);
    TImage img;
    img.SetPicture(b);
    // Changing the source afterwards must not reach the picture already handed over.
    b.SetPixel(0, 0, 0x00FF00);
    QCOMPARE(img.PixelAt(0, 0), Colour(0x0000FF));
  }

  void shapeInvertsDottedOutline() {
    QWidget panel;
    panel.resize(60, 50);
    TImage image(&panel);
    image.setGeometry(0, 0, 60, 50);
    TBitmap b;
    b.SetWidth(60);
    b.SetHeight(50);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 60; ++x)
        b.SetPixel(x, y, 0x204080);
    image.SetPicture(b);
    // Created after the image, the shape is stacked above it and draws over its pixels. Both are
    // locals declared after the panel, so they are destroyed first and detach from it before it
    // could delete them as children.
    TShape shape(&panel);
    shape.setGeometry(10, 10, 40, 20);
    const QImage img = panel.grab().toImage();
    // With red in the low byte, 0x204080 is red 0x80, green 0x40, blue 0x20. Inverted that gives
    // 127, 191, 223.
    const QRgb inverted = qRgb(255 - 0x80, 255 - 0x40, 255 - 0x20);
    const QRgb plain = qRgb(0x80, 0x40, 0x20);
    int dots = 0, gaps = 0;
    // Walks the middle 20 pixels of the top edge, clear of the rounded corners, as the shape spans
    // columns 10 to 49. The mask drops the alpha byte so that only colour is compared.
    for (int x = 20; x < 40; ++x) {
      const QRgb p = img.pixel(x, 10) & 0xFFFFFF;
      dots += p == (inverted & 0xFFFFFF);
      gaps += p == (plain & 0xFFFFFF);
    }
    QVERIFY(dots >= 8 && gaps >= 8);                           // dotted: dots and gaps alternate
    QCOMPARE(img.pixel(30, 20) & 0xFFFFFF, plain & 0xFFFFFF);  // inside untouched
    QCOMPARE(img.pixel(10, 10) & 0xFFFFFF, plain & 0xFFFFFF);  // corner rounded off
  }

  void upDownSteps_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("reported");
    QTest::addColumn<int>("position");
    QTest::newRow("up") << 2 << 1 << 3 << 3;
    QTest::newRow("down") << 2 << -1 << 1 << 1;
    // At either end the step is clamped, yet the handler is still called, with the unchanged
    // value.
    QTest::newRow("top end") << 16 << 1 << 16 << 16;
    QTest::newRow("bottom end") << 1 << -1 << 1 << 1;
  }
  void upDownSteps() {
    QFETCH(int, start);
    QFETCH(int, direction);
    TUpDown ud;
    ud.SetMin(1);
    ud.SetMax(16);
    ud.SetPosition(start);
    int reported = -1, positionDuring = -1;
    QObject::connect(&ud, &TUpDown::changing, [&](bool&, int p) {
      // The handler gets the new position as its argument while Position() still returns the old
      // one; the position is only written once the handler is done.
      reported = p;
      positionDuring = ud.Position();
    });
    ud.Step(direction);
    QTEST(reported, "reported");
    QTEST(ud.Position(), "position");
    QCOMPARE(positionDuring, start);
  }

  void upDownPressStepsBeforeItsHandlerAndRepeats() {
    TUpDown ud;
    ud.resize(15, 17);
    ud.SetMin(1);
    ud.SetMax(16);
    ud.SetPosition(2);
    QStringList log;
    QObject::connect(&ud, &TUpDown::changing,
                     [&](bool&, int p) { log << QString("step %1").arg(p); });
    QObject::connect(&ud, &TUpDown::mouseDown, [&] { log << "down"; });
    QObject::connect(&ud, &TUpDown::mouseUp, [&] { log << "up"; });
    ud.show();
    // Row 3 is in the upper half of a control 17 high, so the press steps up, from 2 to 3.
    SendMouse(&ud, QEvent::MouseButtonPress, {7, 3}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(log, QStringList({"step 3", "down"}));
    QVERIFY(ud.Repeating());
    // No further press is sent, so reaching 4 can only come from the repeat, which needs the event
    // loop this macro keeps running.
    QTRY_VERIFY2(ud.Position() >= 4, qPrintable(log.join(", ")));  // held: it repeats
    SendMouse(&ud, QEvent::MouseButtonRelease, {7, 3}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(log.last(), QStringLiteral("up"));
    QVERIFY(!ud.Repeating());  // the repeat stops with the release
    const int held = ud.Position();
    QCoreApplication::processEvents();
    QCOMPARE(ud.Position(), held);
  }

  void upDownRightButtonOnlyReportsPress() {
    TUpDown ud;
    ud.resize(15, 17);
    ud.SetMin(1);
    ud.SetMax(16);
    ud.SetPosition(2);
    int downs = 0;
    QObject::connect(&ud, &TUpDown::mouseDown, [&] { ++downs; });
    // The right button raises mouseDown like the left, but takes no step and leaves the position
    // at 2.
    SendMouse(&ud, QEvent::MouseButtonPress, {7, 3}, Qt::RightButton, Qt::RightButton);
    SendMouse(&ud, QEvent::MouseButtonRelease, {7, 3}, Qt::RightButton, Qt::NoButton);
    QCOMPARE(downs, 1);
    QCOMPARE(ud.Position(), 2);
  }

  void paintBoxCapturesWithLeftButtonOnly() {
    TPaintBox box;
    box.resize(100, 80);
    QStringList log;
    QObject::connect(&box, &TPaintBox::mouseMove, [&](TShiftState, int x, int y) {
      log << QString("move %1,%2").arg(x).arg(y);
    });
    QObject::connect(&box, &TPaintBox::mouseUp, [&](TMouseButton, TShiftState, int x, int y) {
      log << QString("up %1,%2").arg(x).arg(y);
    });
    SendMouse(&box, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    // The box is 100 wide, so -5 and -50 lie outside it. Both are reported because the left press
    // captured the pointer.
    SendMouse(&box, QEvent::MouseMove, {-5, 10}, Qt::NoButton, Qt::LeftButton);
    SendMouse(&box, QEvent::MouseButtonRelease, {-50, 10}, Qt::LeftButton, Qt::NoButton);
    SendMouse(&box, QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
    // After a right press nothing is captured: the move and release at 150 go unreported, while
    // the release at 20, inside the box, is.
    SendMouse(&box, QEvent::MouseMove, {150, 10}, Qt::NoButton, Qt::RightButton);
    SendMouse(&box, QEvent::MouseButtonRelease, {150, 10}, Qt::RightButton, Qt::NoButton);
    SendMouse(&box, QEvent::MouseButtonRelease, {20, 10}, Qt::RightButton, Qt::NoButton);
    QCOMPARE(log, QStringList({"move -5,10", "up -50,10", "up 20,10"}));
  }

  void formKeysGoToDefaultAndCancelButtons() {
    TForm form;
    auto* def = new QPushButton("def", &form);
    auto* other = new QPushButton("other", &form);
    auto* cancel = new QPushButton("cancel", &form);
    auto* edit = new QLineEdit(&form);
    form.SetDefaultButton(def);
    form.SetCancelButton(cancel);
    QStringList log;
    BindClick(def, [&](TObject*) { log << "def"; });
    BindClick(other, [&](TObject*) { log << "other"; });
    BindClick(cancel, [&](TObject*) { log << "cancel"; });
    form.show();
    // Focus and key handling depend on the form being the active window, so the keys must wait for
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    // A button the user moved to takes Enter itself...
    other->setFocus(Qt::TabFocusReason);
    QTest::keyClick(other, Qt::Key_Enter);
    // ...until it is disabled: given the focus back after that, it leaves
    // Enter to the default button again.
    other->setEnabled(false);
    other->setEnabled(true);
    other->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(other, Qt::Key_Return);
    // The click logs "other" itself and makes the button take Enter again, so the Return after it
    // logs "other" once more.
    QTest::mouseClick(other, Qt::LeftButton);  // the user clicks it again
    QTest::keyClick(other, Qt::Key_Return);
    // With the default button disabled, Return in the edit presses nothing, which is why the log
    // ends at six entries.
    def->setEnabled(false);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(log, QStringList({"def", "cancel", "other", "def", "other", "other"}));
  }

  void modalShowingDropsEarlyClose() {
    TForm form;
    int activations = 0;
    QObject::connect(&form, &TForm::activated, [&] {
      ++activations;
      form.close();  // asked for before the modal loop starts
    });
    bool openAfterActivation = false;
    // Must be set up before ShowModal, which blocks until the form closes. By the time it fires
    // the early close has been dropped, so the form is still visible, and this second close is the
    // one that ends the loop.
    QTimer::singleShot(50, &form, [&] {
      openAfterActivation = form.isVisible();
      form.close();
    });
    form.ShowModal();
    QVERIFY(openAfterActivation);
    QCOMPARE(activations, 1);
    QVERIFY(!form.isVisible());
    // Closing the form without choosing a result counts as cancel.
    QCOMPARE(form.ModalResult(), mrCancel);
  }

  void handlerExceptionReachesErrorBox() {
    QStringList boxes;
    // A handler set here takes the place of the message box, which would otherwise wait for a
    // user.
    Application->ErrorBox = [&](const QString& caption, const QString& text) {
      boxes << caption + "|" + text;
    };
    QPushButton b;
    BindClick(&b, [](TObject*) { throw std::runtime_error("Floating point overflow"); });
    b.click();
    // Binding adds a handler and keeps the earlier one, so the second click runs both and gives
    // three boxes in all. A full stop is appended only where the message lacks one.
    BindClick(&b, [](TObject*) { throw std::runtime_error("Ends with a stop."); });
    b.click();
    // Application outlives the test while the lambda refers to a local list, so it is cleared
    // before the check, which may return early.
    Application->ErrorBox = nullptr;
    QCOMPARE(boxes, QStringList({"Kiviosa dodidu|Floating point overflow.",
                                 "Kiviosa dodidu|Floating point overflow.",
                                 "Kiviosa dodidu|Ends with a stop."}));
  }

  // Out of memory the box speaks Turkish, not the library's "std::bad_alloc",
  // from a handler and from an event outside one.
  void outOfMemoryIsSaidInTurkish() {
    QStringList boxes;
    Application->ErrorBox = [&](const QString& caption, const QString& text) {
      boxes << caption + "|" + text;
    };
    QPushButton b;
    BindClick(&b, [](TObject*) { throw std::bad_alloc(); });
    b.click();
    // Throws from event() itself, so the exception does not pass through a click handler; it must
    // still end in the error box and not escape from sendEvent.
    struct Throwing : QObject {
      bool event(QEvent*) override { throw std::bad_alloc(); }
    } receiver;
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &e);
    Application->ErrorBox = nullptr;
    QCOMPARE(boxes, QStringList(2, "Kiviosa dodidu|Bellek yetmedi: işlem yapılamadı."));
  }

  // The box shows its text as it stands: a pasted text or a file's name
  // that looks like markup is not rendered as such.
  void defaultErrorBoxIsCriticalWithTitle_data() {
    QTest::addColumn<QString>("message");
    QTest::newRow("plain") << "Out of system resources";
    QTest::newRow("bold") << "Panodaki metin bir görünüm değil: '<b>bold</b>' is neither RE,IM nor "
                             "RE+IMi";
    QTest::newRow("a file's name") << "\"/tmp/<u>x<br>y.png\" açılamadı: it is a directory";
    QTest::newRow("a heading") << "<h1><font color=red>big</font></h1> hides the reason";
    QTest::newRow("an entity") << "a &lt; b &amp; c";
  }
  void defaultErrorBoxIsCriticalWithTitle() {
    QFETCH(QString, message);
    QString caption, text, shown;
    // Both formats start as rich text and the icon as none, so the checks fail if the lambda below
    // never saw a box.
    Qt::TextFormat format = Qt::RichText, labelFormat = Qt::RichText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // HandleException blocks in the box's own event loop. The timer fires inside that loop, copies
    // what the box shows into locals while it exists, then accepts it so the call can return.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      caption = box->windowTitle();
      text = box->text();
      format = box->textFormat();
      // This is the object name Qt gives the label inside a QMessageBox. The label is read as well
      // as the box, since it is what draws the text.
      if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        shown = label->text();
        labelFormat = label->textFormat();
      }
      icon = box->icon();
      box->accept();
    });
    Application->HandleException(message);
    QCOMPARE(caption, QStringLiteral("Kiviosa dodidu"));
    QCOMPARE(text, message + ".");
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, message + ".");
    QCOMPARE(labelFormat, Qt::PlainText);
    QCOMPARE(icon, QMessageBox::Critical);
  }
};

KD_TEST_MAIN(TestControls)
#include "test_controls.moc"
