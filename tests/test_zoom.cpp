// Zoom navigation on the real window: the frame, zoom in and out, the factor,
// the reset and the total magnification.
#include <QLocale>

#include "MainFixture.h"
#include "TestMain.h"

using namespace kd;
using namespace kdtest;

Q_DECLARE_METATYPE(kd::View)

class TestZoom : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;

  void ZoomTab() { f->PageControl->setCurrentWidget(f->TabSheet1); }
  void ZoomIn(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    Press(f->Box, x, y, b);
    Release(f->Box, x, y, b);
  }
  void SetFactor(int p) {
    while (f->UpDown->Position() < p)
      f->UpDown->Step(1);
    while (f->UpDown->Position() > p)
      f->UpDown->Step(-1);
  }

 private slots:
  void init() {
    f = StartMainForm();
    f->EditBox->InnerEdit->setText("8");  // the view is what counts here, not the detail
  }
  void cleanup() {
    StopMainForm();
    QLocale::setDefault(QLocale::c());
  }

  void pressShowsFrameOnPointer() {
    ZoomTab();
    Press(f->Box, 300, 200);
    QVERIFY(!f->ZoomBox->isHidden());
    QCOMPARE(f->ZoomBox->geometry(), QRect(201, 121, 199, 159));
  }

  void zoomLandsOnTheRelease_data() {
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("factor");
    QTest::addColumn<View>("view");  // the view afterwards
    QTest::addColumn<QString>("total");
    const int left = Qt::LeftButton;
    QTest::newRow("up and right") << QPoint(300, 80) << left << 2 << View{0.5L, -0.8L, 200.0L}
                                  << "2x";
    QTest::newRow("on the centre")
        << QPoint(200, 160) << left << 2 << View{-0.5L, 0.0L, 200.0L} << "2x";
    QTest::newRow("factor 1 moves only")
        << QPoint(300, 200) << left << 1 << View{0.5L, 0.4L, 100.0L} << "1x";
    QTest::newRow("factor 16") << QPoint(0, 319) << left << 16 << View{-2.5L, 1.59L, 1600.0L}
                               << "16x";
    QTest::newRow("right button") << QPoint(300, 80) << int(Qt::RightButton) << 2
                                  << View{0.5L, -0.8L, 200.0L} << "2x";
    QTest::newRow("middle button")
        << QPoint(300, 80) << int(Qt::MiddleButton) << 2 << View{0.5L, -0.8L, 200.0L} << "2x";
  }
  void zoomLandsOnTheRelease() {
    QFETCH(QPoint, release);
    QFETCH(int, button);
    QFETCH(int, factor);
    QFETCH(View, view);
    QFETCH(QString, total);
    ZoomTab();
    SetFactor(factor);
    const int before = f->Image->PictureChanges();
    ZoomIn(release.x(), release.y(), Qt::MouseButton(button));
    QVERIFY(f->ZoomBox->isHidden());
    QCOMPARE(CenterRe, view.centerRe);
    QCOMPARE(CenterIm, view.centerIm);
    QCOMPARE(PixelScale, view.pixelScale);
    QCOMPARE(f->ZoomLbl->text(), total);
    QCOMPARE(f->Image->PictureChanges(), before + 1);  // one whole drawing
    QCOMPARE(f->Image->Picture(), ReferenceMandelbrot(view, 8, ChannelOrder::RedGreenBlue));
  }

  void zoomOutKeepsCentre() {
    ZoomTab();
    ZoomIn(300, 80);
    const int before = f->Image->PictureChanges();
    f->ZoomOutBtn->click();
    QCOMPARE(PixelScale, 100.0L);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("1x"));
    QCOMPARE(CenterRe, 0.5L);
    QCOMPARE(CenterIm, -0.8L);
    QCOMPARE(f->Image->PictureChanges(), before + 1);
    SetFactor(1);
    f->ZoomOutBtn->click();
    QCOMPARE(PixelScale, 100.0L);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("1x"));
  }

  void oneThirdAndBack() {
    ZoomTab();
    SetFactor(3);
    f->ZoomOutBtn->click();
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("0.333333333333485x"));
    ZoomIn(200, 160);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("1x"));
  }

  void manyZoomsBy16() {
    ZoomTab();
    SetFactor(16);
    for (int i = 0; i < 12; ++i)
      ZoomIn(200, 160);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("281474976710656x"));
    ZoomIn(200, 160);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("4.5035996273705E15x"));
    f->NormalBtn->click();
    QStringList seen;
    for (int i = 1; i <= 33; ++i) {
      f->ZoomOutBtn->click();
      if (i == 5 || i == 32 || i == 33) seen << f->ZoomLbl->text();
    }
    QCOMPARE(seen, QStringList({"9.5367431640625E-7x", "2.93873587705572E-39x", "0x"}));
    // Zero stays zero; the view goes on changing.
    const Extended scale = PixelScale;
    ZoomIn(200, 160);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("0x"));
    QCOMPARE(PixelScale, scale * 16);
  }

  void longTotalShowsFromItsFirstDigit() {
    ZoomTab();
    SetFactor(16);
    for (int i = 0; i < 31; ++i)
      ZoomIn(200, 160);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("2.12676479325587E37x"));
    QVERIFY(f->ZoomLbl->fontMetrics().horizontalAdvance(f->ZoomLbl->text()) >
            f->ZoomLbl->width());  // too long to show whole
    // The field scrolls to keep its cursor in view: at 0, the first digit shows.
    QCOMPARE(f->ZoomLbl->cursorPosition(), 0);
    f->ZoomOutBtn->click();
    QCOMPARE(f->ZoomLbl->cursorPosition(), 0);
  }

  void overflowingZoomChangesNothing() {
    ZoomTab();
    SetFactor(16);
    for (int i = 0; i < 31; ++i)
      ZoomIn(200, 160);
    QStringList boxes;
    Application->ErrorBox = [&](const QString& c, const QString& t) { boxes << c + "|" + t; };
    const Extended re = CenterRe, im = CenterIm, scale = PixelScale, total = TotalZoom;
    const QString label = f->ZoomLbl->text();
    const int pictures = f->Image->PictureChanges();
    ZoomIn(300, 100);
    QCOMPARE(boxes, QStringList({"Kiviosa dodidu|Floating point overflow."}));
    QCOMPARE(CenterRe, re);
    QCOMPARE(CenterIm, im);
    QCOMPARE(PixelScale, scale);
    QCOMPARE(Extended(TotalZoom), total);
    QCOMPARE(f->ZoomLbl->text(), label);
    QCOMPARE(f->Image->PictureChanges(), pictures);
    for (QWidget* w : {(QWidget*)f->Box, (QWidget*)f->DrawBtn, (QWidget*)f->ZoomOutBtn})
      QVERIFY(w->isEnabled());
    f->ZoomOutBtn->click();  // the way back still works
    QCOMPARE(PixelScale, scale / 16);
    QCOMPARE(f->Image->PictureChanges(), pictures + 1);
  }

  void upDownFrames_data() {
    QTest::addColumn<int>("p");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("1") << 1 << QRect(0, 0, 400, 320);
    QTest::newRow("2") << 2 << QRect(100, 80, 200, 160);
    QTest::newRow("3") << 3 << QRect(133, 107, 133, 106);
    QTest::newRow("4") << 4 << QRect(150, 120, 100, 80);
    QTest::newRow("16") << 16 << QRect(187, 150, 25, 20);
  }
  void upDownFrames() {
    QFETCH(int, p);
    QFETCH(QRect, frame);
    f->UpDown->Step(p >= 2 ? 1 : -1);  // leave 2 so that p = 2 is a real step too
    SetFactor(p);
    QCOMPARE(f->ZoomBox->geometry(), frame);
    QCOMPARE(f->ZoomEdit->InnerEdit->text(), QString::number(p) + "x");
    QCOMPARE(f->ZoomOutBtn->text(), QString::number(p) + QStringLiteral("x Küçült"));
    QVERIFY(f->ZoomBox->isHidden());  // visibility is the press handlers' business
  }

  void upDownStopsAtItsEnds() {
    for (int i = 0; i < 20; ++i)
      f->UpDown->Step(1);
    QCOMPARE(f->UpDown->Position(), 16);
    QCOMPARE(f->ZoomEdit->InnerEdit->text(), QStringLiteral("16x"));
    for (int i = 0; i < 20; ++i)
      f->UpDown->Step(-1);
    QCOMPARE(f->UpDown->Position(), 1);
    QCOMPARE(f->ZoomBox->geometry(), QRect(0, 0, 400, 320));
  }

  void upDownPressShowsFrameReleaseHides() {
    Press(f->UpDown, 7, 3);
    QVERIFY(!f->ZoomBox->isHidden());
    QCOMPARE(f->UpDown->Position(), 3);
    QCOMPARE(f->ZoomBox->geometry(), QRect(133, 107, 133, 106));
    QCOMPARE(f->ZoomEdit->InnerEdit->text(), QStringLiteral("3x"));
    Release(f->UpDown, 7, 3);
    QVERIFY(f->ZoomBox->isHidden());
    ZoomTab();
    ZoomIn(200, 160);
    QCOMPARE(PixelScale, 300.0L);  // the next zoom-in multiplies by 3
  }

  void resetKeepsFactor() {
    ZoomTab();
    SetFactor(5);
    ZoomIn(10, 10);
    f->NormalBtn->click();
    QCOMPARE(CenterRe, -0.5L);
    QCOMPARE(CenterIm, 0.0L);
    QCOMPARE(PixelScale, 100.0L);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("1x"));
    QCOMPARE(f->ZoomEdit->InnerEdit->text(), QStringLiteral("5x"));
    QCOMPARE(f->ZoomOutBtn->text(), QStringLiteral("5x Küçült"));
    ZoomIn(200, 160);
    QCOMPARE(PixelScale, 500.0L);
  }

  void releaseOutsideZoomsOnThatPoint() {
    ZoomTab();
    Press(f->Box, 100, 160);
    Move(f->Box, -50, 160, Qt::LeftButton);
    QCOMPARE(f->ZoomBox->pos(), QPoint(-50 - 99, 160 - 79));
    Release(f->Box, -50, 160);
    QCOMPARE(CenterRe, Extended(-250) / 100.0L + -0.5L);
    QCOMPARE(CenterIm, 0.0L);
    QCOMPARE(PixelScale, 200.0L);
  }

  void rightReleaseOutsideLeavesFrameShown() {
    ZoomTab();
    Press(f->Box, 100, 100, Qt::RightButton);
    Release(f->Box, 500, 100, Qt::RightButton);
    QVERIFY(!f->ZoomBox->isHidden());
    QCOMPARE(PixelScale, 100.0L);
    Move(f->Box, 50, 60);
    QCOMPARE(f->ZoomBox->pos(), QPoint(50 - 99, 60 - 79));
  }

  void juliaTabDoesNotZoom() {
    // The press there opens the Julia window; close it as soon as it is drawn.
    WhenJuliaWindowDrawn([](TJuliaForm* j) { j->CloseBtn->click(); });
    ZoomIn(300, 80);
    QCOMPARE(PixelScale, 100.0L);
    QCOMPARE(CenterRe, -0.5L);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("1x"));
    QVERIFY(f->ZoomBox->isHidden());
  }

  void commaSeparator() {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    f->ZoomOutBtn->click();
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("0,5x"));
  }
};

KD_TEST_MAIN(TestZoom)
#include "test_zoom.moc"
