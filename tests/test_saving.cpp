// Keeping a picture: the view written into the file exactly and read back,
// Ctrl+S in both windows, a save that fails, and Qt's own texts in the
// user's language.
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>

#include "ExactText.h"
#include "MainFixture.h"
#include "NumberText.h"
#include "PictureDialogs.h"
#include "PictureFile.h"
#include "RenderCommand.h"
#include "SavedPicture.h"
#include "SchemeText.h"
#include "TestMain.h"

using namespace kd;
using namespace kdtest;

Q_DECLARE_METATYPE(kd::PictureSettings)

namespace {

bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;  // the 80 bits, signed zeros told apart
}

bool SameSettings(const PictureSettings& a, const PictureSettings& b) {
  return a.julia == b.julia && a.juliaView == b.juliaView && a.order == b.order &&
         a.width == b.width && a.height == b.height && a.scheme == b.scheme &&
         (!a.julia || (SameBits(a.cRe, b.cRe) && SameBits(a.cIm, b.cIm))) &&
         (!HasView(a) || (SameBits(a.view.centerRe, b.view.centerRe) &&
                          SameBits(a.view.centerIm, b.view.centerIm) &&
                          SameBits(a.view.pixelScale, b.view.pixelScale) && a.limit == b.limit));
}

PictureSettings Mandelbrot(View v, int limit, ChannelOrder order) {
  PictureSettings s;
  s.view = v;
  s.limit = limit;
  s.order = order;
  return s;
}

QString Text(const TextChunks& texts, const char* key) {
  for (const auto& [k, v] : texts)
    if (k == key) return QString::fromStdString(v);
  return {};
}

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void PressSave(QWidget* window) {
  QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
}

}  // namespace

