// The pictures at the screen's device pixels, exactly: run with
// QT_SCALE_FACTOR=2 and QT_SCALE_FACTOR=1.5 on the offscreen platform. The
// view, the readout and the zoom stay logical.
#include <QTemporaryDir>
#include <cmath>

#include "FullPicture.h"
#include "MainFixture.h"
#include "PictureFile.h"
#include "PlainLoop.h"
#include "SavedPicture.h"
#include "TestMain.h"

using namespace kd;
using namespace kdtest;

Q_DECLARE_METATYPE(kd::View)
Q_DECLARE_METATYPE(kd::ChannelOrder)

namespace {

using Picture = std::vector<std::uint32_t>;

Picture Pixels(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  Picture p(std::size_t(rgb.width()) * std::size_t(rgb.height()));
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = rgb.pixel(x, y);
      p[std::size_t(y) * std::size_t(rgb.width()) + std::size_t(x)] =
          std::uint32_t(qRed(c)) | std::uint32_t(qGreen(c)) << 8 | std::uint32_t(qBlue(c)) << 16;
    }
  return p;
}

// The pixels (2x, 2y): at ratio 2 the picture of ratio 1.
Picture EvenPixels(const Picture& p, int w, int h) {
  Picture even;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2)
      even.push_back(p[std::size_t(y) * std::size_t(w) + std::size_t(x)]);
  return even;
}

}  // namespace

