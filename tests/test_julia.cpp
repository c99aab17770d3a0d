// The preview's size cycle and the modal Julia window.
#include <QClipboard>
#include <QTemporaryDir>

#include "MainFixture.h"
#include "RenderCommand.h"
#include "TestMain.h"

Q_DECLARE_METATYPE(kd::Extended)

using namespace kd;
using namespace kdtest;

class TestJulia : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;

  // The Julia window of pixel (137, 17) of a zoomed view in the second
  // colour order: its picture, its Ctrl+C line left on the clipboard.
  QImage CopiedJuliaPicture() {
    f->State.Store(View{-0.75L, 0.1L, 300.0L});
    f->RadioButton2->setChecked(true);
    QImage picture;
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      picture = j->Image->Picture().convertToFormat(QImage::Format_RGB32);
      QTest::keyClick(j, Qt::Key_C, Qt::ControlModifier);
      j->close();
    });
    Press(f->Box, 137, 17);
    return picture;
  }

 private slots:
  void init() {
    f = StartMainForm();
    f->EditBox->InnerEdit->setText("8");
  }
  void cleanup() { StopMainForm(); }

  void previewSizeCycle_data() {
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QRect>("geometry");
    const QRect states[] = {{0, 16, 105, 81}, {7, 21, 92, 71},  {14, 26, 79, 61}, {21, 31, 66, 51},
                            {28, 36, 53, 41}, {35, 41, 40, 31}, {42, 46, 27, 21}};
    for (int i = 0; i <= 7; ++i)
      QTest::addRow("%d clicks", i) << i << states[i % 7];
  }
  void previewSizeCycle() {
    QFETCH(int, clicks);
    QFETCH(QRect, geometry);
    for (int i = 0; i < clicks; ++i)
      Click(f->JuliaImg, 5, 5);
    QCOMPARE(f->JuliaImg->geometry(), geometry);
    if (clicks > 0)  // redrawn for c = 0 at the new size
      QCOMPARE(f->JuliaImg->Picture(), ReferenceJulia(0, 0, kPreview, ChannelOrder::RedGreenBlue,
                                                      geometry.width(), geometry.height()));
    else
      QVERIFY(f->JuliaImg->Picture().isNull());
  }

  void windowForPressedPoint() {
    Move(f->Box, 300, 100);
    QString caption;
    QSize client;
    QImage picture;
    int gaugeMax = -1, gaugeAfter = -1;
    bool mainBlocked = false;
    QPointer<TJuliaForm> window;
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      window = j;
      caption = j->windowTitle();
      client = j->size();
      picture = j->Image->Picture();
      gaugeMax = j->Gauge->MaxValue();
      gaugeAfter = j->Gauge->Progress();
      mainBlocked = QApplication::activeModalWidget() == j;
      QTest::keyClick(j, Qt::Key_Return);
    });
    const int mainPictures = f->Image->PictureChanges();
    Press(f->Box, 300, 100);
    QCOMPARE(caption, QStringLiteral("0.5+0.6i noktası için Julia"));
    QCOMPARE(client, QSize(417, 361));
    QCOMPARE(State().JuliaRe(), Extended(100) / 100.0L + -0.5L);
    QCOMPARE(State().JuliaIm(), Extended(60) / 100.0L - 0.0L);
    QCOMPARE(picture, ReferenceJulia(State().JuliaRe(), State().JuliaIm(), kDetail,
                                     ChannelOrder::RedGreenBlue, 400, 320));
    QCOMPARE(gaugeMax, 400);
    QCOMPARE(gaugeAfter, 0);
    QVERIFY(mainBlocked);
    QVERIFY(window.isNull());  // freed once closed
    QCOMPARE(JuliaForm, nullptr);
    QCOMPARE(f->Image->PictureChanges(), mainPictures);  // no redraw of the main picture
    QVERIFY(f->isEnabled());
  }

  void captionWithoutMovement() {
    QString caption;
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      caption = j->windowTitle();
      QTest::keyClick(j, Qt::Key_Escape);
    });
    Press(f->Box, 200, 160);
    QCOMPARE(caption, QStringLiteral(" noktası için Julia"));
    QCOMPARE(State().JuliaRe(), -0.5L);
    QCOMPARE(State().JuliaIm(), 0.0L);
  }

  // The pressed point, exactly, in a view whose scale no power of two gives:
  // (X - 200) / scale + re and (160 - Y) / scale - im, each rounded once.
  // Computed with exact rational arithmetic; all but the corners are points
  // where a product with 1 / scale would round otherwise.
  void parameterIsExact_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<Extended>("re");
    QTest::addColumn<Extended>("im");
    QTest::newRow("0, 0") << 0 << 0 << -0xb555555555555556p-63L << 0xdddddddddddddddfp-65L;
    QTest::newRow("5, 2") << 5 << 2 << -0xb333333333333333p-63L << 0xda740da740da740dp-65L;
    QTest::newRow("137, 17") << 137 << 17 << -0xf5c28f5c28f5c28fp-64L << 0xc0da740da740da74p-65L;
    QTest::newRow("263, 26") << 263 << 26 << -0x8a3d70a3d70a3d71p-64L << 0xb17e4b17e4b17e4bp-65L;
    QTest::newRow("399, 319") << 399 << 319 << -0xb17e4b17e4b17e48p-67L << -0xa147ae147ae147aep-64L;
    QTest::newRow("-20, 400") << -20 << 400 << -0xbddddddddddddddep-63L << -0xe666666666666667p-64L;
  }
  void parameterIsExact() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(Extended, re);
    QFETCH(Extended, im);
    f->State.Store(View{-0.75L, 0.1L, 300.0L});
    WhenJuliaWindowDrawn([](TJuliaForm* j) { j->close(); });
    Press(f->Box, x, y);
    QCOMPARE(Hex(State().JuliaRe()), Hex(re));
    QCOMPARE(Hex(State().JuliaIm()), Hex(im));
  }

  // Ctrl+C in the Julia window copies its picture as render's options,
  // exactly: render draws the very picture from them.
  void copyGivesTheRenderLine() {
    const QImage picture = CopiedJuliaPicture();
    const QString line = QGuiApplication::clipboard()->text();
    QCOMPARE(line, QStringLiteral("--julia -0.96,0.376666666666666666665 --order 2"));
    QTemporaryDir dir;
    QString out, err;
    QTextStream o(&out), e(&err);
    const std::atomic<bool> stop{false};
    QCOMPARE(
        RunRender(line.split(' ') + QStringList{"-o", dir.filePath("j.png")}, o, e, stop, false),
        kExitDone);
    QCOMPARE(QImage(dir.filePath("j.png")).convertToFormat(QImage::Format_RGB32), picture);
  }

  // The Julia window's Ctrl+C line pasted in the main window opens that
  // window again: the same c, bit for bit, and the same picture; on the
  // whole screen, which explores the Mandelbrot set, it is refused.
  void aPastedJuliaLineOpensItsWindow() {
    const QImage picture = CopiedJuliaPicture();
    const Extended re = State().JuliaRe(), im = State().JuliaIm();
    f->RadioButton1->setChecked(true);
    State().SetJuliaC(0, 0);
    const View view = State().CurrentView();
    QImage again;
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      again = j->Image->Picture().convertToFormat(QImage::Format_RGB32);
      j->close();
    });
    // The main window back in front, the keyboard out of its text fields.
    f->activateWindow();
    QCoreApplication::processEvents();
    f->setFocus();
    QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Hex(State().JuliaRe()), Hex(re));
    QCOMPARE(Hex(State().JuliaIm()), Hex(im));
    QCOMPARE(again, picture);
    QCOMPARE(State().CurrentView(), view);  // the main view stays
    QVERIFY(f->RadioButton1->isChecked());
    QStringList boxes;
    Application->ErrorBox = [&](const QString&, const QString& t) { boxes << t; };
    f->activateWindow();
    QCoreApplication::processEvents();
    f->setFocus();
    QTest::keyClick(f, Qt::Key_F11);
    QVERIFY(f->FullPicture);
    // Its picture drawn, as the event loop brings it.
    while (f->FullPicture->Drawing())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QTest::keyClick(f->FullPicture, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(boxes, QStringList{"Bir Julia resmi burada açılmaz: ana pencerede yapıştırın."});
    QCOMPARE(State().CurrentView(), view);
    QTest::keyClick(f->FullPicture, Qt::Key_Escape);
    Application->ErrorBox = nullptr;
  }

  void parameterAfterZoom() {
    f->PageControl->setCurrentWidget(f->TabSheet1);
    Click(f->Box, 300, 80);
    f->PageControl->setCurrentWidget(f->TabSheet2);
    WhenJuliaWindowDrawn([](TJuliaForm* j) { j->close(); });
    Press(f->Box, 200, 160, Qt::RightButton);
    QCOMPARE(State().JuliaRe(), State().CenterRe());
    QCOMPARE(State().JuliaIm(), -State().CenterIm());
    QCOMPARE(State().JuliaIm(), 0.8L);
  }

  void detailUsesChannelOrder() {
    f->RadioButton3->setChecked(true);
    QImage picture;
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      picture = j->Image->Picture();
      j->CloseBtn->click();
    });
    Press(f->Box, 120, 200, Qt::MiddleButton);
    QCOMPARE(picture, ReferenceJulia(State().JuliaRe(), State().JuliaIm(), kDetail,
                                     ChannelOrder::BlueRedGreen, 400, 320));
  }

  void closeDuringDrawingIsDropped() {
    int columnsPumped = 0;
    bool openAfterDrawing = false;
    QTimer early;
    early.setInterval(0);
    connect(&early, &QTimer::timeout, [&] {
      TJuliaForm* j = JuliaForm;
      if (!j || !j->IsModalShowing() || !j->Image->Picture().isNull()) return;
      if (++columnsPumped == 5) {
        j->CloseBtn->click();
        j->close();
        QTest::keyClick(j, Qt::Key_Escape);
      }
    });
    early.start();
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      openAfterDrawing = j->isVisible() && j->IsModalShowing();
      j->CloseBtn->click();
    });
    Press(f->Box, 200, 160);
    early.stop();
    QVERIFY(columnsPumped >= 5);
    QVERIFY(openAfterDrawing);
    QCOMPARE(JuliaForm, nullptr);
  }

  void noWindowOnFirstTab() {
    f->PageControl->setCurrentWidget(f->TabSheet1);
    bool opened = false, looked = false;
    QTimer::singleShot(0, [&] {
      opened = JuliaForm != nullptr;
      looked = true;
    });
    Press(f->Box, 200, 160);
    QTRY_VERIFY(looked);
    QVERIFY(!opened);
    Release(f->Box, 200, 160);
  }

  void previewClickDuringDrawing() {
    // The preview stays usable between two columns of a drawing.
    bool clicked = false;
    QTimer::singleShot(0, [&] {
      Click(f->JuliaImg, 5, 5);
      clicked = true;
    });
    f->DrawBtn->click();
    QVERIFY(clicked);
    QCOMPARE(f->JuliaImg->geometry(), QRect(7, 21, 92, 71));
    QCOMPARE(f->JuliaImg->Picture().size(), QSize(92, 71));
  }
};

KD_TEST_MAIN(TestJulia)
#include "test_julia.moc"
