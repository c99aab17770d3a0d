#include "RenderCommand.h"

#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <iterator>
#include <new>

#include "ColumnJob.h"
#include "CommandOptions.h"
#include "ExactText.h"
#include "PictureFile.h"
#include "Real48.h"
#include "SavedPicture.h"
#include "SchemeText.h"
#include "ZoomCommand.h"

namespace kd {

namespace {

const char kUsage[] =
    "Usage: kiviosa-dodidu [QT-OPTION...] [FILE.png]\n"
    "                                       the explorer's window, with a saved picture\n"
    "       kiviosa-dodidu render [OPTION...] -o FILE.png\n"
    "Draws a picture of the Mandelbrot set, or a Julia set, into a PNG file,\n"
    "on every core and with no window.\n"
    "\n"
    "  --centre RE,IM         centre of the view, c = RE+IMi (default -0.5,0)\n"
    "  --scale PIXELS         pixels per unit (default 100)\n"
    "  --limit N              iteration limit, written as in the \"Detay:\" field\n"
    "                         (default 250; below 8 counts as 8)\n"
    "  --order 1|2|3          colours: 1 Kırmızı-Yeşil-Mavi, 2 Yeşil-Mavi-Kırmızı,\n"
    "                         3 Mavi-Kırmızı-Yeşil (default 1)\n"
    "  --colours NAME|LIST    a colour scheme instead: a palette that repeats every\n"
    "                         --density iterations, the inside black; NAME one of\n"
    "                         gece, alev, deniz, gökkuşağı (gokkusagi), şafak\n"
    "                         (safak), in any case; LIST 2 to 256 colours\n"
    "                         #rrggbb,#rrggbb,...\n"
    "  --density P|auto       iterations per cycle of the scheme, 1 to 2147483647;\n"
    "                         auto (the default) from the picture's counts\n"
    "  --offset K             iterations the scheme's cycle is shifted by,\n"
    "                         -2147483647 to 2147483647 (default 0)\n"
    "  --size WxH             size in pixels, 1 to 65535 a side (default 400x320);\n"
    "                         above 4096x4096 pixels drawn and written band by\n"
    "                         band on all cores, never whole in memory\n"
    "  --julia RE,IM          the detail Julia picture of c = RE+IMi instead (the\n"
    "                         square -2..2 at its own limit, 32); with --centre,\n"
    "                         --scale, --limit or a colour scheme a Julia view:\n"
    "                         each pixel's number (centre 0,0 unless given)\n"
    "                         starts z <- z^2 + c, coloured as a Mandelbrot\n"
    "                         picture is\n"
    "  --from FILE.png        the view of a picture saved by this program, its\n"
    "                         colour scheme too; --size, --limit, --order and\n"
    "                         the scheme's options may change it (a Mandelbrot\n"
    "                         picture keeps its scale per pixel, so a smaller\n"
    "                         size is a crop; a Julia picture shows its square\n"
    "                         at any size)\n"
    "  --fit                  with --from: keep the saved picture's framing at\n"
    "                         --size instead, its whole area inside: the scale\n"
    "                         times W/W0, or H/H0 where that is smaller\n"
    "  -o, --output FILE.png  the picture to write\n"
    "  -h, --help             this text\n"
    "      --version          the program's name and version\n"
    "\n"
    "Numbers are decimal or exact hexadecimal (0x1.8p-1). At 400x320 the picture\n"
    "is the one the window draws for the same view, limit and colours; at other\n"
    "sizes the centre is the middle pixel (of an odd size, the extra column and\n"
    "row lie right and below). The file carries the view in its text chunks.\n"
    "A file name that is not valid UTF-8, which Qt would read as another, is\n"
    "refused.\n"
    "Ctrl+C stops at once and writes nothing.\n"
    "\n"
    "       kiviosa-dodidu zoom [OPTION...] (--frames N | --seconds T) -o OUT\n"
    "       kiviosa-dodidu zoom --assemble FOLDER [--fps F] [--lossless] -o FILE.mp4\n"
    "Draws a zoom from view A to view B, frame by frame, each frame a render of\n"
    "its own view: the scale grows by the same factor every frame, about the\n"
    "one point that lies on the same pixel in A and B; the first frame is A and\n"
    "the last B, exactly.\n"
    "\n"
    "  --centre RE,IM         view A's centre (default -0.5,0)\n"
    "  --scale PIXELS         view A's pixels per unit (default 100)\n"
    "  --from FILE.png        view A from a picture saved by this program\n"
    "  --to RE,IM             view B's centre (default A's)\n"
    "  --to-scale PIXELS      view B's pixels per unit (default A's)\n"
    "  --to-from FILE.png     view B from a saved picture\n"
    "  --frames N             the number of frames, 2 to 100000\n"
    "  --seconds T            or the length in seconds, at --fps\n"
    "  --fps F                frames a second, 1 to 1000 (default 30)\n"
    "  --size, --limit, --order  as for render\n"
    "  --colours, --density, --offset  a colour scheme, as for render; with\n"
    "                         --density auto (the default) the first and last\n"
    "                         frames' automatic densities, joined linearly in\n"
    "                         the frame number, so that nothing flickers; each\n"
    "                         frame's file says the density it was coloured with\n"
    "  --range FIRST-LAST     only those frames (numbered from 0) into the folder\n"
    "  --lossless             FFV1 in a .mkv file instead of H.264\n"
    "  --assemble FOLDER      encode a folder of frames, all of one zoom\n"
    "  -o FOLDER/             PNG frames frame-00000.png and on; frames already\n"
    "                         there and whole are kept, so a stopped zoom goes on\n"
    "  -o FILE.mp4|FILE.mkv   a video (H.264 needs even sides)\n"
    "\n"
    "The window takes Qt's own options, such as -platform NAME or -style NAME.\n"
    "In the window Alt+Left and Alt+Right go back and forward through the views,\n"
    "also during a drawing, Ctrl+. (Ctrl and the full stop) stops a drawing,\n"
    "Ctrl+Left, Ctrl+Right, Ctrl+Up and Ctrl+Down move the view by a quarter of\n"
    "the picture, and F11 shows it on the whole screen (F11 or Esc leaves);\n"
    "there R and Shift+R step through the colour schemes, + and - make the\n"
    "bands denser and sparser, [ and ] move their offset, A makes the density\n"
    "automatic, all at once from the counts on screen. F11 in the Julia window,\n"
    "or J over the main picture on its Julia tab (the c under the pointer), shows\n"
    "that Julia set on the whole screen, with its own view, history and limit\n"
    "(L doubles it, Shift+L halves it); F11 or Esc goes back. Ctrl+Shift+S, in both,\n"
    "writes a zoom video from the initial view to the view shown in the\n"
    "background, as zoom --to --to-scale --seconds --fps does.\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 bad arguments,\n"
    "130 stopped.\n";

// Qt's own options, which QApplication takes off the command line itself;
// with one dash or two. The ones in kQtValued take the next argument or
// "=VALUE".
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
const char* const kQtValued[] = {"platform",
                                 "platformpluginpath",
                                 "platformtheme",
                                 "plugin",
                                 "qwindowgeometry",
                                 "qwindowicon",
                                 "qwindowtitle",
                                 "session",
                                 "display",
                                 "geometry",
                                 "style",
                                 "stylesheet",
                                 "name",
                                 "title",
                                 "visual",
                                 "qmljsdebugger",
                                 "dialogs",
                                 "fontengine"};

// One line on a terminal, rewritten as the columns come in.
class ProgressBar {
 public:
  ProgressBar(QTextStream& err, int columns, const char* unit = " columns/s")
      : err_(err), columns_(columns), unit_(unit) {
    clock_.start();
  }
  void Update(long long done, long long of = 0) {
    if (of <= 0) of = columns_;
    const int percent = int(100LL * done / of);
    if (percent == shown_ && done != of) return;
    shown_ = percent;
    const double seconds = double(clock_.nsecsElapsed()) / 1e9;
    const long long rate = seconds > 0 ? (long long)(done / seconds) : 0;
    const int filled = percent * 30 / 100;
    err_ << "\r[" << QString(filled, QLatin1Char('#')) << QString(30 - filled, QLatin1Char(' '))
         << "] " << qSetFieldWidth(3) << percent << qSetFieldWidth(0) << "%  " << rate << unit_
         << "\033[K" << Qt::flush;  // clears what a longer line left
  }
  void End() { err_ << "\n" << Qt::flush; }

