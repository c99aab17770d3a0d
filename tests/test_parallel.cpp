// Drawings on worker threads give the very picture of the single-threaded
// renderer, and their workers stop with the drawing.
#include <algorithm>
#include <memory>
#include <thread>

#include "ColumnJob.h"
#include "MainFixture.h"
#include "TestMain.h"

using namespace kd;
using namespace kdtest;

// Draws the same pictures on the calling thread and on workers and demands pixel-for-pixel
// equality, then checks how drawings end. Serial and Parallel feed MandelbrotColumn the same
// arguments, so any difference comes from how ColumnJob hands out and returns columns. The window
// tests go through the form instead, storing the view and settings before the draw click and
// copying the picture out before the form is stopped. The remaining tests hold jobs or long
// drawings open to see that a stop reaches the workers, that the shared pool stays within its
// bound and that a new drawing keeps nothing of an old one.
Q_DECLARE_METATYPE(kd::ChannelOrder)

namespace {

// hardware_concurrency may return 0 when the count is unknown; the floor of 2 keeps the tests
// threaded even then.
const int kCores = int(std::max(2u, std::thread::hardware_concurrency()));

// Pixels lie column after column: x = -200 starts at index 0 and x = 199 at 399 * 320 = 127680,
// filling the vector to its end at 128000.
std::vector<Colour> Serial(const View& v, int limit, ChannelOrder order) {
  std::vector<Colour> all(400 * 320);
  const Extended b = EscapeThreshold();
  for (int x = -200; x < 200; ++x)
    MandelbrotColumn(v, x, 160, limit, b, order, all.data() + std::size_t(x + 200) * 320);
  return all;
}

std::vector<Colour> Parallel(const View& v, int limit, ChannelOrder order, int workers) {
  const Extended b = EscapeThreshold();
  // The callback holds v, limit, b and order by reference, so they must outlive the job. b is
  // declared before it and is therefore destroyed after it.
  ColumnJob job(
      400, 320, 1,
      [&](int col, int, Colour* out, const std::atomic<bool>& stop) {
        MandelbrotColumn(v, col - 200, 160, limit, b, order, out, &stop);
      },
      workers);
  std::vector<Colour> all;
  for (int col = 0; col < 400; ++col) {
    const Colour* c;
    // Get gives null until the column is ready. Asking in ascending order makes the result
    // independent of the order in which workers finish, and appending gives the layout of Serial.
    while (!(c = job.Get(col)))
      std::this_thread::yield();
    all.insert(all.end(), c, c + 320);
  }
  return all;
}

}  // namespace

// Qt Test runs the private slots and takes each one's rows from the slot of the same name with
// _data. views() is no slot, so it serves two tests without running as one.
class TestParallel : public QObject {
  Q_OBJECT

  void views() {
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("im");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("limit");
    QTest::addColumn<ChannelOrder>("order");
    QTest::newRow("initial") << -0.5 << 0.0 << 100.0 << 250 << ChannelOrder::RedGreenBlue;
    QTest::newRow("deep") << -0.743643887037151 << -0.131825904205330 << 1e12 << 3000
                          << ChannelOrder::GreenBlueRed;
    QTest::newRow("zoomed out") << -0.5 << 0.0 << 100.0 / 4096 << 250 << ChannelOrder::BlueRedGreen;
    QTest::newRow("odd limit") << -0.75 << 0.1 << 1000.0 << 9 << ChannelOrder::RedGreenBlue;
    QTest::newRow("odd limit, other order")
        << 0.28 << -0.01 << 5000.0 << 1001 << ChannelOrder::BlueRedGreen;
    // Pixels are 1e-20 apart here, while extended numbers near 1.25 are about 1.1e-19 apart, so
    // some ten neighbouring columns round to the same real part.
    QTest::newRow("blocks past the precision")
        << -1.25 << 0.0 << 1e20 << 300 << ChannelOrder::GreenBlueRed;
  }

 private slots:
  void renderer_data() { views(); }
  void renderer() {
    QFETCH(double, re);
    QFETCH(double, im);
    QFETCH(double, scale);
    QFETCH(int, limit);
    QFETCH(ChannelOrder, order);
    const View v{re, im, scale};
    const std::vector<Colour> reference = Serial(v, limit, order);
    QVERIFY(Parallel(v, limit, order, 2) == reference);
    QVERIFY(Parallel(v, limit, order, kCores) == reference);
  }

