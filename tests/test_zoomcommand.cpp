// The "zoom" command: its frames are render's pictures of their views, the
// ends render's of the two views byte for byte; a stopped zoom goes on where
// it stopped; ranges drawn apart give the same files; the lossless video
// decodes to the frames' pixels; assemble refuses a gap or a foreign frame;
// in a colour scheme, the density frame by frame and frames of another
// scheme redrawn; the argument errors; and the program itself with and
// without a terminal.
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "CommandRun.h"
#include "PictureFile.h"
#include "RenderCommand.h"
#include "SavedPicture.h"
#include "TestMain.h"
#include "ZoomCommand.h"
#include "ZoomFrames.h"
#include "ZoomVideo.h"

using namespace kd;

namespace {

using kdtest::Render;
using kdtest::Result;

Result Zoom(const QStringList& arguments, bool stopped = false) {
  QString out, err;
  QTextStream o(&out), e(&err);
  const std::atomic<bool> stop{stopped};
  const int status = RunZoom(arguments, o, e, stop, false);
  return {status, out, err};
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The pixels as Qt reads the file: a decoder apart from FFmpeg's.
std::vector<Colour> Pixels(const QString& path) {
  const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
  std::vector<Colour> pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      pixels.push_back(Colour(qRed(p)) | Colour(qGreen(p)) << 8 | Colour(qBlue(p)) << 16);
    }
  return pixels;
}

// A small zoom: from the initial view to a place on the edge, at 40x32.
const QStringList kZoom = {"--to",       "-0.7436438870371,0.1318259042053",
                           "--to-scale", "4e4",
                           "--size",     "40x32",
                           "--limit",    "400",
                           "--frames",   "6"};

// The colour schemes the tests draw with, as the command line gives them.
const QStringList kPalette = {"--colours", "gece"};
const QStringList kFixedList = {
    "--colours", "#ff0000,#00ff00,#0000ff", "--density", "50", "--offset", "-7"};

// The density a frame's file says it was coloured with; 0 for the ramp.
int FileDensity(const QString& path) {
  SavedPictureFault fault;
  Reason why;
  const auto saved = ReadSavedPicture(path, &fault, &why);
  return saved && saved->settings.scheme ? saved->settings.scheme->density : 0;
}

ZoomSettings SmallZoom() {
  ZoomSettings zoom;
  zoom.path.from = View{};
  zoom.path.to = View{-0.7436438870371L, -0.1318259042053L, 4e4L};
  zoom.path.frames = 6;
  zoom.picture.width = 40;
  zoom.picture.height = 32;
  zoom.picture.limit = 400;
  return zoom;
}

}  // namespace

