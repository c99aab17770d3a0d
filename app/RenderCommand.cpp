#include "RenderCommand.h"

#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <iterator>
#include <new>

#include "ColourOrder.h"
#include "ColumnJob.h"
#include "ExactText.h"
#include "IterationLimit.h"
#include "PictureFile.h"
#include "Real48.h"
#include "SavedPicture.h"
#include "SchemeText.h"

namespace kd {

namespace {

constexpr int kMaxSide = 16384;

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
    "  --size WxH             size in pixels, 1 to 16384 a side (default 400x320)\n"
    "  --julia RE,IM          the detail Julia picture of c = RE+IMi instead\n"
    "  --from FILE.png        the view of a picture saved by this program, its\n"
    "                         colour scheme too; --size, --limit, --order and\n"
    "                         the scheme's options may change it (a Mandelbrot\n"
    "                         picture keeps its scale per pixel, so a smaller\n"
    "                         size is a crop; a Julia picture shows its square\n"
    "                         at any size)\n"
    "  -o, --output FILE.png  the picture to write\n"
    "  -h, --help             this text\n"
    "      --version          the program's name and version\n"
    "\n"
    "Numbers are decimal or exact hexadecimal (0x1.8p-1). At 400x320 the picture\n"
    "is the one the window draws for the same view, limit and colours; at other\n"
    "sizes the centre is the middle pixel (of an odd size, the extra column and\n"
    "row lie right and below). The file carries the view in its text chunks.\n"
    "Ctrl+C stops at once and writes nothing.\n"
    "\n"
    "The window takes Qt's own options, such as -platform NAME or -style NAME.\n"
    "In the window Alt+Left and Alt+Right go back and forward through the views,\n"
    "also during a drawing, Ctrl+. (Ctrl and the full stop) stops a drawing,\n"
    "Ctrl+Left, Ctrl+Right, Ctrl+Up and Ctrl+Down move the view by a quarter of\n"
    "the picture, and F11 shows it on the whole screen (F11 or Esc leaves).\n"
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

// A value or a path in a message: control characters written out, so that
// the message stays one line and nothing in it speaks to the terminal.
QString Quoted(const QString& s) {
  QString q = QStringLiteral("'");
  for (const QChar c : s) {
    if (c == QLatin1Char('\n'))
      q += QStringLiteral("\\n");
    else if (c == QLatin1Char('\t'))
      q += QStringLiteral("\\t");
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F ||
             (c.unicode() >= 0x80 && c.unicode() < 0xA0))
      q += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    else
      q += c;
  }
  return q + QLatin1Char('\'');
}

std::string Std(const QString& s) {
  return s.toStdString();
}

// One line on a terminal, rewritten as the columns come in.
class ProgressBar {
 public:
  ProgressBar(QTextStream& err, int columns) : err_(err), columns_(columns) { clock_.start(); }
  void Update(int done) {
    const int percent = int(100LL * done / columns_);
    if (percent == shown_ && done != columns_) return;
    shown_ = percent;
    const double seconds = double(clock_.nsecsElapsed()) / 1e9;
    const long long rate = seconds > 0 ? (long long)(done / seconds) : 0;
    const int filled = percent * 30 / 100;
    err_ << "\r[" << QString(filled, QLatin1Char('#')) << QString(30 - filled, QLatin1Char(' '))
         << "] " << qSetFieldWidth(3) << percent << qSetFieldWidth(0) << "%  " << rate
         << " columns/s\033[K" << Qt::flush;  // clears what a longer line left
  }
  void End() { err_ << "\n" << Qt::flush; }

