// The zoom video from the window (Ctrl+Shift+S): its dialog's defaults and
// refusals, the file byte for byte the command line's for the same
// arguments, from the main window and from the whole screen, a stop that
// leaves nothing, exploring while it is written, one video at a time, and
// the question when the program is closed during one.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "CommandRun.h"
#include "FullPicture.h"
#include "MainFixture.h"
#include "PictureDialogs.h"
#include "PictureFile.h"
#include "RenderCommand.h"
#include "TestMain.h"
#include "VideoDialog.h"
#include "VideoJob.h"
#include "ViewLine.h"
#include "ZoomCommand.h"
#include "ZoomVideo.h"

using namespace kd;
using namespace kdtest;

namespace {

// Runs action once on the modal window of type T when it is the one in front.
template <class T>
QTimer* WhenModal(std::function<void(T*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    T* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action(w);
  });
  timer->start();
  return timer;
}

QPushButton* Button(QMessageBox* box, const QString& text) {
  for (QAbstractButton* b : box->buttons())
    if (b->text() == text) return qobject_cast<QPushButton*>(b);
  return nullptr;
}

void PressVideoKeys(QWidget* w) {
  QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The command line's zoom to the view of a Ctrl+C line: its --centre and
// --scale become --to and --to-scale, the rest stays.
QStringList ZoomTo(const std::string& viewLine) {
  QStringList words = QString::fromStdString(viewLine).split(' ');
  for (QString& w : words) {
    if (w == "--centre") w = "--to";
    if (w == "--scale") w = "--to-scale";
  }
  return words;
}

Result Zoom(const QStringList& arguments) {
  QString out, err;
  QTextStream o(&out), e(&err);
  const std::atomic<bool> stop{false};
  const int status = RunZoom(arguments, o, e, stop, false);
  return {status, out, err};
}

const View kSpiral{-0.743643887037151L, -0.131825904205330L, 4e3L};

}  // namespace