  void window_data() { views(); }
  void window() {
    QFETCH(double, re);
    QFETCH(double, im);
    QFETCH(double, scale);
    QFETCH(int, limit);
    QFETCH(ChannelOrder, order);
    TMainForm* f = StartMainForm();
    f->EditBox->InnerEdit->setText(QString::number(limit));
    QList<QRadioButton*> radios{f->RadioButton1, f->RadioButton2, f->RadioButton3};
    // The list must follow the enumerator values, since the order itself is the index.
    radios[int(order)]->setChecked(true);
    f->State.Store({re, im, scale});
    // The worker count outlives the form, so it is put back for the tests that follow.
    const int before = DrawingWorkers();
    SetDrawingWorkers(0);
    f->DrawBtnClick(nullptr);
    const QImage single = f->Image->Picture();
    SetDrawingWorkers(kCores);
    f->DrawBtnClick(nullptr);
    SetDrawingWorkers(before);
    const QImage threaded = f->Image->Picture();
    // A failing QCOMPARE returns from the test at once, so the form has to be stopped before the
    // comparisons.
    StopMainForm();
    QCOMPARE(threaded, single);
    QCOMPARE(single, ReferenceMandelbrot({re, im, scale}, limit, order));
  }

  void detailJulia_data() {
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("im");
    QTest::addColumn<ChannelOrder>("order");
    QTest::newRow("0") << 0.0 << 0.0 << ChannelOrder::RedGreenBlue;
    QTest::newRow("-0.75+0.1i") << -0.75 << 0.1 << ChannelOrder::GreenBlueRed;
    QTest::newRow("0.285+0.01i") << 0.285 << 0.01 << ChannelOrder::BlueRedGreen;
    QTest::newRow("-2+0i") << -2.0 << 0.0 << ChannelOrder::RedGreenBlue;
    QTest::newRow("huge c") << 1e300 << -1e300 << ChannelOrder::RedGreenBlue;
  }
  void detailJulia() {
    QFETCH(double, re);
    QFETCH(double, im);
    QFETCH(ChannelOrder, order);
    TMainForm* f = StartMainForm();
    QList<QRadioButton*>{f->RadioButton1, f->RadioButton2, f->RadioButton3}[int(order)]->setChecked(
        true);
    QImage picture;
    // The handler must be in place before the press that opens the window. It copies the picture
    // first, then closes the window.
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      picture = j->Image->Picture();
      j->CloseBtn->click();
    });
    // Press where the readout formulas give exactly c = re + im i.
    f->State.Store({re, -im, 1});
    Press(f->Box, 200, 160);
    StopMainForm();
    QCOMPARE(picture, ReferenceJulia(re, im, kDetail, order, 400, 320));
  }

  void noPieceStartsAfterTheStop() {
    // These live outside the inner block because pieces use them until the job's destructor has
    // finished.
    std::atomic<int> running{0};
    std::atomic<bool> ranAfter{false}, destroyed{false};
    {
      ColumnJob job(
          400, 320, 4,
          [&](int, int, Colour*, const std::atomic<bool>& stop) {
            if (destroyed) ranAfter = true;
            ++running;
            while (!stop.load())  // as long as a piece can be: until stopped
              std::this_thread::yield();
            --running;
          },
          kCores);
      // Leaving the block only when kCores pieces are spinning makes the destructor meet busy
      // workers, with more of the 400 * 4 = 1600 pieces still waiting.
      while (running.load() < kCores)
        std::this_thread::yield();
    }
    // Set only once the destructor has returned: a piece starting later would see it and set
    // ranAfter, and one still spinning would leave running above 0.
    destroyed = true;
    QCOMPARE(running.load(), 0);
    QVERIFY(!ranAfter.load());
  }

  // Jobs alive at once that ask for more workers than there are cores share
  // one thread a core, and each still gets every column.
  void thePoolKeepsOneThreadACore() {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::unique_ptr<ColumnJob>> jobs;
    for (int j = 0; j < 4; ++j)
      jobs.push_back(std::make_unique<ColumnJob>(
          64, 8, 2,
          [j](int column, int piece, Colour* out, const std::atomic<bool>&) {
            // Piece 0 fills rows 0 to 3 and piece 1 rows 4 to 7. Each value names its place: job
            // 2, column 5, row 6 gives 2056. Column and row add at most 637, so jobs never share a
            // value.
            for (int i = piece * 4; i < piece * 4 + 4; ++i)
              out[i] = Colour(j * 1000 + column * 10 + i);
          },
          int(cores) * 3));
    QVERIFY(PoolThreads() <= cores);
    // Reading the last job first shows that it finishes although nobody has yet collected the
    // columns of the earlier ones.
    for (int j = 3; j >= 0; --j)
      for (int column = 0; column < 64; ++column) {
        const Colour* c;
        while (!(c = jobs[std::size_t(j)]->Get(column)))
          std::this_thread::yield();
        for (int i = 0; i < 8; ++i)
          QCOMPARE(c[i], Colour(j * 1000 + column * 10 + i));
      }
    QVERIFY(PoolThreads() <= cores);
  }

  void stopIsSeenBetweenPixelsAndInsideOrbits() {
    // c = 1/4 creeps towards its fixed point 1/2 and takes some 2^32 steps to
    // repeat exactly: without a stop every pixel runs the whole limit.
    std::atomic<bool> stop{true};
    const Extended b = EscapeThreshold();
    // The flag is set from the start, so the returned count tells how many steps pass before the
    // orbit's first look at it.
    QCOMPARE(MandelbrotCount(0.25L, 0, 2147483647, b, &stop), kStopCheckSteps);
    // The fill colour is a marker: a pixel written despite the stop would replace it.
    std::vector<Colour> column(320, 0xABCDEFu);
    const View cusp{0.25L, 0.0L, 1e18L};
    MandelbrotColumn(cusp, 0, 160, 2147483647, b, ChannelOrder::RedGreenBlue, column.data(), &stop);
    QVERIFY(std::all_of(column.begin(), column.end(), [](Colour c) { return c == 0xABCDEFu; }));
  }

  void exitDuringALongDrawing_data() {
    QTest::addColumn<int>("workers");
    QTest::addColumn<QString>("by");  // how the user asks to end
    for (int workers : {0, 1, kCores})
      for (const char* by : {"Çık", "Esc", "close box"})
        QTest::addRow("%d workers, %s", workers, by) << workers << QString::fromUtf8(by);
  }
  void exitDuringALongDrawing() {
    // The initial view at the largest limit: from column 50 on, the real axis
    // left of -1.4 is bounded but chaotic and never repeats, so those pixels
    // run two billion steps each unless stopped. Up to column 40 all escape.
    QFETCH(int, workers);
    QFETCH(QString, by);
    TMainForm* f = StartMainForm();
    SetDrawingWorkers(workers);
    f->EditBox->InnerEdit->setText("$7FFFFFFF");
    int furthest = 0, requested = -1;  // the last column the window started, and at the request
    QTimer watch;
    // A zero interval fires on each turn of the event loop, so the gauge is sampled while the draw
    // click is still processing events.
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, [&] { furthest = std::max(furthest, f->Gauge->Progress()); });
    watch.start();
    const auto probe = OnceAtColumn(f, 40, [&] {
      // Both start equal at the request; only a later rise of the gauge can part them.
      furthest = requested = f->Gauge->Progress();
      if (by == "Esc")
        QTest::keyClick(f, Qt::Key_Escape);
      else if (by == "close box")
        f->close();
      else
        f->ExitBtn->click();
    });
    f->DrawBtnClick(nullptr);
    watch.stop();
    SetDrawingWorkers(kCores);
    QVERIFY(Application->Terminated());
    // requested stays -1 if the probe never ran, so this also proves that the exit was asked for
    // during the drawing.
    QVERIFY(requested >= 40);
    QCOMPARE(furthest, requested);  // no column started after the request
    QCOMPARE(f->Gauge->Progress(), 0);
    QCOMPARE(f->Image->PictureChanges(), 1);  // the old picture stays
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QWidget* w : {(QWidget*)f->DrawBtn, (QWidget*)f->Box, (QWidget*)f->RadioButton1})
      QVERIFY(w->isEnabled());
    StopMainForm();
  }

  void newDrawingNeverSeesOldColumns() {
    // Two drawings of different views in a row: the second is exactly its own.
    TMainForm* f = StartMainForm();
    f->EditBox->InnerEdit->setText("100");
    f->State.Store({-0.5L, 0, 300});
    f->DrawBtnClick(nullptr);
    // The centre moves by 0.8, which is 240 columns at scale 300, so a column left from the first
    // drawing would show the wrong part of the plane.
    f->State.Store({0.3L, 0, 300});
    f->DrawBtnClick(nullptr);
    const QImage second = f->Image->Picture();
    StopMainForm();
    QCOMPARE(second, ReferenceMandelbrot({0.3L, 0.0L, 300.0L}, 100, ChannelOrder::RedGreenBlue));
  }
};

KD_TEST_MAIN(TestParallel)
#include "test_parallel.moc"