 private:
  QTextStream& err_;
  const int columns_;
  int shown_ = -1;
  QElapsedTimer clock_;
};

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnInterrupt(int) {
  interrupted.store(true, std::memory_order_relaxed);
}

// What one "render" command line asks for.
struct RenderRequest {
  PictureSettings settings;
  QString output;
  std::optional<SavedPicture> saved;  // a --from file's view on the screen
};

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
  const QCommandLineOption* const all[] = {&centre, &scale, &limit, &order, &colours, &density,
                                           &offset, &size,  &julia, &from,  &output};
  for (const auto* o : all)
    parser.addOption(*o);
  if (!parser.parse(QStringList{QStringLiteral("render")} + arguments)) {
    error = parser.errorText();
    return kExitBadArguments;
  }
  auto bad = [&](const QString& why) {
    error = why;
    return kExitBadArguments;
  };
  // Which of two values is meant is not known: refused, as in a pasted view
  // or a file's texts.
  for (const auto* o : all)
    if (parser.values(*o).size() > 1)
      return bad(QStringLiteral("--%1 is given twice").arg(o->names().constLast()));
  if (!parser.positionalArguments().isEmpty())
    return bad(
        QStringLiteral("unexpected argument %1").arg(Quoted(parser.positionalArguments()[0])));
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
    SavedPictureFault fault = SavedPictureFault::None;
    Reason why;
    const auto saved = ReadSavedPicture(path, &fault, &why);
    if (!saved) {
      error = fault == SavedPictureFault::Unreadable
                  ? QStringLiteral("cannot read %1: %2").arg(Quoted(path), why.english)
                  : QStringLiteral("%1 gives no view: %2").arg(Quoted(path), why.english);
      return kExitFailed;
    }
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
  // A Julia picture, asked for here or read from --from, has its own view and limit.
  for (const auto* o : {&centre, &scale, &limit, &colours, &density, &offset})
    if ((parser.isSet(julia) || settings.julia) && parser.isSet(*o))
      return bad(
          QStringLiteral("--%1 does not apply to a Julia picture").arg(o->names().constFirst()));
  if (parser.isSet(centre)) {
    const auto c = ParseComplex(Std(parser.value(centre)));
    if (!c)
      return bad(QStringLiteral("--centre: %1 is not RE,IM").arg(Quoted(parser.value(centre))));
    // The view's imaginary part grows downwards, as the rows do.
    settings.view.centerRe = c->first;
    settings.view.centerIm = FlippedIm(c->second);
  }
  if (parser.isSet(scale)) {
    const auto s = ParseReal(Std(parser.value(scale)));
    if (!s || !(*s > 0))
      return bad(
          QStringLiteral("--scale: %1 is not a positive number").arg(Quoted(parser.value(scale))));
    // The window refuses a file whose scale the total cannot hold: none is written.
    try {
      ImpliedTotalZoom(*s);
    } catch (const FloatingPointOverflow&) {
      return bad(QStringLiteral("--scale: %1 is beyond what the total magnification holds")
                     .arg(Quoted(parser.value(scale))));
    }
    settings.view.pixelScale = *s;
  }
  if (parser.isSet(limit)) {
    const QString text = parser.value(limit);
    const auto n = ParseInteger(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                    std::size_t(text.size())));
    if (!n) {
      // The field's grammar: decimal within 32 signed bits, or $ and 32 bits of hexadecimal.
      static const QRegularExpression integer(QStringLiteral("^ *([+-]?[0-9]+|\\$[0-9A-Fa-f]+)$"));
      if (integer.match(text).hasMatch())
        return bad(
            QStringLiteral(
                "--limit: %1 is out of range: from -2147483647 to 2147483647, or $0 to $FFFFFFFF")
                .arg(Quoted(text)));
      return bad(QStringLiteral("--limit: %1 is not an integer").arg(Quoted(text)));
    }
    settings.limit = *n < 8 ? 8 : *n;
  }
  if (parser.isSet(order)) {
    const QString o = parser.value(order);
    const auto colours = ParseColourOrder(Std(o));
    if (!colours) return bad(QStringLiteral("--order: %1 is not 1, 2 or 3").arg(Quoted(o)));
    settings.order = *colours;
  }
  if (parser.isSet(colours)) {
    const QString text = parser.value(colours);
    SchemeFault fault;
    auto scheme = ParseSchemeColours(Std(text), &fault);
    if (!scheme)
      return bad(QStringLiteral("--colours: %1 %2")
                     .arg(Quoted(text), QString::fromStdString(SchemeFaultText(fault, false))));
    // A file's density and offset stay unless given.
    if (settings.scheme) {
      scheme->density = settings.scheme->density;
      scheme->offset = settings.scheme->offset;
    }
    settings.scheme = std::move(*scheme);
  }
  for (const auto* o : {&density, &offset})
    if (parser.isSet(*o) && !settings.scheme)
      return bad(QStringLiteral("--%1 needs a colour scheme: give --colours")
                     .arg(o->names().constFirst()));
  // The order gives the three-band ramp's channels; a scheme has its own colours.
  if (parser.isSet(order) && settings.scheme)
    return bad(QStringLiteral("--order does not apply to a colour scheme"));
  if (parser.isSet(density)) {
    const QString text = parser.value(density);
    const auto p = ParseDensity(Std(text));
    if (!p)
      return bad(QStringLiteral("--density: %1 %2")
                     .arg(Quoted(text),
                          QString::fromStdString(SchemeFaultText(SchemeFault::BadDensity, false))));
    settings.scheme->density = *p;
  }
  if (parser.isSet(offset)) {
    const QString text = parser.value(offset);
    const auto k = ParseOffset(Std(text));
    if (!k)
      return bad(QStringLiteral("--offset: %1 %2")
                     .arg(Quoted(text),
                          QString::fromStdString(SchemeFaultText(SchemeFault::BadOffset, false))));
    settings.scheme->offset = *k;
  }
  if (parser.isSet(size)) {
    // Anchored at the very end: "$" alone lets a newline follow.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,5})x([0-9]{1,5})")));
    const QRegularExpressionMatch m = pattern.match(parser.value(size));
    const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
      return bad(QStringLiteral("--size: %1 is not WxH with sides from 1 to %2")
                     .arg(Quoted(parser.value(size)))
                     .arg(kMaxSide));
    settings.width = w;
    settings.height = h;
  }
  if (parser.isSet(julia)) {
    const auto c = ParseComplex(Std(parser.value(julia)));
    if (!c) return bad(QStringLiteral("--julia: %1 is not RE,IM").arg(Quoted(parser.value(julia))));
    settings.julia = true;
    settings.cRe = c->first;
    settings.cIm = c->second;
  }
  return kExitDone;
}