class TestVideo : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;
  std::unique_ptr<QTemporaryDir> dir;
  QStringList boxes;

  QString Path(const QString& name) { return dir->filePath(name); }
  TFullPicture* Full() { return f->FullPicture.data(); }
  // The event loop runs until the full-screen picture's drawing has ended.
  void FullDrawn() {
    while (Full() && Full()->Drawing())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  // The main window showing view at limit and order.
  void Show(const View& view, int limit, ChannelOrder order = ChannelOrder::RedGreenBlue) {
    f->EditBox->InnerEdit->setText(QString::number(limit));
    (order == ChannelOrder::GreenBlueRed ? f->RadioButton2 : f->RadioButton1)->setChecked(true);
    State().Go(view, 40.0L);
    f->DrawBtnClick(nullptr);
  }
  // The entries typed into the dialog, then its Start button.
  static void Fill(TVideoDialog* d, const QString& size, const QString& seconds, const QString& fps,
                   const QString& file) {
    d->WidthEdit->setText(size.section('x', 0, 0));
    d->HeightEdit->setText(size.section('x', 1, 1));
    d->SecondsEdit->setText(seconds);
    d->FpsEdit->setText(fps);
    d->FileEdit->setText(file);
    d->StartBtn->click();
  }
  // A video asked for with Ctrl+Shift+S in window; true once it is under way.
  // What the window showed then goes to *shown.
  bool StartVideo(QWidget* window, const QString& size, const QString& seconds, const QString& fps,
                  const QString& file, PictureSettings* shown = nullptr) {
    WhenModal<TVideoDialog>([&](TVideoDialog* d) {
      if (shown) *shown = Full() ? Full()->Shown : f->ShownPicture;
      Fill(d, size, seconds, fps, file);
    });
    window->activateWindow();
    PressVideoKeys(window);
    return f->Video->Running();
  }
  // Runs action once, from the first frame's progress of the video under way.
  void AtFirstFrame(std::function<void()> action) {
    auto once = std::make_shared<QMetaObject::Connection>();
    // From the message loop, not from inside the job's own signal.
    *once = connect(f->Video->Job(), &TVideoJob::progressed, this, [this, once, action] {
      QObject::disconnect(*once);
      QTimer::singleShot(0, this, action);
    });
  }
  bool WaitEnded(QSignalSpy& ended) { return !ended.isEmpty() || ended.wait(300000); }

 private slots:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    f = StartMainForm();
    f->EditBox->InnerEdit->setText("8");
    boxes.clear();
    Application->ErrorBox = [this](const QString& c, const QString& t) { boxes << c + "|" + t; };
  }
  void cleanup() {
    if (Full()) delete Full();
    Application->SaveDialog = nullptr;
    StopMainForm();
    dir.reset();
  }

  // Ctrl+Shift+S in both windows; the dialog's entries at first: the
  // screen's size in device pixels (even sides), 10 seconds at 30 frames a
  // second, an MP4 file in the last folder named after the view.
  void keysAndDefaults() {
    const QKeySequence keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QCOMPARE(f->VideoAction->shortcuts(), QList<QKeySequence>{keys});
    // Named where the keys are listed.
    QVERIFY(Usage().contains("Ctrl+Shift+S"));
    for (const char* file : {"/README.md", "/packaging/kiviosa-dodidu.1"}) {
      QFile text(QStringLiteral(KD_SOURCE_DIR) + file);
      QVERIFY(text.open(QIODevice::ReadOnly));
      QVERIFY2(text.readAll().contains("Ctrl+Shift+S"), file);
    }
    RememberFolder(Path("x.png"));
    Show(kSpiral, 40);
    QStringList seen;
    WhenModal<TVideoDialog>([&](TVideoDialog* d) {
      seen << d->windowTitle() << d->WidthEdit->text() << d->HeightEdit->text()
           << d->SecondsEdit->text() << d->FpsEdit->text() << d->FileEdit->text();
      d->CancelBtn->click();
    });
    PressVideoKeys(f);
    const QSize screen = f->screen()->geometry().size();
    QCOMPARE(seen, QStringList({"Yaklaşım videosu", QString::number(screen.width() / 2 * 2),
                                QString::number(screen.height() / 2 * 2), "10", "30",
                                Path("mandelbrot-40x-40.mp4")}));
    QVERIFY(!f->Video->Running());
    QVERIFY(seen.value(0).contains("video"));

    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->setFocus();
    QTest::keyClick(f, Qt::Key_F11);
    QVERIFY(Full());
    QCOMPARE(Full()->VideoAction->shortcuts(), QList<QKeySequence>{keys});
    // An odd screen gives the even sides below it.
    TVideoDialog odd(f, f->ShownPicture, 1, 1, QSize(1367, 769));
    QCOMPARE(odd.WidthEdit->text(), "1366");
    QCOMPARE(odd.HeightEdit->text(), "768");
  }

  // A wrong entry is refused in the dialog with one line, and no video starts.
  void badEntriesRefused_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("fps");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("initial");
    QTest::addColumn<QString>("line");
    const QString w = "Genişlik 1 ile 16384 arasında bir tam sayı olmalı.";
    const QString h = "Yükseklik 1 ile 16384 arasında bir tam sayı olmalı.";
    const QString fps = "Kare/saniye 1 ile 1000 arasında bir tam sayı olmalı.";
    const QString t = "Süre sıfırdan büyük bir sayı olmalı.";
    QTest::newRow("width 0") << "0x48"
                             << "1"
                             << "4"
                             << "a.mp4" << false << w;
    QTest::newRow("width too large") << "16385x48"
                                     << "1"
                                     << "4"
                                     << "a.mp4" << false << w;
    QTest::newRow("width no number") << "6 4x48"
                                     << "1"
                                     << "4"
                                     << "a.mp4" << false << w;
    QTest::newRow("width empty") << "x48"
                                 << "1"
                                 << "4"
                                 << "a.mp4" << false << w;
    QTest::newRow("height 0") << "64x0"
                              << "1"
                              << "4"
                              << "a.mp4" << false << h;
    QTest::newRow("height too large") << "64x20000"
                                      << "1"
                                      << "4"
                                      << "a.mp4" << false << h;
    QTest::newRow("odd width") << "65x48"
                               << "1"
                               << "4"
                               << "a.mp4" << false
                               << "H.264 yalnız çift kenarlar alır: 65x48 olmaz.";
    QTest::newRow("odd height") << "64x47"
                                << "1"
                                << "4"
                                << "a.mkv" << false
                                << "H.264 yalnız çift kenarlar alır: 64x47 olmaz.";
    QTest::newRow("fps 0") << "64x48"
                           << "1"
                           << "0"
                           << "a.mp4" << false << fps;
    QTest::newRow("fps too many") << "64x48"
                                  << "1"
                                  << "1001"
                                  << "a.mp4" << false << fps;
    QTest::newRow("seconds 0") << "64x48"
                               << "0"
                               << "4"
                               << "a.mp4" << false << t;
    QTest::newRow("seconds below 0") << "64x48"
                                     << "-1"
                                     << "4"
                                     << "a.mp4" << false << t;
    QTest::newRow("seconds no number") << "64x48"
                                       << "on"
                                       << "4"
                                       << "a.mp4" << false << t;
    QTest::newRow("one frame") << "64x48"
                               << "0.3"
                               << "4"
                               << "a.mp4" << false
                               << "0.3 saniye, saniyede 4 kareyle, 2 ile 100000 kare arasında "
                                  "değil.";
    QTest::newRow("too many frames")
        << "64x48"
        << "4000"
        << "30"
        << "a.mp4" << false
        << "4000 saniye, saniyede 30 kareyle, 2 ile 100000 kare arasında değil.";
    QTest::newRow("no file") << "64x48"
                             << "1"
                             << "4"
                             << "" << false << "Dosya adı boş.";
    QTest::newRow("no video name") << "64x48"
                                   << "1"
                                   << "4"
                                   << "a.gif" << false << "Dosya adı .mp4 ya da .mkv ile bitmeli.";
    QTest::newRow("a folder") << "64x48"
                              << "1"
                              << "4"
                              << "folder.mp4" << false
                              << "\"@/folder.mp4\" yazılamaz: bu bir dizin.";
    QTest::newRow("no such folder")
        << "64x48"
        << "1"
        << "4"
        << "none/a.mp4" << false << "\"@/none/a.mp4\" yazılamaz: klasörü yok.";
    QTest::newRow("not valid as bytes")
        << "64x48"
        << "1"
        << "4" << FileNameFromBytes("\xff.mp4") << false
        << "\"@/\\xff.mp4\" yazılamaz: adı geçerli UTF-8 değil, başka bir dosyayı adlandırırdı.";
    QTest::newRow("the initial view")
        << "64x48"
        << "1"
        << "4"
        << "a.mp4" << true << "Gösterilen görünüm başlangıç görünümü: önce yakınlaşın.";
  }
  void badEntriesRefused() {
    QFETCH(QString, size);
    QFETCH(QString, seconds);
    QFETCH(QString, fps);
    QFETCH(QString, file);
    QFETCH(bool, initial);
    QFETCH(QString, line);
    QVERIFY(QDir(dir->path()).mkdir("folder.mp4"));
    RememberFolder(Path("x.png"));
    if (!initial) Show(kSpiral, 40);
    QString said;
    bool open = false;
    WhenModal<TVideoDialog>([&](TVideoDialog* d) {
      Fill(d, size, seconds, fps, file);
      said = d->ErrorLabel->isVisible() ? d->ErrorLabel->text() : QString();
      open = d->isVisible();
      d->CancelBtn->click();
    });
    PressVideoKeys(f);
    QCOMPARE(said, QString(line).replace("@", dir->path()));
    QVERIFY(open);
    QVERIFY(!f->Video->Running());
    QCOMPARE(FilesIn(dir->path()), QStringList());
  }

  // Entries that are right: the frames counted as the command line counts
  // them, a relative name in the last folder.
  void entriesTaken_data() {
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("fps");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("path");
    QTest::newRow("whole seconds") << "1"
                                   << "4"
                                   << "a.mp4" << 4 << "@/a.mp4";
    QTest::newRow("decimal comma") << "2,5"
                                   << "4"
                                   << "a.MP4" << 10 << "@/a.MP4";
    QTest::newRow("half a frame up") << "0.625"
                                     << "4"
                                     << "a.mkv" << 3 << "@/a.mkv";
    QTest::newRow("below half down") << "0.6"
                                     << "4"
                                     << "@/a.mp4" << 2 << "@/a.mp4";
    QTest::newRow("hexadecimal") << "0x1.8p1"
                                 << "30"
                                 << "a.mp4" << 90 << "@/a.mp4";
  }
  void entriesTaken() {
    QFETCH(QString, seconds);
    QFETCH(QString, fps);
    QFETCH(QString, file);
    QFETCH(int, frames);
    QFETCH(QString, path);
    RememberFolder(Path("x.png"));
    PictureSettings shown;
    shown.view = kSpiral;
    TVideoDialog d(f, shown, 1, 40, QSize(800, 600));
    Fill(&d, "64x48", seconds, fps, QString(file).replace("@", dir->path()));
    QCOMPARE(d.ErrorLabel->text(), QString());
    QCOMPARE(d.ModalResult(), mrOk);
    QCOMPARE(d.Choice().frames, frames);
    QCOMPARE(d.Choice().fps, fps.toInt());
    QCOMPARE(d.Choice().width, 64);
    QCOMPARE(d.Choice().height, 48);
    QCOMPARE(d.Choice().path, QString(path).replace("@", dir->path()));
  }

  // The file the window writes is byte for byte the one of the command line
  // with the same arguments: the view shown, its limit and its colours.
  void videoIsTheCommandLines_data() {
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("colourKeys");
    QTest::addColumn<QString>("name");
    QTest::newRow("main window, order 2") << false << ""
                                          << "a.mp4";
    QTest::newRow("main window, Matroska") << false << ""
                                           << "a.mkv";
    QTest::newRow("whole screen, the bands") << true << ""
                                             << "a.mp4";
    QTest::newRow("whole screen, gece") << true << "r"
                                        << "a.mp4";
    QTest::newRow("whole screen, alev denser, offset") << true << "rr+]"
                                                       << "a.mp4";
  }
  void videoIsTheCommandLines() {
    QFETCH(bool, whole);
    QFETCH(QString, colourKeys);
    QFETCH(QString, name);
    // At 250 the automatic densities of the ends differ from the picture's.
    Show(kSpiral, 250, ChannelOrder::GreenBlueRed);
    QWidget* window = f;
    if (whole) {
      f->setFocus();
      QTest::keyClick(f, Qt::Key_F11);
      QVERIFY(Full());
      FullDrawn();
      for (const QChar key : colourKeys)
        QTest::keyClick(Full(), key.toLatin1());
      window = Full();
    }
    QSignalSpy ended(f->Video, &TVideoMaker::ended);
    PictureSettings shown;
    QVERIFY(StartVideo(window, "64x48", "1", "4", Path(name), &shown));
    QVERIFY(WaitEnded(ended));
    QCOMPARE(f->Status->PanelText(1), "Video yazıldı: " + Path(name));

    QStringList words = ZoomTo(ViewLine(shown.view, shown.limit, shown.order));
    if (const auto& scheme = f->FullScheme; whole && scheme) {
      words = words.mid(0, words.indexOf("--order"));
      words << "--colours" << QString::fromStdString(scheme->name);
      if (scheme->density != kAutoDensity)
        words << "--density" << QString::number(scheme->density) << "--offset"
              << QString::number(scheme->offset);
    }
    const Result r = Zoom(words + QStringList{"--size", "64x48", "--seconds", "1", "--fps", "4",
                                              "-o", Path("command-" + name)});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, kExitDone);
    // MP4 is the same file; Matroska's has an identifier of its own each
    // time, the command line's too: there the frames are the same.
    if (name.endsWith(".mp4")) {
      const QByteArray written = Bytes(Path(name));
      QVERIFY(!written.isEmpty());
      QVERIFY(written == Bytes(Path("command-" + name)));
    } else {
      int w = 0, h = 0, cw = 0, ch = 0;
      std::vector<std::vector<Colour>> frames, commandFrames;
      QVERIFY(DecodeVideo(Path(name), w, h, frames));
      QVERIFY(DecodeVideo(Path("command-" + name), cw, ch, commandFrames));
      QCOMPARE(frames.size(), std::size_t(4));
      QVERIFY(frames == commandFrames);
    }
    QCOMPARE(FilesIn(dir->path()), QStringList({name, "command-" + name}));
    QCOMPARE(boxes, QStringList());
  }

  // Stopped, a video leaves no file, not even its temporary one, and a file
  // of that name stays as it was.
  void stopLeavesNothing() {
    Show(kSpiral, 40);
    QFile old(Path("a.mp4"));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    QSignalSpy ended(f->Video, &TVideoMaker::ended);
    QVERIFY(StartVideo(f, "64x48", "3000", "30", Path("a.mp4")));
    QVERIFY(f->Video->Progress()->isVisible());
    AtFirstFrame([&] { f->Video->Progress()->StopBtn->click(); });
    QVERIFY(WaitEnded(ended));
    QVERIFY(!f->Video->Running());
    QVERIFY(!f->Video->Progress()->isVisible());
    QCOMPARE(f->Status->PanelText(1), "Video durduruldu, yazılmadı: " + Path("a.mp4"));
    QCOMPARE(FilesIn(dir->path()), QStringList{"a.mp4"});
    QCOMPARE(Bytes(Path("a.mp4")), QByteArray("old"));
  }

  // A video that cannot be written says why in the status bar.
  void failureNamed() {
    QSignalSpy ended(f->Video, &TVideoMaker::ended);
    ZoomSettings zoom;
    zoom.path = {View{}, kSpiral, 2};
    zoom.picture.width = 64;
    zoom.picture.height = 48;
    QVERIFY(QDir(dir->path()).mkdir("folder.mp4"));
    f->Video->Start(f, zoom, Path("folder.mp4"), 4);
    QVERIFY(WaitEnded(ended));
    QCOMPARE(f->Status->PanelText(1), "Video yazılamadı: " + Path("folder.mp4") + ": bu bir dizin");
    QCOMPARE(FilesIn(dir->path()), QStringList());
  }

  // During a video the windows draw, exactly; Ctrl+Shift+S shows the video
  // under way rather than a second dialog, its window over the one asked
  // from, back over the main window when the whole screen is left.
  void exploringGoesOn() {
    Show(kSpiral, 40);
    QSignalSpy ended(f->Video, &TVideoMaker::ended);
    QVERIFY(StartVideo(f, "64x48", "3000", "30", Path("a.mp4")));
    int dialogs = 0;
    QImage drawn, full;
    QPointer<QWidget> back;
    bool overFull = false;
    bool shownAgain = false, visibleOver = false, visibleBack = false, running = false;
    AtFirstFrame([&] {
      // Each cancelled if one came: one video at a time.
      QTimer watch;
      watch.setInterval(0);
      connect(&watch, &QTimer::timeout, this, [&] {
        if (auto* d = qobject_cast<TVideoDialog*>(QApplication::activeModalWidget())) {
          ++dialogs;
          d->CancelBtn->click();
        }
      });
      watch.start();
      f->Video->Progress()->hide();
      f->activateWindow();
      PressVideoKeys(f);
      shownAgain = f->Video->Progress()->isVisible();
      State().Go({-0.75L, -0.1L, 400.0L}, 4.0L);
      f->DrawBtnClick(nullptr);
      drawn = f->Image->Picture();
      f->setFocus();
      QTest::keyClick(f, Qt::Key_F11);
      FullDrawn();
      if (Full()) {
        full = Full()->Image->Picture();
        PressVideoKeys(Full());
        overFull = f->Video->Progress()->parentWidget() == Full();
        visibleOver = f->Video->Progress()->isVisible();
        QTest::keyClick(Full(), Qt::Key_Escape);
      }
      back = f->Video->Progress() ? f->Video->Progress()->parentWidget() : nullptr;
      visibleBack = f->Video->Progress() && f->Video->Progress()->isVisible();
      running = f->Video->Running();
      if (f->Video->Progress()) f->Video->Progress()->StopBtn->click();
    });
    QVERIFY(WaitEnded(ended));
    QVERIFY(running);
    QVERIFY(shownAgain);
    QCOMPARE(dialogs, 0);
    QCOMPARE(drawn, ReferenceMandelbrot({-0.75L, -0.1L, 400.0L}, 40, ChannelOrder::RedGreenBlue));
    QVERIFY(!full.isNull());
    QCOMPARE(full, ReferenceMandelbrot({-0.75L, -0.1L, 400.0L}, 40, ChannelOrder::RedGreenBlue,
                                       full.width(), full.height()));
    QVERIFY(overFull);
    QVERIFY(visibleOver);
    QVERIFY(back.data() == f);
    QVERIFY(visibleBack);
    QCOMPARE(FilesIn(dir->path()), QStringList());
  }

  // Closing the program during a video asks first, in plain text: no keeps
  // it running, the video going on; yes stops it, leaves no file and ends.
  void quitAsks() {
    Show(kSpiral, 40);
    QSignalSpy ended(f->Video, &TVideoMaker::ended);
    QVERIFY(StartVideo(f, "64x48", "3000", "30", Path("a<b>.mp4")));
    QString text;
    Qt::TextFormat format = Qt::RichText;
    bool runningAfterNo = false, terminatedAfterNo = true, asked = false;
    QString unfinished;
    AtFirstFrame([&] {
      unfinished = FilesIn(dir->path()).join(' ');
      WhenModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        format = box->textFormat();
        Button(box, "Hayır")->click();
      });
      f->close();
      runningAfterNo = f->Video->Running();
      terminatedAfterNo = Application->Terminated();
      WhenModal<QMessageBox>([&](QMessageBox* box) { Button(box, "Evet")->click(); });
      f->close();
      asked = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(asked, 300000);
    QVERIFY2(unfinished.startsWith(".a<b>.mp4."), qPrintable(unfinished));
    QCOMPARE(text, "Bir video yazılıyor: " + Path("a<b>.mp4") +
                       ". Durdurulup program kapatılsın mı? Yarım kalan dosya silinir.");
    QCOMPARE(format, Qt::PlainText);
    QVERIFY(runningAfterNo);
    QVERIFY(!terminatedAfterNo);
    QVERIFY(Application->Terminated());
    QVERIFY(!f->Video->Running());
    QCOMPARE(ended.count(), 0);
    QCOMPARE(FilesIn(dir->path()), QStringList());
  }
};

KD_TEST_MAIN(TestVideo)
#include "test_video.moc"
