// Zoom navigation on the real window: the frame, zoom in and out, the factor,
// the reset and the total magnification.
#include <QLocale>

#include "MainFixture.h"
#include "NumberText.h"
#include "TestMain.h"

using namespace kd;
using namespace kdtest;

Q_DECLARE_METATYPE(kd::View)
Q_DECLARE_METATYPE(kd::Extended)

class TestZoom : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;

  void ZoomTab() { f->PageControl->setCurrentWidget(f->TabSheet1); }
  void ZoomIn(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    Press(f->Box, x, y, b);
    Release(f->Box, x, y, b);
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
    SetFactor(f, factor);
    const int before = f->Image->PictureChanges();
    ZoomIn(release.x(), release.y(), Qt::MouseButton(button));
    QVERIFY(f->ZoomBox->isHidden());
    QCOMPARE(State().CenterRe(), view.centerRe);
    QCOMPARE(State().CenterIm(), view.centerIm);
    QCOMPARE(State().PixelScale(), view.pixelScale);
    QCOMPARE(f->ZoomLbl->text(), total);
    QCOMPARE(f->Image->PictureChanges(), before + 1);  // one whole drawing
    QCOMPARE(f->Image->Picture(), ReferenceMandelbrot(view, 8, ChannelOrder::RedGreenBlue));
  }

  void zoomOutKeepsCentre() {
    ZoomTab();
    ZoomIn(300, 80);
    const int before = f->Image->PictureChanges();
    f->ZoomOutBtn->click();
    QCOMPARE(State().PixelScale(), 100.0L);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("1x"));
    QCOMPARE(State().CenterRe(), 0.5L);
    QCOMPARE(State().CenterIm(), -0.8L);
    QCOMPARE(f->Image->PictureChanges(), before + 1);
    SetFactor(f, 1);
    f->ZoomOutBtn->click();
    QCOMPARE(State().PixelScale(), 100.0L);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("1x"));
  }

  void oneThirdAndBack() {
    ZoomTab();
    SetFactor(f, 3);
    f->ZoomOutBtn->click();
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("0.333333333333485x"));
    ZoomIn(200, 160);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("1x"));
  }

  void manyZoomsBy16() {
    ZoomTab();
    SetFactor(f, 16);
    for (int i = 0; i < 12; ++i)
      ZoomIn(200, 160);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("281474976710656x"));
    ZoomIn(200, 160);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("4.5035996273705E15x"));
    f->NormalBtn->click();
    QStringList seen, boxes;
    Application->ErrorBox = [&](const QString& c, const QString& t) { boxes << c + "|" + t; };
    for (int i = 1; i <= 33; ++i) {
      f->ZoomOutBtn->click();
      if (i == 5 || i == 32 || i == 33) seen << f->ZoomLbl->text();
    }
    // The smallest total the 6-byte real holds is 2^-128: below it, refused.
    QCOMPARE(seen, QStringList(
                       {"9.5367431640625E-7x", "2.93873587705572E-39x", "2.93873587705572E-39x"}));
    QCOMPARE(boxes, QStringList({"Kiviosa dodidu|Floating point underflow."}));
  }

  void longTotalShowsFromItsFirstDigit() {
    ZoomTab();
    SetFactor(f, 16);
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

  // Past the precision of the numbers, where neighbouring pixels share their
  // c, the window says so once, after the picture, until a picture is within
  // it again; the zoom itself goes on.
  void precisionEndSaidOnce() {
    const QString said =
        "Kiviosa dodidu|80 bitlik hassasiyet burada bitiyor: komşu pikseller aynı sayıyı "
        "gösteriyor, resim bloklara bölünüyor. Yakınlaşma yine çalışır, ama daha fazla "
        "ayrıntı göstermez.";
    f->EditBox->InnerEdit->setText("8");
    InfoBoxes().clear();
    const View steps[] = {{-0.75L, 0.1L, 1e16L},
                          {0.0L, -1.0L, 3e19L},
                          {0.0L, -1.0L, 6e19L},
                          {-0.75L, 0.1L, 1e16L},
                          {-1.8L, 3.0L / 1e40L, 1e40L}};
    const int told[] = {0, 1, 1, 1, 2};  // boxes after each drawing
    for (int i = 0; i < 5; ++i) {
      State().Store(steps[i]);
      const int pictures = f->Image->PictureChanges();
      f->DrawBtnClick(nullptr);
      QCOMPARE(f->Image->PictureChanges(), pictures + 1);
      QCOMPARE(InfoBoxes().size(), told[i]);
    }
    QCOMPARE(InfoBoxes(), QStringList({said, said}));
  }

  // A zoom whose total leaves the 6-byte real is refused with the exception
  // of its store, and changes nothing: past 2^127 by zooming in, below 2^-128
  // (where it would store as 0 and stay there) by zooming out.
  void unfitTotalChangesNothing_data() {
    QTest::addColumn<bool>("in");
    QTest::addColumn<int>("fitting");  // zooms by 16 that still fit
    QTest::addColumn<QString>("box");
    QTest::newRow("overflow, zooming in") << true << 31 << "Floating point overflow.";
    QTest::newRow("underflow, zooming out") << false << 32 << "Floating point underflow.";
  }
  void unfitTotalChangesNothing() {
    QFETCH(bool, in);
    QFETCH(int, fitting);
    QFETCH(QString, box);
    ZoomTab();
    SetFactor(f, 16);
    const auto zoom = [&] { in ? ZoomIn(200, 160) : f->ZoomOutBtn->click(); };
    for (int i = 0; i < fitting; ++i)
      zoom();
    QStringList boxes;
    Application->ErrorBox = [&](const QString& c, const QString& t) { boxes << c + "|" + t; };
    const Extended re = State().CenterRe(), im = State().CenterIm(), scale = State().PixelScale(),
                   total = State().TotalZoom();
    QVERIFY(total != 0);
    const QString label = f->ZoomLbl->text();
    const int pictures = f->Image->PictureChanges();
    in ? ZoomIn(300, 100) : zoom();
    QCOMPARE(boxes, QStringList({"Kiviosa dodidu|" + box}));
    QCOMPARE(State().CenterRe(), re);
    QCOMPARE(State().CenterIm(), im);
    QCOMPARE(State().PixelScale(), scale);
    QCOMPARE(Extended(State().TotalZoom()), total);
    QCOMPARE(f->ZoomLbl->text(), label);
    QCOMPARE(f->Image->PictureChanges(), pictures);
    for (QWidget* w : {(QWidget*)f->Box, (QWidget*)f->DrawBtn, (QWidget*)f->ZoomOutBtn})
      QVERIFY(w->isEnabled());
    // The way back still works.
    in ? f->ZoomOutBtn->click() : ZoomIn(200, 160);
    QCOMPARE(State().PixelScale(), in ? scale / 16 : scale * 16);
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
    SetFactor(f, p);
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
    QCOMPARE(State().PixelScale(), 300.0L);  // the next zoom-in multiplies by 3
  }

  void resetKeepsFactor() {
    ZoomTab();
    SetFactor(f, 5);
    ZoomIn(10, 10);
    f->NormalBtn->click();
    QCOMPARE(State().CenterRe(), -0.5L);
    QCOMPARE(State().CenterIm(), 0.0L);
    QCOMPARE(State().PixelScale(), 100.0L);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("1x"));
    QCOMPARE(f->ZoomEdit->InnerEdit->text(), QStringLiteral("5x"));
    QCOMPARE(f->ZoomOutBtn->text(), QStringLiteral("5x Küçült"));
    ZoomIn(200, 160);
    QCOMPARE(State().PixelScale(), 500.0L);
  }

  void releaseOutsideZoomsOnThatPoint() {
    ZoomTab();
    Press(f->Box, 100, 160);
    Move(f->Box, -50, 160, Qt::LeftButton);
    QCOMPARE(f->ZoomBox->pos(), QPoint(-50 - 99, 160 - 79));
    Release(f->Box, -50, 160);
    QCOMPARE(State().CenterRe(), Extended(-250) / 100.0L + -0.5L);
    QCOMPARE(State().CenterIm(), 0.0L);
    QCOMPARE(State().PixelScale(), 200.0L);
  }

  void rightReleaseOutsideLeavesFrameShown() {
    ZoomTab();
    Press(f->Box, 100, 100, Qt::RightButton);
    Release(f->Box, 500, 100, Qt::RightButton);
    QVERIFY(!f->ZoomBox->isHidden());
    QCOMPARE(State().PixelScale(), 100.0L);
    Move(f->Box, 50, 60);
    QCOMPARE(f->ZoomBox->pos(), QPoint(50 - 99, 60 - 79));
  }

  void juliaTabDoesNotZoom() {
    // The press there opens the Julia window; close it as soon as it is drawn.
    WhenJuliaWindowDrawn([](TJuliaForm* j) { j->CloseBtn->click(); });
    ZoomIn(300, 80);
    QCOMPARE(State().PixelScale(), 100.0L);
    QCOMPARE(State().CenterRe(), -0.5L);
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("1x"));
    QVERIFY(f->ZoomBox->isHidden());
  }

  // Three zoom-outs, then zoom-ins at two points, for every factor: each
  // value exactly, so that a formula equal in algebra but rounded otherwise
  // (scale * (1 / p) for scale / p, a reciprocal for a division) fails.
  void zoomArithmeticIsExact_data() {
    QTest::addColumn<int>("p");
    QTest::addColumn<Extended>("outScale");  // after the zoom-outs
    QTest::addColumn<Extended>("outTotal");
    QTest::addColumn<Extended>("re");  // after the zoom-ins
    QTest::addColumn<Extended>("im");
    QTest::addColumn<Extended>("scale");
    QTest::addColumn<Extended>("total");
    struct Row {
      Extended outScale, outTotal, re, im, scale, total;
    };
    // Computed by the program and confirmed with exact rational arithmetic,
    // every operation rounded to 64 bits and the total to 40.
    const Row rows[16] = {
        {0xc.8p+3L, 0x8p-3L, -0xb.5c28f5c28f5c29p-3L, 0xd.47ae147ae147aep-4L, 0xc.8p+3L, 0x8p-3L},
        {0xc.8p+0L, 0x8p-6L, -0xa.b851eb851eb852p-3L, 0xb.851eb851eb851eap-3L, 0xc.8p+2L, 0x8p-4L},
        {0xe.d097b425ed097b4p-2L, 0x9.7b425ed0ap-8L, 0x8p-1L, -0xf.d70a3d70a3d70bp-4L,
         0x8.555555555555555p+2L, 0xa.aaaaaaaabp-5L},
        {0xc.8p-3L, 0x8p-9L, 0x9.6e147ae147ae147p+1L, -0x9.47ae147ae147ae2p+0L, 0xc.8p+1L, 0x8p-5L},
        {0xc.ccccccccccccccdp-4L, 0x8.3126e978ep-10L, 0xb.ep+2L, -0xd.2p+1L, 0xap+1L,
         0xc.ccccccccfp-6L},
        {0xe.d097b425ed097b4p-5L, 0x9.7b425ed0ap-11L, 0xb.c5c28f5c28f5c29p+3L,
         -0xd.ae147ae147ae149p+2L, 0x8.555555555555555p+1L, 0xa.aaaaaaaabp-6L},
        {0x9.545693c746e75edp-5L, 0xb.f112a8ad2p-12L, 0xa.328f5c28f5c28f4p+4L,
         -0xc.3051eb851eb851ep+3L, 0xe.492492492492492p+0L, 0x9.249249249p-6L},
        {0xc.8p-6L, 0x8p-12L, 0x8.159999999999999p+5L, -0x9.d70a3d70a3d70a4p+4L, 0xc.8p+0L,
         0x8p-6L},
        {0x8.c77657ca9f6dea4p-6L, 0xb.3cc0705f8p-13L, 0xc.087ae147ae147adp+5L,
         -0xe.d547ae147ae1479p+4L, 0xb.1c71c71c71c71c7p+0L, 0xe.38e38e38ep-7L},
        {0xc.ccccccccccccccdp-7L, 0x8.3126e978ep-13L, 0x8.8ap+6L, -0xa.ap+5L, 0xap+0L,
         0xc.ccccccccfp-7L},
        {0x9.9de888f19323329p-7L, 0xc.4f3e1fed9p-14L, 0xb.ad1eb851eb851ecp+6L,
         -0xe.a228f5c28f5c29p+5L, 0x9.1745d1745d1745cp+0L, 0xb.a2e8ba2e9p-7L},
        {0xe.d097b425ed097b4p-8L, 0x9.7b425ed0ap-14L, 0xf.7ea3d70a3d70a3ep+6L,
         -0x9.c3d70a3d70a3d71p+6L, 0x8.555555555555555p+0L, 0xa.aaaaaaaabp-7L},
        {0xb.a6fa0eae8cfe04ep-8L, 0xe.ea35d55a5p-15L, 0xa.07cccccccccccccp+7L,
         -0xc.b38f5c28f5c28f5p+6L, 0xf.627627627627626p-1L, 0x9.d89d89d8ap-7L},
        {0x9.545693c746e75edp-8L, 0xb.f112a8ad2p-15L, 0xc.b8851eb851eb851p+7L,
         -0x8.15c28f5c28f5c28p+7L, 0xe.492492492492492p-1L, 0x9.249249249p-7L},
        {0xf.2b9d6480f2b9d64p-9L, 0x9.b5837385cp-15L, 0xf.dap+7L, -0xa.1b8p+7L,
         0xd.555555555555555p-1L, 0x8.888888889p-7L},
        {0xc.8p-9L, 0x8p-15L, 0x9.ba6147ae147ae14p+8L, -0xc.70a3d70a3d70a3ep+7L, 0xc.8p-1L,
         0x8p-7L}};
    for (int p = 1; p <= 16; ++p) {
      const Row& r = rows[p - 1];
      QTest::addRow("factor %d", p)
          << p << r.outScale << r.outTotal << r.re << r.im << r.scale << r.total;
    }
  }
  void zoomArithmeticIsExact() {
    QFETCH(int, p);
    QFETCH(Extended, outScale);
    QFETCH(Extended, outTotal);
    QFETCH(Extended, re);
    QFETCH(Extended, im);
    QFETCH(Extended, scale);
    QFETCH(Extended, total);
    ZoomTab();
    SetFactor(f, p);
    for (int i = 0; i < 3; ++i)
      f->ZoomOutBtn->click();
    QCOMPARE(Hex(State().CenterRe()), Hex(-0.5L));
    QCOMPARE(Hex(State().CenterIm()), Hex(0.0L));
    QCOMPARE(Hex(State().PixelScale()), Hex(outScale));
    QCOMPARE(Hex(State().TotalZoom()), Hex(outTotal));
    ZoomIn(271, 113);
    ZoomIn(37, 290);
    QCOMPARE(Hex(State().CenterRe()), Hex(re));
    QCOMPARE(Hex(State().CenterIm()), Hex(im));
    QCOMPARE(Hex(State().PixelScale()), Hex(scale));
    QCOMPARE(Hex(State().TotalZoom()), Hex(total));
  }

  // The wheel zooms by the factor about the pointer: in at two points, out at
  // a third. Each value exactly, computed with exact rational arithmetic: the
  // c under the pointer, less the pointer's distance from the middle at the
  // new scale.
  void wheelZoomsAboutThePointer_data() {
    QTest::addColumn<int>("p");
    QTest::addColumn<Extended>("re");
    QTest::addColumn<Extended>("im");
    QTest::addColumn<Extended>("scale");
    QTest::addColumn<Extended>("total");
    struct Row {
      int p;
      Extended re, im, scale, total;
    };
    const Row rows[] = {
        {1, -0x8000000000000002p-64L, 0.0L, 0xc800000000000000p-57L, 0x8000000000000000p-63L},
        {2, -0xed70a3d70a3d70a4p-64L, 0xe147ae147ae147adp-65L, 0xc800000000000000p-56L,
         0x8000000000000000p-62L},
        {3, -0xb8e38e38e38e38e4p-64L, 0x92c5f92c5f92c5fap-65L, 0x9600000000000000p-55L,
         0xc000000000000000p-62L},
        {5, -0xdd97f62b6ae7d568p-65L, 0xe5604189374bc6a8p-68L, 0xfa00000000000000p-55L,
         0xa000000000000000p-61L},
        {7, -0x8ca4ad08fc728555p-65L, -0x93f522104ce78ca2p-67L, 0xaf00000000000000p-54L,
         0xe000000000000000p-61L},
        {12, -0xb4c3b2a1907f6e61p-67L, -0xe5f92c5f92c5f92ap-66L, 0x9600000000000000p-53L,
         0xc000000000000000p-60L},
        {16, -0x91999999999999a8p-69L, -0x909999999999999ap-65L, 0xc800000000000000p-53L,
         0x8000000000000000p-59L},
    };
    for (const Row& r : rows)
      QTest::addRow("factor %d", r.p) << r.p << r.re << r.im << r.scale << r.total;
  }
  void wheelZoomsAboutThePointer() {
    QFETCH(int, p);
    QFETCH(Extended, re);
    QFETCH(Extended, im);
    QFETCH(Extended, scale);
    QFETCH(Extended, total);
    SetFactor(f, p);
    const int before = f->Image->PictureChanges();
    Wheel(f->Box, 271, 113, 120);  // away from the user: in
    Wheel(f->Box, 37, 290, 60);    // half a notch, then the other half: one zoom
    Wheel(f->Box, 37, 290, 60);
    Wheel(f->Box, 350, 20, -120);  // towards: out
    QCOMPARE(f->Image->PictureChanges(), before + 3);
    QCOMPARE(Hex(State().CenterRe()), Hex(re));
    QCOMPARE(Hex(State().CenterIm()), Hex(im));
    QCOMPARE(Hex(State().PixelScale()), Hex(scale));
    QCOMPARE(Hex(State().TotalZoom()), Hex(total));
    QCOMPARE(f->ZoomLbl->text(), U16(NumberText(State().TotalZoom(), u'.')) + "x");
  }

  // Ctrl and an arrow key move the view by a quarter of the picture, 100
  // columns or 80 rows, the scale and total kept: the new centre is the c of
  // that pixel. The values from exact rational arithmetic, each operation
  // rounded to 64 bits.
  void ctrlArrowsPanByAQuarter() {
    ZoomTab();
    SetFactor(f, 3);
    ZoomIn(271, 113);
    QCOMPARE(Hex(State().CenterRe()), Hex(0xd70a3d70a3d70a3cp-66L));
    QCOMPARE(Hex(State().CenterIm()), Hex(-0xf0a3d70a3d70a3d7p-65L));
    const int before = f->Image->PictureChanges();
    f->setFocus();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up,
                              Qt::Key_Up, Qt::Key_Up})
      QTest::keyClick(f, key, Qt::ControlModifier);
    QCOMPARE(f->Image->PictureChanges(), before + 7);
    QCOMPARE(Hex(State().CenterRe()), Hex(-0xfc962fc962fc9638p-67L));
    QCOMPARE(Hex(State().CenterIm()), Hex(-0x806d3a06d3a06d3ap-63L));
    QCOMPARE(Hex(State().PixelScale()), Hex(300.0L));
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("3x"));
    QCOMPARE(f->Image->Picture(),
             ReferenceMandelbrot(State().CurrentView(), 8, ChannelOrder::RedGreenBlue));
  }

  // In the limit field Ctrl+Left and Ctrl+Right move its cursor by a word.
  void ctrlArrowsInTheLimitField() {
    f->EditBox->InnerEdit->setText("250");
    f->EditBox->InnerEdit->setFocus();
    const View view = State().CurrentView();
    const int before = f->Image->PictureChanges();
    QTest::keyClick(f->EditBox->InnerEdit, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(f->EditBox->InnerEdit->cursorPosition(), 0);
    QTest::keyClick(f->EditBox->InnerEdit, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f->EditBox->InnerEdit->cursorPosition(), 3);
    QCOMPARE(State().CurrentView(), view);
    QCOMPARE(f->Image->PictureChanges(), before);
  }

  // Where the new centre leaves extended the move is refused and nothing
  // changes.
  void panBeyondExtendedRefused() {
    QStringList boxes;
    Application->ErrorBox = [&](const QString& c, const QString& t) { boxes << c + "|" + t; };
    State().Store({0.0L, 0.0L, 1e-4931L});  // 100 columns are 1e4933, beyond its range
    const View view = State().CurrentView();
    const int before = f->Image->PictureChanges();
    f->setFocus();
    QTest::keyClick(f, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(boxes, QStringList({"Kiviosa dodidu|Floating point overflow."}));
    QCOMPARE(State().CurrentView(), view);
    QCOMPARE(f->Image->PictureChanges(), before);
  }

  void commaSeparator() {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    f->ZoomOutBtn->click();
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("0,5x"));
  }
};

KD_TEST_MAIN(TestZoom)
#include "test_zoom.moc"
