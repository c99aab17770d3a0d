// The "render" command: the same pictures as the window, any size, the view
// carried in the file and read back, the argument errors, and an interrupt
// that leaves no file.
#include <dirent.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

#include "CommandRun.h"
#include "MainFixture.h"
#include "PictureDialogs.h"
#include "PictureFile.h"
#include "PlainLoop.h"
#include "RenderCommand.h"
#include "SavedPicture.h"
#include "SchemeText.h"
#include "TestMain.h"

using namespace kd;
using namespace kdtest;

// Tests the render command from three sides: in this process through Render, as a child process
// with its own environment, and as a child on a pseudo-terminal. Pictures are compared with those
// of the window, of plain reference loops, or of a second command that asks for the same thing
// directly, and the PNG's texts are read back to follow the view through a file. The tests share
// one temporary folder, which is emptied after each row, so a list of its files shows what a
// command left behind. Their order matters, because tests that draw in this process come before
// those that use QProcess.
Q_DECLARE_METATYPE(kd::View)
Q_DECLARE_METATYPE(kd::Extended)

namespace {

// The program started with no display of any kind.
void WithoutDisplay(QProcess& p) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // XDG_RUNTIME_DIR goes too, because a Wayland client with no WAYLAND_DISPLAY still looks there
  // for the default socket. QT_QPA_PLATFORM goes so that a test run under an offscreen setting
  // does not pass it on.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
    env.remove(QLatin1String(name));
  p.setProcessEnvironment(env);
}

// The command line that asks for view as the window shows it: the centre as
// the readout gives it, the imaginary part growing upwards.
QStringList ViewArguments(const View& v) {
  // The numbers are written in hexadecimal, so that the command reads back the very bits of the
  // view; a short decimal text could name a neighbouring value.
  return {"--centre", Hex(v.centerRe) + "," + Hex(-v.centerIm), "--scale", Hex(v.pixelScale)};
}

// Both sides of a comparison need the same pixel format, or images with equal colours could
// differ. A file that cannot be read gives a null image.
QImage Read(const QString& path) {
  return QImage(path).convertToFormat(QImage::Format_RGB32);
}

TextChunks Texts(const QString& path) {
  TextChunks texts;
  QSize size;
  Reason error;
  // A failed read is only logged, and what was read so far is returned, so it is the caller's
  // comparison of the texts that fails.
  if (!ReadPng(path, texts, size, error)) qWarning() << error.english;
  return texts;
}