 private:
  QTextStream& err_;
  const int columns_;
  const char* unit_;
  int shown_ = -1;
  QElapsedTimer clock_;
};

// Pictures of more pixels than this, or wider or taller than kMaxSide, are
// drawn and written band by band: smaller ones keep the whole-picture path
// and its file bytes.
constexpr std::int64_t kWholePixels = std::int64_t(4096) * 4096;

bool Banded(const PictureSettings& settings) {
  return std::int64_t(settings.width) * settings.height > kWholePixels ||
         settings.width > kMaxSide || settings.height > kMaxSide;
}

// What one "render" command line asks for.
struct RenderRequest {
  PictureSettings settings;
  QString output;
  std::optional<SavedPicture> saved;  // a --from file's view on the screen
};

// A --from Mandelbrot picture's framing at w by h pixels: the saved area
// scaled to fit inside, as large as it goes. Of the sides the one that
// grows the least (the width where w / W0 <= h / H0, compared exactly as
// w * H0 <= h * W0) gives n / d = w / W0 or h / H0, and the scale per
// pixel, the scale per logical pixel and the total each become x * n / d:
// in extended, the product rounded and then the quotient. Where n is d the
// numbers are the file's. False when the total then leaves the 6-byte real
// or a scale leaves extended.
bool FitSavedView(RenderRequest& request, int w, int h) {
  const SavedPicture& saved = *request.saved;
  const std::int64_t w0 = saved.settings.width, h0 = saved.settings.height;
  const bool byWidth = std::int64_t(w) * h0 <= std::int64_t(h) * w0;
  const Extended n = byWidth ? w : h, d = Extended(byWidth ? w0 : h0);
  if (n == d) return true;
  const auto fitted = [&](Extended x) { return x * n / d; };
  const Extended scale = fitted(request.settings.view.pixelScale);
  const Extended viewScale = fitted(saved.viewScale);
  Extended total = 0;
  try {
    total = Real48::Store(fitted(saved.total));
  } catch (const FloatingPointOverflow&) {
    return false;
  }
  if (total == 0 || !std::isfinite(scale) || !(scale > 0) || !std::isfinite(viewScale) ||
      !(viewScale > 0))
    return false;
  request.settings.view.pixelScale = scale;
  request.saved->viewScale = viewScale;
  request.saved->total = total;
  return true;
}

// The arguments after "render". Returns an exit status: done, bad arguments
// (with one line of reason), or a --from file that cannot be read.
int Parse(const QStringList& arguments, RenderRequest& request, QString& error) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption centre(QStringLiteral("centre"), {}, QStringLiteral("RE,IM"));
  const QCommandLineOption scale(QStringLiteral("scale"), {}, QStringLiteral("PIXELS"));
  const QCommandLineOption limit(QStringLiteral("limit"), {}, QStringLiteral("N"));
  const QCommandLineOption order(QStringLiteral("order"), {}, QStringLiteral("1|2|3"));
  const QCommandLineOption colours(QStringLiteral("colours"), {}, QStringLiteral("NAME|LIST"));
  const QCommandLineOption density(QStringLiteral("density"), {}, QStringLiteral("P|auto"));
  const QCommandLineOption offset(QStringLiteral("offset"), {}, QStringLiteral("K"));
  const QCommandLineOption size(QStringLiteral("size"), {}, QStringLiteral("WxH"));
  const QCommandLineOption julia(QStringLiteral("julia"), {}, QStringLiteral("RE,IM"));
  const QCommandLineOption from(QStringLiteral("from"), {}, QStringLiteral("FILE"));
  const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, {},
                                  QStringLiteral("FILE"));
  const QCommandLineOption fit(QStringLiteral("fit"));
  for (const auto* o : {&centre, &scale, &limit, &order, &colours, &density, &offset, &size, &julia,
                        &from, &fit, &output})
    parser.addOption(*o);
  if (!parser.parse(QStringList{QStringLiteral("render")} + arguments)) {
    error = parser.errorText();
    return kExitBadArguments;
  }
  auto bad = [&](const QString& why) {
    error = why;
    return kExitBadArguments;
  };
  if (const QString why =
          RepeatedOrStray(parser, {&centre, &scale, &limit, &order, &colours, &density, &offset,
                                   &size, &julia, &from, &fit, &output});
      !why.isEmpty())
    return bad(why);
  if (!parser.isSet(output)) return bad(QStringLiteral("no output file: give -o FILE.png"));
  request.output = parser.value(output);
  if (request.output.isEmpty()) return bad(QStringLiteral("-o: the file name is empty"));
  if (!request.output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
    return bad(QStringLiteral("-o: %1 does not end in .png, the only format written")
                   .arg(Quoted(request.output)));

  PictureSettings& settings = request.settings;
  settings = PictureSettings{};
  if (parser.isSet(from)) {
    for (const auto* o : {&centre, &scale, &julia})
      if (parser.isSet(*o))
        return bad(QStringLiteral("--%1 cannot change the view that --from gives")
                       .arg(o->names().constFirst()));
    const QString path = parser.value(from);
    const auto saved = ReadSavedForCommand(path, error);
    if (!saved) return kExitFailed;
    settings = saved->settings;
    // Bounded before anything is made of it: the header may say anything.
    if (!parser.isSet(size) && (settings.width > kMaxSide || settings.height > kMaxSide)) {
      error = QStringLiteral("%1 is %2x%3 pixels, more than %4 a side: give --size")
                  .arg(Quoted(path))
                  .arg(settings.width)
                  .arg(settings.height)
                  .arg(kMaxSide);
      return kExitFailed;
    }
    request.saved = saved;
  }
  // The detail Julia picture, read from --from, has its own square and limit.
  for (const auto* o : {&centre, &scale, &limit, &colours, &density, &offset})
    if (settings.julia && !settings.juliaView && parser.isSet(*o))
      return bad(
          QStringLiteral("--%1 does not apply to a Julia picture").arg(o->names().constFirst()));
  // --julia with a view's options is a Julia view, about 0 unless --centre says.
  bool juliaView = false;
  for (const auto* o : {&centre, &scale, &limit, &colours, &density, &offset})
    juliaView = juliaView || (parser.isSet(julia) && parser.isSet(*o));
  if (juliaView) settings.view.centerRe = settings.view.centerIm = 0;
  QString why;
  if (parser.isSet(centre))
    why = ReadCentre(QStringLiteral("--centre"), parser.value(centre), settings.view.centerRe,
                     settings.view.centerIm);
  if (why.isEmpty() && parser.isSet(scale))
    why = ReadScale(QStringLiteral("--scale"), parser.value(scale), settings.view.pixelScale);
  if (why.isEmpty() && parser.isSet(limit)) why = ReadLimit(parser.value(limit), settings.limit);
  if (why.isEmpty() && parser.isSet(order)) why = ReadOrder(parser.value(order), settings.order);
  if (!why.isEmpty()) return bad(why);
  // A file's density and offset stay unless given.
  why = ReadScheme(parser, colours, density, offset, parser.isSet(order), settings.scheme);
  if (!why.isEmpty()) return bad(why);
  if (parser.isSet(size))
    why = ReadSize(parser.value(size), settings.width, settings.height, kMaxRenderSide);
  if (!why.isEmpty()) return bad(why);
  if (parser.isSet(julia)) {
    const auto c = ParseComplex(Std(parser.value(julia)));
    if (!c) return bad(QStringLiteral("--julia: %1 is not RE,IM").arg(Quoted(parser.value(julia))));
    settings.julia = true;
    settings.juliaView = juliaView;
    settings.cRe = c->first;
    settings.cIm = c->second;
  }
  if (parser.isSet(fit)) {
    if (!request.saved) return bad(QStringLiteral("--fit needs --from"));
    // The detail Julia picture shows its square at any size: its framing is kept anyway.
    if (HasView(settings) && !FitSavedView(request, settings.width, settings.height))
      return bad(QStringLiteral("--fit: at %1x%2 the total magnification leaves what it holds")
                     .arg(settings.width)
                     .arg(settings.height));
  }
  return kExitDone;
}

// The file's texts. A --from file's Mandelbrot picture keeps its view on the
// screen: its total, and its scale per logical pixel with the ratio when it
// was saved at device pixels. Otherwise the total is the one the scale
// implies, which the arguments' check made sure of.
TextChunks Texts(const RenderRequest& request) {
  const PictureSettings& settings = request.settings;
  if (!HasView(settings)) return DescribePicture(settings);
  if (const auto& saved = request.saved) {
    if (saved->ratio != 1)
      return DescribePicture(settings, saved->total, saved->viewScale, saved->ratio);
    return DescribePicture(settings, saved->total);
  }
  return DescribePicture(settings, ImpliedTotalZoom(settings.view.pixelScale));
}

}  // namespace