// The file's texts. A --from file's Mandelbrot picture keeps its view on the
// screen: its total, and its scale per logical pixel with the ratio when it
// was saved at device pixels. Otherwise the total is the one the scale
// implies, which the arguments' check made sure of.
TextChunks Texts(const RenderRequest& request) {
  const PictureSettings& settings = request.settings;
  if (settings.julia) return DescribePicture(settings);
  if (const auto& saved = request.saved) {
    if (saved->ratio != 1)
      return DescribePicture(settings, saved->total, saved->viewScale, saved->ratio);
    return DescribePicture(settings, saved->total);
  }
  return DescribePicture(settings, ImpliedTotalZoom(settings.view.pixelScale));
}

}  // namespace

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
    bool done;
    if (settings.scheme) {
      // The file says the density the picture was coloured with, an automatic one as well.
      std::vector<std::uint32_t> counts;
      done = RenderCounts(settings, workers, stop, counts, columnDone);
      if (done) settings.scheme->density = ColourPicture(settings, counts, workers, pixels);
    } else {
      done = RenderPicture(settings, workers, stop, pixels, columnDone);
    }
    if (bar) bar->End();
    // Stopped while drawing, or while encoding, which looks at the same flag.
    const Reason why = done && !stop.load() ? WritePng(settings.width, settings.height,
                                                       ColourRows(pixels.data(), settings.width),
                                                       Texts(request), file, {&stop, rowsEncoded})
                                            : PngStopped();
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
  const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  QStringList arguments;
  for (int i = 2; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  QTextStream out(stdout), err(stderr);
  if (first == QLatin1String("--help") || first == QLatin1String("-h") ||
      first == QLatin1String("--version"))
    return RunRender({first}, out, err, interrupted, false);
  if (first != QLatin1String("render")) {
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
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  return RunRender(arguments, out, err, interrupted, isatty(STDERR_FILENO) == 1);
}

}  // namespace kd