class TestZoomCommand : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }

 private slots:
  void cleanup() {
    for (const QString& name :
         QDir(dir.path())
             .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
      QFileInfo info(Path(name));
      if (info.isDir() && !info.isSymLink())
        QDir(Path(name)).removeRecursively();
      else
        QFile::remove(Path(name));
    }
  }

  // Every frame is render's picture of its view; the first and last are
  // render's of the two views, byte for byte, a scheme's at the density the
  // frame says (an automatic one is the end's own).
  void framesAreRenders_data() {
    QTest::addColumn<QStringList>("colours");
    QTest::newRow("the ramp") << QStringList();
    QTest::newRow("a palette, auto") << kPalette;
    QTest::newRow("a list, its density and offset") << kFixedList;
  }
  void framesAreRenders() {
    QFETCH(QStringList, colours);
    const Result r = Zoom(kZoom + colours + QStringList{"-o", Path("frames/")});
    QCOMPARE(r.status, kExitDone);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, QString());
    QStringList names;
    for (int k = 0; k < 6; ++k)
      names << QStringLiteral("frame-0000%1.png").arg(k);
    QCOMPARE(FilesIn(Path("frames")), names);
    // The ends as render draws A and B: a scheme at the density the frame
    // says, pinned; an automatic one also as render's own.
    const bool automatic = colours.contains("--colours") && !colours.contains("--density");
    const QStringList ends[2] = {{"--size", "40x32", "--limit", "400"},
                                 {"--centre", "-0.7436438870371,0.1318259042053", "--scale", "4e4",
                                  "--size", "40x32", "--limit", "400"}};
    for (const bool pin : {true, false}) {
      if (!pin && !automatic) break;
      for (int end = 0; end < 2; ++end) {
        const QString frame = Path("frames/" + ZoomFrameName(end * 5));
        QStringList arguments = colours + ends[end];
        if (pin && automatic) arguments << "--density" << QString::number(FileDensity(frame));
        QCOMPARE(Render(arguments + QStringList{"-o", Path("end.png")}).status, kExitDone);
        QVERIFY2(Bytes(Path("end.png")) == Bytes(frame), qPrintable(arguments.join(' ')));
      }
    }
    const ZoomSettings zoom = SmallZoom();
    for (int k = 0; k < 6; ++k) {
      const QString frame = Path("frames/" + ZoomFrameName(k));
      // Its texts carry its view: render --from draws the same file again.
      QCOMPARE(Render({"--from", frame, "-o", Path("again.png")}).status, kExitDone);
      QCOMPARE(Bytes(Path("again.png")), Bytes(frame));
      SavedPictureFault fault;
      Reason why;
      const auto saved = ReadSavedPicture(frame, &fault, &why);
      QVERIFY(saved);
      QCOMPARE(saved->settings.view, ZoomFrameView(zoom.path, k));
    }
    // The middle frames are no copies of the ends.
    QVERIFY(Bytes(Path("frames/frame-00002.png")) != Bytes(Path("frames/frame-00000.png")));
  }

  // The views from saved pictures, and the length in seconds, give the same
  // frames.
  void viewsFromFilesAndSeconds() {
    QCOMPARE(Zoom(kZoom + QStringList{"-o", Path("once/")}).status, kExitDone);
    QStringList other = kZoom;
    other.erase(other.begin(), other.begin() + 4);  // no --to, no --to-scale
    other.erase(other.end() - 2, other.end());      // no --frames
    const Result r = Zoom(other + QStringList{"--from", Path("once/frame-00000.png"), "--to-from",
                                              Path("once/frame-00005.png"), "--seconds", "0.5",
                                              "--fps", "12", "-o", Path("again/")});
    QCOMPARE(r.status, kExitDone);
    QCOMPARE(FilesIn(Path("again")), FilesIn(Path("once")));
    for (const QString& name : FilesIn(Path("once")))
      QCOMPARE(Bytes(Path("again/" + name)), Bytes(Path("once/" + name)));
    // A Julia picture is no view of the set.
    QCOMPARE(Render({"--julia", "0,1", "--size", "40x32", "-o", Path("julia.png")}).status,
             kExitDone);
    const Result julia = Zoom(other + QStringList{"--from", Path("julia.png"), "--to-scale", "500",
                                                  "--frames", "3", "-o", Path("julia/")});
    QCOMPARE(julia.status, kExitFailed);
    QCOMPARE(julia.err, "kiviosa-dodidu zoom: '" + Path("julia.png") +
                            "' is a Julia picture: a zoom runs between views of the Mandelbrot "
                            "set\n");
    QVERIFY(!QFileInfo::exists(Path("julia")));
  }

  // Stopped after three frames, the folder holds three whole frames and
  // nothing else; run again, it keeps the whole ones, draws again the one
  // damaged since, and ends with the files of a run never stopped.
  void stoppedZoomGoesOn() {
    const ZoomSettings zoom = SmallZoom();
    QVERIFY(QDir().mkpath(Path("once")));
    QCOMPARE(Zoom(kZoom + QStringList{"-o", Path("once/")}).status, kExitDone);
    QVERIFY(QDir().mkpath(Path("parts")));
    std::atomic<bool> stop{false};
    ZoomProgress progress;
    progress.stop = &stop;
    progress.frameDone = [&](int done, int) {
      if (done == 3) stop = true;
    };
    int written = -1;
    QCOMPARE(WriteZoomFrames(zoom, Path("parts"), 0, 5, progress, &written), PngStopped());
    QCOMPARE(written, 3);
    QCOMPARE(FilesIn(Path("parts")),
             QStringList({"frame-00000.png", "frame-00001.png", "frame-00002.png"}));
    // Damaged, and another zoom's frame under a frame's name.
    QFile damaged(Path("parts/frame-00001.png"));
    QVERIFY(damaged.resize(damaged.size() - 5));
    stop = false;
    progress.frameDone = {};
    QCOMPARE(WriteZoomFrames(zoom, Path("parts"), 0, 5, progress, &written), Reason());
    QCOMPARE(written, 4);  // frames 1, 3, 4 and 5
    for (int k = 0; k < 6; ++k)
      QCOMPARE(Bytes(Path("parts/" + ZoomFrameName(k))), Bytes(Path("once/" + ZoomFrameName(k))));
    // A frame of another size is not kept either.
    ZoomSettings wide = zoom;
    wide.picture.width = 42;
    QVERIFY(!IsZoomFrame(Path("parts/frame-00002.png"), ZoomFrameSettings(wide, 2)));
    QVERIFY(IsZoomFrame(Path("parts/frame-00002.png"), ZoomFrameSettings(zoom, 2)));
    QVERIFY(!IsZoomFrame(Path("parts/frame-00002.png"), ZoomFrameSettings(zoom, 3)));
  }

  // Ranges drawn apart, in any order, give the files of one run; an
  // automatic density too, which no range sees both ends of.
  void rangesMakeTheWhole_data() {
    QTest::addColumn<QStringList>("colours");
    QTest::newRow("the ramp") << QStringList();
    QTest::newRow("a palette, auto") << kPalette;
  }
  void rangesMakeTheWhole() {
    QFETCH(QStringList, colours);
    const QStringList zoom = kZoom + colours;
    QCOMPARE(Zoom(zoom + QStringList{"-o", Path("once/")}).status, kExitDone);
    QCOMPARE(Zoom(zoom + QStringList{"--range", "2-4", "-o", Path("split/")}).status, kExitDone);
    QCOMPARE(FilesIn(Path("split")),
             QStringList({"frame-00002.png", "frame-00003.png", "frame-00004.png"}));
    QCOMPARE(Zoom(zoom + QStringList{"--range", "0-5", "-o", Path("split/")}).status, kExitDone);
    QCOMPARE(FilesIn(Path("split")), FilesIn(Path("once")));
    for (const QString& name : FilesIn(Path("once")))
      QCOMPARE(Bytes(Path("split/" + name)), Bytes(Path("once/" + name)));
  }

  // The automatic density of a zoom's frames, as each file says it: the
  // ends' own, 16 and 73, joined linearly in the frame number, each rounded
  // to the nearest, (16 (5 - k) + 73 k) / 5; a given density in every frame.
  void densityFollowsTheFrames_data() {
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<QList<int>>("densities");
    QTest::newRow("auto") << kPalette << QList<int>{16, 27, 39, 50, 62, 73};
    QTest::newRow("given") << kPalette + QStringList{"--density", "40"}
                           << QList<int>{40, 40, 40, 40, 40, 40};
  }
  void densityFollowsTheFrames() {
    QFETCH(QStringList, colours);
    QFETCH(QList<int>, densities);
    QCOMPARE(Zoom(kZoom + colours + QStringList{"-o", Path("frames/")}).status, kExitDone);
    QList<int> found;
    for (int k = 0; k < 6; ++k)
      found << FileDensity(Path("frames/" + ZoomFrameName(k)));
    QCOMPARE(found, densities);
    // Drawn straight into a video, the frames are coloured alike.
    QCOMPARE(Zoom(kZoom + colours + QStringList{"--lossless", "-o", Path("zoom.mkv")}).status,
             kExitDone);
    int w = 0, h = 0;
    std::vector<std::vector<Colour>> frames;
    QVERIFY(DecodeVideo(Path("zoom.mkv"), w, h, frames));
    QCOMPARE(int(frames.size()), 6);
    for (int k = 0; k < 6; ++k)
      QVERIFY2(frames[std::size_t(k)] == Pixels(Path("frames/" + ZoomFrameName(k))),
               qPrintable(QStringLiteral("frame %1").arg(k)));
  }

  // Run again in a folder of another scheme's frames, a zoom keeps none of
  // them: its files are those of a run in an empty folder.
  void resumeRedrawsAnotherScheme_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("the ramp, then a palette") << QStringList() << kPalette;
    QTest::newRow("a palette, then the ramp") << kPalette << QStringList();
    QTest::newRow("another palette") << kPalette << QStringList{"--colours", "alev"};
    QTest::newRow("another density") << kPalette << kPalette + QStringList{"--density", "39"};
    QTest::newRow("another offset") << kPalette << kPalette + QStringList{"--offset", "3"};
  }
  void resumeRedrawsAnotherScheme() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QCOMPARE(Zoom(kZoom + before + QStringList{"-o", Path("mixed/")}).status, kExitDone);
    QCOMPARE(Zoom(kZoom + after + QStringList{"-o", Path("mixed/")}).status, kExitDone);
    QCOMPARE(Zoom(kZoom + after + QStringList{"-o", Path("fresh/")}).status, kExitDone);
    QCOMPARE(FilesIn(Path("mixed")), FilesIn(Path("fresh")));
    for (const QString& name : FilesIn(Path("fresh")))
      QCOMPARE(Bytes(Path("mixed/" + name)), Bytes(Path("fresh/" + name)));
  }

  // FFV1 keeps every pixel: the video, drawn straight or assembled from the
  // folder, decodes to the frames' pixels.
  void losslessVideoIsTheFrames_data() {
    QTest::addColumn<QStringList>("colours");
    QTest::newRow("the ramp") << QStringList();
    QTest::newRow("a palette, auto") << kPalette;
    QTest::newRow("a list, its density and offset") << kFixedList;
  }
  void losslessVideoIsTheFrames() {
    QFETCH(QStringList, colours);
    const QStringList zoom = kZoom + colours;
    QCOMPARE(Zoom(zoom + QStringList{"-o", Path("frames/")}).status, kExitDone);
    const Result straight = Zoom(zoom + QStringList{"--lossless", "-o", Path("zoom.mkv")});
    QCOMPARE(straight.status, kExitDone);
    QCOMPARE(straight.err, QString());
    const Result assembled =
        Zoom({"--assemble", Path("frames"), "--lossless", "-o", Path("assembled.mkv")});
    QCOMPARE(assembled.status, kExitDone);
    QCOMPARE(assembled.err, QString());
    for (const char* video : {"zoom.mkv", "assembled.mkv"}) {
      int w = 0, h = 0;
      std::vector<std::vector<Colour>> frames;
      QVERIFY(DecodeVideo(Path(video), w, h, frames));
      QCOMPARE(QSize(w, h), QSize(40, 32));
      QCOMPARE(int(frames.size()), 6);
      for (int k = 0; k < 6; ++k)
        QVERIFY2(frames[std::size_t(k)] == Pixels(Path("frames/" + ZoomFrameName(k))),
                 qPrintable(QStringLiteral("%1, frame %2").arg(video).arg(k)));
    }
    QCOMPARE(FilesIn(dir.path()), QStringList({"assembled.mkv", "zoom.mkv"}));
    QCOMPARE(QFileInfo(Path("zoom.mkv")).permissions() & QFileDevice::ReadOther,
             QFileDevice::ReadOther);
  }

  // H.264 is not exact, but holds every frame at the size.
  void h264Video() {
    QCOMPARE(Zoom(kZoom + QStringList{"-o", Path("zoom.mp4")}).status, kExitDone);
    int w = 0, h = 0;
    std::vector<std::vector<Colour>> frames;
    QVERIFY(DecodeVideo(Path("zoom.mp4"), w, h, frames));
    QCOMPARE(QSize(w, h), QSize(40, 32));
    QCOMPARE(int(frames.size()), 6);
    // Stopped, a video leaves nothing.
    const Result stopped = Zoom(kZoom + QStringList{"-o", Path("stopped.mp4")}, true);
    QCOMPARE(stopped.status, kExitStopped);
    QCOMPARE(stopped.err, QStringLiteral("kiviosa-dodidu zoom: stopped; nothing written\n"));
    QCOMPARE(FilesIn(dir.path()), QStringList({"zoom.mp4"}));
    // A symbolic link to a file writes that file and stays a link.
    QVERIFY(QFile::link(Path("zoom.mp4"), Path("link.mp4")));
    const QByteArray before = Bytes(Path("zoom.mp4"));
    QStringList longer = kZoom;
    longer[longer.indexOf("--frames") + 1] = "8";
    QCOMPARE(Zoom(longer + QStringList{"-o", Path("link.mp4")}).status, kExitDone);
    QVERIFY(QFileInfo(Path("link.mp4")).isSymLink());
    QVERIFY(Bytes(Path("zoom.mp4")) != before);
    QVERIFY(DecodeVideo(Path("zoom.mp4"), w, h, frames));
    QCOMPARE(int(frames.size()), 8);
    QCOMPARE(FilesIn(dir.path()), QStringList({"link.mp4", "zoom.mp4"}));
  }

  // A folder with a gap, or a frame of another zoom, is no zoom to assemble.
  void assembleRefusesWhatIsNotOneZoom_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    const QString me = "kiviosa-dodidu zoom: cannot assemble '%1': ";
    QTest::newRow("a gap") << "gap" << me + "frame-00002.png is missing";
    QTest::newRow("a foreign frame")
        << "foreign"
        << me + "frame-00003.png is no frame of the zoom from frame-00000.png to "
                "frame-00005.png";
    QTest::newRow("another size at the end")
        << "size" << me + "frame-00005.png is no frame of the zoom of frame-00000.png";
    QTest::newRow("no frames") << "empty"
                               << me + "it holds no zoom: no frames frame-00000.png and on";
    QTest::newRow("a frame of a scheme")
        << "scheme"
        << me + "frame-00003.png is no frame of the zoom from frame-00000.png to "
                "frame-00005.png";
    QTest::newRow("a scheme at the end")
        << "scheme end" << me + "frame-00005.png is no frame of the zoom of frame-00000.png";
  }
  void assembleRefusesWhatIsNotOneZoom() {
    QFETCH(QString, change);
    QFETCH(QString, message);
    QCOMPARE(Zoom(kZoom + QStringList{"-o", Path("frames/")}).status, kExitDone);
    const QString folder = Path("frames");
    if (change == "gap") QVERIFY(QFile::remove(folder + "/frame-00002.png"));
    if (change == "empty")
      for (const QString& name : FilesIn(folder))
        QVERIFY(QFile::remove(folder + "/" + name));
    if (change != "gap" && change != "empty") {
      // The same frame of a zoom one frame longer, of another size, or in a scheme.
      QStringList other = kZoom;
      other[other.indexOf("--frames") + 1] = change == "foreign" ? "7" : "6";
      if (change == "size") other[other.indexOf("--size") + 1] = "42x32";
      if (change.startsWith("scheme")) other += kPalette;
      QCOMPARE(Zoom(other + QStringList{"-o", Path("other/")}).status, kExitDone);
      const QString name =
          change == "foreign" || change == "scheme" ? "/frame-00003.png" : "/frame-00005.png";
      QVERIFY(QFile::remove(folder + name));
      QVERIFY(QFile::copy(Path("other") + name, folder + name));
    }
    const Result r = Zoom({"--assemble", folder, "--lossless", "-o", Path("zoom.mkv")});
    QCOMPARE(r.status, kExitFailed);
    QCOMPARE(r.err, message.arg(folder) + "\n");
    QVERIFY(!QFileInfo::exists(Path("zoom.mkv")));
    for (const QString& name : FilesIn(dir.path()))
      QVERIFY2(false, qPrintable(name));
  }

  void argumentErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString me = "kiviosa-dodidu zoom: ";
    const QStringList to = {"--to", "-0.75,0.1", "--to-scale", "400"};
    const QStringList small = to + QStringList{"--size", "40x32"};
    QTest::newRow("no end view") << QStringList{"--frames", "5", "-o", "out/"}
                                 << me + "no end view: give --to RE,IM and --to-scale PIXELS, or "
                                         "--to-from FILE.png";
    QTest::newRow("no length") << to + QStringList{"-o", "out/"}
                               << me + "no length: give --frames N or --seconds T";
    QTest::newRow("zero frames") << to + QStringList{"--frames", "0", "-o", "out/"}
                                 << me + "--frames: '0' is not a whole number from 2 to 100000";
    QTest::newRow("one frame") << to + QStringList{"--frames", "1", "-o", "out/"}
                               << me + "--frames: '1' is not a whole number from 2 to 100000";
    QTest::newRow("too many frames")
        << to + QStringList{"--frames", "100001", "-o", "out/"}
        << me + "--frames: '100001' is not a whole number from 2 to 100000";
    QTest::newRow("zero seconds") << to + QStringList{"--seconds", "0.01", "-o", "out/"}
                                  << me + "--seconds: '0.01' at 30 frames a second is not 2 to "
                                          "100000 frames";
    QTest::newRow("both lengths") << to + QStringList{"--frames", "5",  "--seconds",
                                                      "2",        "-o", "out/"}
                                  << me + "--frames and --seconds both give the length: give one";
    QTest::newRow("fps zero") << to + QStringList{"--seconds", "2", "--fps", "0", "-o", "out/"}
                              << me + "--fps: '0' is not a whole number from 1 to 1000";
    QTest::newRow("B equal to A") << QStringList{"--to",     "-0.5,0", "--to-scale", "100",
                                                 "--frames", "5",      "-o",         "out/"}
                                  << me + "the end view is the start view: a zoom needs two views";
    QTest::newRow("B equal to A, the scale alone")
        << QStringList{"--scale", "200", "--to-scale", "0x1.9p7", "--frames", "5", "-o", "out/"}
        << me + "the end view is the start view: a zoom needs two views";
    QTest::newRow("size beyond the bound")
        << to + QStringList{"--frames", "5", "--size", "16385x10", "-o", "out/"}
        << me + "--size: '16385x10' is not WxH with sides from 1 to 16384";
    QTest::newRow("bad end centre")
        << QStringList{"--to", "1", "--frames", "5", "-o", "out/"} << me + "--to: '1' is not RE,IM";
    QTest::newRow("bad end scale") << QStringList{"--to-scale", "-4", "--frames", "5", "-o", "out/"}
                                   << me + "--to-scale: '-4' is not a positive number";
    QTest::newRow("a folder that is a file") << to + QStringList{"--frames", "5", "-o", "notes/"}
                                             << me + "-o: 'notes/' is a file, not a folder";
    QTest::newRow("no output") << to + QStringList{"--frames", "5"}
                               << me + "no output: give -o FOLDER/ for frames or -o FILE.mp4 for "
                                       "a video";
    QTest::newRow("output of no kind")
        << to + QStringList{"--frames", "5", "-o", "zoom.gif"}
        << me + "-o: 'zoom.gif' is neither a folder (ending in /) nor a .mp4 or .mkv video";
    QTest::newRow("odd size for H.264")
        << to + QStringList{"--frames", "5", "--size", "41x32", "-o", "zoom.mp4"}
        << me + "--size: H.264 takes even sides only, and 41x32 is not; give an even size, or "
                "--lossless";
    QTest::newRow("lossless in MP4")
        << small + QStringList{"--frames", "5", "--lossless", "-o", "zoom.mp4"}
        << me + "--lossless writes FFV1, which goes in a .mkv file";
    QTest::newRow("lossless frames")
        << small + QStringList{"--frames", "5", "--lossless", "-o", "out/"}
        << me + "--lossless applies to a video; PNG frames are lossless";
    QTest::newRow("range beyond the frames")
        << small + QStringList{"--frames", "5", "--range", "3-5", "-o", "out/"}
        << me + "--range: '3-5' is not FIRST-LAST of frames 0 to 4";
    QTest::newRow("range backwards")
        << small + QStringList{"--frames", "5", "--range", "3-2", "-o", "out/"}
        << me + "--range: '3-2' is not FIRST-LAST of frames 0 to 4";
    QTest::newRow("range of a video")
        << small + QStringList{"--frames", "5", "--range", "0-2", "-o", "zoom.mp4"}
        << me + "--range draws frames into a folder: give -o FOLDER/";
    QTest::newRow("from with a centre")
        << small + QStringList{"--frames", "5", "--from", "a.png", "--centre", "0,0", "-o", "out/"}
        << me + "--centre cannot change the view that --from gives";
    QTest::newRow("assemble with a size")
        << QStringList{"--assemble", "out", "--size", "40x32", "-o", "zoom.mp4"}
        << me + "--size does not apply to --assemble, which takes the frames' own";
    QTest::newRow("assemble into a folder") << QStringList{"--assemble", "out", "-o", "v/"}
                                            << me + "--assemble makes a video: give -o FILE.mp4 "
                                                    "or FILE.mkv";
    QTest::newRow("given twice") << to + QStringList{"--frames", "5", "--frames", "6", "-o", "out/"}
                                 << me + "--frames is given twice";
    const QStringList five = small + QStringList{"--frames", "5", "-o", "out/"};
    QTest::newRow("an unknown palette")
        << five + QStringList{"--colours", "mavi"}
        << me + "--colours: 'mavi' is neither a palette (gece, alev, deniz, gokkusagi, safak) nor "
                "a list #rrggbb,#rrggbb,...";
    QTest::newRow("a bad colour") << five + QStringList{"--colours", "#ff0000,#00ff0"}
                                  << me + "--colours: '#ff0000,#00ff0' has an entry that is not a "
                                          "colour #rrggbb";
    QTest::newRow("one colour") << five + QStringList{"--colours", "#ff0000"}
                                << me + "--colours: '#ff0000' lists one colour: a palette takes 2 "
                                        "to 256";
    QTest::newRow("density 0") << five + QStringList{"--colours", "gece", "--density", "0"}
                               << me + "--density: '0' is neither auto nor an integer from 1 to "
                                       "2147483647";
    QTest::newRow("an offset beyond")
        << five + QStringList{"--colours", "gece", "--offset", "2147483648"}
        << me + "--offset: '2147483648' is not an integer from -2147483647 to 2147483647";
    QTest::newRow("a density without a scheme")
        << five + QStringList{"--density", "5"}
        << me + "--density needs a colour scheme: give --colours";
    QTest::newRow("an offset without a scheme")
        << five + QStringList{"--offset", "5"}
        << me + "--offset needs a colour scheme: give --colours";
    QTest::newRow("an order with a scheme")
        << five + QStringList{"--colours", "gece", "--order", "2"}
        << me + "--order does not apply to a colour scheme";
    QTest::newRow("a scheme given twice")
        << five + QStringList{"--colours", "gece", "--colours", "alev"}
        << me + "--colours is given twice";
    QTest::newRow("assemble with a scheme")
        << QStringList{"--assemble", "out", "--colours", "gece", "-o", "zoom.mp4"}
        << me + "--colours does not apply to --assemble, which takes the frames' own";
  }
  void argumentErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFile notes(Path("notes"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("a file where a folder is asked for\n");
    notes.close();
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const Result r = Zoom(arguments);
    QDir::setCurrent(before);
    QCOMPARE(r.status, kExitBadArguments);
    QCOMPARE(r.err, message + "\n");
    QCOMPARE(r.out, QString());
    // Nothing written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"notes"}));
  }

  void help() {
    const Result r = Zoom({"--help"});
    QCOMPARE(r.status, kExitDone);
    for (const char* option :
         {"zoom", "--to", "--to-scale", "--to-from", "--frames", "--seconds", "--fps", "--range",
          "--lossless", "--assemble", "--colours", "--density", "--offset"})
      QVERIFY2(r.out.contains(QLatin1String(option)), option);
  }

  // Two processes at once, each a range into one folder, make the files of
  // one run. The first of the process tests: under ThreadSanitizer nothing
  // may draw here after a child has run.
  void rangesInTwoProcesses() {
    QCOMPARE(Zoom(kZoom + QStringList{"-o", Path("once/")}).status, kExitDone);
    QVERIFY(QDir().mkpath(Path("shared")));
    QProcess first, second;
    first.start(KD_BINARY,
                QStringList{"zoom"} + kZoom + QStringList{"--range", "0-2", "-o", Path("shared/")});
    second.start(KD_BINARY, QStringList{"zoom"} + kZoom +
                                QStringList{"--range", "3-5", "-o", Path("shared/")});
    QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
    QCOMPARE(first.exitCode(), kExitDone);
    QCOMPARE(second.exitCode(), kExitDone);
    QCOMPARE(FilesIn(Path("shared")), FilesIn(Path("once")));
    for (const QString& name : FilesIn(Path("once")))
      QCOMPARE(Bytes(Path("shared/" + name)), Bytes(Path("once/" + name)));
  }

  // The program itself: without a terminal not a word on stderr.
  void processWithoutTerminal() {
    QProcess p;
    p.start(KD_BINARY, QStringList{"zoom"} + kZoom + QStringList{"-o", Path("frames/")});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), kExitDone);
    QCOMPARE(p.readAllStandardError(), QByteArray());
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    QCOMPARE(FilesIn(Path("frames")).size(), 6);
  }

  // On a terminal one line counts the frames, with the rate; Ctrl+C (SIGINT
  // from the terminal) stops, leaving whole frames only.
  void processOnATerminal() {
    const QByteArray folder = Path("slow/").toLocal8Bit();
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    QVERIFY(pid >= 0);
    if (pid == 0) {
      // Many frames of a deep, slow view.
      execl(KD_BINARY, KD_BINARY, "zoom", "--centre", "-0.743643887037151,0.131825904205330",
            "--scale", "1e9", "--to-scale", "4e12", "--limit", "200000", "--size", "200x160",
            "--frames", "1000", "-o", folder.constData(), static_cast<char*>(nullptr));
      _exit(127);
    }
    QByteArray seen;
    char buf[512];
    while (!seen.contains("left\033[K")) {
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, n);
    }
    QVERIFY2(seen.contains("\rframe 1 of 1000  ") && seen.contains(" left\033[K"),
             seen.constData());
    kill(pid, SIGINT);
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
      seen.append(buf, n);
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    close(master);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), kExitStopped);
    QVERIFY2(seen.contains("stopped; "), seen.constData());
    const QStringList files = FilesIn(Path("slow"));
    QVERIFY(!files.isEmpty());
    ZoomSettings zoom;
    zoom.path = {View{-0.743643887037151L, -0.131825904205330L, 1e9L},
                 View{-0.743643887037151L, -0.131825904205330L, 4e12L}, 1000};
    zoom.picture.width = 200;
    zoom.picture.height = 160;
    zoom.picture.limit = 200000;
    for (int k = 0; k < files.size(); ++k) {
      QCOMPARE(files[k], ZoomFrameName(k));
      QVERIFY(IsZoomFrame(Path("slow/" + files[k]), ZoomFrameSettings(zoom, k)));
    }
  }
};

KD_TEST_MAIN(TestZoomCommand)
#include "test_zoomcommand.moc"