QString Usage() {
  return QString::fromUtf8(kUsage);
}

int RunRender(const QStringList& arguments, QTextStream& out, QTextStream& err,
              const std::atomic<bool>& stop, bool progress,
              const std::function<void(int rows)>& rowsEncoded) {
  const QString me = QStringLiteral("kiviosa-dodidu render: ");
  if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
    out << QString::fromUtf8(kUsage) << Qt::flush;
    return kExitDone;
  }
  if (arguments.contains(QStringLiteral("--version"))) {
    out << "kiviosa-dodidu " KD_VERSION "\n" << Qt::flush;
    return kExitDone;
  }
  RenderRequest request;
  QString error;
  if (const int status = Parse(arguments, request, error); status != kExitDone) {
    err << me << error << "\n" << Qt::flush;
    return status;
  }
  PictureSettings& settings = request.settings;
  // Opened first, so that a folder that cannot be written is known at once.
  QSaveFile file(request.output);
  if (const Reason why = OpenPictureFile(file); !why.isEmpty()) {
    err << me << "cannot write " << Quoted(request.output) << ": " << why.english << "\n"
        << Qt::flush;
    return kExitFailed;
  }
  try {
    std::vector<Colour> pixels;
    std::optional<ProgressBar> bar;
    if (progress) bar.emplace(err, settings.width);
    const int workers = std::max(1, DrawingWorkers());
    const auto columnDone = [&](int columns) {
      if (bar) bar->Update(columns);
    };
    // How the file ended: stopped (while drawing, or while encoding, which
    // looks at the same flag), not written, or written.
    const auto written = [&](const Reason& why) {
      if (why == PngStopped()) {
        file.cancelWriting();
        err << me << "stopped; nothing written\n" << Qt::flush;
        return kExitStopped;
      }
      if (!why.isEmpty()) {
        err << me << "cannot write " << Quoted(request.output) << ": " << why.english << "\n"
            << Qt::flush;
        return kExitFailed;
      }
      return kExitDone;
    };
    bool done;
    if (Banded(settings)) {
      // Drawn and written band by band. The file says the density the
      // picture was coloured with, so an automatic one is tallied first.
      if (progress) bar.emplace(err, settings.height, " rows/s");
      std::int64_t tallied = 0;
      bool known = true;
      if (HasView(settings) && settings.scheme && settings.scheme->density == kAutoDensity)
        known =
            BandDensity(settings, workers, stop, settings.scheme->density, [&](std::int64_t rows) {
              tallied = rows;
              // One pass or two, then the drawing.
              if (bar) bar->Update(rows, 3LL * settings.height);
            });
      std::vector<Colour> band;
      const auto bands = [&](int first, int rows, std::uint8_t* rgb) {
        if (!DrawBand(settings, first, rows, workers, stop, band)) return false;
        const PngRows row = ColourRows(band.data(), settings.width);
        ForEachChunk(std::size_t(rows), 8, workers, [&](std::size_t begin, std::size_t end) {
          for (std::size_t y = begin; y < end; ++y)
            row(int(y), rgb + y * std::size_t(settings.width) * 3);
        });
        if (bar) bar->Update(tallied + first + rows, tallied + settings.height);
        return true;
      };
      const Reason why = known ? WritePngBands(settings.width, settings.height, kBandRows, bands,
                                               Texts(request), file, workers, {&stop, rowsEncoded})
                               : PngStopped();
      if (bar) bar->End();
      return written(why);
    }
    if (settings.scheme) {
      // The file says the density the picture was coloured with, an automatic one as well.
      std::vector<std::uint32_t> counts;
      done = RenderCounts(settings, workers, stop, counts, columnDone);
      if (done) settings.scheme->density = ColourPicture(settings, counts, workers, pixels);
    } else {
      done = RenderPicture(settings, workers, stop, pixels, columnDone);
    }
    if (bar) bar->End();
    const Reason why = done && !stop.load() ? WritePng(settings.width, settings.height,
                                                       ColourRows(pixels.data(), settings.width),
                                                       Texts(request), file, {&stop, rowsEncoded})
                                            : PngStopped();
    if (const int status = written(why); status != kExitDone) return status;
  } catch (const std::bad_alloc&) {
    file.cancelWriting();
    err << me << "not enough memory for " << settings.width << "x" << settings.height << " pixels\n"
        << Qt::flush;
    return kExitFailed;
  }
  return kExitDone;
}