class TestSaving : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  TMainForm* f = nullptr;
  QStringList asked, boxes;
  QString answer;  // what the file dialog returns

  QString Path(const QString& name) const { return dir.filePath(name); }

 private slots:
  void init() {
    f = StartMainForm();
    asked.clear();
    boxes.clear();
    answer.clear();
    Application->SaveDialog = [this](const QString& suggested) {
      asked << suggested;
      return answer;
    };
    Application->ErrorBox = [this](const QString& caption, const QString& text) {
      boxes << caption + "|" + text;
    };
  }
  void cleanup() {
    StopMainForm();
    Application->SaveDialog = nullptr;
    for (const QString& name : FilesIn(dir.path()))
      QFile::remove(Path(name));
  }

  void viewReadsBackExactly_data() {
    QTest::addColumn<PictureSettings>("settings");
    const View deep{-0.743643887037151L, -0.131825904205330L, 4e12L};
    QTest::newRow("initial") << Mandelbrot(View{}, 250, ChannelOrder::RedGreenBlue);
    QTest::newRow("deep") << Mandelbrot(deep, 20000, ChannelOrder::GreenBlueRed);
    QTest::newRow("negative zeros")
        << Mandelbrot({-0.0L, -0.0L, 100}, 8, ChannelOrder::BlueRedGreen);
    QTest::newRow("subnormal centre, huge scale") << Mandelbrot(
        {0x1p-16440L, -0x1.8p-16400L, 0x1p+16000L}, 2147483647, ChannelOrder::RedGreenBlue);
    QTest::newRow("last bit") << Mandelbrot({-0.1L - 0x1p-66L, 1.0L / 3, 1.0L / 7}, 9,
                                            ChannelOrder::GreenBlueRed);
    PictureSettings scheme = Mandelbrot(deep, 20000, ChannelOrder::RedGreenBlue);
    scheme.scheme = PaletteScheme(*FindPalette("gökkuşağı"), 2147483647, -2147483647);
    QTest::newRow("a palette") << scheme;
    SchemeFault fault;
    scheme.scheme = ParseSchemeColours("#000000,#FFFFFF,#123456", &fault);
    scheme.scheme->density = 300;
    QTest::newRow("a list") << scheme;
    scheme.scheme->density = kAutoDensity;
    QTest::newRow("a list, auto") << scheme;
    PictureSettings julia;
    julia.julia = true;
    julia.cRe = 0.43L;
    julia.cIm = -1.0L / 3;
    julia.order = ChannelOrder::BlueRedGreen;
    QTest::newRow("julia") << julia;
    julia.juliaView = true;
    julia.view = {-0.1L - 0x1p-66L, 1.0L / 3, 1.0L / 7};
    julia.limit = 2147483647;
    QTest::newRow("a Julia view") << julia;
    julia.scheme = PaletteScheme(*FindPalette("alev"), 5, 7);
    julia.view = {-0.0L, -0.0L, 0x1p+16000L};
    QTest::newRow("a Julia view with a scheme") << julia;
  }
  void viewReadsBackExactly() {
    QFETCH(PictureSettings, settings);
    const TextChunks written = DescribePicture(settings);
    QCOMPARE(WritePng(QImage(400, 320, QImage::Format_RGB32), written, Path("v.png")), Reason());
    TextChunks texts;
    QSize size;
    Reason error;
    QVERIFY(ReadPng(Path("v.png"), texts, size, error));
    QCOMPARE(size, QSize(400, 320));
    for (const auto& chunk : written)
      QCOMPARE(Text(texts, chunk.first.c_str()), QString::fromStdString(chunk.second));
    const auto read = ReadPicture(texts, PictureSettings{}, nullptr);
    QVERIFY(read);
    QVERIFY(SameSettings(*read, settings));
    // The decimal texts are exact too, but for the sign of a zero, which they
    // leave out as the status bar does.
    const QString decimal = Text(texts, settings.julia ? "JuliaCDecimal" : "CentreDecimal");
    const auto c = ParseComplex(decimal.toStdString());
    QVERIFY(c);
    const auto same = [](Extended read, Extended value) {
      return value == 0 ? read == 0 && !std::signbit(read) : SameBits(read, value);
    };
    QVERIFY(same(c->first, settings.julia ? settings.cRe : settings.view.centerRe));
    QVERIFY(same(c->second, settings.julia ? settings.cIm : -settings.view.centerIm));
    QCOMPARE(Text(texts, "Software"), QStringLiteral("Kiviosa dodidu 3.5"));
  }

  void readableTexts() {
    // What a person reading the file's texts finds.
    const TextChunks t =
        DescribePicture(Mandelbrot({-0.75L, -0.125L, 400}, 1000, ChannelOrder::GreenBlueRed));
    QCOMPARE(Text(t, "Picture"), QStringLiteral("Mandelbrot"));
    QCOMPARE(Text(t, "Centre"), QStringLiteral("-0xcp-4,0x8p-6"));  // c = -0.75 + 0.125i
    QCOMPARE(Text(t, "CentreDecimal"), QStringLiteral("-0.75,0.125"));
    QCOMPARE(Text(t, "PixelsPerUnit"), QStringLiteral("0xc.8p+5"));
    QCOMPARE(Text(t, "PixelsPerUnitDecimal"), QStringLiteral("400"));
    QCOMPARE(Text(t, "IterationLimit"), QStringLiteral("1000"));
    QCOMPARE(Text(t, "ColourOrder"), QStringLiteral("2"));
    // The initial view's centre reads as the status bar shows it, "-0.5+0i",
    // exactly too: its zero is not made negative on the way upwards.
    const TextChunks initial = DescribePicture(Mandelbrot(View{}, 250, ChannelOrder::RedGreenBlue));
    QCOMPARE(Text(initial, "CentreDecimal"), QStringLiteral("-0.5,0"));
    QCOMPARE(Text(initial, "Centre"), QStringLiteral("-0x8p-4,0x0p+0"));
  }

  void numbersAcceptedAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<long double>("value");
    QTest::newRow("hexadecimal") << "0x1.8p-1" << true << 0.75L;
    QTest::newRow("negative hexadecimal") << "-0xcp-4" << true << -0.75L;
    QTest::newRow("decimal") << "-0.5" << true << -0.5L;
    QTest::newRow("exponent") << "4e12" << true << 4e12L;
    QTest::newRow("plus sign") << "+2" << true << 2.0L;
    QTest::newRow("leading space") << " 1" << false << 0.0L;
    QTest::newRow("trailing space") << "1 " << false << 0.0L;
    QTest::newRow("decimal comma") << "0,5" << false << 0.0L;
    QTest::newRow("empty") << "" << false << 0.0L;
    QTest::newRow("bare 0x") << "0x" << false << 0.0L;
    QTest::newRow("nan") << "nan" << false << 0.0L;
    QTest::newRow("infinity") << "-inf" << false << 0.0L;
    QTest::newRow("overflow") << "1e5000" << false << 0.0L;
  }
  void numbersAcceptedAsWritten() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(long double, value);
    const auto v = ParseReal(text.toStdString());
    QCOMPARE(bool(v), valid);
    if (valid) QVERIFY(SameBits(*v, value));
  }

  void ctrlSSavesTheShownPicture() {
    // Zoomed once, then the limit and colours changed without drawing: the
    // file holds the picture on screen and the view it was drawn with.
    f->PageControl->setCurrentWidget(f->TabSheet1);
    Click(f->Box, 150, 100);
    const PictureSettings drawn = f->ShownPicture;
    const QImage picture = f->Image->Picture().convertToFormat(QImage::Format_RGB32);
    f->EditBox->InnerEdit->setText("777");
    f->RadioButton3->setChecked(true);
    answer = Path("zoomed.png");
    PressSave(f);
    QCOMPARE(boxes, QStringList());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(QFileInfo(asked[0]).fileName(), QStringLiteral("mandelbrot-2x-250.png"));
    QCOMPARE(QImage(answer).convertToFormat(QImage::Format_RGB32), picture);
    TextChunks texts;
    QSize size;
    Reason error;
    QVERIFY(ReadPng(answer, texts, size, error));
    const auto read = ReadPicture(texts, PictureSettings{}, nullptr);
    QVERIFY(read);
    QVERIFY(SameSettings(*read, drawn));
    QVERIFY(SameBits(read->view.centerRe, State().CurrentView().centerRe));
    QCOMPARE(read->limit, 250);
    // The next dialog starts in the folder saved to, also after a restart:
    // the desktop's settings keep it.
    QCOMPARE(QSettings("kiviosa-dodidu", "kiviosa-dodidu").value("LastFolder").toString(),
             dir.path());
    answer.clear();  // cancelled: nothing written, nothing said
    PressSave(f);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1], Path("mandelbrot-2x-250.png"));
    QCOMPARE(FilesIn(dir.path()), QStringList({"zoomed.png"}));
    QCOMPARE(boxes, QStringList());
    // The command draws the same picture from the file.
    QString out, err;
    QTextStream o(&out), e(&err);
    const std::atomic<bool> stop{false};
    QCOMPARE(RunRender({"--from", Path("zoomed.png"), "-o", Path("again.png")}, o, e, stop, false),
             kExitDone);
    QCOMPARE(QImage(Path("again.png")).convertToFormat(QImage::Format_RGB32), picture);
  }

  // A last folder in the settings whose name is not what it reaches (a byte
  // that is not UTF-8, which Qt gives as U+FFFD's bytes) is not used.
  void lastFolderThatNamesAnother() {
    QVERIFY(QDir().mkdir(Path("\uFFFD")));
    const QString stored = dir.path() + "/" + QChar(0xDCFF);
    QSettings("kiviosa-dodidu", "kiviosa-dodidu").setValue("LastFolder", stored);
    QCOMPARE(QSettings("kiviosa-dodidu", "kiviosa-dodidu").value("LastFolder").toString(), stored);
    PressSave(f);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(!asked[0].startsWith(dir.path()), qPrintable(asked[0]));
    QVERIFY(QDir().rmdir(Path("\uFFFD")));
  }

  // The file dialogs list a folder, with every row's icon and type, and open
  // no file in it: Qt's own guess of a type reads a file whose name says
  // nothing, and on some that never returns (/proc/kmsg, as root). Seen by
  // inotify; the dialog is Qt's own, whatever the desktop offers.
  void dialogsOpenNoFile_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+S") << int(Qt::Key_S);
    QTest::newRow("Ctrl+O") << int(Qt::Key_O);
  }
  void dialogsOpenNoFile() {
    QFETCH(int, key);
    const QString folder = Path("listed");
    QVERIFY(QDir().mkpath(folder));
    QImage(4, 4, QImage::Format_RGB32).save(folder + "/x.png");
    const QByteArray png = Contents(folder + "/x.png");
    for (const char* name : {"picture", "notes.txt"}) {
      QFile file(folder + "/" + name);  // a PNG file, whatever its name says
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
    }
    QSettings("kiviosa-dodidu", "kiviosa-dodidu").setValue("LastFolder", folder);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS) >=
            0);
    Application->SaveDialog = nullptr;
    bool ownDialog = false, hooked = false, loaded = false;
    QStringList rows;
    int turns = 0;
    std::function<void()> turn = [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
      if (model && !hooked) {
        hooked = true;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog,
                         [&](const QString& path) { loaded = loaded || path == folder; });
        // As a user types "*": every file shows, with its icon and type.
        dialog->setNameFilter("*");
      }
      // Each turn of the event loop lets the listing come in; a bound, not a clock.
      const QModelIndex root = model ? model->index(folder) : QModelIndex();
      if ((!model || !loaded || model->rowCount(root) < 3) && ++turns < 200000) {
        QTimer::singleShot(0, turn);
        return;
      }
      if (!dialog) return;
      ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
      for (int r = 0; r < model->rowCount(root); ++r) {
        model->data(model->index(r, 0, root), Qt::DecorationRole);
        rows << model->data(model->index(r, 0, root)).toString();
        model->data(model->index(r, 2, root));  // the type
      }
      dialog->reject();
    };
    QTimer::singleShot(0, turn);
    QTest::keyClick(f, Qt::Key(key), Qt::ControlModifier);
    QCoreApplication::processEvents();
    rows.sort();
    QCOMPARE(rows, QStringList({"notes.txt", "picture", "x.png"}));
    QVERIFY(ownDialog);
    QStringList opened;  // the files opened in the folder; the folder itself has no name
    char events[4096];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        if (e->len > 0) opened << QString::fromUtf8(e->name);
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    close(watch);
    QCOMPARE(opened, QStringList());
    QCOMPARE(boxes, QStringList());
    QDir(folder).removeRecursively();
  }

  // Ctrl+S during a drawing saves nothing and says why in the status bar,
  // with no box: the drawing goes on to its end.
  void ctrlSDuringADrawingSavesNothing() {
    answer = Path("early.png");
    int pressed = 0;
    QString said;
    const int pictures = f->Image->PictureChanges();
    auto atColumn = OnceAtColumn(f, 100, [&] {
      ++pressed;
      PressSave(f);
      said = f->Status->PanelText(1);
    });
    f->DrawBtnClick(nullptr);
    QCOMPARE(pressed, 1);
    QCOMPARE(asked, QStringList());
    QCOMPARE(boxes, QStringList());
    QCOMPARE(said, QStringLiteral("Resim henüz çiziliyor, kaydedilmedi: çizim bitince yeniden "
                                  "kaydedin."));
    QCOMPARE(f->Image->PictureChanges(), pictures + 1);
    QCOMPARE(FilesIn(dir.path()), QStringList());
    PressSave(f);  // once drawn it saves
    QCOMPARE(asked.size(), 1);
    QVERIFY(QFile::exists(answer));
  }

  void juliaWindowSavesItsPicture() {
    f->PageControl->setCurrentWidget(f->TabSheet2);
    answer = Path("julia.png");
    int duringDrawing = -1;
    QImage shown;
    QString suggested;
    WhenJuliaWindowDrawn([&](TJuliaForm* j) {
      shown = j->Image->Picture().convertToFormat(QImage::Format_RGB32);
      PressSave(j);
      suggested = asked.value(0);
      j->CloseBtn->click();
    });
    // A Ctrl+S at the first columns of the window's drawing saves nothing.
    auto early = std::make_unique<QTimer>();
    early->setInterval(0);
    QObject::connect(early.get(), &QTimer::timeout, [&] {
      if (!JuliaForm || JuliaForm->Gauge->Progress() < 1) return;
      early->stop();
      PressSave(JuliaForm);
      duringDrawing = int(asked.size());
    });
    early->start();
    Press(f->Box, 250, 100);
    Release(f->Box, 250, 100);
    QCOMPARE(duringDrawing, 0);
    QCOMPARE(boxes, QStringList{"Kiviosa dodidu|Resim henüz çiziliyor, kaydedilmedi: çizim bitince "
                                "yeniden kaydedin."});
    QCOMPARE(asked.size(), 1);
    const QString c = U16(CoordinateText(State().JuliaRe(), State().JuliaIm()));
    QCOMPARE(QFileInfo(suggested).fileName(), "julia(" + c + ").png");
    const QImage saved = QImage(answer).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(saved, shown);
    QCOMPARE(saved, ReferenceJulia(State().JuliaRe(), State().JuliaIm(), kDetail,
                                   ChannelOrder::RedGreenBlue, 400, 320));
    TextChunks texts;
    QSize size;
    Reason error;
    QVERIFY(ReadPng(answer, texts, size, error));
    const auto read = ReadPicture(texts, PictureSettings{}, nullptr);
    QVERIFY(read && read->julia);
    QVERIFY(SameBits(read->cRe, State().JuliaRe()));
    QVERIFY(SameBits(read->cIm, State().JuliaIm()));
  }

  void failedSaveKeepsTheOldFile_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("disk full") << "full";
    QTest::newRow("folder missing") << "missing";
    QTest::newRow("folder not writable") << "readonly";
  }
  void failedSaveKeepsTheOldFile() {
    QFETCH(QString, how);
    QString folder = dir.path();
    if (how == "missing") folder = Path("gone");
    if (how == "readonly") {
      if (geteuid() == 0) QSKIP("a root user writes into any folder");
      folder = Path("locked");
      QVERIFY(QDir().mkdir(folder));
    }
    const QString target = folder + "/old.png";
    const QByteArray old = "an older picture";
    if (how != "missing") {
      QFile file(target);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(old);
    }
    if (how == "readonly") QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    answer.clear();  // where the dialog starts before the failure
    PressSave(f);
    answer = target;
    // A file size limit makes the disk full for this process, also for root.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    if (how == "full") {
      rlimit small = before;
      small.rlim_cur = 4096;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    PressSave(f);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previousHandler);
    if (how == "readonly")
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(boxes.size(), 1);
    const QString box = boxes[0];
    QVERIFY2(box.startsWith("Kiviosa dodidu|\"" + target + "\" kaydedilemedi: "), qPrintable(box));
    // With the system's reason.
    QVERIFY2(!box.contains("Unknown error") &&
                 box.size() > QString("Kiviosa dodidu|\"" + target + "\" kaydedilemedi: .").size(),
             qPrintable(box));
    if (how != "missing") {
      QCOMPARE(Contents(target), old);
      QCOMPARE(FilesIn(folder), QStringList({"old.png"}));  // no temporary file left
    }
    // The next dialog starts where the one before the failure did.
    answer.clear();
    PressSave(f);
    QCOMPARE(asked.size(), 3);
    QCOMPARE(QFileInfo(asked[2]).absolutePath(), QFileInfo(asked[0]).absolutePath());
  }

  // Qt's own texts are Turkish, as the window is, whatever the locale.
  void qtTextsAreTurkish() {
    QMessageBox box(QMessageBox::Critical, "t", "x", QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("Tamam"));
    std::unique_ptr<QMenu> menu(f->EditBox->InnerEdit->createStandardContextMenu());
    QStringList entries;
    for (QAction* a : menu->actions())
      entries << a->text().section('\t', 0, 0);
    QVERIFY2(entries.contains("&Kopyala"), qPrintable(entries.join(", ")));
  }

  void qtTextsInTheUsersLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("copy");
    QTest::newRow("Turkish") << "tr_TR"
                             << "Tamam"
                             << "&Kopyala";
    QTest::newRow("English") << "en_GB"
                             << "OK"
                             << "&Copy";
  }
  void qtTextsInTheUsersLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, ok);
    QFETCH(QString, copy);
    QVERIFY(Application->LoadQtTranslations(QLocale(locale)));
    // The error box's button and an edit field's context menu.
    QMessageBox box(QMessageBox::Critical, "t", "x", QMessageBox::Ok);
    const QString button = box.button(QMessageBox::Ok)->text();
    std::unique_ptr<QMenu> menu(f->EditBox->InnerEdit->createStandardContextMenu());
    QStringList entries;
    for (QAction* a : menu->actions())
      entries << a->text().section('\t', 0, 0);
    Application->LoadQtTranslations(QLocale::c());
    QCOMPARE(button, ok);
    QVERIFY2(entries.contains(copy), qPrintable(entries.join(", ")));
  }
};

KD_TEST_MAIN(TestSaving)
#include "test_saving.moc"
