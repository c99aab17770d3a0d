// The full-screen picture (F11): the main view at the screen's size, its pan
// by dragging, the wheel and the keys, the history it shares with the main
// window, and the way back.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <mutex>
#include <thread>

#include "DevicePixels.h"
#include "FullPicture.h"
#include "MainFixture.h"
#include "PictureDrawing.h"
#include "PlainLoop.h"
#include "SavedPicture.h"
#include "TestMain.h"
#include "ViewLine.h"

using namespace kd;
using namespace kdtest;

Q_DECLARE_METATYPE(kd::View)
Q_DECLARE_METATYPE(kd::PixelRect)

class TestFullPicture : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;
  QStringList boxes;

  TFullPicture* Full() { return f->FullPicture.data(); }
  void Enter() {
    f->setFocus();
    QTest::keyClick(f, Qt::Key_F11);
    QVERIFY(Full());
    QVERIFY(Full()->isVisible());
    Drawn();
  }
  // The event loop runs, one event at a time, until the drawing under way
  // has ended: its exact picture on screen, or stopped.
  static void Drawn() {
    while (MainForm->FullPicture && MainForm->FullPicture->Drawing())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  void Leave(Qt::Key key = Qt::Key_F11) {
    QTest::keyClick(Full(), key);
    Drawn();
    QVERIFY(!Full());
    QCoreApplication::processEvents();  // the main window draws the view reached
    QCoreApplication::processEvents();
  }
  // The picture the full-screen one must be: the view at its device size.
  QImage Expected() {
    const QSize size = Full()->Image->Picture().size();
    const qreal r = Full()->ShownRatio;
    const View& v = State().CurrentView();
    return ReferenceMandelbrot({v.centerRe, v.centerIm, v.pixelScale * Extended(r)},
                               f->SelectedLimit(), SelectedChannelOrder(*f), size.width(),
                               size.height());
  }
  // The picture render draws for the current view at the full picture's
  // size, with scheme (none: the three bands).
  QImage Rendered(const std::optional<ColourScheme>& scheme) {
    const QSize size = Full()->Image->Picture().size();
    const View& v = State().CurrentView();
    PictureSettings settings;
    settings.view = {v.centerRe, v.centerIm, v.pixelScale * Extended(Full()->ShownRatio)};
    settings.limit = f->SelectedLimit();
    settings.order = SelectedChannelOrder(*f);
    settings.width = size.width();
    settings.height = size.height();
    settings.scheme = scheme;
    std::vector<Colour> pixels;
    const std::atomic<bool> stop{false};
    if (!RenderPicture(settings, 4, stop, pixels)) return {};
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        image.setPixel(x, y, TBitmap::ToRgb32(pixels[std::size_t(y * size.width() + x)]));
    return image;
  }
  // Runs action once, from the event loop during the next full-screen
  // drawing of a view, held once its first two levels are whole (the gauge
  // past 70 of 800), when the gauge has reached the given column; the
  // drawing then goes on.
  std::unique_ptr<QTimer> AtFullColumn(int column, std::function<void()> action) {
    TFullPicture::HoldAfterLevels = 2;
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(0);
    connect(timer.get(), &QTimer::timeout, this, [this, t = timer.get(), column, action] {
      if (!Full() || !Full()->Drawing() || Full()->Gauge->Progress() < column ||
          !Full()->isActiveWindow())
        return;
      t->stop();
      action();
      if (Full()) Full()->Resume();
    });
    timer->start();
    return timer;
  }
  // A view slow enough to act in the middle of its drawing.
  void SlowView() {
    f->EditBox->InnerEdit->setText("3000");
    State().Go({-0.743643887037151L, -0.131825904205330L, 1e5L}, 1.0L);
    f->DrawBtnClick(nullptr);
  }

 private slots:
  void init() {
    f = StartMainForm();
    f->EditBox->InnerEdit->setText("8");
    boxes.clear();
    Application->ErrorBox = [this](const QString& c, const QString& t) { boxes << c + "|" + t; };
  }
  void cleanup() {
    TFullPicture::HoldAfterLevels = -1;
    if (Full()) delete Full();
    Application->SaveDialog = nullptr;
    StopMainForm();
    QLocale::setDefault(QLocale::c());
  }

  // The whole screen at its device pixels, the main view's centre and
  // scale: pixel for pixel the renderer's picture of that size.
  void fillsTheScreenExactly_data() {
    QTest::addColumn<View>("view");
    QTest::newRow("initial") << View{};
    QTest::newRow("spiral") << View{-0.743643887037151L, -0.131825904205330L, 1e5L};
    QTest::newRow("off the axis, odd scale") << View{0.2501L, -0.0001L, 3.7e3L};
  }
  void fillsTheScreenExactly() {
    QFETCH(View, view);
    State().Go(view, 1.0L);
    f->DrawBtnClick(nullptr);
    Enter();
    const QSize screen = Full()->screen()->geometry().size();
    QCOMPARE(Full()->size(), screen);
    QCOMPARE(Full()->Image->Picture().size(), DeviceSize(Full()->Image, screen));
    QCOMPARE(Full()->Image->Picture(), Expected());
    QCOMPARE(State().CurrentView(), view);
    QCOMPARE(boxes, QStringList());
  }

  // A drag pans: the c under the pointer stays under it. Then the wheel
  // zooms about the pointer by the factor and Ctrl and the arrows move a
  // quarter of this picture. Values from exact rational arithmetic.
  void dragWheelAndKeysMoveTheView() {
    Enter();
    QCOMPARE(Full()->size(), QSize(800, 800));  // the offscreen screen
    const int before = Full()->Image->PictureChanges();
    Drag(Full(), {400, 300}, {450, 330});
    Drawn();
    QCOMPARE(Full()->Image->pos(), QPoint(0, 0));
    QCOMPARE(Hex(State().CenterRe()), Hex(-0x8000000000000000p-63L));
    QCOMPARE(Hex(State().CenterIm()), Hex(-0x999999999999999ap-65L));
    QCOMPARE(Full()->Image->Picture(), Expected());
    SetFactor(f, 3);
    Wheel(Full(), 600, 100, 120);
    Drawn();
    QCOMPARE(Hex(State().CenterRe()), Hex(0xaaaaaaaaaaaaaaaap-65L));
    QCOMPARE(Hex(State().CenterIm()), Hex(-0x9333333333333333p-62L));
    QCOMPARE(Hex(State().PixelScale()), Hex(300.0L));
    QCOMPARE(Full()->Image->Picture(), Expected());
    QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
    Drawn();
    QTest::keyClick(Full(), Qt::Key_Up, Qt::ControlModifier);
    Drawn();
    QCOMPARE(Hex(State().CenterRe()), Hex(0x8000000000000000p-63L));
    QCOMPARE(Hex(State().CenterIm()), Hex(-0xbddddddddddddddep-62L));
    QCOMPARE(Full()->Image->PictureChanges(), before + 4);
    QCOMPARE(Full()->Image->Picture(), Expected());
    QCOMPARE(boxes, QStringList());
  }

  // Each step from the initial view of the 800 by 800 screen (centre -0.5,
  // 100 pixels a unit): Ctrl and an arrow centre the view on the pixel a
  // quarter away (200 pixels); a notch at (600, 100), 200 right of the
  // middle and 300 up, keeps that pixel's c (1.5, upwards 3) under it.
  // Out by 4 the scale is 25: the centre is 1.5 - 200/25 = -6.5 and, in the
  // view's downward imaginary part, -3 + 300/25 = 9. In by 4 it is 400:
  // 1.5 - 200/400 = 1 and -3 + 300/400 = -2.25. All exact in binary.
  void stepsFromTheInitialView_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("re");
    QTest::addColumn<QString>("im");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("total");
    QTest::newRow("Ctrl+Left") << "left" << Hex(-2.5L) << Hex(0.0L) << Hex(100.0L) << Hex(1.0L);
    QTest::newRow("Ctrl+Right") << "right" << Hex(1.5L) << Hex(0.0L) << Hex(100.0L) << Hex(1.0L);
    QTest::newRow("Ctrl+Up") << "up" << Hex(-0.5L) << Hex(-2.0L) << Hex(100.0L) << Hex(1.0L);
    QTest::newRow("Ctrl+Down") << "down" << Hex(-0.5L) << Hex(2.0L) << Hex(100.0L) << Hex(1.0L);
    QTest::newRow("wheel away: in")
        << "wheel in" << Hex(1.0L) << Hex(-2.25L) << Hex(400.0L) << Hex(4.0L);
    QTest::newRow("wheel towards: out")
        << "wheel out" << Hex(-6.5L) << Hex(9.0L) << Hex(25.0L) << Hex(0.25L);
    QTest::newRow("wheel towards in two halves")
        << "wheel out halves" << Hex(-6.5L) << Hex(9.0L) << Hex(25.0L) << Hex(0.25L);
  }
  void stepsFromTheInitialView() {
    QFETCH(QString, step);
    SetFactor(f, 4);
    Enter();
    QCOMPARE(Full()->size(), QSize(800, 800));
    const std::size_t steps = State().History().Size();
    if (step == "left") QTest::keyClick(Full(), Qt::Key_Left, Qt::ControlModifier);
    if (step == "right") QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
    if (step == "up") QTest::keyClick(Full(), Qt::Key_Up, Qt::ControlModifier);
    if (step == "down") QTest::keyClick(Full(), Qt::Key_Down, Qt::ControlModifier);
    if (step == "wheel in") Wheel(Full(), 600, 100, 120);
    if (step == "wheel out") Wheel(Full(), 600, 100, -120);
    if (step == "wheel out halves") {
      Wheel(Full(), 600, 100, -60);
      QCOMPARE(State().History().Size(), steps);  // half a notch is no step yet
      Wheel(Full(), 600, 100, -60);
    }
    Drawn();
    QTEST(Hex(State().CenterRe()), "re");
    QTEST(Hex(State().CenterIm()), "im");
    QTEST(Hex(State().PixelScale()), "scale");
    QTEST(Hex(State().TotalZoom()), "total");
    QCOMPARE(State().History().Size(), steps + 1);
    QCOMPARE(Full()->Shown.view, State().CurrentView());
    QCOMPARE(Full()->Image->Picture(), Expected());
    QCOMPARE(boxes, QStringList());
  }

  // The number under the pointer shows at the bottom left of the picture,
  // with the locale's decimal separator. 800 by 800, centre -0.5, 100 pixels
  // a unit: pixel (X, Y) is (X - 400) / 100 - 0.5 + (400 - Y) / 100 i.
  void pointerNumberOnThePicture_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("comma");
    QTest::newRow("centre") << 400 << 400 << "-0.5+0i"
                            << "-0,5+0i";
    QTest::newRow("top-left") << 0 << 0 << "-4.5+4i"
                              << "-4,5+4i";
    QTest::newRow("bottom-right") << 799 << 799 << "3.49-3.99i"
                                  << "3,49-3,99i";
    QTest::newRow("lower left") << 150 << 620 << "-3-2.2i"
                                << "-3-2,2i";
  }
  void pointerNumberOnThePicture() {
    QFETCH(int, x);
    QFETCH(int, y);
    Enter();
    QVERIFY(Full()->Status->isHidden());  // until the pointer is over the picture
    Move(Full(), x, y);
    QVERIFY(Full()->Status->isVisible());
    QTEST(Full()->Status->text(), "text");
    QCOMPARE(Full()->Status->geometry().bottomLeft(), QPoint(0, Full()->height() - 1));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Move(Full(), x, y);
    QTEST(Full()->Status->text(), "comma");
    QVERIFY(Full()->Status->isVisible());
  }

  // A step under a pointer that does not move: the number under it is the
  // one of the new view at once. From (600, 100), 1.5+3i in the initial
  // view: a quarter to the right, +2; a pasted centre 0.25-0.5i at 1000
  // pixels a unit, 0.25 + 0.2 and 0.5 + 0.3; a drag of 50 to the right
  // brings back the number grabbed; a notch keeps it.
  void pointerNumberFollowsTheViewUnderAStillPointer_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl+Right") << "right"
                                << "3.5+3i";
    QTest::newRow("paste") << "paste"
                           << "0.45+0.8i";
    QTest::newRow("Ctrl+Right, then back") << "right, back"
                                           << "1.5+3i";
    QTest::newRow("drag") << "drag"
                          << "1.5+3i";
    QTest::newRow("wheel out") << "wheel"
                               << "1.5+3i";
  }
  void pointerNumberFollowsTheViewUnderAStillPointer() {
    QFETCH(QString, step);
    Enter();
    Move(Full(), 600, 100);
    QCOMPARE(Full()->Status->text(), QStringLiteral("1.5+3i"));
    if (step.startsWith("right")) {
      QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
      QCOMPARE(Full()->Status->text(), QStringLiteral("3.5+3i"));
    }
    if (step.endsWith("back")) QTest::keyClick(Full(), Qt::Key_Left, Qt::AltModifier);
    if (step == "paste") {
      QGuiApplication::clipboard()->setText("--centre 0.25,0.5 --scale 1000");
      QTest::keyClick(Full(), Qt::Key_V, Qt::ControlModifier);
    }
    if (step == "drag") {
      Press(Full(), 600, 100);
      Move(Full(), 650, 100, Qt::LeftButton);
      Release(Full(), 650, 100);
    }
    if (step == "wheel") Wheel(Full(), 600, 100, -120);
    Drawn();
    QVERIFY(Full()->Status->isVisible());
    QTEST(Full()->Status->text(), "text");
    QCOMPARE(Full()->Image->Picture(), Expected());
  }

  // While the button is held the picture follows the pointer, from where
  // it was pressed; on the release the moved view is drawn in its place.
  void theDraggedPictureFollowsThePointer() {
    Enter();
    const int before = Full()->Image->PictureChanges();
    Press(Full(), 400, 300);
    Drawn();
    Move(Full(), 450, 300, Qt::LeftButton);
    QCOMPARE(Full()->Image->pos(), QPoint(50, 0));
    Move(Full(), 450, 330, Qt::LeftButton);
    QCOMPARE(Full()->Image->pos(), QPoint(50, 30));
    Move(Full(), 380, 280, Qt::LeftButton);
    QCOMPARE(Full()->Image->pos(), QPoint(-20, -20));
    QCOMPARE(State().CurrentView(), View{});  // nothing drawn before the release
    QCOMPARE(Full()->Image->PictureChanges(), before);
    Release(Full(), 380, 280);
    Drawn();
    QCOMPARE(Full()->Image->pos(), QPoint(0, 0));
    QCOMPARE(State().CurrentView(), Panned(View{}, 20, 20));
    QCOMPARE(Full()->Image->PictureChanges(), before + 1);
    QCOMPARE(Full()->Image->Picture(), Expected());
  }

  // A plane drawn coarse to fine computes each pixel once, in the level of
  // its coarsest step, and ends with every count at its place, the plain
  // loop's; a pixel a mirrored row copies is computed in its mirror; the
  // blocks a shifted picture hides are never computed.
  void coarseToFineComputesEachPixelOnce_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<PixelRect>("hidden");
    QTest::newRow("initial, mirrored") << View{} << 64 << 48 << PixelRect{};
    QTest::newRow("odd size, mirrored") << View{-0.6L, 0.0L, 30.0L} << 61 << 37 << PixelRect{};
    QTest::newRow("off the axis") << View{0.2501L, -0.0001L, 3.7e3L} << 45 << 52 << PixelRect{};
    QTest::newRow("a picture shifted over it") << View{} << 64 << 48 << PixelRect{9, 5, 60, 44};
  }
  void coarseToFineComputesEachPixelOnce() {
    QFETCH(View, view);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(PixelRect, hidden);
    const int limit = 40;
    std::vector<std::atomic<int>> computed(std::size_t(w) * std::size_t(h));
    // Which level a pixel belongs to: the coarsest step dividing both.
    const auto levelOf = [](int X, int Y) {
      for (int level = 0; level < 4; ++level)
        if (X % (8 >> level) == 0 && Y % (8 >> level) == 0) return level;
      return -1;
    };
    std::atomic<int> wrongLevel{0};
    std::vector<int> levelsSeen;  // the levels done, in the order they were
    std::mutex seen;
    const PlanePixels plane = MandelbrotPlane(view, w, h, limit);
    std::unique_ptr<CoarseToFine> levels;
    std::atomic<bool> made{false};
    const PlanePixels counting{
        [&](int X, const int* ys, int n, std::uint32_t* out, const std::atomic<bool>& stop) {
          for (int i = 0; i < n; ++i) {
            ++computed[std::size_t(ys[i]) * std::size_t(w) + std::size_t(X)];
            // One call, one level: all its pixels that level's.
            if (levelOf(X, ys[i]) != levelOf(X, ys[0])) ++wrongLevel;
          }
          plane.counts(X, ys, n, out, stop);
        },
        plane.mirror};
    levels = std::make_unique<CoarseToFine>(w, h, counting, hidden, 4, [&] {
      while (!made.load())
        std::this_thread::yield();
      const std::lock_guard<std::mutex> lock(seen);
      levelsSeen.push_back(levels->LevelsDone());
    });
    made = true;
    while (levels->LevelsDone() < kCoarseLevels)
      std::this_thread::yield();
    const std::vector<std::uint32_t> counts = levels->TakeCounts();
    QCOMPARE(wrongLevel.load(), 0);
    int inSight = 0;
    for (int Y = 0; Y < h; ++Y)
      for (int X = 0; X < w; ++X) {
        const std::size_t at = std::size_t(Y) * std::size_t(w) + std::size_t(X);
        const int bx = X / 8 * 8, by = Y / 8 * 8;
        const bool hid =
            bx >= hidden.x0 && by >= hidden.y0 && bx + 8 <= hidden.x1 && by + 8 <= hidden.y1;
        if (hid) {
          QCOMPARE(computed[at].load(), 0);
          continue;
        }
        ++inSight;
        const int mirrorY = view.centerIm == 0 ? 2 * (h / 2) - Y : -1;
        const bool copied = computed[at].load() == 0 && mirrorY >= 0 && mirrorY < h &&
                            computed[std::size_t(mirrorY) * std::size_t(w) + std::size_t(X)] == 1;
        QVERIFY2(computed[at].load() == 1 || copied, qPrintable(QString("%1,%2").arg(X).arg(Y)));
        const long double re = (long double)(X - w / 2) / view.pixelScale + view.centerRe;
        const long double im = (long double)(Y - h / 2) / view.pixelScale + view.centerIm;
        QCOMPARE(counts[at], std::uint32_t(PlainCount(re, im, limit)));
      }
    QVERIFY(inSight > 0);
    // Each level said once it was whole.
    QCOMPARE(int(levelsSeen.size()), kCoarseLevels);
  }

  // Each level shown while the whole screen is drawn is the final
  // picture's pixels at its blocks' corners, coloured with the scheme
  // chosen; the final picture is render's. A stop after the first level
  // leaves the exact picture of the view before on screen, and its view.
  void levelsShowTheFinalPixels_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("stop");
    QTest::newRow("initial") << View{} << "" << false;
    QTest::newRow("spiral") << View{-0.743643887037151L, -0.131825904205330L, 1e5L} << "" << false;
    QTest::newRow("off the axis, odd scale") << View{0.2501L, -0.0001L, 3.7e3L} << "" << false;
    QTest::newRow("gece at density 5") << View{} << "gece" << false;
    QTest::newRow("stopped after the first level") << View{} << "" << true;
  }
  void levelsShowTheFinalPixels() {
    QFETCH(View, view);
    QFETCH(QString, scheme);
    QFETCH(bool, stop);
    f->EditBox->InnerEdit->setText("40");
    if (!scheme.isEmpty()) f->FullScheme = PaletteScheme(*FindPalette(scheme.toStdString()), 5, 0);
    State().Go(view, 1.0L);
    f->DrawBtnClick(nullptr);
    if (stop) Enter();
    const QImage before = stop ? Full()->Image->Picture() : QImage();
    const int changes = stop ? Full()->Image->PictureChanges() : 0;
    // Held once the first level is whole.
    TFullPicture::HoldAfterLevels = 1;
    if (stop) {
      QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
    } else {
      f->setFocus();
      QTest::keyClick(f, Qt::Key_F11);
    }
    TFullPicture* full = Full();
    QVERIFY(full && full->Drawing());
    QList<QPair<int, QImage>> shown;
    connect(full, &TFullPicture::levelShown, this, [&](int level) {
      if (full->Drawing() && level < kCoarseLevels - 1)
        shown << qMakePair(full->Sketch->Step(), full->Sketch->Picture());
    });
    while (shown.isEmpty() && full->Drawing())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown[0].first, 8);
    QVERIFY(full->Sketch->isVisible());
    if (stop) {
      QTest::keyClick(full, Qt::Key_Period, Qt::ControlModifier);
      QVERIFY(!full->Drawing());
      QVERIFY(full->Sketch->isHidden());
      QCOMPARE(full->Image->Picture(), before);
      QCOMPARE(full->Image->PictureChanges(), changes);
      QCOMPARE(State().CurrentView(), view);
      QCOMPARE(full->Shown.view, view);
      return;
    }
    full->Resume();
    Drawn();
    QVERIFY(full->Sketch->isHidden());
    const QImage final = full->Image->Picture();
    QCOMPARE(final, Rendered(f->FullScheme));
    for (const auto& [step, picture] : shown) {
      QCOMPARE(picture.size(),
               QSize((final.width() + step - 1) / step, (final.height() + step - 1) / step));
      for (int j = 0; j < picture.height(); ++j)
        for (int i = 0; i < picture.width(); ++i)
          if (picture.pixel(i, j) != final.pixel(i * step, j * step))
            QFAIL(qPrintable(QString("step %1 block %2,%3").arg(step).arg(i).arg(j)));
    }
  }

  // A drag in steps, the button held: after each the screen shows the old
  // picture shifted with the pointer and, where it uncovers the plane, only
  // pixels of the view dragged to (each block the colour of its corner),
  // with nothing black left once the strips' first level is there; the
  // readout names the number under the pointer in that view, the one
  // grabbed. On the release the moved view is drawn exact, its levels shown
  // only where the shifted picture leaves the plane uncovered.
  void aDragDrawsTheStripsOfTheMovedView() {
    Enter();
    const QImage old = Full()->Image->Picture();
    const QRect status = Full()->Status->geometry();
    Press(Full(), 400, 300);
    int checked = 0;
    QPoint shift;
    View moved;
    QImage movedPicture;
    const auto check = [&] {
      const QImage screen = Full()->grab().toImage();
      const int s = Full()->Sketch->Step();
      const QRect readout = Full()->Status->geometry();
      const QRect gauge = Full()->Gauge->isVisible() ? Full()->Gauge->geometry() : QRect();
      for (int Y = 0; Y < 800; ++Y)
        for (int X = 0; X < 800; ++X) {
          if (readout.contains(X, Y) || status.contains(X, Y) || gauge.contains(X, Y)) continue;
          const QRgb p = screen.pixel(X, Y);
          const QPoint o = QPoint(X, Y) - shift;
          const bool underOld = QRect(0, 0, 800, 800).contains(o);
          const bool fromOld = underOld && p == old.pixel(o);
          const bool fromMoved = p == movedPicture.pixel(X / s * s, Y / s * s);
          if (!(fromOld || fromMoved) || (!underOld && !fromMoved))
            QFAIL(qPrintable(QString("%1,%2 at step %3").arg(X).arg(Y).arg(s)));
        }
      ++checked;
    };
    connect(Full(), &TFullPicture::levelShown, this, [&] { check(); });
    const QList<QPoint> steps{{430, 310}, {470, 330}, {380, 280}};
    for (const QPoint& at : steps) {
      shift = at - QPoint(400, 300);
      moved = Panned(View{}, -shift.x(), -shift.y());
      movedPicture = ReferenceMandelbrot(moved, 8, ChannelOrder::RedGreenBlue, 800, 800);
      checked = 0;
      Move(Full(), at.x(), at.y(), Qt::LeftButton);
      QCOMPARE(Full()->Image->pos(), shift);
      // The number grabbed, 1 up from -0.5, stays under the pointer.
      QCOMPARE(Full()->Status->text(), QStringLiteral("-0.5+1i"));
      while (Full()->Sketching() && Full()->LevelShown() < kCoarseLevels - 1)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      QCOMPARE(Full()->LevelShown(), kCoarseLevels - 1);
      QVERIFY(checked > 0);
      QVERIFY(!Full()->Drawing());
    }
    QCOMPARE(State().CurrentView(), View{});
    Release(Full(), 380, 280);
    Drawn();
    QCOMPARE(State().CurrentView(), Panned(View{}, 20, 20));
    QCOMPARE(Full()->Image->pos(), QPoint(0, 0));
    QVERIFY(Full()->Sketch->isHidden());
    QCOMPARE(Full()->Image->Picture(), Expected());
  }

  // A second drag begun while the first's view is drawn starts from the
  // picture where the first left it, not from its place at rest: both pans
  // show, and both are in the view drawn.
  void aSecondDragGoesOnFromTheFirst() {
    SlowView();
    Enter();
    const View first = State().CurrentView();
    const int before = Full()->Image->PictureChanges();
    QList<QPoint> during;
    bool drawingOn = false;
    auto second = AtFullColumn(40, [&] {
      during << Full()->Image->pos();
      Press(Full(), 450, 300);
      Move(Full(), 400, 300, Qt::LeftButton);
      during << Full()->Image->pos();
      Move(Full(), 350, 310, Qt::LeftButton);
      during << Full()->Image->pos();
      Release(Full(), 350, 310);
      drawingOn = Full()->Drawing();
    });
    Drag(Full(), {500, 300}, {400, 300});
    Drawn();
    QCOMPARE(during, (QList<QPoint>{{-100, 0}, {-150, 0}, {-200, 10}}));
    QVERIFY(drawingOn);  // the release only asked for the view reached
    QCOMPARE(State().CurrentView(), Panned(Panned(first, 100, 0), 100, -10));
    QCOMPARE(Full()->Shown.view, State().CurrentView());
    QCOMPARE(Full()->Image->pos(), QPoint(0, 0));
    QCOMPARE(Full()->Image->PictureChanges(), before + 1);  // only the last view drawn
    QCOMPARE(Full()->Image->Picture(), Expected());
    QCOMPARE(boxes, QStringList());
  }

  // The stop key in the drawing of a dragged view: the picture goes back to
  // its place, and the view is the one it shows.
  void aStoppedDragGoesBack() {
    SlowView();
    Enter();
    const View first = State().CurrentView();
    const QImage picture = Full()->Image->Picture();
    const int before = Full()->Image->PictureChanges();
    QPoint shifted;
    auto stop = AtFullColumn(40, [&] {
      shifted = Full()->Image->pos();
      QTest::keyClick(Full(), Qt::Key_Period, Qt::ControlModifier);
    });
    Drag(Full(), {500, 300}, {400, 300});
    Drawn();
    QCOMPARE(shifted, QPoint(-100, 0));
    QVERIFY(!Full()->Drawing());
    QCOMPARE(Full()->Image->pos(), QPoint(0, 0));
    QCOMPARE(State().CurrentView(), first);
    QCOMPARE(Full()->Shown.view, first);
    QCOMPARE(Full()->Image->PictureChanges(), before);
    QCOMPARE(Full()->Image->Picture(), picture);
    QCOMPARE(boxes, QStringList());
  }

  // The gauge shows at the bottom right while a drawing runs, one step a
  // column, and hides once it has ended.
  void theGaugeFollowsTheDrawing() {
    Enter();
    TGauge* gauge = Full()->Gauge;
    QVERIFY(gauge->isHidden());
    QCOMPARE(gauge->geometry(), QRect(800 - 200 - 4, 800 - 16 - 4, 200, 16));
    QList<int> seen;
    int hiddenWhileDrawing = 0;
    connect(gauge, &TGauge::progressChanged, this, [&](int progress) {
      if (!Full()->Drawing()) return;
      seen << progress;
      if (!gauge->isVisible()) ++hiddenWhileDrawing;
    });
    QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
    Drawn();
    QCOMPARE(hiddenWhileDrawing, 0);
    QVERIFY(gauge->isHidden());
    QCOMPARE(gauge->MaxValue(), 799);
    // A column each, 1 to 799, then back to 0.
    QList<int> columns;
    for (int i = 1; i < 800; ++i)
      columns << i;
    columns << 0;
    QCOMPARE(seen, columns);
    QCOMPARE(gauge->Progress(), 0);
  }

  // Ctrl+S during the first drawing saves nothing, opens no dialog and no
  // box, and says so on the picture; the drawing goes on to its end. Once
  // drawn, Ctrl+S saves.
  void ctrlSDuringTheFirstDrawingSavesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath("early.png");
    QStringList asked;
    Application->SaveDialog = [&](const QString& suggested) {
      asked << suggested;
      return path;
    };
    SlowView();
    int pressed = 0;
    bool drawingOn = false;
    QString said;
    auto save = AtFullColumn(40, [&] {
      ++pressed;
      QTest::keyClick(Full(), Qt::Key_S, Qt::ControlModifier);
      said = Full()->Status->isVisible() ? Full()->Status->text() : QString();
      drawingOn = Full()->Drawing();
    });
    Enter();
    QCOMPARE(pressed, 1);
    QVERIFY(drawingOn);
    QCOMPARE(said, QStringLiteral("Resim henüz çiziliyor, kaydedilmedi: çizim bitince yeniden "
                                  "kaydedin."));
    QCOMPARE(asked, QStringList());
    QCOMPARE(boxes, QStringList());
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QCOMPARE(Full()->Image->PictureChanges(), 1);
    QCOMPARE(Full()->Image->Picture(), Expected());
    QCOMPARE(Full()->Shown.view, State().CurrentView());
    QTest::keyClick(Full(), Qt::Key_S, Qt::ControlModifier);
    Drawn();
    QCOMPARE(asked.size(), 1);
    QVERIFY(QFile::exists(path));
    QCOMPARE(boxes, QStringList());
  }

  // Back and forward bring the limit and colour order each step was drawn
  // with into the main window's fields, and draw the step with them.
  void backAndForwardRestoreTheFields() {
    Enter();
    QCOMPARE(Full()->Shown.limit, 8);
    QGuiApplication::clipboard()->setText("--centre 0.25,0.5 --scale 1000 --limit 9 --order 2");
    QTest::keyClick(Full(), Qt::Key_V, Qt::ControlModifier);
    Drawn();
    QCOMPARE(Full()->Shown.limit, 9);
    QTest::keyClick(Full(), Qt::Key_Left, Qt::AltModifier);
    Drawn();
    QCOMPARE(State().CurrentView(), View{});
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("8"));
    QVERIFY(f->RadioButton1->isChecked());
    QCOMPARE(Full()->Shown.limit, 8);
    QCOMPARE(Full()->Shown.order, ChannelOrder::RedGreenBlue);
    QCOMPARE(Full()->Image->Picture(), Expected());
    QTest::keyClick(Full(), Qt::Key_Right, Qt::AltModifier);
    Drawn();
    QCOMPARE(State().CurrentView(), (View{0.25L, -0.5L, 1000.0L}));
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("9"));
    QVERIFY(f->RadioButton2->isChecked());
    QCOMPARE(Full()->Shown.limit, 9);
    QCOMPARE(Full()->Image->Picture(), Expected());
    QCOMPARE(boxes, QStringList());
  }

  // Out of memory: one line, and the picture, its place and its view as they were.
  void outOfMemoryKeepsThePicture_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("a drag") << "drag";
    QTest::newRow("a notch of the wheel") << "wheel";
    QTest::newRow("Ctrl+Right") << "ctrl+right";
    QTest::newRow("Alt+Left") << "back";
  }
  void outOfMemoryKeepsThePicture() {
    QFETCH(QString, action);
    Enter();
    QTest::keyClick(Full(), Qt::Key_Left, Qt::ControlModifier);  // a step to go back from
    Drawn();
    const QImage picture = Full()->Image->Picture();
    const QString view = ViewState();
    const std::size_t step = State().History().Index();
    const QSize size = Full()->Image->size();
    Full()->Image->resize(100000, 100000);  // no bitmap can be made for this
    if (action == "drag") Drag(Full(), {400, 300}, {450, 330});
    if (action == "wheel") Wheel(Full(), 600, 100, 120);
    if (action == "ctrl+right") QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
    if (action == "back") QTest::keyClick(Full(), Qt::Key_Left, Qt::AltModifier);
    Full()->Image->resize(size);
    QCOMPARE(boxes, QStringList{"Kiviosa dodidu|Bellek yetmedi: resim çizilemedi."});
    QCOMPARE(Full()->Image->Picture(), picture);
    QCOMPARE(Full()->Image->pos(), QPoint(0, 0));
    QCOMPARE(ViewState(), view);
    QCOMPARE(State().History().Index(), step);
    QVERIFY(State().History().CurrentIsShown());
    // Memory again: the next move draws from the view on screen.
    QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
    Drawn();
    QCOMPARE(Full()->Image->Picture(), Expected());
  }

  // A press and release in one place is no pan.
  void aClickIsNoPan() {
    Enter();
    const int before = Full()->Image->PictureChanges();
    Drag(Full(), {100, 100}, {100, 100});
    Drawn();
    QCOMPARE(State().CurrentView(), View{});
    QCOMPARE(Full()->Image->PictureChanges(), before);
  }

  // The history is the main window's: steps made here go back there, and
  // the main window shows the view reached, drawn at its own size.
  void historyAcrossBothWindows_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("sameAs");  // the state after that step (-1: the start)
    QTest::newRow("pan, zoom, back, back, forward")
        << QStringList{"full", "drag", "wheel", "back", "back", "forward", "leave"} << 1;
    QTest::newRow("back into the main window's steps")
        << QStringList{"in", "full", "drag", "back", "back", "leave"} << -1;
    QTest::newRow("on in the main window")
        << QStringList{"full", "key", "leave", "in", "main back"} << 2;
    QTest::newRow("Esc leaves, the program goes on") << QStringList{"full", "drag", "esc"} << 1;
  }
  void historyAcrossBothWindows() {
    QFETCH(QStringList, steps);
    QFETCH(int, sameAs);
    const View start = State().CurrentView();
    QList<View> states;
    for (const QString& step : steps) {
      if (step == "full") Enter();
      if (step == "leave") Leave();
      if (step == "esc") Leave(Qt::Key_Escape);
      if (step == "drag") Drag(Full(), {300, 200}, {260, 250});
      if (step == "key") QTest::keyClick(Full(), Qt::Key_Down, Qt::ControlModifier);
      if (step == "back") QTest::keyClick(Full(), Qt::Key_Left, Qt::AltModifier);
      if (step == "forward") QTest::keyClick(Full(), Qt::Key_Right, Qt::AltModifier);
      if (step == "main back") QTest::keyClick(f, Qt::Key_Left, Qt::AltModifier);
      if (step == "in") {
        f->PageControl->setCurrentWidget(f->TabSheet1);  // the zoom tab
        Press(f->Box, 300, 80);
        Release(f->Box, 300, 80);
      }
      if (step == "wheel") {
        Wheel(Full(), 100, 500, 120);
      }
      Drawn();
      states << State().CurrentView();
      // While it is up, the full-screen picture shows the current view.
      if (Full()) QCOMPARE(Full()->Shown.view, State().CurrentView());
    }
    QCOMPARE(boxes, QStringList());
    QCOMPARE(State().CurrentView(), sameAs < 0 ? start : states[sameAs]);
    QVERIFY(!Full());
    QVERIFY(!Application->Terminated());
    QCOMPARE(f->ShownPicture.view, State().CurrentView());
    QCOMPARE(f->Image->Picture(), ReferenceMandelbrot(State().CurrentView(), f->SelectedLimit(),
                                                      SelectedChannelOrder(*f)));
  }

  // A drag during a drawing stops it and goes on from the view being drawn;
  // the stop key only stops it, the picture and its view kept.
  void duringADrawing() {
    f->EditBox->InnerEdit->setText("3000");
    State().Go({-0.743643887037151L, -0.131825904205330L, 1e5L}, 1.0L);
    f->DrawBtnClick(nullptr);
    const View first = State().CurrentView();
    TFullPicture::HoldAfterLevels = 2;
    QTimer dragLater;
    dragLater.setInterval(0);
    connect(&dragLater, &QTimer::timeout, this, [&] {
      if (!Full() || !Full()->Drawing() || Full()->Gauge->Progress() < 40 ||
          !Full()->isActiveWindow())
        return;
      dragLater.stop();
      Drag(Full(), {500, 300}, {400, 300});
      QTest::keyClick(Full(), Qt::Key_Down, Qt::ControlModifier);
    });
    dragLater.start();
    Enter();
    // The first drawing stopped: the moves one after the other from its
    // view, and only the view they reach drawn.
    View moved = Panned(first, 100, 0);
    moved = Panned(moved, 0, 200);
    QCOMPARE(State().CurrentView(), moved);
    QCOMPARE(Full()->Image->PictureChanges(), 1);
    QCOMPARE(Full()->Image->pos(), QPoint(0, 0));
    QTimer stopLater;
    stopLater.setInterval(0);
    connect(&stopLater, &QTimer::timeout, this, [&] {
      if (!Full()->Drawing() || Full()->Gauge->Progress() < 40 || !Full()->isActiveWindow()) return;
      stopLater.stop();
      QTest::keyClick(Full(), Qt::Key_Period, Qt::ControlModifier);
    });
    stopLater.start();
    TFullPicture::HoldAfterLevels = 2;
    QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
    Drawn();
    QCOMPARE(Full()->Image->PictureChanges(), 1);
    QCOMPARE(State().CurrentView(), moved);
    QCOMPARE(boxes, QStringList());
  }

  // Keys, drags and notches that come in one burst during a drawing, with no
  // turn of the event loop between them: each step enters the history at
  // once, the drawing under way stops, and only the view they reach is
  // drawn. Esc and the stop key act at once and drop what waits; keys after
  // Esc reach the main window, never the hidden picture. Afterwards the main
  // window's view, its picture and its Ctrl+C line agree.
  void burstsDrawOnlyTheirLastView_data() {
    QTest::addColumn<QStringList>("burst");
    QTest::addColumn<int>("fullPictures");  // pictures the full screen drew in all
    QTest::newRow("five pans, then Esc")
        << QStringList{"left", "left", "left", "left", "left", "esc"} << 1;
    QTest::newRow("three drags, then Esc") << QStringList{"drag", "drag", "drag", "esc"} << 1;
    QTest::newRow("wheel notches, then Esc") << QStringList{"wheel", "wheel", "wheel", "esc"} << 1;
    QTest::newRow("a pan, Esc, then the main window's pans")
        << QStringList{"left", "esc", "main right", "main right"} << 1;
    QTest::newRow("a pan, Esc, then a zoom in the main window")
        << QStringList{"left", "esc", "main zoom"} << 1;
    QTest::newRow("pans, then one drawn") << QStringList{"left", "drag", "left"} << 2;
    QTest::newRow("the stop key drops what waits") << QStringList{"left", "left", "stop"} << 1;
  }
  void burstsDrawOnlyTheirLastView() {
    QFETCH(QStringList, burst);
    QFETCH(int, fullPictures);
    f->EditBox->InnerEdit->setText("3000");
    f->PageControl->setCurrentWidget(f->TabSheet1);  // a click on the picture zooms
    const View first{-0.743643887037151L, -0.131825904205330L, 1e5L};
    State().Go(first, 1.0L);
    f->DrawBtnClick(nullptr);
    Enter();
    QCOMPARE(Full()->Image->PictureChanges(), 1);
    const int nested = NestedDrawings();
    const std::size_t steps = State().History().Size();
    // What the burst must reach, step by step from the view being drawn.
    Explorer expected;
    expected.Go(Panned(first, 0, 200), 1.0L);
    TFullPicture* full = Full();
    int columnsAfter = -1;
    connect(full->Gauge, &TGauge::progressChanged, this, [&] {
      if (columnsAfter >= 0) ++columnsAfter;
    });
    bool sent = false;
    QTimer burstLater;
    burstLater.setInterval(0);
    connect(&burstLater, &QTimer::timeout, this, [&] {
      if (!Full() || !Full()->Drawing() || Full()->Gauge->Progress() < 40 ||
          !Full()->isActiveWindow())
        return;
      burstLater.stop();
      sent = true;
      columnsAfter = 0;
      for (const QString& key : burst) {
        if (key == "left") {
          QTest::keyClick(full, Qt::Key_Left, Qt::ControlModifier);
          expected.Pan(-200, 0);
        } else if (key == "drag") {
          Drag(full, {500, 300}, {400, 300});
          expected.Pan(100, 0);
        } else if (key == "wheel") {
          Wheel(full, 600, 100, 120);
          expected.ZoomAbout(600, 100, 800, 800, 2, true);
        } else if (key == "esc") {
          QTest::keyClick(full, Qt::Key_Escape);
          QVERIFY(full->isHidden());
        } else if (key == "main right") {
          // Ctrl+Right as the main window takes it once it has the keyboard.
          f->PanRightAction->trigger();
          expected.Pan(100, 0);
        } else if (key == "main zoom") {
          Click(f->Box, 300, 80);
          expected.ZoomIn(300, 80, 400, 320, 2);
        } else if (key == "stop") {
          QTest::keyClick(full, Qt::Key_Period, Qt::ControlModifier);
          expected.Go(first, 1.0L);
        }
      }
    });
    burstLater.start();
    TFullPicture::HoldAfterLevels = 2;
    QTest::keyClick(full, Qt::Key_Down, Qt::ControlModifier);
    Drawn();
    QVERIFY(sent);
    // Stopped at once: the gauge's return to 0, and at most the column under way.
    QVERIFY2(columnsAfter <= 2 || fullPictures > 1, qPrintable(QString::number(columnsAfter)));
    if (Full()) {
      QCOMPARE(Full()->Image->PictureChanges(), fullPictures);
      QCOMPARE(Full()->Shown.view, State().CurrentView());
      Leave();
    } else {
      QCOMPARE(fullPictures, 1);
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
    }
    QVERIFY(!Full());
    QCOMPARE(State().CurrentView(), expected.CurrentView());
    QCOMPARE(f->ShownPicture.view, State().CurrentView());
    QCOMPARE(f->Image->Picture(),
             ReferenceMandelbrot(State().CurrentView(), 3000, ChannelOrder::RedGreenBlue));
    QTest::keyClick(f, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(
        QGuiApplication::clipboard()->text(),
        QString::fromStdString(ViewLine(State().CurrentView(), 3000, ChannelOrder::RedGreenBlue)));
    // Every step is in the history: the Ctrl+Down, then each of the burst's.
    const qsizetype moves = burst.size() - burst.count("esc") - burst.count("stop");
    QCOMPARE(State().History().Size(), steps + 1 + std::size_t(moves));
    QCOMPARE(NestedDrawings(), nested);
    QCOMPARE(boxes, QStringList());
  }

  // The colour keys colour the picture on screen anew from its counts, with
  // no drawing: each gives the picture render draws with that scheme at this
  // size. R and Shift+R step through the three bands and the palettes, + and
  // - halve and double the density shown, [ and ] move the offset by a
  // sixteenth of it within one cycle, A makes the density automatic again.
  void colourKeysRecolourAtOnce_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("palette");  // empty: the three bands
    QTest::addColumn<QString>("density");  // "auto", "auto/2", "auto*2" or a number
    QTest::addColumn<QString>("offset");   // a number, or "auto/16"
    QTest::newRow("R") << QStringList{"R"} << "gece"
                       << "auto"
                       << "0";
    QTest::newRow("R R") << QStringList{"R", "R"} << "alev"
                         << "auto"
                         << "0";
    QTest::newRow("Shift+R from the bands") << QStringList{"shift+R"} << "safak"
                                            << "auto"
                                            << "0";
    QTest::newRow("R, Shift+R") << QStringList{"R", "shift+R"} << ""
                                << ""
                                << "";
    QTest::newRow("round again") << QStringList{"R", "R", "R", "R", "R", "R"} << ""
                                 << ""
                                 << "";
    QTest::newRow("denser") << QStringList{"R", "+"} << "gece"
                            << "auto/2"
                            << "0";
    QTest::newRow("sparser") << QStringList{"R", "-"} << "gece"
                             << "auto*2"
                             << "0";
    QTest::newRow("denser, then automatic") << QStringList{"R", "+", "A"} << "gece"
                                            << "auto"
                                            << "0";
    QTest::newRow("the offset on") << QStringList{"R", "]"} << "gece"
                                   << "auto"
                                   << "auto/16";
    QTest::newRow("the offset back, within the cycle") << QStringList{"R", "["} << "gece"
                                                       << "auto"
                                                       << "auto-auto/16";
    QTest::newRow("the density kept by the next palette") << QStringList{"R", "+", "R"} << "alev"
                                                          << "auto/2"
                                                          << "0";
    QTest::newRow("the bands have no density") << QStringList{"+", "]"} << ""
                                               << ""
                                               << "";
  }
  void colourKeysRecolourAtOnce() {
    QFETCH(QStringList, keys);
    QFETCH(QString, palette);
    QFETCH(QString, density);
    QFETCH(QString, offset);
    f->EditBox->InnerEdit->setText("100");
    Enter();
    QVERIFY(Full()->Hint->isVisible());
    // The automatic density of this picture's counts, as render finds it.
    std::vector<std::uint32_t> counts;
    PictureSettings settings = Full()->Shown;
    settings.width = Full()->Image->Picture().width();
    settings.height = Full()->Image->Picture().height();
    const std::atomic<bool> stop{false};
    QVERIFY(RenderCounts(settings, 4, stop, counts));
    const int automatic = AutoDensity(counts.data(), counts.size(), 100);
    int columns = 0;
    connect(Full()->Gauge, &TGauge::progressChanged, this, [&] { ++columns; });
    const int pictures = Full()->Image->PictureChanges();
    for (const QString& key : keys) {
      if (key == "shift+R")
        QTest::keyClick(Full(), Qt::Key_R, Qt::ShiftModifier);
      else
        QTest::keyClick(Full(), QKeySequence(key)[0].key());
    }
    QVERIFY(Full()->Hint->isHidden());
    QCOMPARE(columns, 0);  // no drawing
    std::optional<ColourScheme> expected;
    if (!palette.isEmpty()) {
      const auto value = [&](const QString& v) {
        if (v == "auto") return automatic;
        if (v == "auto/2") return automatic / 2;
        if (v == "auto*2") return automatic * 2;
        if (v == "auto/16") return automatic / 16;
        if (v == "auto-auto/16") return automatic - automatic / 16;
        return v.toInt();
      };
      expected = PaletteScheme(*FindPalette(palette.toStdString()),
                               density == "auto" ? kAutoDensity : value(density), value(offset));
    }
    QCOMPARE(f->FullScheme, expected);
    QCOMPARE(Full()->Image->Picture(), Rendered(expected));
    // What it shows, with the density it was coloured with.
    QVERIFY(Full()->Shown.scheme.has_value() == !palette.isEmpty());
    if (expected) {
      QCOMPARE(Full()->Shown.scheme->density, density == "auto" ? automatic : expected->density);
      QCOMPARE(Full()->Image->PictureChanges(), pictures + int(keys.size()));
      QVERIFY2(Full()->Status->text().contains(QString::number(Full()->Shown.scheme->density)),
               qPrintable(Full()->Status->text()));
    }
    QCOMPARE(boxes, QStringList());
  }

  // A scheme chosen while a drawing runs colours that drawing once it is
  // whole; Ctrl+S keeps the scheme and the density used, so render --from
  // draws the same picture, and Ctrl+C's line carries them too.
  void aSchemeIsDrawnSavedAndCopied() {
    QTemporaryDir dir;
    const QString path = dir.filePath("gece.png");
    Application->SaveDialog = [&](const QString&) { return path; };
    f->EditBox->InnerEdit->setText("300");
    Enter();
    auto atColumn = AtFullColumn(40, [&] { QTest::keyClick(Full(), Qt::Key_R); });
    QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
    Drawn();
    QVERIFY(f->FullScheme);
    QCOMPARE(Full()->Image->Picture(), Rendered(f->FullScheme));
    const ColourScheme used = *Full()->Shown.scheme;
    QVERIFY(used.density > 0);
    QTest::keyClick(Full(), Qt::Key_S, Qt::ControlModifier);
    Drawn();
    const auto saved = ReadSavedPicture(path, nullptr, nullptr);
    QVERIFY(saved);
    QCOMPARE(saved->settings.scheme, std::optional<ColourScheme>(used));
    std::vector<Colour> pixels;
    const std::atomic<bool> stop{false};
    QVERIFY(RenderPicture(saved->settings, 4, stop, pixels));
    QImage image(path);
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32), Full()->Image->Picture());
    QCOMPARE(TBitmap::ToRgb32(pixels[0]), Full()->Image->Picture().pixel(0, 0));
    QTest::keyClick(Full(), Qt::Key_C, Qt::ControlModifier);
    Drawn();
    const QString line = QGuiApplication::clipboard()->text();
    QVERIFY2(
        line.endsWith(QStringLiteral("--colours gece --density %1 --offset 0").arg(used.density)),
        qPrintable(line));
    // Pasted back after the bands: the same picture again.
    QTest::keyClick(Full(), Qt::Key_R, Qt::ShiftModifier);
    Drawn();
    QVERIFY(!f->FullScheme);
    QTest::keyClick(Full(), Qt::Key_V, Qt::ControlModifier);
    Drawn();
    QCOMPARE(f->FullScheme, std::optional<ColourScheme>(used));
    QCOMPARE(Full()->Image->Picture(), image.convertToFormat(QImage::Format_RGB32));
    // The main window still draws the three bands.
    Leave();
    QCOMPARE(f->Image->Picture(),
             ReferenceMandelbrot(State().CurrentView(), 300, SelectedChannelOrder(*f)));
    QCOMPARE(boxes, QStringList());
  }

  // A window's picture of an odd size is render's: the extra column and row
  // lie right and below, as the top row of the computed columns is dropped.
  void anOddSizeIsRendersPicture_data() {
    QTest::addColumn<bool>("counts");  // drawn as counts, as the whole screen draws
    QTest::newRow("colours") << false;
    QTest::newRow("counts") << true;
  }
  void anOddSizeIsRendersPicture() {
    QFETCH(bool, counts);
    TImage image(f);
    image.resize(41, 31);
    PictureSettings settings;
    settings.view = {-0.6L, 0.05L, 60.0L};
    settings.limit = 50;
    settings.width = 41;
    settings.height = 31;
    std::vector<std::uint32_t> kept;
    int density = 0;
    const qreal ratio = counts ? DrawMandelbrotCounts(
                                     {&image}, settings,
                                     [] { return std::optional<ColourScheme>(); }, kept, density)
                               : DrawMandelbrotPicture({&image}, settings);
    QCOMPARE(ratio, 1.0);
    std::vector<Colour> pixels;
    const std::atomic<bool> stop{false};
    QVERIFY(RenderPicture(settings, 0, stop, pixels));
    for (int y = 0; y < 31; ++y)
      for (int x = 0; x < 41; ++x)
        QCOMPARE(image.Picture().pixel(x, y), TBitmap::ToRgb32(pixels[std::size_t(y * 41 + x)]));
  }

  // Ctrl+C copies this picture's view, Ctrl+V draws a pasted one here.
  void copyAndPaste() {
    Enter();
    Drag(Full(), {300, 200}, {260, 250});
    Drawn();
    QTest::keyClick(Full(), Qt::Key_C, Qt::ControlModifier);
    Drawn();
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.startsWith("--centre "), qPrintable(copied));
    const View seen = State().CurrentView();
    QGuiApplication::clipboard()->setText("--centre 0.25,0.5 --scale 1000 --limit 9");
    QTest::keyClick(Full(), Qt::Key_V, Qt::ControlModifier);
    Drawn();
    QCOMPARE(State().CurrentView(), (View{0.25L, -0.5L, 1000.0L}));
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("9"));
    QCOMPARE(Full()->Shown.limit, 9);
    QGuiApplication::clipboard()->setText(copied);
    QTest::keyClick(Full(), Qt::Key_V, Qt::ControlModifier);
    Drawn();
    QCOMPARE(State().CurrentView(), seen);
    QCOMPARE(boxes, QStringList());
  }

  // Ctrl+S saves this picture at its full size with its view and total,
  // which opens again as the view it was: a notch by the factor gives the
  // total, which the suggested name shows too.
  void savesAtItsSize_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("name");
    QTest::newRow("after a drag") << "drag" << 3 << Hex(1.0L) << "mandelbrot-1x-8.png";
    QTest::newRow("after a notch in") << "wheel in" << 3 << Hex(3.0L) << "mandelbrot-3x-8.png";
    QTest::newRow("after a notch out and a drag")
        << "wheel out, drag" << 4 << Hex(0.25L) << "mandelbrot-0.25x-8.png";
  }
  void savesAtItsSize() {
    QFETCH(QString, step);
    QTemporaryDir dir;
    const QString path = dir.filePath("full.png");
    QString suggested;
    Application->SaveDialog = [&](const QString& name) {
      suggested = name;
      return path;
    };
    QFETCH(int, factor);
    SetFactor(f, factor);
    Enter();
    if (step.startsWith("wheel in")) Wheel(Full(), 600, 100, 120);
    if (step.startsWith("wheel out")) Wheel(Full(), 600, 100, -120);
    if (step.endsWith("drag")) Drag(Full(), {300, 200}, {260, 250});
    Drawn();
    const View view = State().CurrentView();
    QTest::keyClick(Full(), Qt::Key_S, Qt::ControlModifier);
    Drawn();
    QCOMPARE(boxes, QStringList());
    QTEST(QFileInfo(suggested).fileName(), "name");
    const auto saved = ReadSavedPicture(path, nullptr, nullptr);
    QVERIFY(saved);
    QCOMPARE(saved->settings.width, Full()->Image->Picture().width());
    QCOMPARE(saved->settings.height, Full()->Image->Picture().height());
    QCOMPARE(saved->settings.view.centerRe, view.centerRe);
    QCOMPARE(saved->settings.view.centerIm, view.centerIm);
    QCOMPARE(saved->viewScale, view.pixelScale);
    QTEST(Hex(saved->total), "total");
    QImage image(path);
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32), Full()->Image->Picture());
  }
};

KD_TEST_MAIN(TestFullPicture)
#include "test_fullpicture.moc"