QString WindowArgumentError(const QStringList& arguments, QString* picture) {
  QString file;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (!a.startsWith(QLatin1Char('-'))) {
      // One picture to open.
      if (!file.isEmpty()) return QStringLiteral("unexpected argument %1").arg(Quoted(a));
      file = a;
      continue;
    }
    if (a == QLatin1String("-") || a == QLatin1String("--"))
      return QStringLiteral("unexpected argument %1").arg(Quoted(a));
    const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1).section('=', 0, 0);
    const bool inlineValue = a.contains(QLatin1Char('='));
    auto is = [&](const auto& list) {
      return std::any_of(std::begin(list), std::end(list),
                         [&](const char* o) { return name == QLatin1String(o); });
    };
    if (is(kQtFlags) && !inlineValue) continue;
    if (is(kQtValued)) {
      if (inlineValue) continue;
      if (++i < arguments.size()) continue;
      return QStringLiteral("option %1 needs a value").arg(Quoted(a));
    }
    return QStringLiteral("unknown option %1").arg(Quoted(a));
  }
  if (picture) *picture = file;
  return {};
}

QString NoDisplayReason(const QStringList& arguments) {
  // The platform and the display the window's arguments name, else the
  // environment's.
  QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0);
  QString display = qEnvironmentVariable("DISPLAY");
  for (int i = 0; i < arguments.size(); ++i) {
    const QString name = arguments[i]
                             .section(QLatin1Char('='), 0, 0)
                             .remove(QRegularExpression(QStringLiteral("^--?")));
    if (name != QLatin1String("platform") && name != QLatin1String("display")) continue;
    const QString value = arguments[i].contains(QLatin1Char('='))
                              ? arguments[i].section(QLatin1Char('='), 1)
                              : arguments.value(i + 1);
    (name == QLatin1String("platform") ? platform : display) = value;
  }
  platform = platform.section(QLatin1Char(':'), 0, 0);
  if (!platform.isEmpty() && platform != QLatin1String("xcb") &&
      platform != QLatin1String("wayland"))
    return {};  // offscreen, a frame buffer, VNC: no display needed
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (platform != QLatin1String("xcb") && !wayland.isEmpty()) return {};
  if (display.isEmpty())
    return platform == QLatin1String("wayland") ? QStringLiteral("WAYLAND_DISPLAY is not set")
                                                : QStringLiteral("DISPLAY is not set");
  // A display of this machine has its socket; another one's cannot be told here.
  static const QRegularExpression local(QStringLiteral("^(?:unix)?:([0-9]+)(?:\\.[0-9]+)?$"));
  const QRegularExpressionMatch m = local.match(display);
  if (m.hasMatch() && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + m.captured(1)))
    return QStringLiteral("the display %1 is not there").arg(Quoted(display));
  return {};
}

