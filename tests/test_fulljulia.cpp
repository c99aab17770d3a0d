// The Julia set on the whole screen: from the Julia window's F11 or the J key
// over the Julia tab's picture, its own view, history and limit, the render
// command's picture, and the way back with the main window's state untouched.
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "CommandRun.h"
#include "FullPicture.h"
#include "MainFixture.h"
#include "SavedPicture.h"
#include "TestMain.h"
#include "ViewLine.h"
#include "WindowTexts.h"

using namespace kd;
using namespace kdtest;

class TestFullJulia : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;

  TFullPicture* Full() { return f->FullPicture.data(); }
  static void Drawn() {
    while (MainForm->FullPicture && MainForm->FullPicture->Drawing())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // The line Ctrl+C copies on the whole screen.
  QString Copied() {
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(Full(), Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
  }
  // The picture render draws for a line at the screen's size.
  static QImage Rendered(const QString& line, QSize size) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.png");
    const Result r =
        Render(line.split(' ') +
               QStringList{"--size", QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                           "-o", path});
    if (r.status != 0) qWarning() << r.err;
    return QImage(path).convertToFormat(QImage::Format_RGB32);
  }
  QImage Shown() { return Full()->Image->Picture().convertToFormat(QImage::Format_RGB32); }
  // J with the pointer over pixel (x, y) of the main picture.
  void JAt(int x, int y) {
    QCursor::setPos(f->Box->mapToGlobal(QPoint(x, y)));
    Move(f->Box, x, y);
    f->setFocus();
    QTest::keyClick(f, Qt::Key_J);
  }
  // What the main window explores, as the tests compare it.
  struct MainState {
    std::size_t size, index;
    std::vector<QString> steps;
    View view;
    QString line;
    int pictures;
    bool operator==(const MainState&) const = default;
  };
  MainState Main() {
    MainState m{State().History().Size(),  State().History().Index(), {}, State().CurrentView(), {},
                f->Image->PictureChanges()};
    // Each step by going there and back: Back and Forward of the history itself.
    ViewHistory h = State().History();
    while (h.Back()) {
    }
    do
      m.steps.push_back(Hex(h.Current().view.centerRe) + Hex(h.Current().view.centerIm) +
                        Hex(h.Current().view.pixelScale) + Hex(h.Current().total) +
                        QString::number(h.Current().limit.value_or(-1)));
    while (h.Forward());
    QGuiApplication::clipboard()->clear();
    f->CopyViewAction->trigger();
    m.line = QGuiApplication::clipboard()->text();
    return m;
  }

 private slots:
  void init() {
    f = StartMainForm();
    f->EditBox->InnerEdit->setText("8");
    f->PageControl->setCurrentIndex(1);
  }
  void cleanup() {
    Application->SaveDialog = nullptr;
    if (Full()) delete Full();
    StopMainForm();
  }

  // F11 in the Julia window: the Julia set of its c at the detail picture's
  // square and limit, exactly render's picture; F11 again is back in the
  // Julia window, in front and with the keyboard, which Esc then closes.
  void fromTheJuliaWindow() {
    QImage shown, rendered;
    QString line;
    bool active = false, back = false, modal = false, julia = false;
    QPointer<TJuliaForm> window;
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      window = j;
      QTest::keyClick(j, Qt::Key_F11);
      QVERIFY(Full());
      julia = Full()->IsJulia();
      Drawn();
      active = QApplication::activeWindow() == Full();
      line = Copied();
      shown = Shown();
      rendered = Rendered(line, shown.size());
      QTest::keyClick(Full(), Qt::Key_F11);
      QCoreApplication::processEvents();
      QWidget* focus = QApplication::focusWidget();
      back = !Full() && QApplication::activeWindow() == j && (focus == j || j->isAncestorOf(focus));
      modal = j->IsModalShowing() && QApplication::activeModalWidget() == j;
      QTest::keyClick(j, Qt::Key_Escape);
    });
    Press(f->Box, 180, 150);  // c = -0.7 + 0.1i
    QVERIFY(julia);
    QVERIFY(active);
    // c as the press took it, the square -2..2 across the 800 pixels' height.
    const auto named = ParseViewText(line.toStdString(), '.', nullptr);
    QVERIFY(named);
    QVERIFY(named->julia);
    QCOMPARE(Hex(named->re), Hex(State().JuliaRe()));
    QCOMPARE(Hex(named->im), Hex(State().JuliaIm()));
    QCOMPARE(Hex(named->juliaCentre->first), Hex(0.0L));
    QCOMPARE(Hex(named->juliaCentre->second), Hex(0.0L));
    QCOMPARE(Hex(*named->scale), Hex(200.0L));
    QCOMPARE(*named->limit, std::string("32"));
    QCOMPARE(shown.size(), QSize(800, 800));
    QCOMPARE(shown, rendered);
    QVERIFY(back);
    QVERIFY(modal);
    QVERIFY(window.isNull());
  }

  // J over the Julia tab's picture: the c under the pointer. A drag, a
  // notch and Back give views from the pixel mapping (exact rational
  // arithmetic, rounded once each), each render's picture; L and Shift+L
  // set the limit; the main window's view, history and line stay.
  void exploresItsOwnView() {
    State().Go({-0.75L, 0.1L, 300.0L}, 3.0L);
    f->DrawBtnClick(nullptr);
    const MainState before = Main();
    JAt(137, 17);
    QVERIFY(Full());
    QVERIFY(Full()->IsJulia());
    Drawn();
    QCOMPARE(Hex(Full()->Shown.cRe), Hex(PointRe(State().CurrentView(), 137, 400)));
    QCOMPARE(Hex(Full()->Shown.cIm), Hex(PointIm(State().CurrentView(), 17, 320)));
    QCOMPARE(Full()->Shown.order, ChannelOrder::RedGreenBlue);
    QVERIFY(Full()->Limit->isVisible());
    QVERIFY(Full()->Limit->text().startsWith("Detay: 32"));

    Drag(Full(), {400, 300}, {450, 330});
    Drawn();
    const View dragged{-0x8000000000000000p-65L, -0x999999999999999ap-66L, 200.0L};
    QCOMPARE(Full()->State().CurrentView(), dragged);
    QCOMPARE(Full()->Shown.view, dragged);
    QCOMPARE(Shown(), Rendered(Copied(), {800, 800}));

    SetFactor(f, 4);
    Wheel(Full(), 600, 100, 120);
    Drawn();
    const View wheeled{0x8000000000000000p-64L, -0xa333333333333333p-63L, 800.0L};
    QCOMPARE(Full()->State().CurrentView(), wheeled);
    QCOMPARE(Shown(), Rendered(Copied(), {800, 800}));

    QTest::keyClick(Full(), Qt::Key_L);
    Drawn();
    QCOMPARE(Full()->Shown.limit, 64);
    QVERIFY(Full()->Limit->text().startsWith("Detay: 64"));
    QTest::keyClick(Full(), Qt::Key_L, Qt::ShiftModifier);
    QTest::keyClick(Full(), Qt::Key_L, Qt::ShiftModifier);
    Drawn();
    QCOMPARE(Full()->Shown.limit, 16);
    QCOMPARE(Shown(), Rendered(Copied(), {800, 800}));

    QTest::keyClick(Full(), Qt::Key_Left, Qt::AltModifier);
    Drawn();
    QCOMPARE(Full()->State().CurrentView(), dragged);
    QCOMPARE(Full()->Shown.limit, 32);  // as that view was drawn
    QCOMPARE(Shown(), Rendered(Copied(), {800, 800}));
    QCOMPARE(Full()->State().History().Size(), std::size_t(3));

    QTest::keyClick(Full(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!Full());
    QCOMPARE(QApplication::activeWindow(), f);
    QVERIFY(Main() == before);
    // The main window's keys are its own again: F11 is the Mandelbrot view.
    QTest::keyClick(f, Qt::Key_F11);
    QVERIFY(Full());
    QVERIFY(!Full()->IsJulia());
    QCOMPARE(Full()->State().CurrentView(), before.view);
  }

  // Ctrl+S saves the exact picture as render writes the file of its line
  // (after a notch: the total the scale implies); Ctrl+V and Ctrl+Shift+S
  // say on the picture that they are not for the Julia set, and change nothing.
  void savesAsRenderAndRefusesPasteAndVideo() {
    QTemporaryDir dir;
    const QString path = dir.filePath("full.png"), rendered = dir.filePath("r.png");
    QString suggested;
    Application->SaveDialog = [&](const QString& name) {
      suggested = name;
      return path;
    };
    JAt(180, 150);  // c = -0.7 + 0.1i
    Drawn();
    SetFactor(f, 4);
    Wheel(Full(), 600, 100, 120);
    Drawn();
    QTest::keyClick(Full(), Qt::Key_S, Qt::ControlModifier);
    Application->SaveDialog = nullptr;
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("julia(-0.7+0.1i)-8x-32.png"));
    const QString line = Copied();
    const Result r = Render(line.split(' ') + QStringList{"--size", "800x800", "-o", rendered});
    QCOMPARE(r.status, 0);
    const auto ours = ReadSavedPicture(path, nullptr, nullptr);
    const auto theirs = ReadSavedPicture(rendered, nullptr, nullptr);
    QVERIFY(ours && theirs);
    QVERIFY(ours->settings.julia && ours->settings.juliaView);
    QCOMPARE(Hex(ours->settings.cRe), Hex(theirs->settings.cRe));
    QCOMPARE(Hex(ours->settings.cIm), Hex(theirs->settings.cIm));
    QCOMPARE(ours->settings.view, theirs->settings.view);
    QCOMPARE(ours->settings.limit, theirs->settings.limit);
    QCOMPARE(Hex(ours->total), Hex(theirs->total));
    QCOMPARE(Hex(ours->total), Hex(8.0L));
    QCOMPARE(QImage(path), QImage(rendered));

    const View view = Full()->State().CurrentView();
    QGuiApplication::clipboard()->setText("--centre 0.25,0.5 --scale 300");
    QTest::keyClick(Full(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Full()->Status->text(), QString::fromStdString(NoPasteOnJulia()));
    QTest::keyClick(Full(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Full()->Status->text(), QString::fromStdString(NoJuliaVideo()));
    QVERIFY(!Full()->Drawing());
    QCOMPARE(Full()->State().CurrentView(), view);
    QCOMPARE(QApplication::activeWindow(), Full());  // no dialog came up
  }

  // J elsewhere does nothing: on the Yaklaşım tab, or with the pointer off the picture.
  void jOnlyOverTheJuliaTab() {
    f->PageControl->setCurrentIndex(0);
    JAt(100, 100);
    QVERIFY(!Full());
    f->PageControl->setCurrentIndex(1);
    QCursor::setPos(f->Box->mapToGlobal(QPoint(-5, 100)));
    QTest::keyClick(f, Qt::Key_J);
    QVERIFY(!Full());
  }
};

KD_TEST_MAIN(TestFullJulia)
#include "test_fulljulia.moc"