QStringList FilesIn(const QString& folder) {
  // Hidden files are listed too, so a temporary file under a dotted name would show up. The list
  // is sorted by name, an order the expected lists follow.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// x * n / d as extended arithmetic gives it, the product rounded to 64 bits
// and then the quotient, worked out on integers: x = m * 2^e exactly, each
// rounding to nearest with ties to even.
Extended RoundTo64(unsigned __int128 m, int e, bool sticky) {
  // Rounds m * 2^e to a 64-bit significand. The flag sticky says that something other than zero
  // was already cut off below m, which matters when the bits dropped here are exactly half.
  int bits = 0;
  for (unsigned __int128 t = m; t; t >>= 1)
    ++bits;
  // A value this short is returned unrounded, so a caller that sets sticky has to pass more than
  // 64 bits.
  if (bits <= 64) return std::ldexp(Extended(std::uint64_t(m)), e);  // exact: nothing follows
  const int shift = bits - 64;
  std::uint64_t keep = std::uint64_t(m >> shift);
  const unsigned __int128 rest = m & (((unsigned __int128)(1) << shift) - 1);
  const unsigned __int128 half = (unsigned __int128)(1) << (shift - 1);
  // Above half goes up. At exactly half, a cut-off remainder makes it more than half; without one,
  // the value goes up only if its last kept bit is odd.
  if (rest > half || (rest == half && (sticky || (keep & 1)))) {
    // Rounding up 64 ones gives 2^64, which wraps to 0 in keep, so that power of two is returned
    // directly.
    if (++keep == 0) return std::ldexp(1.0L, e + shift + 64);
  }
  return std::ldexp(Extended(keep), e + shift);
}
// Works for a positive x and positive n and d, on a long double whose significand has 64 bits. The
// product and the quotient are rounded separately, as two extended operations would be.
Extended TimesOver(Extended x, int n, int d) {
  int e;
  // frexp gives a fraction from 0.5 up to 1, and 64 more binary places make it an integer of
  // exactly 64 bits with no loss.
  const std::uint64_t m = std::uint64_t(std::ldexp(std::frexp(x, &e), 64));  // x = m * 2^(e-64)
  const Extended product = RoundTo64((unsigned __int128)(m) * unsigned(n), e - 64, false);
  const std::uint64_t p = std::uint64_t(std::ldexp(std::frexp(product, &e), 64));
  // Shifting by 63 keeps the dividend under 2^127 and at least 2^126. Divided by an int it still
  // has over 90 bits, so RoundTo64 never takes its short way out with a remainder pending.
  const unsigned __int128 wide = (unsigned __int128)(p) << 63;
  return RoundTo64(wide / unsigned(d), e - 64 - 63, wide % unsigned(d) != 0);
}

// A missing key gives an empty string, which one test uses to show that a text is absent.
QString TextOf(const TextChunks& texts, const char* key) {
  for (const auto& [k, v] : texts)
    if (k == key) return QString::fromStdString(v);
  return {};
}

// The program run in folder with its arguments as bytes, as a shell passes
// them (QProcess takes text), with no display: its status and its errors.
std::pair<int, QByteArray> RunBytes(const QByteArray& folder, const QByteArrayList& arguments) {
  // execve takes pointers to non-const characters though it does not write through them. They lead
  // into the caller's byte arrays, which outlive the call.
  std::vector<char*> argv{const_cast<char*>(KD_BINARY)};
  for (const QByteArray& a : arguments)
    argv.push_back(const_cast<char*>(a.constData()));
  argv.push_back(nullptr);
  QByteArrayList environment;
  // The display variables are left out by copying the rest, so this process keeps its own
  // environment. The list has to live until the exec, because envp points into it.
  for (char** e = environ; *e; ++e)
    if (!QByteArray(*e).startsWith("DISPLAY=") && !QByteArray(*e).startsWith("WAYLAND_DISPLAY=") &&
        !QByteArray(*e).startsWith("QT_QPA_PLATFORM="))
      environment << *e;
  std::vector<char*> envp;
  for (const QByteArray& e : environment)
    envp.push_back(const_cast<char*>(e.constData()));
  envp.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {-1, {}};
  // Both pointer arrays are ready before the fork. In a process with other threads the child may
  // call only async-signal-safe functions until the exec, and allocating memory is not among them.
  const pid_t pid = fork();
  if (pid == 0) {
    // Only the error stream goes into the pipe; the child's standard output stays that of the
    // test.
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    if (chdir(folder.constData()) == 0) execve(KD_BINARY, argv.data(), envp.data());
    // Reached when the folder cannot be entered or the program cannot be started. _exit skips the
    // exit handlers and stream buffers copied from the parent, and 127 is the status a shell gives
    // for a command it cannot find.
    _exit(127);
  }
  // The parent's copy of the writing end has to go, or the read loop would wait forever for an end
  // of file.
  close(pipeEnds[1]);
  QByteArray err;
  char buf[512];
  // The pipe is emptied before waitpid, since a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(pipeEnds[0], buf, sizeof buf)) > 0;)
    err.append(buf, n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and is reported as -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

}  // namespace

// Qt Test runs the slots in the order of their declaration, initTestCase once before them and
// cleanup after each row. Moving a slot can therefore change what has already run in this process.
class TestCommand : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }

 private slots:
  // The command runs with no window and none of its Turkish, as the program
  // runs it: Qt's own messages are English.
  void initTestCase() { Application->LoadQtTranslations(QLocale::c()); }
  void cleanup() {
    // Emptying the folder lets the next row compare the complete list of files with what it
    // expects.
    for (const QString& name : FilesIn(dir.path()))
      QFile::remove(Path(name));
    // What only bytes name, and what names as bytes make.
    ::unlink((QFile::encodeName(dir.path()) + "/\xff.png").constData());
    QFile::remove(Path("link.png"));
    // This one is a folder, which the list of files above does not include.
    QDir(Path("\uFFFD")).removeRecursively();
  }

  void windowPictureEqualsCommand_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("order");
    // Two zooms one after the other, so the centre and the scale are results of the window's
    // arithmetic and not round numbers.
    const View zoomed = ZoomedIn(ZoomedIn(View{}, 300, 100, 400, 320, 4), 50, 250, 400, 320, 8);
    const View deep{-0.743643887037151L, -0.131825904205330L, 1e12L};
    QTest::newRow("initial") << View{} << "250" << 1;
    QTest::newRow("initial, green first") << View{} << "250" << 2;
    QTest::newRow("zoomed, 1000") << zoomed << "1000" << 3;
    QTest::newRow("zoomed, limit below 8") << zoomed << "3" << 1;
    QTest::newRow("deep, 5000") << deep << "5000" << 2;
    // $3E8 is 3 * 256 + 14 * 16 + 8 = 1000. The same text goes into the window's edit box and to
    // the command, so both have to read the notation alike.
    QTest::newRow("deep, hexadecimal limit") << deep << "$3E8" << 1;
  }
  void windowPictureEqualsCommand() {
    QFETCH(View, view);
    QFETCH(QString, limit);
    QFETCH(int, order);
    TMainForm* f = StartMainForm();
    f->State.Store(view);
    // The limit goes in as typed text, so the window's own reading of it is part of what is
    // compared.
    f->EditBox->InnerEdit->setText(limit);
    QRadioButton* radio[] = {f->RadioButton1, f->RadioButton2, f->RadioButton3};
    // The orders are numbered from 1 and the array from 0.
    radio[order - 1]->setChecked(true);
    f->DrawBtnClick(nullptr);
    // The picture is taken while the form still exists, because StopMainForm comes next.
    const QImage window = f->Image->Picture().convertToFormat(QImage::Format_RGB32);
    StopMainForm();

    // No --size is given, so this also holds the command's default size to that of the window.
    const Result r =
        Render(ViewArguments(view) + QStringList{"--limit", limit, "--order",
                                                 QString::number(order), "-o", Path("p.png")});
    QCOMPARE(r.status, kExitDone);
    QCOMPARE(r.err, QString());
    QCOMPARE(Read(Path("p.png")), window);
  }

  void otherSizesFollowTheMapping_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("limit");
    const View off{-0.7453L, -0.1127L, 20000.0L};  // off the axis: every row computed
    QTest::newRow("1600x1280 initial") << View{} << 1600 << 1280 << 300;
    QTest::newRow("1600x1280 off the axis") << off << 1600 << 1280 << 500;
    QTest::newRow("odd 401x321") << View{} << 401 << 321 << 250;
    // 7 / 2 is 3 and 3 / 2 is 1, so pixel (3, 1) is the centre. At 1x1 the only pixel is the
    // centre itself.
    QTest::newRow("odd 7x3 off the axis") << off << 7 << 3 << 500;
    QTest::newRow("1x1") << off << 1 << 1 << 500;
  }
  void otherSizesFollowTheMapping() {
    QFETCH(View, view);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, limit);
    const Result r = Render(ViewArguments(view) +
                            QStringList{"--limit", QString::number(limit), "--size",
                                        QString("%1x%2").arg(w).arg(h), "-o", Path("big.png")});
    QCOMPARE(r.status, kExitDone);
    const QImage got = Read(Path("big.png"));
    QCOMPARE(got.size(), QSize(w, h));
    // Pixel (X, Y) is c = (X - w div 2) / scale + centre: the middle pixel is
    // the centre, also for odd sizes. Sampled: corners, middle, and a spread.
    QList<QPoint> samples = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}};
    // A fixed start gives the same sample points in each run. The unsigned product wraps at 2^64,
    // and the coordinates come from higher bits, since the low bits of such a generator repeat
    // after few steps.
    std::uint64_t s = 12345;
    for (int i = 0; i < 1500; ++i) {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      samples.append({int((s >> 33) % std::uint64_t(w)), int((s >> 13) % std::uint64_t(h))});
    }
    for (const QPoint p : samples) {
      // Computed in extended precision in the same order as the mapping above, so that the plain
      // count can be expected to agree exactly, even where neighbouring counts differ.
      const long double cr = (long double)(p.x() - w / 2) / view.pixelScale + view.centerRe;
      const long double ci = (long double)(p.y() - h / 2) / view.pixelScale + view.centerIm;
      // The command was given no --order, so the first one is expected, which the plain loop
      // numbers 0.
      const std::uint32_t want = PlainColour(PlainCount(cr, ci, limit), limit, 0);
      const QRgb pixel = got.pixel(p);
      // Put together with red in the low byte, the layout in which PlainColour returns its result.
      const std::uint32_t have =
          std::uint32_t(qRed(pixel) | qGreen(pixel) << 8 | qBlue(pixel) << 16);
      QVERIFY2(have == want, qPrintable(QString("pixel %1,%2").arg(p.x()).arg(p.y())));
    }
  }

  // With a scheme: the picture's counts coloured by it, the scheme and the
  // density drawn with in the file, and the same picture from the file again.
  void schemePictures_data() {
    QTest::addColumn<QStringList>("scheme");
    QTest::addColumn<QString>("colours");  // the file's texts
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("offset");
    // The file records the number that the automatic density came to, not the word auto. The
    // palette's name is stored in its ASCII spelling.
    QTest::newRow("a palette, auto") << QStringList{"--colours", "Şafak"} << "safak"
                                     << "94"
                                     << "0";
    // The colours are given in capitals and stored in small letters, so the text in the file does
    // not depend on how they were typed.
    QTest::newRow("a list, shifted")
        << QStringList{"--colours", "#FF0000,#00ff00,#0000ff", "--density", "50", "--offset", "-7"}
        << "#ff0000,#00ff00,#0000ff"
        << "50"
        << "-7";
  }
  void schemePictures() {
    QFETCH(QStringList, scheme);
    QFETCH(QString, colours);
    QFETCH(QString, density);
    QFETCH(QString, offset);
    const View spiral{-0.743643887037151L, -0.131825904205330L, 1e5L};
    const QStringList size{"--limit", "5000", "--size", "80x64"};
    Result r = Render(ViewArguments(spiral) + size + scheme + QStringList{"-o", Path("s.png")});
    QCOMPARE(r.status, kExitDone);
    QCOMPARE(r.err, QString());
    const TextChunks texts = Texts(Path("s.png"));
    auto text = [&](const char* key) {
      for (const auto& [k, v] : texts)
        if (k == key) return QString::fromStdString(v);
      return QString();
    };
    QCOMPARE(text("ColourScheme"), colours);
    QCOMPARE(text("Density"), density);
    QCOMPARE(text("Offset"), offset);
    // The expected pixels are built from settings written out here plus the texts found in the
    // file, so the texts have to be enough to colour the picture again.
    PictureSettings s;
    s.view = spiral;
    s.limit = 5000;
    s.width = 80;
    s.height = 64;
    SchemeFault fault;
    s.scheme = ParseSchemeColours(colours.toStdString(), &fault);
    // The number from the file is used as a fixed density; had it been stored wrongly, the colours
    // below would differ.
    s.scheme->density = density.toInt();
    s.scheme->offset = offset.toInt();
    std::vector<std::uint32_t> counts;
    QVERIFY(RenderCounts(s, 2, std::atomic<bool>{false}, counts));
    std::vector<Colour> pixels;
    ColourPicture(s, counts, 2, pixels);
    const QImage picture = Read(Path("s.png"));
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 80; ++x) {
        const QRgb p = picture.pixel(x, y);
        QCOMPARE(Colour(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16),
                 pixels[std::size_t(y * 80 + x)]);
      }
    r = Render({"--from", Path("s.png"), "-o", Path("again.png")});
    QCOMPARE(r.status, kExitDone);
    // The second file is made from the first with no other option, so view, size, limit and scheme
    // all have to come from its content.
    QCOMPARE(Read(Path("again.png")), picture);
    QCOMPARE(Texts(Path("again.png")), texts);
    // The file's scheme, another palette at its density and offset.
    r = Render({"--from", Path("s.png"), "--colours", "gece", "-o", Path("other.png")});
    QCOMPARE(r.status, kExitDone);
    const TextChunks other = Texts(Path("other.png"));
    QVERIFY(std::find(other.begin(), other.end(),
                      std::pair<std::string, std::string>("Density", density.toStdString())) !=
            other.end());
    QVERIFY(Read(Path("other.png")) != picture);
  }

  void juliaEqualsTheDetailPicture_data() {
    QTest::addColumn<QString>("c");
    QTest::addColumn<long double>("re");
    QTest::addColumn<long double>("im");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("window size") << "0.43,0.48" << 0.43L << 0.48L << 400 << 320;
    // These are -1.5 / 2 = -0.75 and 1 / 8 = 0.125, both exact in binary.
    QTest::newRow("hexadecimal, larger") << "-0x1.8p-1,0x1p-3" << -0.75L << 0.125L << 800 << 640;
    QTest::newRow("odd size") << "-0.12,0.75" << -0.12L << 0.75L << 301 << 199;
  }
  void juliaEqualsTheDetailPicture() {
    QFETCH(QString, c);
    QFETCH(long double, re);
    QFETCH(long double, im);
    QFETCH(int, w);
    QFETCH(int, h);
    const Result r = Render({"--julia", c, "--order", "3", "--size", QString("%1x%2").arg(w).arg(h),
                             "-o", Path("j.png")});
    QCOMPARE(r.status, kExitDone);
    // The imaginary part of c is passed on with the sign it was typed with. The centre of a view,
    // in contrast, has its sign turned.
    QCOMPARE(Read(Path("j.png")),
             ReferenceJulia(re, im, kDetail, ChannelOrder::BlueRedGreen, w, h));
  }

  void fromRedrawsTheSavedView() {
    const View deep{-0.743643887037151L, 0.131825904205330L, 3e11L};
    QCOMPARE(Render(ViewArguments(deep) + QStringList{"--limit", "3000", "--order", "2", "--size",
                                                      "480x360", "-o", Path("a.png")})
                 .status,
             kExitDone);
    // With nothing but --from, the limit, the order and the size come from the file as well as the
    // view.
    QCOMPARE(Render({"--from", Path("a.png"), "-o", Path("b.png")}).status, kExitDone);
    QCOMPARE(Read(Path("b.png")), Read(Path("a.png")));
    QCOMPARE(Texts(Path("b.png")), Texts(Path("a.png")));
    // The total the scale implies, 3e9 as a 6-byte real, comes back with the view.
    const TextChunks texts = Texts(Path("a.png"));
    // The total is the scale over 100: 3e11 / 100 = 3e9, which is 0xB2D05E00, or 0xb.2d05e times
    // 2^28.
    QVERIFY(std::find(texts.begin(), texts.end(),
                      std::pair<std::string, std::string>("TotalZoom", "0xb.2d05ep+28")) !=
            texts.end());
    // Another size and limit: the same as asking for them directly.
    QCOMPARE(Render({"--from", Path("a.png"), "--size", "200x150", "--limit", "500", "-o",
                     Path("c.png")})
                 .status,
             kExitDone);
    QCOMPARE(Render(ViewArguments(deep) + QStringList{"--limit", "500", "--order", "2", "--size",
                                                      "200x150", "-o", Path("d.png")})
                 .status,
             kExitDone);
    QCOMPARE(Read(Path("c.png")), Read(Path("d.png")));
    // A file's own total is kept, whatever its scale implies.
    PictureSettings seven;
    // The default scale would imply a total of 1, so a 7 in the new file can only have come from
    // the old one. 7 is written as 0xe times 2^-1.
    QCOMPARE(WritePng(QImage(4, 4, QImage::Format_RGB32), DescribePicture(seven, 7.0L),
                      Path("seven.png")),
             Reason());
    QCOMPARE(Render({"--from", Path("seven.png"), "-o", Path("e.png")}).status, kExitDone);
    const TextChunks again = Texts(Path("e.png"));
    QVERIFY(std::find(again.begin(), again.end(),
                      std::pair<std::string, std::string>("TotalZoom", "0xep-1")) != again.end());
    // A picture saved at device pixels keeps its view on the screen: the
    // scale per logical pixel, the ratio and the total go with it.
    PictureSettings device;
    device.view = {-0.75L, 0.1L, 600};
    device.width = 12;
    device.height = 8;
    // 600 pixels per unit at a ratio of 3 are 200 per logical pixel, and 200 / 100 is the total of
    // 2.
    const TextChunks saved = DescribePicture(device, 2.0L, 200, 3);
    QCOMPARE(WritePng(QImage(12, 8, QImage::Format_RGB32), saved, Path("ratio.png")), Reason());
    QCOMPARE(Render({"--from", Path("ratio.png"), "-o", Path("r.png")}).status, kExitDone);
    QCOMPARE(Texts(Path("r.png")), saved);
    QCOMPARE(Render({"--from", Path("ratio.png"), "--size", "6x4", "-o", Path("s.png")}).status,
             kExitDone);
    // The texts are the same for 6x4 as for 12x8, so the size of the picture must not be among
    // them.
    QCOMPARE(Texts(Path("s.png")), saved);
    // The centre is pixel (6, 4) in the larger picture and (3, 2) in the smaller, so the smaller
    // one is the part that starts at (3, 2).
    QCOMPARE(Read(Path("s.png")), Read(Path("r.png")).copy(3, 2, 6, 4));
    // A Julia picture comes back as one.
    QCOMPARE(Render({"--julia", "0.285,0.01", "--size", "120x96", "-o", Path("j.png")}).status,
             kExitDone);
    QCOMPARE(Render({"--from", Path("j.png"), "-o", Path("k.png")}).status, kExitDone);
    QCOMPARE(Read(Path("k.png")), Read(Path("j.png")));
  }

  // --julia with a view's options draws a Julia view: the plain loop's
  // counts in the three bands; its file carries c and the view, and --from,
  // the view line and --fit draw it again, byte for byte.
  void juliaViewRoundTrips() {
    const QStringList view{"--julia", "-0.12,0.74", "--centre", "0.36,0.11", "--scale", "4000"};
    QCOMPARE(Render(view + QStringList{"--limit", "300", "--order", "2", "--size", "64x48", "-o",
                                       Path("a.png")})
                 .status,
             kExitDone);
    // The centre's imaginary part is negative here because the rows of a view grow downwards,
    // while that of c keeps its sign.
    const std::vector<int> counts =
        PlainJuliaViewCounts(-0.12L, 0.74L, 0.36L, -0.11L, 4000, 64, 48, 300);
    const QImage a = Read(Path("a.png"));
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const std::uint32_t c = PlainColour(counts[std::size_t(y * 64 + x)], 300, 1);
        // The alpha byte is masked off on both sides, and the plain colour is taken apart from its
        // low byte, which is red.
        QCOMPARE(a.pixel(x, y) & 0xFFFFFF,
                 qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16)) & 0xFFFFFFu);
      }
    const TextChunks texts = Texts(Path("a.png"));
    QCOMPARE(TextOf(texts, "Picture"), QString("Julia"));
    // These digits spell the extended value nearest to -0.12, which is not -0.12 itself, so the
    // text has to carry enough of them to name it.
    QCOMPARE(TextOf(texts, "JuliaCDecimal"),
             QString("-0.119999999999999999998,0.740000000000000000009"));
    QCOMPARE(TextOf(texts, "CentreDecimal"),
             QString("0.360000000000000000013,0.109999999999999999999"));
    // 0xf.a is 15.625, and 15.625 * 256 = 4000. The total is 4000 / 100 = 40, written as 0xa times
    // 2^2.
    QCOMPARE(TextOf(texts, "PixelsPerUnit"), QString("0xf.ap+8"));
    QCOMPARE(TextOf(texts, "IterationLimit"), QString("300"));
    QCOMPARE(TextOf(texts, "TotalZoom"), QString("0xap+2"));
    QCOMPARE(Render({"--from", Path("a.png"), "-o", Path("b.png")}).status, kExitDone);
    QCOMPARE(Read(Path("b.png")), a);
    QCOMPARE(Texts(Path("b.png")), texts);
    // The view line names the same picture.
    const std::string line =
        JuliaViewLine(-0.12L, 0.74L, View{0.36L, -0.11L, 4000}, 300, ChannelOrder::GreenBlueRed);
    // No value in the line contains a space, so splitting at spaces gives the arguments a shell
    // would pass.
    QCOMPARE(Render(QString::fromStdString(line).split(' ') +
                    QStringList{"--size", "64x48", "-o", Path("c.png")})
                 .status,
             kExitDone);
    QCOMPARE(Read(Path("c.png")), a);
    QCOMPARE(Texts(Path("c.png")), texts);
    // A scheme, and the file's view at twice the size: as asked for directly.
    QCOMPARE(Render({"--from", Path("a.png"), "--colours", "gece", "--limit", "1000", "--size",
                     "128x96", "--fit", "-o", Path("d.png")})
                 .status,
             kExitDone);
    QCOMPARE(
        Render({"--julia", "-0.12,0.74", "--centre", "0.36,0.11", "--scale", "8000", "--colours",
                "gece", "--limit", "1000", "--size", "128x96", "-o", Path("e.png")})
            .status,
        kExitDone);
    QCOMPARE(Read(Path("d.png")), Read(Path("e.png")));
    // (The file's colour order stays beside the scheme, which does not read it.)
    for (const char* key : {"Centre", "PixelsPerUnit", "TotalZoom", "Density"})
      QCOMPARE(TextOf(Texts(Path("d.png")), key), TextOf(Texts(Path("e.png")), key));
    QCOMPARE(TextOf(Texts(Path("e.png")), "ColourScheme"), QString("gece"));
    QCOMPARE(Render({"--from", Path("e.png"), "-o", Path("f.png")}).status, kExitDone);
    QCOMPARE(Read(Path("f.png")), Read(Path("e.png")));
    QCOMPARE(Texts(Path("f.png")), Texts(Path("e.png")));
    // A limit alone: the centre 0, the scale 100.
    QCOMPARE(
        Render({"--julia", "-0.12,0.74", "--limit", "100", "--size", "40x32", "-o", Path("h.png")})
            .status,
        kExitDone);
    const std::vector<int> around0 = PlainJuliaViewCounts(-0.12L, 0.74L, 0, 0, 100, 40, 32, 100);
    const QImage h = Read(Path("h.png"));
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 40; ++x) {
        const std::uint32_t c = PlainColour(around0[std::size_t(y * 40 + x)], 100, 0);
        QCOMPARE(h.pixel(x, y) & 0xFFFFFF,
                 qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16)) & 0xFFFFFFu);
      }
    // Without a view's options, the detail picture as before.
    QCOMPARE(Render({"--julia", "-0.12,0.74", "--order", "2", "-o", Path("g.png")}).status,
             kExitDone);
    // An order alone does not count as an option of a view, so this remains the detail picture at
    // the window's size.
    QCOMPARE(Read(Path("g.png")),
             ReferenceJulia(-0.12L, 0.74L, kDetail, ChannelOrder::GreenBlueRed, 400, 320));
    // A detail picture has no centre to record, so the key is absent and TextOf gives an empty
    // string.
    QCOMPARE(TextOf(Texts(Path("g.png")), "Centre"), QString());
  }

  // --fit keeps the saved framing at another size: of the two sides the one
  // that grows the least scales the view, so that all of the saved area is
  // in the new picture; the total and the scale per logical pixel go with it.
  void fitKeepsTheFraming_data() {
    QTest::addColumn<QSize>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Extended>("scale");  // the file's, per pixel of it
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("n");        // the side chosen by hand: the new length...
    QTest::addColumn<int>("d");        // ...and the file's
    const Extended third = 1e13L / 3;  // every bit of the significand set
    // Both sides grow by 160 / 40 = 128 / 32 = 4, so the scale goes from 100 to 400 without
    // rounding.
    QTest::newRow("four times, the same shape")
        << QSize(40, 32) << QSize(160, 128) << Extended(100) << 1.0 << 160 << 40;
    QTest::newRow("a deep scale, both roundings")
        << QSize(48, 30) << QSize(80, 50) << third << 1.0 << 80 << 48;
    // The width grows by 200 / 40 = 5 and the height by 64 / 32 = 2. The smaller factor is used;
    // with 5 the saved area would no longer fit the height.
    QTest::newRow("wider: the height fits")
        << QSize(40, 32) << QSize(200, 64) << third << 1.0 << 64 << 32;
    // Now the width has the smaller factor: 60 / 40 = 1.5 against 100 / 32 = 3.125.
    QTest::newRow("taller: the width fits")
        << QSize(40, 32) << QSize(60, 100) << third << 1.0 << 60 << 40;
    // When shrinking, the smaller factor still decides: 10 / 40 = 0.25 against 9 / 32 = 0.28.
    QTest::newRow("smaller") << QSize(40, 32) << QSize(10, 9) << third << 1.0 << 10 << 40;
    // Both factors are 0.7, but 21 / 30 and 14 / 20 may round differently on the way, so the row
    // fixes the width as the side that is used.
    QTest::newRow("the same shape exactly, by its width")
        << QSize(30, 20) << QSize(21, 14) << third << 1.0 << 21 << 30;
    QTest::newRow("at device pixels") << QSize(24, 16) << QSize(60, 40) << third << 2.0 << 60 << 24;
  }
  void fitKeepsTheFraming() {
    QFETCH(QSize, file);
    QFETCH(QSize, size);
    QFETCH(Extended, scale);
    QFETCH(double, ratio);
    QFETCH(int, n);
    QFETCH(int, d);
    PictureSettings saved;
    saved.view = {-0.75L, -0.1L, scale};
    saved.limit = 50;
    saved.width = file.width();
    saved.height = file.height();
    // The total is held as a 6-byte real, so it is rounded to one before it goes into the file, as
    // it is again after fitting.
    const Extended total = Real48::Store(scale / 100 / Extended(ratio));
    const Extended logical = scale / Extended(ratio);
    QCOMPARE(WritePng(QImage(file, QImage::Format_RGB32),
                      ratio == 1 ? DescribePicture(saved, total)
                                 : DescribePicture(saved, total, logical, ratio),
                      Path("saved.png")),
             Reason());
    const QString sides = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const Result r =
        Render({"--from", Path("saved.png"), "--size", sides, "--fit", "-o", Path("fit.png")});
    QCOMPARE(r.status, kExitDone);
    QCOMPARE(r.err, QString());
    const TextChunks texts = Texts(Path("fit.png"));
    // The factor is applied as a product and then a quotient, each rounded once. Dividing n by d
    // first could end a bit away, and the texts are compared bit for bit.
    const Extended fitted = TimesOver(scale, n, d);
    QCOMPARE(TextOf(texts, "PixelsPerUnit"), Hex(fitted));
    // The total is scaled from its own stored value and not worked out again from the fitted
    // scale, so a total that differs from what the scale implies survives.
    QCOMPARE(TextOf(texts, "TotalZoom"), Hex(Real48::Store(TimesOver(total, n, d))));
    if (ratio != 1) {
      // The scale per logical pixel takes the same factor, while the ratio itself stays 2.
      QCOMPARE(TextOf(texts, "ViewPixelsPerUnit"), Hex(TimesOver(logical, n, d)));
      QCOMPARE(TextOf(texts, "DevicePixelRatio"), QStringLiteral("2"));
    }
    // The picture is the one of that view asked for directly.
    QCOMPARE(Render(ViewArguments({saved.view.centerRe, saved.view.centerIm, fitted}) +
                    QStringList{"--limit", "50", "--size", sides, "-o", Path("direct.png")})
                 .status,
             kExitDone);
    QCOMPARE(Read(Path("fit.png")), Read(Path("direct.png")));
    // Without --fit the scale per pixel is the file's.
    QCOMPARE(Render({"--from", Path("saved.png"), "--size", sides, "-o", Path("crop.png")}).status,
             kExitDone);
    // The counterpart of the fit: a new size alone shows more or less of the plane at an unchanged
    // scale.
    QCOMPARE(TextOf(Texts(Path("crop.png")), "PixelsPerUnit"), Hex(scale));
  }

  // A fitted total beyond the 6-byte real, either way, is refused: nothing is written.
  void fitRefusesATotalBeyondItsReal_data() {
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("size");
    // 2^126 times 4 is 2^128, and 2^-127 over 4 is 2^-129. Both leave the range of the 6-byte
    // real, at its upper and its lower end.
    QTest::newRow("from 2^126, four times") << "0x1p126"
                                            << "160x128";
    QTest::newRow("from 2^-127, a quarter") << "0x1p-127"
                                            << "10x8";
  }
  void fitRefusesATotalBeyondItsReal() {
    QFETCH(QString, total);
    QFETCH(QString, size);
    PictureSettings saved;
    saved.width = 40;
    saved.height = 32;
    // The total is put into the file directly and does not match the scale, so it is the total and
    // not the scale that leaves its range.
    QCOMPARE(WritePng(QImage(40, 32, QImage::Format_RGB32),
                      DescribePicture(saved, std::strtold(total.toLatin1().constData(), nullptr)),
                      Path("saved.png")),
             Reason());
    const Result r =
        Render({"--from", Path("saved.png"), "--size", size, "--fit", "-o", Path("fit.png")});
    QCOMPARE(r.status, kExitBadArguments);
    QCOMPARE(r.err, "kiviosa-dodidu render: --fit: at " + size +
                        " the total magnification leaves what it holds\n");
    // The list holds the input alone, so not even an empty or half-written output may stay behind.
    QCOMPARE(FilesIn(dir.path()), QStringList({"saved.png"}));
  }

  // The oracle itself, against numbers whose roundings are known.
  void timesOverRoundsAsExtended() {
    QCOMPARE(TimesOver(100, 160, 40), Extended(400));
    // A third has no end in binary, so this takes the path with a remainder; the expected value is
    // one extended division.
    QCOMPARE(TimesOver(1, 1, 3), 1.0L / 3);
    // The literal is 1 + 2^-63, the next number above 1. The product rounds to 3 + 2^-61, and a
    // third of that rounds back to where it started.
    QCOMPARE(TimesOver(0x1.0000000000000002p0L, 3, 3), 0x1.0000000000000002p0L);
    // 1+2^-63 times 3 is 3+3*2^-63: rounded to 64 bits that is 3+2^-61 (a tie, to even).
    QCOMPARE(TimesOver(0x1.0000000000000002p0L, 3, 1), 3 + 0x1p-61L);
  }

  void argumentErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");  // the one line, or its start before "..."
    const QString out = "out.png";
    // The status is 2 when the arguments themselves are wrong and 1 when they are well formed but
    // a file cannot be read or written.
    QTest::newRow("no output") << QStringList{} << 2
                               << "kiviosa-dodidu render: no output file: give -o FILE.png";
    QTest::newRow("unknown option") << QStringList{"--zoom", "2", "-o", out} << 2
                                    << "kiviosa-dodidu render: Unknown option 'zoom'.";
    QTest::newRow("missing value")
        << QStringList{"-o"} << 2 << "kiviosa-dodidu render: Missing value after '-o'.";
    QTest::newRow("stray argument") << QStringList{"picture.png", "-o", out} << 2
                                    << "kiviosa-dodidu render: unexpected argument 'picture.png'";
    QTest::newRow("limit not an integer")
        << QStringList{"--limit", "abc", "-o", out} << 2
        << "kiviosa-dodidu render: --limit: 'abc' is not an integer";
    QTest::newRow("limit empty") << QStringList{"--limit", "", "-o", out} << 2
                                 << "kiviosa-dodidu render: --limit: '' is not an integer";
    QTest::newRow("limit beyond 32 bits")
        << QStringList{"--limit", "2147483648", "-o", out} << 2
        << "kiviosa-dodidu render: --limit: '2147483648' is out of range: from -2147483647 to "
           "2147483647, or $0 to $FFFFFFFF";
    QTest::newRow("hexadecimal limit beyond 32 bits")
        << QStringList{"--limit", "$100000000", "-o", out} << 2
        << "kiviosa-dodidu render: --limit: '$100000000' is out of range: from -2147483647 to "
           "2147483647, or $0 to $FFFFFFFF";
    QTest::newRow("output not a PNG file")
        << QStringList{"-o", "x.jpg"} << 2
        << "kiviosa-dodidu render: -o: 'x.jpg' does not end in .png, the only format written";
    QTest::newRow("order 4") << QStringList{"--order", "4", "-o", out} << 2
                             << "kiviosa-dodidu render: --order: '4' is not 1, 2 or 3";
    // This is a width of 0 and a height of 10, not a hexadecimal number.
    QTest::newRow("size zero") << QStringList{"--size", "0x10", "-o", out} << 2
                               << "kiviosa-dodidu render: --size: '0x10' is not WxH with sides "
                                  "from 1 to 65535";
    QTest::newRow("size too large")
        << QStringList{"--size", "65536x2", "-o", out} << 2
        << "kiviosa-dodidu render: --size: '65536x2' is not WxH with sides from 1 to 65535";
    QTest::newRow("size too tall")
        << QStringList{"--size", "2x65536", "-o", out} << 2
        << "kiviosa-dodidu render: --size: '2x65536' is not WxH with sides from 1 to 65535";
    QTest::newRow("size of zero height")
        << QStringList{"--size", "10x0", "-o", out} << 2
        << "kiviosa-dodidu render: --size: '10x0' is not WxH with sides from 1 to 65535";
    // The newline is shown as an escape, which keeps the message to the one line that the test
    // insists on.
    QTest::newRow("size with a newline")
        << QStringList{"--size", "400x320\n", "-o", out} << 2
        << "kiviosa-dodidu render: --size: '400x320\\n' is not WxH with sides from 1 to 65535";
    QTest::newRow("limit given twice") << QStringList{"--limit", "50", "--limit", "60", "-o", out}
                                       << 2 << "kiviosa-dodidu render: --limit is given twice";
    // -o and --output are two names of one option, so giving each once counts as giving it twice.
    QTest::newRow("output given twice") << QStringList{"-o", out, "--output", "b.png"} << 2
                                        << "kiviosa-dodidu render: --output is given twice";
    QTest::newRow("size half") << QStringList{"--size", "400x", "-o", out} << 2
                               << "kiviosa-dodidu render: --size: '400x' is not WxH with sides "
                                  "from 1 to 65535";
    QTest::newRow("centre one number") << QStringList{"--centre", "-0.5", "-o", out} << 2
                                       << "kiviosa-dodidu render: --centre: '-0.5' is not RE,IM";
    QTest::newRow("centre not finite") << QStringList{"--centre", "nan,0", "-o", out} << 2
                                       << "kiviosa-dodidu render: --centre: 'nan,0' is not RE,IM";
    // With decimal commas the text falls into three parts, and it is refused rather than guessed
    // at.
    QTest::newRow("centre decimal comma")
        << QStringList{"--centre", "-0,5,0", "-o", out} << 2
        << "kiviosa-dodidu render: --centre: '-0,5,0' is not RE,IM";
    QTest::newRow("scale zero") << QStringList{"--scale", "0", "-o", out} << 2
                                << "kiviosa-dodidu render: --scale: '0' is not a positive number";
    // An extended number holds 1e4000, but a hundredth of it is far beyond the 6-byte real that
    // keeps the total.
    QTest::newRow("scale beyond the total's range")
        << QStringList{"--scale", "1e4000", "-o", out} << 2
        << "kiviosa-dodidu render: --scale: '1e4000' is beyond what the total magnification "
           "holds";
    // Below 2^-128 the total would be written as 0, which no zoom changes.
    QTest::newRow("scale below the total's range")
        << QStringList{"--scale", "1e-40", "-o", out} << 2
        << "kiviosa-dodidu render: --scale: '1e-40' is below what the total magnification holds";
    // 0x1.9 is 1.5625, or 100 / 64, so this scale over 100 is 2^-6 * 2^-123 = 2^-129, just under
    // the least total.
    QTest::newRow("scale whose total is 2^-129")
        << QStringList{"--scale", "0x1.9p-123", "-o", out} << 2
        << "kiviosa-dodidu render: --scale: '0x1.9p-123' is below what the total magnification "
           "holds";
    // This one is too large even for an extended number, so it fails as a number, before its total
    // is looked at.
    QTest::newRow("scale overflows")
        << QStringList{"--scale", "1e5000", "-o", out} << 2
        << "kiviosa-dodidu render: --scale: '1e5000' is not a positive number";
    QTest::newRow("julia bad") << QStringList{"--julia", "1,i", "-o", out} << 2
                               << "kiviosa-dodidu render: --julia: '1,i' is not RE,IM";
    // A Julia view's options are read and refused as a Mandelbrot view's.
    QTest::newRow("a Julia view's limit")
        << QStringList{"--julia", "0,1", "--limit", "5x", "-o", out} << 2
        << "kiviosa-dodidu render: --limit: '5x' is not an integer";
    QTest::newRow("a Julia view's scale below the total's range")
        << QStringList{"--julia", "0,1", "--centre", "0,0", "--scale", "1e-40", "-o", out} << 2
        << "kiviosa-dodidu render: --scale: '1e-40' is below what the total magnification holds";
    QTest::newRow("a Julia view's centre")
        << QStringList{"--julia", "0,1", "--centre", "0;0", "-o", out} << 2
        << "kiviosa-dodidu render: --centre: '0;0' is not RE,IM";
    QTest::newRow("a Julia view's density without a scheme")
        << QStringList{"--julia", "0,1", "--density", "20", "-o", out} << 2
        << "kiviosa-dodidu render: --density needs a colour scheme: give --colours";
    QTest::newRow("a Julia view's scheme with an order")
        << QStringList{"--julia", "0,1", "--colours", "gece", "--order", "2", "-o", out} << 2
        << "kiviosa-dodidu render: --order does not apply to a colour scheme";
    QTest::newRow("fit without a file") << QStringList{"--fit", "--size", "80x64", "-o", out} << 2
                                        << "kiviosa-dodidu render: --fit needs --from";
    QTest::newRow("fit given twice") << QStringList{"--from", "a.png", "--fit", "--fit", "-o", out}
                                     << 2 << "kiviosa-dodidu render: --fit is given twice";
    QTest::newRow("from with a scale")
        << QStringList{"--from", "a.png", "--scale", "5", "-o", out} << 2
        << "kiviosa-dodidu render: --scale cannot change the view that --from gives";
    // The file holds a detail picture, which takes no limit. This can be known only after reading
    // it, yet the fault lies in the arguments, so the status is 2.
    QTest::newRow("from a Julia picture, with a limit")
        << QStringList{"--from", "julia.png", "--limit", "500", "-o", out} << 2
        << "kiviosa-dodidu render: --limit does not apply to a Julia picture";
    // The rest of the line is the reason for the failed read, so only the start is fixed here.
    QTest::newRow("from a missing file") << QStringList{"--from", "missing.png", "-o", out} << 1
                                         << "kiviosa-dodidu render: cannot read 'missing.png': ...";
    QTest::newRow("from a file that is no picture")
        << QStringList{"--from", "notes.png", "-o", out} << 1
        << "kiviosa-dodidu render: cannot read 'notes.png': not a PNG file";
    QTest::newRow("from a picture without a view")
        << QStringList{"--from", "plain.png", "-o", out} << 1
        << "kiviosa-dodidu render: 'plain.png' gives no view: it carries no view of this program";
    QTest::newRow("an unknown palette")
        << QStringList{"--colours", "mavi", "-o", out} << 2
        << "kiviosa-dodidu render: --colours: 'mavi' is neither a palette (gece, alev, deniz, "
           "gokkusagi, safak) nor a list #rrggbb,#rrggbb,...";
    QTest::newRow("a bad colour")
        << QStringList{"--colours", "#ff0000,#00ff0", "-o", out} << 2
        << "kiviosa-dodidu render: --colours: '#ff0000,#00ff0' has an entry that is not a colour "
           "#rrggbb";
    QTest::newRow("one colour") << QStringList{"--colours", "#ff0000", "-o", out} << 2
                                << "kiviosa-dodidu render: --colours: '#ff0000' lists one colour: "
                                   "a palette takes 2 to 256";
    // The whole list is repeated in the message, uncut, however long it is.
    QString thousand = "#000000";
    for (int i = 1; i < 1000; ++i)
      thousand += ",#abcdef";
    QTest::newRow("1000 colours") << QStringList{"--colours", thousand, "-o", out} << 2
                                  << "kiviosa-dodidu render: --colours: '" + thousand +
                                         "' lists more than 256 colours";
    QTest::newRow("density 0") << QStringList{"--colours", "gece", "--density", "0", "-o", out} << 2
                               << "kiviosa-dodidu render: --density: '0' is neither auto nor an "
                                  "integer from 1 to 2147483647";
    QTest::newRow("density negative")
        << QStringList{"--colours", "gece", "--density", "-8", "-o", out} << 2
        << "kiviosa-dodidu render: --density: '-8' is neither auto nor an integer from 1 to "
           "2147483647";
    QTest::newRow("an offset beyond")
        << QStringList{"--colours", "gece", "--offset", "-2147483648", "-o", out} << 2
        << "kiviosa-dodidu render: --offset: '-2147483648' is not an integer from -2147483647 to "
           "2147483647";
    QTest::newRow("a density without a scheme")
        << QStringList{"--density", "5", "-o", out} << 2
        << "kiviosa-dodidu render: --density needs a colour scheme: give --colours";
    QTest::newRow("an offset without a scheme")
        << QStringList{"--offset", "5", "-o", out} << 2
        << "kiviosa-dodidu render: --offset needs a colour scheme: give --colours";
    QTest::newRow("an order with a scheme")
        << QStringList{"--colours", "gece", "--order", "2", "-o", out} << 2
        << "kiviosa-dodidu render: --order does not apply to a colour scheme";
    QTest::newRow("a scheme given twice")
        << QStringList{"--colours", "gece", "--colours", "gece", "-o", out} << 2
        << "kiviosa-dodidu render: --colours is given twice";
    QTest::newRow("a Julia view with a bad scheme")
        << QStringList{"--julia", "0,0", "--colours", "nacht", "-o", out} << 2
        << "kiviosa-dodidu render: --colours: 'nacht' ...";
    QTest::newRow("output folder missing")
        << QStringList{"-o", "no/such/folder/out.png"} << 1
        << "kiviosa-dodidu render: cannot write 'no/such/folder/out.png': ...";
  }
  void argumentErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Saved by Qt directly, so it is a proper PNG that has no view in its texts.
    QImage(4, 4, QImage::Format_RGB32).save(Path("plain.png"));
    // An output file that already exists lets the test see a refused command overwrite or remove
    // it.
    QFile::copy(Path("plain.png"), Path("out.png"));
    PictureSettings julia;
    julia.julia = true;
    QCOMPARE(
        WritePng(QImage(4, 4, QImage::Format_RGB32), DescribePicture(julia), Path("julia.png")),
        Reason());
    QFile notes(Path("notes.png"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("a text file under a picture's name\n");
    notes.close();
    const QString before = QDir::currentPath();
    // The rows use bare file names, so the command has to run inside the folder. The old folder is
    // restored before the first check on the result, because a failed check leaves the function at
    // once.
    QDir::setCurrent(dir.path());
    const Result r = Render(arguments);
    QDir::setCurrent(before);
    QCOMPARE(r.status, status);
    QVERIFY(r.err.endsWith('\n'));
    QCOMPARE(r.err.count('\n'), 1);  // one line
    const QString line = r.err.chopped(1);
    // Three dots at the end ask for a match of the start only, and for at least one more
    // character, so that a missing reason is noticed.
    if (message.endsWith("..."))
      QVERIFY2(line.startsWith(message.chopped(3)) && line.size() > message.size() - 3,
               qPrintable(line));
    else
      QCOMPARE(line, message);
    QCOMPARE(r.out, QString());
    // Nothing written: the existing file is untouched, nothing else appeared.
    QCOMPARE(Read(Path("out.png")), Read(Path("plain.png")));
    // The four names are the files made above; a fifth would be something the command left.
    QCOMPARE(FilesIn(dir.path()), QStringList({"julia.png", "notes.png", "out.png", "plain.png"}));
  }

  void helpAndVersion() {
    const Result help = Render({"--help"});
    QCOMPARE(help.status, kExitDone);
    QVERIFY(help.out.startsWith("Usage: kiviosa-dodidu"));
    // A chosen set of options; the manual page test goes through all those that the help text
    // names.
    for (const char* option : {"--centre", "--scale", "--limit", "--order", "--size", "--julia",
                               "--from", "--output", "--version"})
      QVERIFY2(help.out.contains(QLatin1String(option)), option);
    // The colour orders by the names the window's buttons give them.
    for (const QString& order :
         {QStringLiteral("1 Kırmızı-Yeşil-Mavi"), QStringLiteral("2 Yeşil-Mavi-Kırmızı"),
          QStringLiteral("3 Mavi-Kırmızı-Yeşil")})
      QVERIFY2(help.out.contains(order), qPrintable(order));
    QCOMPARE(help.err, QString());
    const Result version = Render({"--version"});
    QCOMPARE(version.status, kExitDone);
    QCOMPARE(version.out, QStringLiteral("kiviosa-dodidu 3.5\n"));
  }

  void stopWritesNothing() {
    // A stop after ten columns ends the drawing there...
    PictureSettings settings;
    settings.width = 64;
    settings.height = 48;
    std::atomic<bool> stop{false};
    std::vector<Colour> pixels;
    int columns = 0;
    // The callback runs as columns are finished. Storing the number on each call shows whether any
    // further column was reported after the stop at 10.
    const bool done = RenderPicture(settings, 4, stop, pixels, [&](int n) {
      columns = n;
      if (n == 10) stop = true;
    });
    QVERIFY(!done);
    QCOMPARE(columns, 10);
    // ...and the command writes nothing, leaving an existing file as it was.
    QImage(4, 4, QImage::Format_RGB32).save(Path("out.png"));
    QString out, err;
    QTextStream o(&out), e(&err);
    // The flag is still set from the first half, so the command is stopped from its very start.
    QCOMPARE(RunRender({"-o", Path("out.png")}, o, e, stop, false), kExitStopped);
    QCOMPARE(err, QStringLiteral("kiviosa-dodidu render: stopped; nothing written\n"));
    QCOMPARE(FilesIn(dir.path()), QStringList({"out.png"}));
    // The default picture is larger than 4x4, so the size alone shows that the old file is still
    // in place.
    QCOMPARE(Read(Path("out.png")).size(), QSize(4, 4));
  }

  // A name that is not valid UTF-8 reads, in Qt, as one with U+FFFD in its
  // place: refused, and the file that other name has is neither read nor
  // replaced. A name given as valid bytes reaches that very file.
  void namesAsBytes_data() {
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QByteArray>("written");  // the file that now holds the picture, if any
    const QByteArray notUtf8 = "its name is not valid UTF-8, and would name another file\n";
    QTest::newRow("-o") << QByteArrayList{"render", "--size", "4x4", "-o", "\xff.png"} << 1
                        << "kiviosa-dodidu render: cannot write '\\xff.png': " + notUtf8
                        << QByteArray();
    QTest::newRow("--from") << QByteArrayList{"render", "--from", "\xfe.png", "-o", "out.png"} << 1
                            << "kiviosa-dodidu render: cannot read '\\xfe.png': " + notUtf8
                            << QByteArray();
    // Without the word render the program takes the name for the window's picture, so the message
    // starts with the program's name alone.
    QTest::newRow("the window's argument")
        << QByteArrayList{"\xfe.png"} << 1 << "kiviosa-dodidu: cannot read '\\xfe.png': " + notUtf8
        << QByteArray();
    QTest::newRow("-o in a folder so named")
        << QByteArrayList{"render", "--size", "4x4", "-o", "\xfe/a.png"} << 1
        << "kiviosa-dodidu render: cannot write '\\xfe/a.png': " + notUtf8 << QByteArray();
    // The link's own name is plain ASCII, so checking the argument is not enough: the name the
    // link leads to has to be looked at as well.
    QTest::newRow("-o at a link to such a name")
        << QByteArrayList{"render", "--size", "4x4", "-o", "link.png"} << 1
        << QByteArray(
               "kiviosa-dodidu render: cannot write 'link.png': it is a symbolic link to a "
               "name that is not valid UTF-8, and would write another file\n")
        << QByteArray();
    // These three bytes are the valid UTF-8 of U+FFFD, so the name means exactly one file, and
    // that file is replaced.
    QTest::newRow("-o with U+FFFD itself")
        << QByteArrayList{"render", "--size", "4x4", "-o", "\xef\xbf\xbd.png"} << 0 << QByteArray()
        << QByteArray("\xef\xbf\xbd.png");
  }
  void namesAsBytes() {
    QFETCH(QByteArrayList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, error);
    QFETCH(QByteArray, written);
    // The file whose name Qt reads the others as: a picture, which --from would take.
    QCOMPARE(Render({"--size", "8x8", "--centre", "1,1", "-o", Path("\uFFFD.png")}).status,
             kExitDone);
    const QByteArray folder = QFile::encodeName(dir.path());
    // The arrangement depends on Qt and the file system agreeing on this name, so it is checked
    // before anything is built on it.
    QVERIFY(QFile::exists(dir.path() + "/\uFFFD.png"));
    QVERIFY(QDir().mkdir(dir.path() + "/\uFFFD"));
    QVERIFY(QFile::copy(dir.path() + "/\uFFFD.png", dir.path() + "/\uFFFD/a.png"));
    // A file of its own that Qt reads by the same name, and a link to it.
    const QByteArray mine = folder + "/\xff.png";
    // Created through the system call, since a QString cannot carry the byte 0xFF to the file
    // system as it is.
    const int fd = ::open(mine.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "mine", 4), ssize_t(4));
    ::close(fd);
    // The target is relative, so it is resolved in the folder that holds the link.
    QCOMPARE(symlink("\xff.png", (folder + "/link.png").constData()), 0);
    // The bytes are kept before the program runs, to be compared with what is there afterwards.
    const QByteArray other = [&] {
      QFile f(dir.path() + "/\uFFFD.png");
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const auto [got, err] = RunBytes(folder, arguments);
    // The message is compared before the status, because it tells more when a row fails.
    QCOMPARE(err, error);
    QCOMPARE(got, status);
    for (const QString& name : {QStringLiteral("/\uFFFD.png"), QStringLiteral("/\uFFFD/a.png")}) {
      QFile f(dir.path() + name);
      QVERIFY(f.open(QIODevice::ReadOnly));
      // A file the row does not name as written must be byte for byte what it was. The one it
      // names now holds the 4x4 picture in place of the 8x8 one.
      if (written.isEmpty() || QFile::encodeName(name.mid(1)) != written)
        QCOMPARE(f.readAll(), other);
      else
        QCOMPARE(Read(dir.path() + name).size(), QSize(4, 4));
    }
    const int in = ::open(mine.constData(), O_RDONLY);
    // The buffer starts as zeros and is longer than the four bytes read, so it ends as a proper
    // string.
    char held[8] = {};
    QCOMPARE(::read(in, held, sizeof held), ssize_t(4));
    ::close(in);
    QCOMPARE(QByteArray(held), QByteArray("mine"));
    // Nothing else is made: no temporary file, no other picture.
    QByteArrayList entries;
    // Read with the system's own calls, because Qt would show the invalid name and the valid one
    // as the same text.
    if (DIR* listing = opendir(folder.constData())) {
      while (const dirent* entry = readdir(listing))
        if (entry->d_name != QByteArray(".") && entry->d_name != QByteArray(".."))
          entries << entry->d_name;
      closedir(listing);
    }
    // readdir gives no fixed order. Sorted by bytes, 0xEF comes after the ASCII names and before
    // 0xFF, and the folder's name precedes the longer name that begins with it.
    std::sort(entries.begin(), entries.end());
    QCOMPARE(entries, QByteArrayList({"link.png", "\xef\xbf\xbd", "\xef\xbf\xbd.png", "\xff.png"}));
  }

  // From here on QProcess starts children, as vfork does, sharing our memory
  // until the exec; ThreadSanitizer then misreads the pool's threads at work
  // here. So nothing after this draws in this process.

  // The program itself, as a shell runs it.
  void needsNoDisplay() {
    QProcess p;
    WithoutDisplay(p);
    p.start(KD_BINARY, {"render", "-o", Path("first.png")});
    QVERIFY(p.waitForFinished(120000));
    // Checked before the status, because a crashed process has no exit code that means anything.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardError(), QByteArray());  // no terminal: no progress bar
    // No option but -o was given, so the picture is that of the initial view, with the limit 250
    // and the first order.
    QCOMPARE(Read(Path("first.png")), ReferenceMandelbrot(View{}, 250, ChannelOrder::RedGreenBlue));
    p.start(KD_BINARY, {"render", "--order", "5", "-o", Path("x.png")});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 2);
    QCOMPARE(p.readAllStandardError(),
             QByteArray("kiviosa-dodidu render: --order: '5' is not 1, 2 or 3\n"));
    p.start(KD_BINARY, {"--version"});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.readAllStandardOutput(), QByteArray("kiviosa-dodidu 3.5\n"));
  }

  // Every option --help names is in the manual page, and every option the
  // page describes (its tagged paragraphs) is in --help.
  void manualPageNamesEveryOption() {
    const Result help = Render({"--help"});
    QFile file(QStringLiteral(KD_SOURCE_DIR "/packaging/kiviosa-dodidu.1"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // roff's \- is a minus; \fB and the like change the font.
    QString page = QString::fromUtf8(file.readAll()).replace(QLatin1String("\\-"), "-");
    // Font changes stand directly before an option's dashes, where the pattern below expects a
    // space or a bracket, so they are removed first.
    page.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    const auto options = [](const QString& text) {
      // An option must follow a space, a bracket, a quote, a comma or a bar, so the hyphen inside
      // a compound word does not start one. The capture leaves out that leading character.
      static const QRegularExpression option(
          QStringLiteral("(?:^|[\\s,\"(\\[|])(--?[a-z][a-z0-9-]*)"));
      QStringList found;
      for (auto m = option.globalMatch(text); m.hasNext();)
        found << m.next().captured(1);
      found.removeDuplicates();
      found.sort();
      return found;
    };
    QString tags;
    const QStringList lines = page.split('\n');
    // In a manual page the line after .TP is the tag of the paragraph, so this gathers the options
    // that are described and not merely mentioned.
    for (int i = 0; i + 1 < lines.size(); ++i)
      if (lines[i] == QLatin1String(".TP")) tags += lines[i + 1] + '\n';
    const QStringList inHelp = options(help.out), inPage = options(page), described = options(tags);
    // If the pattern matched nothing, the loop below would pass without checking a single option;
    // two known names, one with one dash and one with two, rule that out.
    QVERIFY(inHelp.contains("--centre") && inHelp.contains("-platform"));
    for (const QString& o : inHelp)
      QVERIFY2(inPage.contains(o), qPrintable(o + " is not in the manual page"));
    QVERIFY(described.contains("--output"));
    for (const QString& o : described)
      QVERIFY2(inHelp.contains(o), qPrintable(o + " is not in --help"));
  }

  // The window takes Qt's own options and nothing else.
  void windowArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");  // empty: taken
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("platform") << QStringList{"-platform", "offscreen"} << "";
    QTest::newRow("two dashes") << QStringList{"--platform", "xcb", "--reverse"} << "";
    QTest::newRow("value after =") << QStringList{"-style=fusion", "-qmljsdebugger=port:1"} << "";
    // Three kinds in one row: an option with a value, a flag without one, and another with a
    // value. If x or :1 were not taken as values, they would count as pictures.
    QTest::newRow("several") << QStringList{"-qwindowtitle", "x", "-widgetcount", "-display", ":1"}
                             << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "unknown option '--bogus'";
    QTest::newRow("a picture") << QStringList{"saved.png"} << "";
    QTest::newRow("a picture after an option")
        << QStringList{"-style", "fusion", "saved.png"} << "";
    // One picture may be given; the second one is named in the error, even with an option between
    // the two.
    QTest::newRow("two pictures") << QStringList{"a.png", "-reverse", "b.png"}
                                  << "unexpected argument 'b.png'";
    QTest::newRow("a value missing")
        << QStringList{"-platform"} << "option '-platform' needs a value";
    // A flag takes no value, so the text after the equals sign makes it an option that is not
    // known.
    QTest::newRow("a flag with a value")
        << QStringList{"-reverse=1"} << "unknown option '-reverse=1'";
    QTest::newRow("render's option") << QStringList{"--limit", "5"} << "unknown option '--limit'";
    QTest::newRow("a lone dash") << QStringList{"-"} << "unexpected argument '-'";
  }
  void windowArguments() {
    QFETCH(QStringList, arguments);
    // QTEST compares the result with the column named here, so the error needs no fetching of its
    // own.
    QTEST(WindowArgumentError(arguments), "error");
  }

  // Where the window would find no display, it says so itself: Qt would end
  // the program with a core dump.
  void noDisplay_data() {
    QTest::addColumn<QStringList>("environment");  // NAME=VALUE, all others of the three unset
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");  // empty: it may try
    // A display number no server of this machine has: neither its socket nor
    // its lock file is there.
    int n = 93;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
           QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
      ++n;
    const QString absent = QStringLiteral(":%1").arg(n);
    QTest::newRow("nothing set") << QStringList() << QStringList() << "DISPLAY is not set";
    QTest::newRow("a display of this machine that is not there")
        << QStringList{"DISPLAY=" + absent} << QStringList()
        << "the display '" + absent + "' is not there";
    // The host part unix also means this machine, and the .1 picks a screen; neither may hide that
    // the display is missing, and the message repeats the text as given.
    QTest::newRow("a screen of it") << QStringList{"DISPLAY=unix" + absent + ".1"} << QStringList()
                                    << "the display 'unix" + absent + ".1' is not there";
    // Whether a remote display answers cannot be told from local files, so no reason is given and
    // the attempt is allowed.
    QTest::newRow("another machine's")
        << QStringList{"DISPLAY=far.example:0"} << QStringList() << "";
    QTest::newRow("offscreen") << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList() << "";
    QTest::newRow("offscreen as an option")
        << QStringList() << QStringList{"-platform", "offscreen"} << "";
    QTest::newRow("offscreen after =")
        << QStringList() << QStringList{"--platform=offscreen"} << "";
    QTest::newRow("Wayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QStringList() << "";
    // The platform asked for decides which variable matters: a Wayland socket is no help to xcb.
    QTest::newRow("X asked for, only Wayland there")
        << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QStringList{"-platform", "xcb"}
        << "DISPLAY is not set";
    QTest::newRow("Wayland asked for, none there")
        << QStringList() << QStringList{"-platform", "wayland"} << "WAYLAND_DISPLAY is not set";
    QTest::newRow("a display given as an option")
        << QStringList() << QStringList{"-display", absent}
        << "the display '" + absent + "' is not there";
  }
  void noDisplay() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const char* const names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    // An unset variable is kept as a null array and an empty one as an empty array, and the two
    // have to be told apart when they are put back.
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i) {
      saved[i] = qgetenv(names[i]);
      qunsetenv(names[i]);
    }
    // The name is the part before the first equals sign; the value is all the rest, further equals
    // signs included.
    for (const QString& e : environment)
      qputenv(e.section('=', 0, 0).toLatin1().constData(), e.section('=', 1).toLatin1());
    const QString got = NoDisplayReason(arguments);
    // Restored before the comparison, since a failed QCOMPARE returns at once and would leave
    // later tests and their children with a changed environment.
    for (int i = 0; i < 3; ++i)
      saved[i].isNull() ? qunsetenv(names[i]) : qputenv(names[i], saved[i]);
    QCOMPARE(got, reason);
  }

  void wrongWindowArgumentsNeedNoDisplay() {
    QProcess p;
    WithoutDisplay(p);
    const QStringList missing{Path("missing.png")};
    for (const QStringList& arguments :
         {QStringList{"--bogus"}, QStringList{"a.png", "b.png"}, missing, QStringList()}) {
      p.start(KD_BINARY, arguments);
      QVERIFY(p.waitForFinished(120000));
      QCOMPARE(p.exitStatus(), QProcess::NormalExit);
      // Wrong arguments are reported as such even with no display. A missing picture, or no
      // argument at all, passes that check and fails at the next step, with the other status.
      QCOMPARE(p.exitCode(),
               arguments == missing || arguments.isEmpty() ? kExitFailed : kExitBadArguments);
      const QByteArray err = p.readAllStandardError();
      // The reason has to be one line of the program's own, not a longer report from Qt.
      QCOMPARE(err.count('\n'), 1);
      QVERIFY2(err.startsWith("kiviosa-dodidu: "), err.constData());
      QCOMPARE(p.readAllStandardOutput(), QByteArray());
    }
  }

  void interruptOnATerminal() {
    // On a terminal the bar shows percent and columns per second; Ctrl+C
    // (SIGINT from the terminal) ends the command with nothing written.
    const QByteArray output = Path("slow.png").toLocal8Bit();
    int master = -1;
    // The child gets a pseudo-terminal as its input, output and error streams, which is what makes
    // the command draw its bar; the test reads all of it from master.
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    QVERIFY(pid >= 0);
    if (pid == 0) {
      // A long drawing: deep, with a high limit, on every core.
      execl(KD_BINARY, KD_BINARY, "render", "--centre", "-0.743643887037151,0.131825904205330",
            "--scale", "4e12", "--limit", "2000000", "--size", "1600x1280", "-o",
            output.constData(), static_cast<char*>(nullptr));
      _exit(127);
    }
    QByteArray seen;
    char buf[512];
    // The signal is sent only after the bar has been seen, so the drawing is known to be under
    // way. If the program ends early the read fails, the loop breaks and the check below reports
    // what was seen.
    while (!seen.contains("columns/s")) {
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, n);
    }
    QVERIFY2(seen.contains("%") && seen.contains("columns/s"), seen.constData());
    // Each rewrite clears the rest of the line, which a longer one left.
    QVERIFY2(seen.contains("columns/s\033[K"), seen.constData());
    kill(pid, SIGINT);
    // What the program still writes is read until its side of the terminal closes, so it cannot
    // block on a full buffer before it exits.
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
      seen.append(buf, n);
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    close(master);
    // The program has to catch the signal and exit with its own status; dying from SIGINT would
    // not count as an exit here.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), kExitStopped);
    // Neither the picture nor a temporary file may remain, hidden ones included.
    QCOMPARE(FilesIn(dir.path()), QStringList());
  }
};

// The moc output included below belongs to the class above and has to come after it, because it
// refers to the full definition.
KD_TEST_MAIN(TestCommand)
#include "test_command.moc"
