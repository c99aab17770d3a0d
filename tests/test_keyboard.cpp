// Enter and Space as a user meets them: the focus after start-up and after the
// drawings that mouse clicks start, during a drawing, in the Julia window, and
// the buttons that Enter presses.
#include <QClipboard>
#include <QGuiApplication>
#include <QTabBar>
#include <QWindow>

#include "ViewLine.h"

#include "MainFixture.h"
#include "TestMain.h"

using namespace kd;
using namespace kdtest;

namespace {

// Enter (or another key) where the keyboard focus is, as the window system
// delivers it; with no focus at all the key would go nowhere.
bool KeyToFocus(Qt::Key key) {
  QWidget* target = QApplication::focusWidget();
  if (!target) return false;
  QTest::keyClick(target, key);
  return true;
}

void MouseClick(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

}  // namespace

class TestKeyboard : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;

 private slots:
  void init() { f = StartMainForm(); }
  void cleanup() {
    StopMainForm();
    f = nullptr;
  }

  void enterDrawsAfterEveryDrawing_data() {
    QTest::addColumn<QString>("clicked");  // what the mouse clicked before Enter
    QTest::addColumn<bool>("draws");       // whether that click draws
    QTest::newRow("start-up") << "" << false;
    QTest::newRow("Çiz") << "DrawBtn" << true;
    QTest::newRow("N") << "NormalBtn" << true;
    QTest::newRow("2x Küçült") << "ZoomOutBtn" << true;
    QTest::newRow("colour order") << "RadioButton2" << false;
    QTest::newRow("last colour order") << "RadioButton3" << false;
  }
  void enterDrawsAfterEveryDrawing() {
    QFETCH(QString, clicked);
    QFETCH(bool, draws);
    QCOMPARE(f->Image->PictureChanges(), 1);
    if (!clicked.isEmpty()) {
      f->PageControl->setCurrentWidget(f->TabSheet1);
      MouseClick(f->findChild<QWidget*>(clicked));
    }
    int pictures = draws ? 2 : 1;
    QCOMPARE(f->Image->PictureChanges(), pictures);
    // The focus is where the tab order or the click put it, whatever drew since.
    const QString focused = clicked.isEmpty() ? "RadioButton1" : clicked;
    // The clicked button was disabled by its drawing, so Enter draws: it does
    // not click that button again (the view stays).
    const View view = State().CurrentView();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Return}) {
      QVERIFY(QApplication::focusWidget());
      QCOMPARE(QApplication::focusWidget()->objectName(), focused);
      QVERIFY(KeyToFocus(key));
      QCOMPARE(f->Image->PictureChanges(), ++pictures);
      QCOMPARE(State().PixelScale(), view.pixelScale);
      QCOMPARE(State().CenterRe(), view.centerRe);
    }
    QVERIFY(!Application->Terminated());
  }

  void tabMovesOnFromTheKeptFocus() {
    MouseClick(f->DrawBtn);
    QCOMPARE(QApplication::focusWidget(), f->DrawBtn);
    QVERIFY(KeyToFocus(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), f->ExitBtn);
    // A button the user has focused takes Enter itself: this one ends the program.
    QVERIFY(KeyToFocus(Qt::Key_Return));
    QVERIFY(Application->Terminated());
  }

  void enterClicksAButtonTheUserMovedTo() {
    f->PageControl->setCurrentWidget(f->TabSheet1);
    f->ZoomOutBtn->setFocus(Qt::TabFocusReason);
    QVERIFY(KeyToFocus(Qt::Key_Return));
    QCOMPARE(State().PixelScale(), 50.0L);  // zoomed out, and drawn
    QCOMPARE(f->Image->PictureChanges(), 2);
    // Disabled by that drawing: the next Enter draws again.
    QVERIFY(KeyToFocus(Qt::Key_Return));
    QCOMPARE(State().PixelScale(), 50.0L);
    QCOMPARE(f->Image->PictureChanges(), 3);
  }

  void keysDuringADrawingNeverQuit_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void keysDuringADrawingNeverQuit() {
    QFETCH(int, key);
    MouseClick(f->DrawBtn);
    f->EditBox->InnerEdit->setText("20000");  // long enough to look at its columns
    QWidget* during = nullptr;
    bool sent = false;
    const auto probe = OnceAtColumn(f, 100, [&] {
      sent = true;
      during = QApplication::focusWidget();
      QTest::keyClick(during ? during : f, Qt::Key(key));
    });
    f->DrawBtnClick(nullptr);
    QVERIFY(sent);
    QVERIFY(during != f->ExitBtn);
    QVERIFY(!Application->Terminated());
    QCOMPARE(f->Image->PictureChanges(), 3);  // no second drawing started inside it
    QCOMPARE(QApplication::focusWidget(), f->DrawBtn);
  }

  void escapeDuringADrawingStillEnds() {
    f->EditBox->InnerEdit->setText("20000");
    const auto probe = OnceAtColumn(f, 100, [] { KeyToFocus(Qt::Key_Escape); });
    f->DrawBtnClick(nullptr);
    QVERIFY(Application->Terminated());
    QCOMPARE(f->Image->PictureChanges(), 1);
  }

  void focusMovedDuringADrawingStaysWhereTheUserPutIt() {
    MouseClick(f->DrawBtn);
    f->PageControl->setCurrentWidget(f->TabSheet1);
    bool moved = false;
    const auto probe = OnceAtColumn(f, 100, [&] {
      moved = true;
      MouseClick(f->EditBox->InnerEdit);  // stays enabled during a drawing
    });
    f->EditBox->InnerEdit->setText("5000");
    f->DrawBtnClick(nullptr);
    QVERIFY(moved);
    QCOMPARE(QApplication::focusWidget(), f->EditBox->InnerEdit);
  }

  // After Enter in the limit field a click on the picture or on a tab takes
  // the keyboard out of the field: Ctrl+C and Ctrl+V act on the view again.
  void aClickLeavesTheLimitField_data() {
    QTest::addColumn<QString>("clicked");
    QTest::newRow("the picture") << "picture";
    QTest::newRow("a tab") << "tab";
  }
  void aClickLeavesTheLimitField() {
    QFETCH(QString, clicked);
    f->PageControl->setCurrentWidget(f->TabSheet1);
    MouseClick(f->EditBox->InnerEdit);
    f->EditBox->InnerEdit->setText("9");
    QVERIFY(KeyToFocus(Qt::Key_Return));
    QCOMPARE(QApplication::focusWidget(), f->EditBox->InnerEdit);
    if (clicked == "picture") {
      QTest::mouseClick(f->Box, Qt::LeftButton, Qt::NoModifier, QPoint(200, 160));
    } else {
      QTabBar* tabs = f->PageControl->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    }
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString::fromStdString(ViewLine(f->ShownPicture.view, 9, ChannelOrder::RedGreenBlue)));
    QGuiApplication::clipboard()->setText("--centre 0.25,0.5 --scale 1000");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("9"));
    QCOMPARE(State().CurrentView(), (View{0.25L, -0.5L, 1000.0L}));
  }

  void defaultButtonsLookTheirPart() {
    QVERIFY(f->DrawBtn->isDefault());
    for (QPushButton* b : {f->ExitBtn, f->ZoomOutBtn, f->NormalBtn})
      QVERIFY(!b->isDefault());
    // The style draws the default frame: the button's picture differs from a plain one.
    QPushButton plain(f->DrawBtn->text(), f);
    plain.setGeometry(f->DrawBtn->geometry());
    plain.setAutoDefault(false);
    QVERIFY(f->DrawBtn->grab().toImage() != plain.grab().toImage());
  }

  void juliaWindow() {
    // Opened by a click, as a user does; Enter where its focus is closes it.
    QString focus;
    QWindow* transientParent = nullptr;
    bool isDefault = false;
    int closedBy = -1;
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none";
      transientParent = j->windowHandle() ? j->windowHandle()->transientParent() : nullptr;
      isDefault = j->CloseBtn->isDefault();
      QVERIFY(KeyToFocus(Qt::Key_Return));
      closedBy = j->ModalResult();
    });
    Press(f->Box, 250, 100);
    Release(f->Box, 250, 100);
    QVERIFY(closedBy != mrNone);
    QCOMPARE(focus, QStringLiteral("CloseBtn"));
    QVERIFY(isDefault);
    QVERIFY(transientParent);
    QCOMPARE(transientParent, f->windowHandle());
    QVERIFY(!Application->Terminated());
    // Back in the main window, once it is active again, Enter draws.
    QVERIFY(QTest::qWaitForWindowActive(f));
    const int before = f->Image->PictureChanges();
    QVERIFY(KeyToFocus(Qt::Key_Return));
    QCOMPARE(f->Image->PictureChanges(), before + 1);
  }
};

KD_TEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
