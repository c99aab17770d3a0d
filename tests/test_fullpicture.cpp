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
#include "PictureDrawing.h"
#include "SavedPicture.h"
#include "TestMain.h"
#include "ViewLine.h"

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
      if (!Full()->Drawing() || Full()->Gauge->Progress() < 40) return;
      stopLater.stop();
      QTest::keyClick(Full(), Qt::Key_Period, Qt::ControlModifier);
    });
    stopLater.start();
    QTest::keyClick(Full(), Qt::Key_Right, Qt::ControlModifier);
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
      if (!Full() || !Full()->Drawing() || Full()->Gauge->Progress() < 40) return;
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
    QTest::keyClick(full, Qt::Key_Down, Qt::ControlModifier);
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
