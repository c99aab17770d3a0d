// The full-screen picture (F11): the main view at the screen's size, its pan
// by dragging, the wheel and the keys, the history it shares with the main
// window, and the way back.
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "DevicePixels.h"
#include "FullPicture.h"
#include "MainFixture.h"
#include "SavedPicture.h"
#include "TestMain.h"

using namespace kd;
using namespace kdtest;

Q_DECLARE_METATYPE(kd::View)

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
  }
  void Leave(Qt::Key key = Qt::Key_F11) {
    QTest::keyClick(Full(), key);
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

 private slots:
  void init() {
    f = StartMainForm();
    f->EditBox->InnerEdit->setText("8");
    boxes.clear();
    Application->ErrorBox = [this](const QString& c, const QString& t) { boxes << c + "|" + t; };
  }
  void cleanup() {
    if (Full()) delete Full();
    Application->SaveDialog = nullptr;
    StopMainForm();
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
    QCOMPARE(Full()->Image->pos(), QPoint(0, 0));
    QCOMPARE(Hex(State().CenterRe()), Hex(-0x8000000000000000p-63L));
    QCOMPARE(Hex(State().CenterIm()), Hex(-0x999999999999999ap-65L));
    QCOMPARE(Full()->Image->Picture(), Expected());
    SetFactor(f, 3);
    Wheel(Full(), 600, 100, 120);
    QCOMPARE(Hex(State().CenterRe()), Hex(0xaaaaaaaaaaaaaaaap-65L));
    QCOMPARE(Hex(State().CenterIm()), Hex(-0x9333333333333333p-62L));
    QCOMPARE(Hex(State().PixelScale()), Hex(300.0L));
    QCOMPARE(Full()->Image->Picture(), Expected());
    QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(Full(), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(Hex(State().CenterRe()), Hex(0x8000000000000000p-63L));
    QCOMPARE(Hex(State().CenterIm()), Hex(-0xbddddddddddddddep-62L));
    QCOMPARE(Full()->Image->PictureChanges(), before + 4);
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
    QCOMPARE(Full()->Image->Picture(), Expected());
  }

  // A press and release in one place is no pan.
  void aClickIsNoPan() {
    Enter();
    const int before = Full()->Image->PictureChanges();
    Drag(Full(), {100, 100}, {100, 100});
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
    QTimer dragLater;
    dragLater.setInterval(0);
    connect(&dragLater, &QTimer::timeout, this, [&] {
      if (!Full() || !Full()->Drawing() || Full()->Gauge->Progress() < 40) return;
      dragLater.stop();
      Drag(Full(), {500, 300}, {400, 300});
      QTest::keyClick(Full(), Qt::Key_Down, Qt::ControlModifier);
    });
    dragLater.start();
    Enter();
    // The first drawing stopped: the moves one after the other from its view.
    View moved = Panned(first, 100, 0);
    moved = Panned(moved, 0, 200);
    QCOMPARE(State().CurrentView(), moved);
    QCOMPARE(Full()->Image->PictureChanges(), 2);
    QCOMPARE(Full()->Image->pos(), QPoint(0, 0));
    QTimer stopLater;
    stopLater.setInterval(0);
    connect(&stopLater, &QTimer::timeout, this, [&] {
      if (!Full()->Drawing() || Full()->Gauge->Progress() < 40) return;
      stopLater.stop();
      QTest::keyClick(Full(), Qt::Key_Period, Qt::ControlModifier);
    });
    stopLater.start();
    QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(Full()->Image->PictureChanges(), 2);
    QCOMPARE(State().CurrentView(), moved);
    QCOMPARE(boxes, QStringList());
  }

  // Ctrl+C copies this picture's view, Ctrl+V draws a pasted one here.
  void copyAndPaste() {
    Enter();
    Drag(Full(), {300, 200}, {260, 250});
    QTest::keyClick(Full(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.startsWith("--centre "), qPrintable(copied));
    const View seen = State().CurrentView();
    QGuiApplication::clipboard()->setText("--centre 0.25,0.5 --scale 1000 --limit 9");
    QTest::keyClick(Full(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(State().CurrentView(), (View{0.25L, -0.5L, 1000.0L}));
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("9"));
    QCOMPARE(Full()->Shown.limit, 9);
    QGuiApplication::clipboard()->setText(copied);
    QTest::keyClick(Full(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(State().CurrentView(), seen);
    QCOMPARE(boxes, QStringList());
  }

  // Ctrl+S saves this picture at its full size with its view, which opens
  // again as the view it was.
  void savesAtItsSize() {
    QTemporaryDir dir;
    const QString path = dir.filePath("full.png");
    Application->SaveDialog = [&](const QString&) { return path; };
    Enter();
    Drag(Full(), {300, 200}, {260, 250});
    const View view = State().CurrentView();
    QTest::keyClick(Full(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes, QStringList());
    const auto saved = ReadSavedPicture(path, nullptr, nullptr);
    QVERIFY(saved);
    QCOMPARE(saved->settings.width, Full()->Image->Picture().width());
    QCOMPARE(saved->settings.height, Full()->Image->Picture().height());
    QCOMPARE(saved->settings.view.centerRe, view.centerRe);
    QCOMPARE(saved->settings.view.centerIm, view.centerIm);
    QCOMPARE(saved->viewScale, view.pixelScale);
    QImage image(path);
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32), Full()->Image->Picture());
  }
};

KD_TEST_MAIN(TestFullPicture)
#include "test_fullpicture.moc"
