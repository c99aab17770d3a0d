// Exploring without losing the place: back and forward through the views
// shown, stopping a drawing, opening a saved picture, copying and pasting a
// view, and the mouse wheel.
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>

#include "MainFixture.h"
#include "NumberText.h"
#include "PictureDialogs.h"
#include "PictureFile.h"
#include "Real48.h"
#include "SavedPicture.h"
#include "TestMain.h"
#include "ViewHistory.h"
#include "ViewLine.h"
#include "WindowTexts.h"

using namespace kd;
using namespace kdtest;

namespace {

void Keys(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window, key, modifiers);
}

// A press of the mouse's back or forward button over the picture, delivered
// to the widget under the pointer (also while a drawing has disabled it).
void NavigationButton(TMainForm* f, Qt::MouseButton b) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), f->Box->mapToGlobal(QPointF(50, 50)),
                    b, b, Qt::NoModifier);
  QApplication::sendEvent(f->Box, &press);
}

}  // namespace

class TestHistory : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;
  QTemporaryDir dir;
  QStringList boxes;
  QString openAnswer;
  int dialogs = 0;  // file dialogs asked for, to save or to open
  QString Path(const QString& name) const { return dir.filePath(name); }

  // Saves the shown picture to path through the window's Ctrl+S.
  void Save(const QString& path) {
    Application->SaveDialog = [this, path](const QString&) {
      ++dialogs;
      return path;
    };
    Keys(f, Qt::Key_S, Qt::ControlModifier);
    Application->SaveDialog = nullptr;
  }
  void Open(const QString& path) {
    openAnswer = path;
    Keys(f, Qt::Key_O, Qt::ControlModifier);
  }
  // One step of a sequence, as a user gives it.
  // Drops a file on the window, as a file manager does.
  void Drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f, &enter);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f, &drop);
    QCoreApplication::processEvents();  // the drop opens once it has been answered
  }
  // One step of a sequence, as a user gives it; "A | B & C" gives B and C
  // at column 40 of the drawing A starts, in one burst, with no turn of the
  // event loop between them.
  void Do(const QString& step) {
    if (const int bar = step.indexOf(" | "); bar >= 0) {
      const QStringList during = step.mid(bar + 3).split(" & ");
      auto atColumn = OnceAtColumn(f, 40, [this, during] {
        for (const QString& each : during)
          Do(each);
      });
      Do(step.left(bar));
      return;
    }
    if (step.startsWith("paste")) {  // the text as it is, however long
      if (step.size() > 5) QGuiApplication::clipboard()->setText(step.mid(6));
      Keys(f, Qt::Key_V, Qt::ControlModifier);
      return;
    }
    const QStringList w = step.split(' ');
    const QString& verb = w[0];
    if (verb == "in") {
      f->PageControl->setCurrentWidget(f->TabSheet1);
      Click(f->Box, w[1].toInt(), w[2].toInt());
    } else if (verb == "out") {
      f->ZoomOutBtn->click();
    } else if (verb == "N") {
      f->NormalBtn->click();
    } else if (verb == "back") {
      Keys(f, Qt::Key_Left, Qt::AltModifier);
    } else if (verb == "stop") {
      Keys(f, Qt::Key_Period, Qt::ControlModifier);
    } else if (verb == "limit") {
      f->EditBox->InnerEdit->setText(w[1]);
    } else if (verb == "order") {
      QRadioButton* radio[] = {f->RadioButton1, f->RadioButton2, f->RadioButton3};
      radio[w[1].toInt() - 1]->setChecked(true);
    } else if (verb == "drop") {
      Drop(Path("saved.png"));
    } else if (verb == "pan") {
      const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
      const QStringList ways{"left", "right", "up", "down"};
      Keys(f, keys[ways.indexOf(w[1])], Qt::ControlModifier);
    } else if (verb == "forward") {
      Keys(f, Qt::Key_Right, Qt::AltModifier);
    } else if (verb == "back-button") {
      NavigationButton(f, Qt::BackButton);
    } else if (verb == "forward-button") {
      NavigationButton(f, Qt::ForwardButton);
    } else if (verb == "wheel") {
      Wheel(f->Box, w[1].toInt(), w[2].toInt(), w[3].toInt());
    } else if (verb == "factor") {
      SetFactor(f, w[1].toInt());
    } else if (verb == "copy") {
      Keys(f, Qt::Key_C, Qt::ControlModifier);
    } else if (verb == "save") {
      Save(Path("saved.png"));
    } else if (verb == "open") {
      Open(Path("saved.png"));
    } else {
      QFAIL(qPrintable("no such step: " + step));
    }
  }

 private slots:
  void init() {
    f = StartMainForm();
    f->EditBox->InnerEdit->setText("8");
    f->setFocus();  // no text field: Ctrl+C and Ctrl+V are the window's
    boxes.clear();
    Application->ErrorBox = [this](const QString& c, const QString& t) { boxes << c + "|" + t; };
    Application->OpenDialog = [this](const QString&) {
      ++dialogs;
      return openAnswer;
    };
  }
  void cleanup() {
    Application->OpenDialog = nullptr;
    StopMainForm();
  }

  // Each row: the steps, then the state they must leave, named by the step
  // after which the same state held (-1: the start), bit for bit.
  void sequences_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("sameAs");
    QTest::addColumn<int>("drawings");  // pictures drawn by the steps
    QTest::newRow("back after two zooms")
        << QStringList{"in 300 80", "in 100 200", "back"} << 0 << 3;
    QTest::newRow("back twice, forward once")
        << QStringList{"in 300 80", "in 100 200", "back", "back", "forward"} << 0 << 5;
    QTest::newRow("back at the start does nothing") << QStringList{"back"} << -1 << 0;
    QTest::newRow("forward at the end does nothing")
        << QStringList{"in 300 80", "forward"} << 0 << 1;
    QTest::newRow("a new step drops the steps ahead")
        << QStringList{"in 300 80", "in 100 200", "back", "out", "forward"} << 3 << 4;
    QTest::newRow("back, a new step, back again")
        << QStringList{"in 300 80", "in 100 200", "back", "in 50 50", "back"} << 0 << 5;
    QTest::newRow("back, a new step, back and forward")
        << QStringList{"in 300 80", "in 100 200", "back", "in 50 50", "back", "forward"} << 3 << 6;
    QTest::newRow("N is a step") << QStringList{"in 300 80", "N", "back"} << 0 << 3;
    QTest::newRow("the total comes back too")
        << QStringList{"factor 3", "out", "out", "in 10 300", "back", "back"} << 1 << 5;
    QTest::newRow("wheel in and out are steps")
        << QStringList{"wheel 120 40 120", "wheel 300 250 -120", "back"} << 0 << 3;
    QTest::newRow("paste is a step")
        << QStringList{"in 300 80", "paste --centre 0.25,0.5 --scale 1000", "back"} << 0 << 3;
    QTest::newRow("open is a step")
        << QStringList{"in 300 80", "save", "N", "open", "back"} << 2 << 4;
    QTest::newRow("open restores the saved view")
        << QStringList{"factor 3", "in 300 80", "save", "N", "open"} << 1 << 3;
    QTest::newRow("the mouse's buttons")
        << QStringList{"in 300 80", "in 30 20", "back-button", "back-button", "forward-button"} << 0
        << 5;
    QTest::newRow("copy and paste come back to the view")
        << QStringList{"factor 3", "in 310 70", "in 20 300", "copy", "N", "paste"} << 2 << 4;
    QTest::newRow("a pan is a step")
        << QStringList{"pan right", "in 300 80", "back", "back", "forward"} << 0 << 5;
    QTest::newRow("panning back and forth is two steps")
        << QStringList{"pan up", "pan down", "back"} << 0 << 3;
    QTest::newRow("a pan during a drawing")
        << QStringList{"pan left", "in 300 80", "pan left", "N", "pan left", "in 300 80 | pan left",
                       "back"}
        << 1 << 7;
    QTest::newRow("N three times is one step")
        << QStringList{"in 300 80", "N", "N", "N", "back"} << 0 << 5;
    // During a drawing: stopped, then on from the view being drawn.
    QTest::newRow("two quick backs go two steps back")
        << QStringList{"in 300 80", "in 100 200", "back | back"} << -1 << 3;
    QTest::newRow("back, and forward during its drawing")
        << QStringList{"in 300 80", "in 100 200", "back", "back | forward"} << 2 << 3;
    QTest::newRow("forward twice")
        << QStringList{"in 300 80", "in 100 200", "back", "back", "forward | forward"} << 1 << 5;
    QTest::newRow("the back button twice")
        << QStringList{"in 300 80", "in 100 200", "back-button | back-button"} << -1 << 3;
    QTest::newRow("every notch of the wheel counts")
        << QStringList{"wheel 120 40 120", "wheel 120 40 120", "N",
                       "wheel 120 40 120 | wheel 120 40 120"}
        << 1 << 4;
    QTest::newRow("paste during a drawing")
        << QStringList{"paste --centre 0.25,0.5 --scale 1000", "N",
                       "in 300 80 | paste --centre 0.25,0.5 --scale 1000"}
        << 0 << 3;
    QTest::newRow("open during a drawing")
        << QStringList{"in 300 80", "save", "N", "in 30 30 | open"} << 0 << 3;
    QTest::newRow("a drop during a drawing")
        << QStringList{"in 300 80", "save", "N", "in 30 30 | drop"} << 0 << 3;
    QTest::newRow("the stop key keeps the picture on screen")
        << QStringList{"in 300 80", "in 100 200 | stop"} << 0 << 1;
    // A burst: every step enters the history, only the last view is drawn.
    QTest::newRow("a burst of backs draws once")
        << QStringList{"in 300 80", "in 100 200", "in 30 30 | back & back & back"} << -1 << 3;
    QTest::newRow("a burst's steps all enter the history")
        << QStringList{"in 300 80", "N",       "in 300 80 | pan left & pan left & back & back",
                       "forward",   "forward", "back",
                       "back"}
        << 2 << 7;
    QTest::newRow("a burst of notches and pans")
        << QStringList{"in 300 80", "N | wheel 120 40 120 & pan right & wheel 300 250 -120", "back",
                       "back", "back"}
        << -1 << 5;
    QTest::newRow("the stop key drops what waits")
        << QStringList{"in 300 80", "in 100 200 | pan left & pan left & stop"} << 0 << 1;
  }
  void sequences() {
    QFETCH(QStringList, steps);
    QFETCH(int, sameAs);
    QFETCH(int, drawings);
    QStringList states, labels;
    const QString start = ViewState(), startLabel = f->ZoomLbl->text();
    const int before = f->Image->PictureChanges();
    for (const QString& step : steps) {
      Do(step);
      states << ViewState();
      labels << f->ZoomLbl->text();
    }
    QCOMPARE(boxes, QStringList());
    QCOMPARE(states.last(), sameAs < 0 ? start : states[sameAs]);
    QCOMPARE(labels.last(), sameAs < 0 ? startLabel : labels[sameAs]);
    QCOMPARE(f->Image->PictureChanges() - before, drawings);
    // The picture is the one its view and the fields give.
    if (drawings > 0)
      QCOMPARE(f->Image->Picture(),
               ReferenceMandelbrot(State().CurrentView(),
                                   IterationLimit(U16Text(f->EditBox->InnerEdit->text())),
                                   SelectedChannelOrder(*f)));
  }

  // Past its capacity the history forgets its oldest steps.
  void historyForgetsTheOldest() {
    ViewHistory h;
    const std::size_t extra = 5;
    for (std::size_t i = 1; i < ViewHistory::kCapacity + extra; ++i)
      h.Add({View{Extended(i), 0, 100}, 1});
    QCOMPARE(h.Size(), ViewHistory::kCapacity);
    int back = 0;
    while (h.Back())
      ++back;
    QCOMPARE(back, int(ViewHistory::kCapacity) - 1);
    QCOMPARE(h.Current().view.centerRe, Extended(extra));  // the oldest kept
  }

  // The history full, in the window: the oldest steps go, and a drawing
  // stopped after that leaves the view of the picture on screen.
  void capacityInTheWindowThenAStop() {
    for (std::size_t i = 0; i < ViewHistory::kCapacity / 2 + 2; ++i) {
      Do("in 300 80");
      Do("N");
    }
    QCOMPARE(f->State.History().Size(), ViewHistory::kCapacity);
    Do("in 60 160");
    const QString shown = ViewState();
    f->EditBox->InnerEdit->setText("$7FFFFFFF");
    auto atColumn = OnceAtColumn(f, 40, [&] { Do("back"); });
    Do("in 100 100");
    QCOMPARE(ViewState(), shown);
    QCOMPARE(f->State.History().Size(), ViewHistory::kCapacity);
    QCOMPARE(f->State.History().Index(), ViewHistory::kCapacity - 2);
  }

  // The stop key during a drawing that would never end: it stops between
  // two columns, the picture on screen stays and so does its view; the
  // history points at it; Enter draws again.
  void stopKeyStopsADrawing_data() {
    QTest::addColumn<bool>("zoomed");  // the drawing comes from a zoom, or from Enter
    QTest::newRow("a zoom's drawing") << true;
    QTest::newRow("Enter's drawing") << false;
  }
  void stopKeyStopsADrawing() {
    QFETCH(bool, zoomed);
    // Left of -2.7 the first 40 columns escape at once, at any limit.
    Do("in 60 160");
    const QString shown = ViewState(), label = f->ZoomLbl->text();
    const QImage picture = f->Image->Picture();
    const int pictures = f->Image->PictureChanges();
    f->EditBox->InnerEdit->setText("$7FFFFFFF");
    int columnsAfter = -1;
    const auto counter = connect(f->Gauge, &TGauge::progressChanged, [&](int) {
      if (columnsAfter >= 0) ++columnsAfter;
    });
    auto atColumn = OnceAtColumn(f, 40, [&] {
      columnsAfter = 0;
      Do("stop");
    });
    if (zoomed)
      Do("in 100 100");
    else
      Keys(f, Qt::Key_Return, Qt::NoModifier);
    disconnect(counter);
    QCOMPARE(columnsAfter, 1);  // only the gauge's return to 0
    QCOMPARE(f->Gauge->Progress(), 0);
    QCOMPARE(f->Image->PictureChanges(), pictures);
    QCOMPARE(f->Image->Picture(), picture);
    QCOMPARE(ViewState(), shown);
    QCOMPARE(f->ZoomLbl->text(), label);
    QCOMPARE(boxes, QStringList());
    QVERIFY(f->DrawBtn->isEnabled() && f->Box->isEnabled() && f->BackAction->isEnabled());
    QVERIFY(!f->StopAction->isEnabled());
    // The history points at the picture's step: back leads to the initial
    // view, with the limit it was drawn with at start-up.
    Do("back");
    QCOMPARE(ViewState(), QStringLiteral("-0x8p-4 0x0p+0 0xc.8p+3 total 0x8p-3"));
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("250"));
    QCOMPARE(f->Image->Picture(), ReferenceMandelbrot(View{}, 250, ChannelOrder::RedGreenBlue));
    Do("forward");
    QCOMPARE(ViewState(), shown);
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("8"));
    Keys(f, Qt::Key_Return, Qt::NoModifier);  // and Enter draws again
    QCOMPARE(f->Image->PictureChanges(), pictures + 3);
  }

  // The first drawing, at start-up, stops too; no picture is shown then.
  void theFirstDrawingStops() {
    StopMainForm();
    QTimer probe;
    probe.setInterval(0);
    bool pressed = false;
    connect(&probe, &QTimer::timeout, [&] {
      if (!MainForm || pressed || MainForm->Gauge->Progress() < 40) return;
      pressed = true;
      Keys(MainForm, Qt::Key_Period, Qt::ControlModifier);
    });
    probe.start();
    f = ShowMainWindow(*Application);
    probe.stop();
    QVERIFY(pressed);
    QVERIFY(f->Image->Picture().isNull());
    QCOMPARE(f->Gauge->Progress(), 0);
    QCOMPARE(ViewState(), QStringLiteral("-0x8p-4 0x0p+0 0xc.8p+3 total 0x8p-3"));
    f->EditBox->InnerEdit->setText("8");
    Keys(f, Qt::Key_Return, Qt::NoModifier);
    QCOMPARE(f->Image->Picture(), ReferenceMandelbrot(View{}, 8, ChannelOrder::RedGreenBlue));
  }

  // Each step keeps the limit and colour order it was drawn with; back and
  // forward give them back, fields included.
  void stepsKeepTheirLimitAndColours() {
    Do("in 300 80");  // limit 8, order 1
    const View first = State().CurrentView();
    Do("limit 9");
    Do("order 2");
    Do("in 100 200");
    const View second = State().CurrentView();
    Do("limit 3000");  // changed, not drawn
    Do("order 3");
    Do("back");
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("8"));
    QVERIFY(f->RadioButton1->isChecked());
    QCOMPARE(f->Image->Picture(), ReferenceMandelbrot(first, 8, ChannelOrder::RedGreenBlue));
    Do("forward");
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("9"));
    QVERIFY(f->RadioButton2->isChecked());
    QCOMPARE(f->Image->Picture(), ReferenceMandelbrot(second, 9, ChannelOrder::GreenBlueRed));
    QCOMPARE(boxes, QStringList());
  }

  // Back in the middle of a zoom drag: the frame stays under the pointer,
  // and the release zooms where it is.
  void backDuringAZoomDragKeepsTheFrame() {
    Do("in 300 80");
    f->PageControl->setCurrentWidget(f->TabSheet1);
    Press(f->Box, 100, 100);
    Move(f->Box, 150, 60, Qt::LeftButton);
    Do("back");
    QVERIFY(f->ZoomBox->isVisible());
    QCOMPARE(f->ZoomBox->pos(),
             QPoint(150 - f->ZoomBox->width() / 2, 60 - f->ZoomBox->height() / 2));
    Release(f->Box, 150, 60);
    QCOMPARE(ViewState(), Hex(ZoomedIn(View{}, 150, 60, 400, 320, 2).centerRe) + " " +
                              Hex(ZoomedIn(View{}, 150, 60, 400, 320, 2).centerIm) +
                              " 0xc.8p+4 total 0x8p-2");
  }

  // Between two columns of a drawing, no command but those that stop it
  // starts another one or changes the view; Ctrl+S says why it saves nothing.
  void noCommandDrawsDuringADrawing_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("box");
    for (const char* step : {"N", "out", "in 200 100", "copy"})
      QTest::newRow(step) << QString(step) << QString();
    QTest::newRow("Enter") << "enter" << QString();
    QTest::newRow("Çiz") << "draw" << QString();
    // Said in the status bar, with no box that would hold the drawing up.
    QTest::newRow("save") << "save" << QString();
  }
  void noCommandDrawsDuringADrawing() {
    QFETCH(QString, step);
    QFETCH(QString, box);
    // A picture to open or drop, and a step ahead for forward.
    Do("in 300 80");
    Save(Path("saved.png"));
    Do("back");
    const QString view = ViewState();
    const int pictures = f->Image->PictureChanges(), dialogsBefore = dialogs;
    f->EditBox->InnerEdit->setText("3000");
    QList<int> progress;
    const auto watch = connect(f->Gauge, &TGauge::progressChanged, [&](int p) { progress << p; });
    bool fired = false;
    auto atColumn = OnceAtColumn(f, 40, [&] {
      fired = true;
      if (step == "enter")
        Keys(f, Qt::Key_Return, Qt::NoModifier);
      else if (step == "draw")
        f->DrawBtn->click();
      else
        Do(step);
    });
    openAnswer = Path("saved.png");
    Keys(f, Qt::Key_Return, Qt::NoModifier);
    disconnect(watch);
    QCoreApplication::processEvents();  // what a command may have left for later
    QVERIFY(fired);
    QCOMPARE(boxes, box.isEmpty() ? QStringList() : QStringList{box});
    // One drawing, its columns in order, then the gauge back at 0.
    QCOMPARE(f->Image->PictureChanges(), pictures + 1);
    QCOMPARE(progress.size(), 400);
    for (int i = 0; i < 399; ++i)
      QCOMPARE(progress[i], i + 1);
    QCOMPARE(progress.last(), 0);
    QCOMPARE(ViewState(), view);
    QCOMPARE(dialogs, dialogsBefore);  // Ctrl+S asked for no file
  }

  // Open: the saved picture again, bit for bit, with its texts.
  void openGivesTheSavedPicture() {
    SetFactor(f, 3);
    Do("in 310 70");
    f->EditBox->InnerEdit->setText("777");
    f->RadioButton3->setChecked(true);
    f->DrawBtn->click();
    const QImage picture = f->Image->Picture();
    const QString view = ViewState(), label = f->ZoomLbl->text();
    Save(Path("saved.png"));
    TextChunks texts;
    QSize size;
    Reason error;
    QVERIFY(ReadPng(Path("saved.png"), texts, size, error));
    Reason reason;
    QCOMPARE(ReadTotalZoom(texts, &reason), std::optional<Extended>(State().TotalZoom()));
    f->EditBox->InnerEdit->setText("8");
    f->RadioButton1->setChecked(true);
    Do("N");
    Open(Path("saved.png"));
    QCOMPARE(boxes, QStringList());
    QCOMPARE(ViewState(), view);
    QCOMPARE(f->ZoomLbl->text(), label);
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("777"));
    QVERIFY(f->RadioButton3->isChecked());
    QCOMPARE(f->Image->Picture(), picture);
  }

  // The next file dialog starts in the folder a picture was opened from.
  void openRemembersTheFolder() {
    QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
    Save(Path("elsewhere/saved.png"));
    Save(Path("here.png"));  // the dialogs start here now
    QStringList started;
    Application->OpenDialog = [&](const QString& folder) {
      started << folder;
      return openAnswer;
    };
    Open(Path("elsewhere/saved.png"));
    Open(QString());  // cancelled
    QCOMPARE(boxes, QStringList());
    QCOMPARE(started, QStringList({dir.path(), Path("elsewhere")}));
  }

  // A file without the total gets the one its scale implies; one of another
  // size keeps its centre and its scale per pixel.
  void openOtherPictures() {
    PictureSettings s;
    s.view = {-0.75L, 0.1L, 3000};
    s.limit = 9;
    s.width = 640;
    s.height = 100;
    QCOMPARE(
        WritePng(QImage(640, 100, QImage::Format_RGB32), DescribePicture(s), Path("other.png")),
        Reason());
    Open(Path("other.png"));
    QCOMPARE(boxes, QStringList());
    QCOMPARE(State().CenterRe(), -0.75L);
    QCOMPARE(State().CenterIm(), 0.1L);
    QCOMPARE(State().PixelScale(), 3000.0L);
    QCOMPARE(Extended(State().TotalZoom()), Real48::Store(3000.0L / 100));
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("30x"));
    QCOMPARE(f->Image->Picture(), ReferenceMandelbrot(s.view, 9, ChannelOrder::RedGreenBlue));
    // A total of its own is the file's, whatever the scale implies (a total
    // of 0 is refused: see openBadFiles).
    QCOMPARE(
        WritePng(QImage(8, 8, QImage::Format_RGB32), DescribePicture(s, 7.0L), Path("seven.png")),
        Reason());
    Open(Path("seven.png"));
    QCOMPARE(boxes, QStringList());
    QCOMPARE(f->ZoomLbl->text(), QStringLiteral("7x"));
    QCOMPARE(State().PixelScale(), 3000.0L);
  }

  void openAJuliaPicture() {
    PictureSettings s;
    s.julia = true;
    s.cRe = -0.8L;
    s.cIm = 0.156L;
    s.order = ChannelOrder::GreenBlueRed;
    QCOMPARE(WritePng(QImage(400, 320, QImage::Format_RGB32), DescribePicture(s), Path("j.png")),
             Reason());
    const QString view = ViewState();
    QString caption;
    QImage shown;
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      caption = j->windowTitle();
      shown = j->Image->Picture();
      j->close();
    });
    Open(Path("j.png"));
    QCOMPARE(boxes, QStringList());
    QCOMPARE(caption, QStringLiteral("-0.8+0.156i noktası için Julia"));
    QCOMPARE(shown, ReferenceJulia(-0.8L, 0.156L, kDetail, ChannelOrder::GreenBlueRed, 400, 320));
    QCOMPARE(ViewState(), view);
  }

  // A Julia view, opened or pasted, opens on the whole screen: its c, view,
  // limit and scheme. The main view stays.
  void aJuliaViewOpensOnTheWholeScreen_data() {
    QTest::addColumn<bool>("pasted");
    QTest::newRow("opened") << false;
    QTest::newRow("pasted") << true;
  }
  void aJuliaViewOpensOnTheWholeScreen() {
    QFETCH(bool, pasted);
    PictureSettings s;
    s.julia = s.juliaView = true;
    s.cRe = -0.8L;
    s.cIm = 0.156L;
    s.view = {0.1L, -0.2L, 4000};
    s.limit = 2000;
    s.scheme = PaletteScheme(*FindPalette("gece"), 77, -3);
    s.width = 400;
    s.height = 320;
    const QString view = ViewState();
    QVERIFY(QTest::qWaitForWindowActive(f));  // as the user meets it
    // A Julia window opened instead is closed, so that the assertions tell.
    QTimer guard;
    guard.setInterval(5);
    connect(&guard, &QTimer::timeout, [] {
      if (JuliaForm && JuliaForm->IsModalShowing()) JuliaForm->close();
    });
    guard.start();
    if (pasted) {
      Do(QString::fromStdString("paste " +
                                JuliaViewLine(s.cRe, s.cIm, s.view, s.limit, *s.scheme)));
    } else {
      QCOMPARE(WritePng(QImage(400, 320, QImage::Format_RGB32),
                        DescribePicture(s, ImpliedTotalZoom(s.view.pixelScale)), Path("jv.png")),
               Reason());
      Open(Path("jv.png"));
    }
    QCOMPARE(boxes, QStringList());
    TFullPicture* full = f->FullPicture;
    QVERIFY(full && full->IsJulia());
    QVERIFY(full->JuliaRe() == s.cRe && full->JuliaIm() == s.cIm);
    QVERIFY(full->State().CurrentView() == s.view);
    QCOMPARE(full->SelectedLimit(), s.limit);
    QVERIFY(full->Scheme() == s.scheme);
    // In front with the keyboard, and left at once, in the middle of its drawing.
    QTRY_COMPARE(QApplication::activeWindow(), full);
    QTest::keyClick(full, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!f->FullPicture);
    QCOMPARE(ViewState(), view);
  }

  // Files that are not pictures of ours: the box with the reason, nothing changed.
  void openBadFiles_data() {
    QTest::addColumn<QString>("contents");  // a text file, or "texts:KEY=VALUE;..." for a PNG
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a PNG") << "some notes"
                               << "bu bir PNG dosyası değil";
    QTest::newRow("no texts") << "texts:"
                              << "bu programın bir görünümünü taşımıyor";
    const QString good =
        "texts:Picture=Mandelbrot;Centre=0x1p-1,0x0p+0;PixelsPerUnit=0xc.8p+3;IterationLimit=50;"
        "ColourOrder=1";
    QTest::newRow("a bad number") << QString(good).replace("Centre=0x1p-1", "Centre=half")
                                  << "merkezi eksik ya da iki sayı değil";
    QTest::newRow("a missing key")
        << QString(good).remove(";IterationLimit=50") << "yineleme sınırı eksik ya da 8'den küçük";
    QTest::newRow("a total that is no 6-byte real")
        << good + ";TotalZoom=0x1.00000000001p+0"
        << "toplam yaklaşımı 6 baytlık bir gerçel sayı değil";
    QTest::newRow("a total of 0") << good + ";TotalZoom=0x0p+0"
                                  << "toplam yaklaşımı 0";
    QTest::newRow("a scale whose total would be 0")
        << QString(good).replace("PixelsPerUnit=0xc.8p+3", "PixelsPerUnit=1e-40")
        << "ölçeği toplam yaklaşımın tutabileceğinin altında";
    QTest::newRow("a scale whose total would overflow")
        << QString(good).replace("PixelsPerUnit=0xc.8p+3", "PixelsPerUnit=1e4000")
        << "ölçeği toplam yaklaşımın tutabileceğinin ötesinde";
    // A Julia view's texts are read as a Mandelbrot view's, beside its c.
    const QString julia =
        "texts:Picture=Julia;JuliaC=0x0p+0,0x8p-3;Centre=0x0p+0,0x0p+0;PixelsPerUnit=0xc.8p+3;"
        "IterationLimit=50;ColourOrder=1";
    QTest::newRow("a Julia view without its scale")
        << QString(julia).remove(";PixelsPerUnit=0xc.8p+3")
        << "ölçeği eksik ya da pozitif bir sayı değil";
    QTest::newRow("a Julia view without its limit")
        << QString(julia).remove(";IterationLimit=50") << "yineleme sınırı eksik ya da 8'den küçük";
    QTest::newRow("a Julia view without its c") << QString(julia).remove(";JuliaC=0x0p+0,0x8p-3")
                                                << "Julia c'si eksik ya da iki sayı değil";
    QTest::newRow("a Julia view's centre twice") << julia + ";Centre=0x0p+0,0x0p+0"
                                                 << "Centre metni iki kez var";
    QTest::newRow("a Julia view's total of 0") << julia + ";TotalZoom=0x0p+0"
                                               << "toplam yaklaşımı 0";
    QTest::newRow("a Julia view's scale whose total would overflow")
        << QString(julia).replace("PixelsPerUnit=0xc.8p+3", "PixelsPerUnit=1e4000")
        << "ölçeği toplam yaklaşımın tutabileceğinin ötesinde";
    QTest::newRow("a detail Julia picture with a scheme")
        << QString(julia).remove(";Centre=0x0p+0,0x0p+0") + ";ColourScheme=gece"
        << "Julia resmi bir renk şeması taşıyor";
    QTest::newRow("a missing file") << ""
                                    << "";
  }
  void openBadFiles() {
    QFETCH(QString, contents);
    QFETCH(QString, reason);
    const QString path = Path("bad.png");
    QFile::remove(path);
    if (contents.startsWith("texts:")) {
      TextChunks texts;
      for (const QString& kv : contents.mid(6).split(';', Qt::SkipEmptyParts))
        texts.emplace_back(kv.section('=', 0, 0).toStdString(), kv.section('=', 1).toStdString());
      QCOMPARE(WritePng(QImage(400, 320, QImage::Format_RGB32), texts, path), Reason());
    } else if (!contents.isEmpty()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(contents.toUtf8());
    }
    Do("in 300 80");
    const QString view = ViewState();
    const int pictures = f->Image->PictureChanges();
    Open(path);
    QCOMPARE(boxes.size(), 1);
    const QString start = "Kiviosa dodidu|\"" + path + "\" açılamadı: ";
    QVERIFY2(boxes[0].startsWith(start), qPrintable(boxes[0]));
    if (!reason.isEmpty()) QCOMPARE(boxes[0], start + reason + ".");
    QCOMPARE(ViewState(), view);
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("8"));
    QCOMPARE(f->Image->PictureChanges(), pictures);
    Do("back");  // and no step was added
    QCOMPARE(ViewState(), QStringLiteral("-0x8p-4 0x0p+0 0xc.8p+3 total 0x8p-3"));
  }

  // A picture dropped on the window opens as with Ctrl+O.
  // It is taken as a copy, also where the source would move it.
  void dropAPicture() {
    Do("in 300 80");
    const QString view = ViewState();
    Save(Path("saved.png"));
    Do("N");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path("saved.png"))});
    const Qt::DropActions either = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(100, 100), either, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(f, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(100, 100), either, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(f, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCoreApplication::processEvents();  // the drop opens once it has been answered
    QCOMPARE(ViewState(), view);
    QMimeData text;
    text.setText("not a file");
    QDragEnterEvent other(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f, &other);
    QVERIFY(!other.isAccepted());
  }

  // A picture opened before the window is shown is what the first drawing draws.
  void openedBeforeTheFirstDrawing() {
    Do("factor 4");
    Do("in 250 200");
    const QString view = ViewState();
    const QImage picture = f->Image->Picture();
    Save(Path("start.png"));
    StopMainForm();
    auto* form = new TMainForm();
    MainForm = form;
    Application->SetMainForm(form);
    form->DoCreate();
    form->OpenPicture(Path("start.png"));
    const int before = form->Image->PictureChanges();
    form->show();
    f = form;
    QCOMPARE(f->Image->PictureChanges(), before + 1);  // one drawing: the file's
    QCOMPARE(ViewState(), view);
    QCOMPARE(f->Image->Picture(), picture);
    Do("back");  // its view is the history's first step
    QCOMPARE(ViewState(), view);
    Do("in 30 30");
    Do("back");
    QCOMPARE(ViewState(), view);
  }

  // Copy puts one line of the render command's options on the clipboard:
  // each number with as few of 15 or 21 digits as give it back.
  void copyWritesTheView_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("line");
    QTest::newRow("the initial view: a zero reads 0")
        << QStringList() << "--centre -0.5,0 --scale 100 --limit 250 --order 1";
    QTest::newRow("zoomed: 15 digits give every number back")
        << QStringList{"in 300 80"} << "--centre 0.5,0.8 --scale 200 --limit 8 --order 1";
    // (123 - 200) / 200 + 0.5 rounds to 0.11500000000000000000867...
    QTest::newRow("21 digits where 15 do not give it back")
        << QStringList{"in 300 80", "factor 3", "in 123 45"}
        << "--centre 0.115000000000000000009,1.375 --scale 600 --limit 8 --order 1";
    // 16 digits would give it back, but only 15 or 21 are written.
    QTest::newRow("16 digits are written as 21")
        << QStringList{"paste --centre 0.1234567890123456,-2.5 --scale 0x1p-2"}
        << "--centre 0.123456789012345599999,-2.5 --scale 0.25 --limit 8 --order 1";
    QTest::newRow("zeros of either sign read 0")
        << QStringList{"paste --centre -0,-0 --scale 1e30"}
        << "--centre 0,0 --scale 1e+30 --limit 8 --order 1";
  }
  void copyWritesTheView() {
    QFETCH(QStringList, steps);
    QFETCH(QString, line);
    for (const QString& step : steps)
      Do(step);
    QGuiApplication::clipboard()->setText("left over");
    Do("copy");
    QCOMPARE(boxes, QStringList());
    QCOMPARE(QGuiApplication::clipboard()->text(), line);
  }

  // During a drawing Ctrl+C copies the picture on screen, with the limit it
  // was drawn with, not the view being drawn.
  void copyDuringADrawingCopiesTheShownView() {
    Do("in 300 80");
    f->EditBox->InnerEdit->setText("3000");
    QString copied;
    auto atColumn = OnceAtColumn(f, 40, [&] {
      Do("copy");
      copied = QGuiApplication::clipboard()->text();
    });
    Do("in 100 100");
    QCOMPARE(copied, QStringLiteral("--centre 0.5,0.8 --scale 200 --limit 8 --order 1"));
  }

  // Paste takes a line, or a centre as RE,IM or as the status bar shows it.
  void pasteTakesWhatItNames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("limit");  // the field's text
    QTest::addColumn<int>("drawn");      // the limit drawn with
    QTest::newRow("a line") << "--centre -0.75,0.25 --scale 400 --limit 1000 --order 2"
                            << "-0xcp-4 -0x8p-5 0xc.8p+5 total 0x8p-1"
                            << "1000" << 1000;
    QTest::newRow("its options in any order, exact hexadecimal")
        << "  --scale 0x1p10   --centre 0x1p-2,-0x1p-3\n"
        << "0x8p-5 0x8p-6 0x8p+7 total 0xa.3d70a3d71p+0"  // 10.24 in 40 bits
        << "8" << 8;
    QTest::newRow("RE,IM keeps the scale") << "0.25,-0.5"
                                           << "0x8p-5 0x8p-4 0xc.8p+3 total 0x8p-3"
                                           << "8" << 8;
    QTest::newRow("the status bar's text") << "-1.5-0.4i"
                                           << "-0xcp-3 0xc.ccccccccccccccdp-5 0xc.8p+3 total 0x8p-3"
                                           << "8" << 8;
    QTest::newRow("the status bar's exponents")
        << "3.90625E-5-3.90625E-5i"
        << "0xa.3d70a3d70a3d70ap-18 0xa.3d70a3d70a3d70ap-18 0xc.8p+3 total 0x8p-3"
        << "8" << 8;
    QTest::newRow("exponents in both cases")
        << "3.90625e-5+3.90625E-5i"
        << "0xa.3d70a3d70a3d70ap-18 -0xa.3d70a3d70a3d70ap-18 0xc.8p+3 total 0x8p-3"
        << "8" << 8;
    QTest::newRow("exponents in both cases, the other way")
        << "-3.90625E-5-3.90625e-5i"
        << "-0xa.3d70a3d70a3d70ap-18 0xa.3d70a3d70a3d70ap-18 0xc.8p+3 total 0x8p-3"
        << "8" << 8;
    // The limit as the field would take the same text: $80000000 is below 8.
    QTest::newRow("a hexadecimal limit below 8") << "--centre 0,0 --limit $80000000"
                                                 << "0x0p+0 0x0p+0 0xc.8p+3 total 0x8p-3"
                                                 << "$80000000" << 8;
    // The longest text taken: 4096 characters, spaces around the view.
    QTest::newRow("a text of 4096 characters") << "   --centre 0.25,0.5" + QString(4096 - 20, ' ')
                                               << "0x8p-5 -0x8p-4 0xc.8p+3 total 0x8p-3"
                                               << "8" << 8;
    // The smallest total there is: 100 * 2^-128 pixels per unit.
    QTest::newRow("the smallest total") << "--centre 0,0 --scale 0x1.9p-122"
                                        << "0x0p+0 0x0p+0 0xc.8p-125 total 0x8p-131"
                                        << "8" << 8;
    QTest::newRow("a limit below 8") << "--limit 3 --centre 0,0"
                                     << "0x0p+0 0x0p+0 0xc.8p+3 total 0x8p-3"
                                     << "3" << 8;
  }
  void pasteTakesWhatItNames() {
    QFETCH(QString, text);
    QFETCH(QString, state);
    QFETCH(QString, limit);
    QFETCH(int, drawn);
    Do("paste " + text);
    QCOMPARE(boxes, QStringList());
    QCOMPARE(ViewState(), state);
    QCOMPARE(f->EditBox->InnerEdit->text(), limit);
    if (text.contains("--order 2")) QVERIFY(f->RadioButton2->isChecked());
    QCOMPARE(f->Image->Picture(),
             ReferenceMandelbrot(State().CurrentView(), drawn, SelectedChannelOrder(*f)));
  }

  // In a locale that writes a decimal comma the status bar's text is read
  // with it; a point beside it is no number of that locale.
  void pasteInACommaLocale_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");  // empty: taken
    QTest::newRow("the locale's commas") << "-0,5+0,25i"
                                         << "";
    QTest::newRow("a comma and a point") << "-0,5+0.25i"
                                         << "'-0,5+0.25i' ne RE,IM ne de RE+IMi";
    QTest::newRow("a point and a comma") << "-0.5+0,25i"
                                         << "'-0.5+0,25i' ne RE,IM ne de RE+IMi";
  }
  void pasteInACommaLocale() {
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Do("paste " + text);
    QLocale::setDefault(QLocale::c());
    if (!reason.isEmpty()) {
      QCOMPARE(boxes,
               QStringList({"Kiviosa dodidu|Panodaki metin bir görünüm değil: " + reason + "."}));
      QCOMPARE(ViewState(), QStringLiteral("-0x8p-4 0x0p+0 0xc.8p+3 total 0x8p-3"));
      return;
    }
    QCOMPARE(boxes, QStringList());
    QCOMPARE(ViewState(), QStringLiteral("-0x8p-4 -0x8p-5 0xc.8p+3 total 0x8p-3"));
  }

  // Anything else: the box with the reason, nothing changed, nothing drawn.
  void pasteRefusesGarbage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << ""
                           << "boş";
    QTest::newRow("a word") << "hello"
                            << "'hello' ne RE,IM ne de RE+IMi";
    QTest::newRow("three numbers") << "1,2,3"
                                   << "'1,2,3' ne RE,IM ne de RE+IMi";
    QTest::newRow("no centre") << "--scale 10"
                               << "--scale, --centre olmadan verilmiş: görünümün merkezini "
                                  "--centre RE,IM ile verin";
    QTest::newRow("a limit and no centre") << "--limit 500"
                                           << "--centre yok: görünümün merkezini --centre "
                                              "RE,IM ile verin";
    QTest::newRow("a value missing") << "--centre"
                                     << "--centre için değer yok";
    // A Julia line with a view's options is a Julia view, refused as a view is.
    QTest::newRow("a Julia line with a scale and no centre")
        << "--julia 0.25,0.5 --scale 400"
        << "--scale, --centre olmadan verilmiş: görünümün merkezini --centre RE,IM ile verin";
    QTest::newRow("a Julia line with a limit and no centre")
        << "--limit 40 --julia 0.25,0.5"
        << "--centre yok: görünümün merkezini --centre RE,IM ile verin";
    QTest::newRow("a Julia view's scale beyond the total")
        << "--julia 0.25,0.5 --centre 0,0 --scale 1e41"
        << "--scale: '1e41' toplam yaklaşımın tutabileceğinin ötesinde";
    QTest::newRow("a Julia view's order with a scheme")
        << "--julia 0.25,0.5 --centre 0,0 --colours gece --order 2"
        << "--order ile --colours birlikte verilmiş: renk şemasının kendi renkleri var";
    QTest::newRow("a Julia view's offset without a scheme")
        << "--julia 0.25,0.5 --centre 0,0 --offset 3"
        << "--offset bir renk şeması ister: --colours ile verin";
    QTest::newRow("a Julia view of fifteen words")
        << "--julia 0.25,0.5 --centre 0,0 --scale 4 --limit 9 --colours gece --density 5 "
           "--offset 0 x"
        << "14 sözcükten fazla";
    QTest::newRow("a Julia line twice") << "--julia 0.25,0.5 --julia 0.25,0.5"
                                        << "--julia iki kez verilmiş";
    QTest::newRow("a bad Julia c") << "--julia 0.25"
                                   << "--julia: '0.25' RE,IM değil";
    QTest::newRow("a bad centre") << "--centre a,b"
                                  << "--centre: 'a,b' RE,IM değil";
    QTest::newRow("a scale below zero") << "--centre 0,0 --scale -3"
                                        << "--scale: '-3' pozitif bir sayı değil";
    QTest::newRow("a scale of zero") << "--centre 0,0 --scale 0"
                                     << "--scale: '0' pozitif bir sayı değil";
    QTest::newRow("a scale of minus zero") << "--centre 0,0 --scale -0"
                                           << "--scale: '-0' pozitif bir sayı değil";
    QTest::newRow("an unknown option") << "--centre 0,0 --zoom 2"
                                       << "'--zoom' bir görünüm seçeneği değil";
    QTest::newRow("twice") << "--centre 0,0 --centre 1,1"
                           << "--centre iki kez verilmiş";
    QTest::newRow("a scale twice") << "--centre 0,0 --scale 1 --scale 1"
                                   << "--scale iki kez verilmiş";
    QTest::newRow("a limit twice") << "--limit 9 --centre 0,0 --limit 9"
                                   << "--limit iki kez verilmiş";
    QTest::newRow("an order twice") << "--order 1 --order 1 --centre 0,0"
                                    << "--order iki kez verilmiş";
    QTest::newRow("a limit beyond 32 bits") << "--centre 0,0 --limit 99999999999"
                                            << "--limit: '99999999999' bir tam sayı değil";
    QTest::newRow("an order of 4") << "--centre 0,0 --order 4"
                                   << "--order: '4' 1, 2 ya da 3 değil";
    QTest::newRow("infinite") << "inf,0"
                              << "'inf,0' ne RE,IM ne de RE+IMi";
    // The real problem named: a space, a number beyond the format.
    QTest::newRow("a space after the comma")
        << "-0.75, 0.1"
        << "'-0.75, 0.1' içinde boşluk var: merkezi RE,IM gibi boşluksuz yazın";
    QTest::newRow("spaces around the sign") << "-0.5 + 0.25i"
                                            << "'-0.5 + 0.25i' içinde boşluk var: merkezi RE,IM "
                                               "gibi boşluksuz yazın";
    QTest::newRow("a centre beyond the format")
        << "--centre 1e5000,0"
        << "--centre: '1e5000,0' 80 bitlik sayıların aralığının dışında";
    QTest::newRow("its imaginary part beyond it")
        << "--centre 0,-1e5000"
        << "--centre: '0,-1e5000' 80 bitlik sayıların aralığının dışında";
    QTest::newRow("a centre alone beyond the format")
        << "1e5000,0"
        << "'1e5000,0' 80 bitlik sayıların aralığının dışında";
    QTest::newRow("a scale beyond the total's range")
        << "--centre 0,0 --scale 1e4000"
        << "--scale: '1e4000' toplam yaklaşımın tutabileceğinin ötesinde";
    QTest::newRow("a scale below the total's range")
        << "--centre 0,0 --scale 1e-60"
        << "--scale: '1e-60' toplam yaklaşımın tutabileceğinin altında";
    QTest::newRow("a scale whose total is 2^-129")
        << "--scale 0x1.9p-123 --centre 0,0"
        << "--scale: '0x1.9p-123' toplam yaklaşımın tutabileceğinin altında";
    QTest::newRow("a scale beyond the format")
        << "--centre 0,0 --scale 1e5000"
        << "--scale: '1e5000' 80 bitlik sayıların aralığının dışında";
    QTest::newRow("a number beyond the format beside a word") << "--centre 1e5000,x"
                                                              << "--centre: '1e5000,x' RE,IM değil";
    // A long word is quoted by its first 40 bytes, never cut inside a letter.
    QTest::newRow("a long word") << QString(4000, 'x')
                                 << "'" + QString(40, 'x') + "\u2026' ne RE,IM ne de RE+IMi";
    QTest::newRow("a long word of two-byte letters")
        << QString(30, QChar(0x11F)) + "x"
        << "'" + QString(20, QChar(0x11F)) + "\u2026' ne RE,IM ne de RE+IMi";
    QTest::newRow("a word of 40 bytes, quoted whole")
        << QString(40, 'x') << "'" + QString(40, 'x') + "' ne RE,IM ne de RE+IMi";
    QTest::newRow("a word of 41 bytes")
        << QString(41, 'x') << "'" + QString(40, 'x') + "\u2026' ne RE,IM ne de RE+IMi";
    QTest::newRow("a long value") << "--centre " + QString(5000 - 9, '1')
                                  << "4096 karakterden uzun";
    // The bound counts characters, as the reason says, not their bytes.
    QTest::newRow("a text of 4097 characters")
        << "--centre 0,0" + QString(4097 - 12, ' ') << "4096 karakterden uzun";
    QTest::newRow("2100 two-byte letters")
        << QString(2100, QChar(0x11F))
        << "'" + QString(20, QChar(0x11F)) + "\u2026' ne RE,IM ne de RE+IMi";
    QTest::newRow("4096 two-byte letters")
        << QString(4096, QChar(0x11F))
        << "'" + QString(20, QChar(0x11F)) + "\u2026' ne RE,IM ne de RE+IMi";
    QTest::newRow("4097 two-byte letters")
        << QString(4097, QChar(0x11F)) << "4096 karakterden uzun";
    // Letters beyond the first plane are two UTF-16 units and four bytes each.
    QTest::newRow("4097 letters beyond the first plane")
        << QString::fromUcs4(std::u32string(4097, U'\U0001F600').data(), 4097)
        << "4096 karakterden uzun";
    QTest::newRow("4096 letters beyond the first plane")
        << QString::fromUcs4(std::u32string(4096, U'\U0001F600').data(), 4096)
        << "'" + QString::fromUcs4(std::u32string(10, U'\U0001F600').data(), 10) +
               "\u2026' ne RE,IM ne de RE+IMi";
    QTest::newRow("a long value within the bound")
        << "--centre " + QString(3000, '1') + "y,0"
        << "--centre: '" + QString(40, '1') + "\u2026' RE,IM değil";
    QTest::newRow("a long option") << QString(50, '-') + " 1"
                                   << "'" + QString(40, '-') + "\u2026' bir görünüm seçeneği değil";
    // Refused by its size before it is split into words.
    QTest::newRow("a huge text") << QString("a ").repeated(5 << 20) << "4096 karakterden uzun";
    QTest::newRow("an unknown palette")
        << "--centre 0,0 --colours mavi"
        << "--colours: 'mavi' bilinen bir palet (gece, alev, deniz, gokkusagi, safak) ya da "
           "#rrggbb,#rrggbb,... değil";
    QTest::newRow("a density of 0") << "--centre 0,0 --colours gece --density 0"
                                    << "--density: '0' ne auto ne de 1 ile 2147483647 arası bir "
                                       "tam sayı";
    QTest::newRow("fifteen words")
        << "--centre 0,0 --scale 1 --limit 9 --colours gece --density 9 --offset 1 --order 1 x"
        << "14 sözcükten fazla";
  }
  void pasteRefusesGarbage() {
    QFETCH(QString, text);
    QFETCH(QString, reason);
    Do("in 300 80");
    const QString view = ViewState();
    const int pictures = f->Image->PictureChanges();
    Do("paste " + text);
    QCOMPARE(boxes,
             QStringList({"Kiviosa dodidu|Panodaki metin bir görünüm değil: " + reason + "."}));
    QCOMPARE(ViewState(), view);
    QCOMPARE(f->EditBox->InnerEdit->text(), QStringLiteral("8"));
    QCOMPARE(f->Image->PictureChanges(), pictures);
  }

  // In a text field Ctrl+C and Ctrl+V are the text's.
  void textFieldsKeepTheirKeys() {
    Do("in 300 80");
    QGuiApplication::clipboard()->setText("12");
    QLineEdit* edit = f->EditBox->InnerEdit;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("12"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    QCOMPARE(ViewState(), QStringLiteral("0x8p-4 -0xc.ccccccccccccccdp-4 0xc.8p+4 total 0x8p-2"));
    // Also in the read-only zoom field.
    QGuiApplication::clipboard()->setText("--centre 0,0");
    f->ZoomEdit->InnerEdit->setFocus();
    QTest::keyClick(f->ZoomEdit->InnerEdit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(boxes, QStringList());
    QCOMPARE(ViewState(), QStringLiteral("0x8p-4 -0xc.ccccccccccccccdp-4 0xc.8p+4 total 0x8p-2"));
  }
};

KD_TEST_MAIN(TestHistory)
#include "test_history.moc"
