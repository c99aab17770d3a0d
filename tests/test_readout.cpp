// The pointer readout, the frame following the pointer and the Julia preview.
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

#include "MainFixture.h"
#include "TestMain.h"

using namespace kd;
using namespace kdtest;

// Drives the main form with simulated mouse, wheel, key and button input and checks the coordinate
// text, the frame position and the Julia picture that result. Every test gets a fresh form from
// init(), and cleanup() stops it again. The expected coordinates rest on one mapping: the normal
// view has -0.5+0i at pixel (200, 160) and 100 pixels per unit, with rows counted downwards and
// the imaginary part growing upwards.
class TestReadout : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;

  QString Readout() const { return f->Status->PanelText(0); }
  // Raises the factor to at least 16 and then clicks, which centres the view on the number at (x,
  // y). The loop ends only if Step(1) raises Position().
  void ZoomIn16At(int x, int y) {
    f->PageControl->setCurrentWidget(f->TabSheet1);
    while (f->UpDown->Position() < 16)
      f->UpDown->Step(1);
    Click(f->Box, x, y);
  }

 private slots:
  void init() {
    f = StartMainForm();
    f->EditBox->InnerEdit->setText("8");
  }
  // The default locale belongs to the whole process, so without the reset the Turkish one set in
  // coordinateText() would put commas into the readouts of later tests.
  void cleanup() {
    StopMainForm();
    QLocale::setDefault(QLocale::c());
  }

  void coordinateText_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("comma");
    QTest::newRow("centre") << 200 << 160 << "-0.5+0i"
                            << "-0,5+0i";
    QTest::newRow("top-left") << 0 << 0 << "-2.5+1.6i"
                              << "-2,5+1,6i";
    QTest::newRow("bottom-right") << 399 << 319 << "1.49-1.59i"
                                  << "1,49-1,59i";
    QTest::newRow("origin") << 250 << 160 << "0+0i"
                            << "0+0i";
    QTest::newRow("lower left") << 100 << 200 << "-1.5-0.4i"
                                << "-1,5-0,4i";
  }
  void coordinateText() {
    QFETCH(int, x);
    QFETCH(int, y);
    Move(f->Box, x, y);
    QTEST(Readout(), "text");
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Moves to the same pixel again so that the text is written anew under the Turkish locale.
    Move(f->Box, x, y);
    QTEST(Readout(), "comma");
  }

  void readoutKeepsLastMovementUntilNext() {
    Move(f->Box, 0, 0);
    f->PageControl->setCurrentWidget(f->TabSheet1);
    f->PageControl->setCurrentWidget(f->TabSheet2);
    QCOMPARE(Readout(), QStringLiteral("-2.5+1.6i"));
  }

  // A zoom or a paste under a pointer that does not move: the readout names
  // the number under it in the new view at once.
  void readoutFollowsTheViewUnderAStillPointer_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("text");
    // The click centres 0.5+0.8i at 200 pixels per unit, so pixel (300, 80) becomes 0.5 + 100/200
    // and 0.8 + 80/200.
    QTest::newRow("zoom") << "zoom"
                          << "1+1.2i";
    // The scale is in pixels per unit: 0.25 + 100/1000 and 0.5 + 80/1000.
    QTest::newRow("paste") << "paste"
                           << "0.35+0.58i";
    QTest::newRow("wheel out") << "wheel"
                               << "0.5+0.8i";
  }
  void readoutFollowsTheViewUnderAStillPointer() {
    QFETCH(QString, step);
    f->PageControl->setCurrentWidget(f->TabSheet1);
    Move(f->Box, 300, 80);
    QCOMPARE(Readout(), QStringLiteral("0.5+0.8i"));
    if (step == "zoom") Click(f->Box, 300, 80);  // factor 2 about (0.5, 0.8)
    if (step == "paste") {
      QGuiApplication::clipboard()->setText("--centre 0.25,0.5 --scale 1000");
      QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
    }
    if (step == "wheel") Wheel(f->Box, 300, 80, -120);  // the number under it stays
    QTEST(Readout(), "text");
  }

  void readoutAfterZooms() {
    f->PageControl->setCurrentWidget(f->TabSheet1);
    Click(f->Box, 300, 80);  // factor 2
    Move(f->Box, 200, 160);
    QCOMPARE(Readout(), QStringLiteral("0.5+0.8i"));
    f->NormalBtn->click();
    // Pixel (250, 160) is 0+0i in the normal view. At 1600 pixels per unit the next column is
    // 1/1600 = 0.000625 away.
    ZoomIn16At(250, 160);
    Move(f->Box, 201, 160);
    QCOMPARE(Readout(), QStringLiteral("0.000625+0i"));
    Move(f->Box, 201, 159);
    QCOMPARE(Readout(), QStringLiteral("0.000625+0.000625i"));
    // The factor is still 16 and the centre stays 0+0i, so one pixel is now 1/25600 = 3.90625E-5.
    Click(f->Box, 200, 160);
    Move(f->Box, 201, 160);
    QCOMPARE(Readout(), QStringLiteral("3.90625E-5+0i"));
    Move(f->Box, 199, 161);
    QCOMPARE(Readout(), QStringLiteral("-3.90625E-5-3.90625E-5i"));
  }

  void frameFollowsPointerWhileShown() {
    f->PageControl->setCurrentWidget(f->TabSheet1);
    Move(f->Box, 50, 50);
    QCOMPARE(f->ZoomBox->pos(), QPoint(101, 81));  // hidden: not moved
    // The frame's corner lies 99 pixels left of the pointer and 79 above it, so (200, 160) belongs
    // to (101, 81) and the drag to (10, 10) gives (-89, -69).
    Press(f->Box, 200, 160);
    Move(f->Box, 10, 10, Qt::LeftButton);
    QCOMPARE(f->ZoomBox->pos(), QPoint(-89, -69));
    QVERIFY(f->JuliaImg->Picture().isNull());  // no preview on the first tab
    // Captured by the left button: outside points arrive too.
    Move(f->Box, -30, 400, Qt::LeftButton);
    QCOMPARE(f->ZoomBox->pos(), QPoint(-30 - 99, 400 - 79));
    QCOMPARE(Readout(), QStringLiteral("-2.8-2.4i"));
  }

  void previewFollowsPointer_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("radio");
    QTest::newRow("centre") << 200 << 160 << 1;
    QTest::newRow("edge of the set") << 175 << 95 << 1;
    QTest::newRow("outside, second order") << 30 << 20 << 2;
    QTest::newRow("third order") << 180 << 120 << 3;
  }
  void previewFollowsPointer() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, radio);
    const ChannelOrder orders[] = {ChannelOrder::RedGreenBlue, ChannelOrder::GreenBlueRed,
                                   ChannelOrder::BlueRedGreen};
    // The order is chosen before the movement, so the picture drawn by that movement already uses
    // it. The radio column counts from 1, the lists from 0.
    QList<QRadioButton*>{f->RadioButton1, f->RadioButton2, f->RadioButton3}[radio - 1]->setChecked(
        true);
    Move(f->Box, x, y);
    // Divides first and adds the centre afterwards; another order could round differently and
    // change pixels in the exact picture comparison.
    const Extended re = Extended(x - 200) / 100.0L + -0.5L;
    const Extended im = Extended(160 - y) / 100.0L - 0.0L;
    QCOMPARE(f->JuliaImg->Picture(), ReferenceJulia(re, im, kPreview, orders[radio - 1], 105, 81));
  }

  void everyMovementDrawsThePreview() {
    // Only the difference counts, so pictures drawn earlier do not matter. Merging or skipping
    // movements would make it less than 25.
    const int before = f->JuliaImg->PictureChanges();
    for (int i = 0; i < 25; ++i)
      Move(f->Box, 100 + i, 100);
    QCOMPARE(f->JuliaImg->PictureChanges(), before + 25);
  }
};

KD_TEST_MAIN(TestReadout)
#include "test_readout.moc"