class TestHiDpi : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;
  qreal ratio = 1;
  QSize Device(QSize logical) const {
    return {qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
  }

 private slots:
  void initTestCase() {
    f = StartMainForm();
    ratio = f->devicePixelRatioF();
    StopMainForm();
    qInfo("device pixels per logical pixel: %g", ratio);
    QVERIFY2(ratio == 2 || ratio == 1.5, "run with QT_SCALE_FACTOR=2 or 1.5");
  }
  void init() { f = StartMainForm(); }
  void cleanup() { StopMainForm(); }

  // The main picture at device pixels: the plain loop at the scale times
  // the ratio; at 2, its even pixels are the pinned picture of ratio 1.
  void mainPicture_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("limit");
    QTest::addColumn<ChannelOrder>("order");
    QTest::addColumn<quint64>("pinned");  // the ratio-1 picture's checksum
    QTest::newRow("initial 250") << View{} << 250 << ChannelOrder::RedGreenBlue
                                 << 0x46ab583a982bf921ULL;
    QTest::newRow("deep 2500") << View{-0.743643887037151L, -0.131825904205330L, 1e12L} << 2500
                               << ChannelOrder::GreenBlueRed << 0x56f7986a2b4d8c81ULL;
    QTest::newRow("zoomed out 9") << View{-0.5L, 0.0L, 100.0L / 8} << 9
                                  << ChannelOrder::RedGreenBlue << 0x1869d5cac2bdeabeULL;
    QTest::newRow("straddling 250") << View{-0.75L, 0.00625L, 160.0L} << 250
                                    << ChannelOrder::GreenBlueRed << 0x67c418469a73dd18ULL;
  }
  void mainPicture() {
    QFETCH(View, view);
    QFETCH(int, limit);
    QFETCH(ChannelOrder, order);
    QFETCH(quint64, pinned);
    f->State.Store(view);
    f->EditBox->InnerEdit->setText(QString::number(limit));
    QList<QRadioButton*>{f->RadioButton1, f->RadioButton2, f->RadioButton3}[int(order)]->setChecked(
        true);
    QList<int> progress;
    const auto watch = connect(f->Gauge, &TGauge::progressChanged, [&](int p) { progress << p; });
    f->DrawBtnClick(nullptr);
    disconnect(watch);
    // The gauge counts the 400 logical columns, whatever the device's.
    QCOMPARE(f->Gauge->MaxValue(), 399);
    QCOMPARE(progress.size(), 400);
    QCOMPARE(progress[398], 399);
    const QImage image = f->Image->Picture();
    const QSize size = Device({400, 320});
    QCOMPARE(image.size(), size);
    QCOMPARE(image.devicePixelRatio(), ratio);
    const Picture ours = Pixels(image);
    QVERIFY(ours == PlainMandelbrotPicture(view.centerRe, view.centerIm,
                                           view.pixelScale * Extended(ratio), size.width(),
                                           size.height(), limit, int(order)));
    if (ratio == 2) {
      const Picture even = EvenPixels(ours, size.width(), size.height());
      QVERIFY(even == PlainMandelbrotPicture(view.centerRe, view.centerIm, view.pixelScale, 400,
                                             320, limit, int(order)));
      QCOMPARE(QString::number(PlainChecksum(even), 16), QString::number(pinned, 16));
    }
  }

  // The full-screen picture (F11) at the screen's device pixels: the plain
  // loop at the scale times the ratio, and again after a drag of logical
  // pixels, which moves the view by as many logical pixels.
  void fullPicture() {
    f->EditBox->InnerEdit->setText("60");
    f->setFocus();
    QTest::keyClick(f, Qt::Key_F11);
    TFullPicture* full = f->FullPicture.data();
    QVERIFY(full);
    // The event loop runs until the drawing under way has ended.
    const auto wait = [&] {
      while (full->Drawing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    const auto drawn = [&] {
      wait();
      const View& v = f->State.CurrentView();
      const QImage image = full->Image->Picture();
      const QSize size = Device(full->size());
      return image.size() == size && image.devicePixelRatio() == ratio &&
             Pixels(image) == PlainMandelbrotPicture(v.centerRe, v.centerIm,
                                                     v.pixelScale * Extended(ratio), size.width(),
                                                     size.height(), 60, 0);
    };
    QVERIFY(drawn());
    Drag(full, {200, 150}, {150, 170});
    QCOMPARE(f->State.CurrentView(), Panned(View{}, 50, -20));
    QVERIFY(drawn());
    QTest::keyClick(full, Qt::Key_F11);
    QVERIFY(!f->FullPicture);
  }

  // The Julia preview and the detail picture: the square stretched to the
  // device pixels.
  void juliaPictures() {
    Move(f->Box, 300, 100);  // the preview of 0.5+0.6i
    const QSize preview = Device({105, 81});
    QCOMPARE(f->JuliaImg->Picture().size(), preview);
    QVERIFY(Pixels(f->JuliaImg->Picture()) ==
            PlainJuliaPicture(JuliaX(), JuliaY(), preview.width(), preview.height(), false, 0));
    Click(f->JuliaImg, 5, 5);  // a smaller size, c = 0
    const QSize smaller = Device({92, 71});
    QVERIFY(Pixels(f->JuliaImg->Picture()) ==
            PlainJuliaPicture(0, 0, smaller.width(), smaller.height(), false, 0));
    QImage detail;
    int gaugeMax = 0;
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      detail = j->Image->Picture();
      gaugeMax = j->Gauge->MaxValue();
      j->close();
    });
    Press(f->Box, 300, 100);
    const QSize size = Device({400, 320});
    QCOMPARE(detail.size(), size);
    QCOMPARE(gaugeMax, 400);
    QVERIFY(Pixels(detail) == PlainJuliaPicture(State().JuliaRe(), State().JuliaIm(), size.width(),
                                                size.height(), true, 0));
  }

  // The readout, the zoom and its frame are what they are at ratio 1.
  void readoutAndZoomAreLogical() {
    Move(f->Box, 300, 100);
    QCOMPARE(f->Status->PanelText(0), QStringLiteral("0.5+0.6i"));
    f->PageControl->setCurrentWidget(f->TabSheet1);
    Press(f->Box, 300, 80);
    QCOMPARE(f->ZoomBox->geometry(), QRect(201, 1, 199, 159));
    Release(f->Box, 300, 80);
    QCOMPARE(ViewState(), QStringLiteral("0x8p-4 -0xc.ccccccccccccccdp-4 0xc.8p+4 total 0x8p-2"));
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("2x"));
    QCOMPARE(f->ZoomBox->geometry(), QRect(101, 81, 199, 159));
    Move(f->Box, 201, 160);
    QCOMPARE(f->Status->PanelText(0), QStringLiteral("0.505+0.8i"));
  }

  // Ctrl+S saves the device pixels with their scale; opening the file gives
  // back the logical view and the picture.
  void saveAndOpen() {
    QTemporaryDir dir;
    const QString path = dir.filePath("hidpi.png");
    f->PageControl->setCurrentWidget(f->TabSheet1);
    Click(f->Box, 300, 80);
    const QString view = ViewState();
    const QImage shown = f->Image->Picture();
    Application->SaveDialog = [&](const QString&) { return path; };
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    Application->SaveDialog = nullptr;
    TextChunks texts;
    QSize size;
    Reason error;
    QVERIFY(ReadPng(path, texts, size, error));
    QCOMPARE(size, Device({400, 320}));
    const auto read = ReadPicture(texts, PictureSettings{}, nullptr);
    QVERIFY(read);
    QCOMPARE(read->view.pixelScale, 200.0L * Extended(ratio));
    f->NormalBtn->click();
    Application->OpenDialog = [&](const QString&) { return path; };
    QTest::keyClick(f, Qt::Key_O, Qt::ControlModifier);
    Application->OpenDialog = nullptr;
    QCOMPARE(ViewState(), view);
    QCOMPARE(f->Image->Picture(), shown);
  }

  // The window's icon has the sizes a ratio of 2 needs.
  void iconForTheRatio() {
    const QList<QSize> sizes = f->windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(64, 64)) && sizes.contains(QSize(256, 256)));
    const QPixmap pixmap = f->windowIcon().pixmap(QSize(32, 32), ratio);
    QCOMPARE(pixmap.size(), QSize(32, 32) * ratio);
  }

 private:
  static Extended JuliaX() { return Extended(100) / 100.0L + -0.5L; }
  static Extended JuliaY() { return Extended(60) / 100.0L - 0.0L; }
};

KD_TEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