int RunCommandLine(int argc, char** argv, QString* picture) {
  // A file size limit then fails the write with "File too large", which is
  // reported, instead of ending the program without a word.
  signal(SIGXFSZ, SIG_IGN);
  // Each argument as a file name: one that is not valid UTF-8 stays itself,
  // refused where a file is named and shown byte by byte.
  const QString first = argc > 1 ? FileNameFromBytes(argv[1]) : QString();
  QStringList arguments;
  for (int i = 2; i < argc; ++i)
    arguments << FileNameFromBytes(argv[i]);
  QTextStream out(stdout), err(stderr);
  if (first == QLatin1String("--help") || first == QLatin1String("-h") ||
      first == QLatin1String("--version"))
    return RunRender({first}, out, err, interrupted, false);
  if (first != QLatin1String("render") && first != QLatin1String("zoom")) {
    // Checked before QApplication opens the display, which a wrong argument
    // must not need.
    QString file;
    const QStringList window = argc > 1 ? QStringList{first} + arguments : QStringList();
    const QString why = WindowArgumentError(window, &file);
    if (!why.isEmpty()) {
      err << "kiviosa-dodidu: " << why << " (see kiviosa-dodidu --help)\n" << Qt::flush;
      return kExitBadArguments;
    }
    // What the file holds the window tells; that there is none, the terminal.
    if (!file.isEmpty())
      if (const Reason reason = ReadableReason(file); !reason.isEmpty()) {
        err << "kiviosa-dodidu: cannot read " << Quoted(file) << ": " << reason.english << "\n"
            << Qt::flush;
        return kExitFailed;
      }
    // Without one, Qt would end the program with a core dump.
    if (const QString none = NoDisplayReason(window); !none.isEmpty()) {
      err << "kiviosa-dodidu: the window needs a display, and " << none
          << "; 'kiviosa-dodidu render' draws pictures without one\n"
          << Qt::flush;
      return kExitFailed;
    }
    if (picture) *picture = file;
    return -1;
  }
  QCoreApplication app(argc, argv);
  CatchInterrupts();
  const bool terminal = isatty(STDERR_FILENO) == 1;
  if (first == QLatin1String("zoom")) return RunZoom(arguments, out, err, interrupted, terminal);
  return RunRender(arguments, out, err, interrupted, terminal);
}

}  // namespace kd
