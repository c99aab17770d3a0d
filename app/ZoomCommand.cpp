/*
 * Turns the arguments of "zoom" into a checked request and hands it to the code that draws frames
 * into a folder, draws a video, or encodes a folder of frames. Parse fills a ZoomRequest or gives
 * an exit status with a message; RunZoom goes on only with a request that passed. Cheap checks of
 * the text come before saved pictures are read, and drawing starts after both. The drawing calls
 * get a stop flag and a callback for the progress line, and return a Reason that RunZoom turns
 * into a message and an exit status. Progress and messages share one stream, so the progress line
 * is ended before a message is written.
 */
#include "ZoomCommand.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <new>

#include "CommandOptions.h"
#include "ExactText.h"
#include "Real48.h"
#include "RenderCommand.h"
#include "SavedPicture.h"
#include "ZoomFrames.h"
#include "ZoomVideo.h"

namespace kd {

namespace {

// One line on a terminal, rewritten after each frame.
class FrameLine {
 public:
  // The clock starts here, so the rate is an average since construction, not the speed of the
  // latest frame.
  explicit FrameLine(QTextStream& err) : err_(err) { clock_.start(); }
  // With 30 of 120 frames done after 15 seconds the rate is 2.00, and the 90 frames left at that
  // rate show as 0:00:45.
  void Update(int done, int total) {
    const double seconds = double(clock_.nsecsElapsed()) / 1e9;
    const double rate = seconds > 0 ? done / seconds : 0;
    err_ << "\rframe " << done << " of " << total << "  " << QString::number(rate, 'f', 2)
         << " frames/s";
    // A zero rate, before the first frame or before the clock has moved, would divide by zero
    // below; after the last frame there is no time left to show.
    if (rate > 0 && done < total) {
      const long long left = (long long)std::ceil((total - done) / rate);
      // Hours are not padded, minutes and seconds have two digits: 3725 seconds show as 1:02:05.
      err_ << "  " << left / 3600 << ":" << QString::number(left / 60 % 60).rightJustified(2, '0')
           << ":" << QString::number(left % 60).rightJustified(2, '0') << " left";
    }
    err_ << "\033[K" << Qt::flush;  // clears what a longer line left
  }
  // Update leaves the cursor on its line, so this must come before other text goes to the same
  // stream.
  void End() { err_ << "\n" << Qt::flush; }

 private:
  // Held by reference: the stream must outlive this object.
  QTextStream& err_;
  QElapsedTimer clock_;
};

enum class Output { Folder, Video };

// What Parse hands to RunZoom. A non-empty assemble selects the encoding of existing frames, and
// zoom then keeps its defaults. first and last are frame numbers, both inclusive, and are used for
// a folder.
struct ZoomRequest {
  ZoomSettings zoom;
  QString output, assemble;
  Output kind = Output::Folder;
  int fps = 30, first = 0, last = 0;
  bool lossless = false;
};

// A view read from a saved Mandelbrot picture; exit status and error as Parse's.
int ViewFrom(const QString& path, View& view, QString& error) {
  const auto saved = ReadSavedForCommand(path, error);
  if (!saved) return kExitFailed;
  if (saved->settings.julia) {
    error = QStringLiteral("%1 is a Julia picture: a zoom runs between views of the Mandelbrot set")
                .arg(Quoted(path));
    return kExitFailed;
  }
  // Just the view is taken. The saved picture's size, limit and colours do not reach the zoom,
  // which has them from its own options or the defaults.
  view = saved->settings.view;
  return kExitDone;
}

// Reads text into value and returns an empty string, or returns the message and leaves value as it
// was. low must not be negative, because -1 stands for text that is no number.
QString WholeNumber(const QString& option, const QString& text, int low, int high, int& value) {
  // At most seven digits, so toInt cannot overflow; signs, spaces and fractions do not match.
  // Leading zeros do: 007 is 7.
  static const QRegularExpression digits(
      QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,7}")));
  const int n = digits.match(text).hasMatch() ? text.toInt() : -1;
  if (n < low || n > high)
    return QStringLiteral("%1: %2 is not a whole number from %3 to %4")
        .arg(option, Quoted(text))
        .arg(low)
        .arg(high);
  value = n;
  return {};
}

// Checks in the order output, rate, views, picture, length, range, files, and stops at the first
// error. When the status is not kExitDone the request may be half filled and must not be used.
int Parse(const QStringList& arguments, ZoomRequest& request, QString& error) {
  QCommandLineParser parser;
  // Lets -scale 200 mean --scale 200, instead of a row of one-letter options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const auto valued = [](const char* name) {
    return QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("VALUE"));
  };
  const QCommandLineOption centre = valued("centre"), scale = valued("scale"),
                           from = valued("from"), to = valued("to"), toScale = valued("to-scale"),
                           toFrom = valued("to-from"), frames = valued("frames"),
                           seconds = valued("seconds"), fps = valued("fps"), size = valued("size"),
                           limit = valued("limit"), order = valued("order"),
                           range = valued("range"), assemble = valued("assemble"),
                           colours = valued("colours"), density = valued("density"),
                           offset = valued("offset");
  const QCommandLineOption lossless(QStringLiteral("lossless"));
  const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, {},
                                  QStringLiteral("OUT"));
  // Pointers to the options above, so that the --assemble check can tell them apart by address. An
  // option missing here would be neither known to the parser nor covered by that check.
  const std::initializer_list<const QCommandLineOption*> all = {
      &centre, &scale, &from,    &to,      &toScale, &toFrom, &frames,   &seconds,  &fps,   &size,
      &limit,  &order, &colours, &density, &offset,  &range,  &assemble, &lossless, &output};
  for (const auto* o : all)
    parser.addOption(*o);
  // The parser takes the first entry for the program's name and skips it; without "zoom" in front
  // the first real argument would be lost.
  if (!parser.parse(QStringList{QStringLiteral("zoom")} + arguments)) {
    error = parser.errorText();
    return kExitBadArguments;
  }
  // Sets the message and gives the status in one expression, for the returns below.
  auto bad = [&](const QString& why) {
    error = why;
    return kExitBadArguments;
  };
  if (const QString why = RepeatedOrStray(parser, all); !why.isEmpty()) return bad(why);
  const auto name = [](const QCommandLineOption& o) { return "--" + o.names().constLast(); };

  // Where it goes: a folder of frames, or a video.
  if (!parser.isSet(output))
    return bad(QStringLiteral("no output: give -o FOLDER/ for frames or -o FILE.mp4 for a video"));
  request.output = parser.value(output);
  if (request.output.isEmpty()) return bad(QStringLiteral("-o: the name is empty"));
  const QString out = request.output;
  // The ending decides, in either case of letters: zoom.MP4 is a video, while zoom.mp4/ ends in a
  // slash and is a folder.
  const bool video = out.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive) ||
                     out.endsWith(QLatin1String(".mkv"), Qt::CaseInsensitive);
  // The slash is dropped so that a plain file named "frames" is found when "frames/" is asked for,
  // and can be refused below.
  const QFileInfo target(out.endsWith(QLatin1Char('/')) ? out.chopped(1) : out);
  if (video) {
    request.kind = Output::Video;
    if (target.isDir())
      return bad(QStringLiteral("-o: %1 is a folder, not a video file").arg(Quoted(out)));
  } else if (out.endsWith(QLatin1Char('/')) || target.isDir()) {
    // With the slash the folder need not exist yet, as RunZoom makes it. Without the slash only an
    // existing folder gets here.
    request.kind = Output::Folder;
    if (target.exists() && !target.isDir())
      return bad(QStringLiteral("-o: %1 is a file, not a folder").arg(Quoted(out)));
  } else {
    return bad(QStringLiteral("-o: %1 is neither a folder (ending in /) nor a .mp4 or .mkv video")
                   .arg(Quoted(out)));
  }
  request.lossless = parser.isSet(lossless);
  if (request.lossless && request.kind == Output::Folder)
    return bad(QStringLiteral("--lossless applies to a video; PNG frames are lossless"));
  if (request.lossless && !out.endsWith(QLatin1String(".mkv"), Qt::CaseInsensitive))
    return bad(QStringLiteral("--lossless writes FFV1, which goes in a .mkv file"));
  // Read before --assemble returns, which uses the rate too, and before the length, where
  // --seconds needs it.
  if (parser.isSet(fps))
    if (const QString why = WholeNumber(name(fps), parser.value(fps), 1, kZoomMaxFps, request.fps);
        !why.isEmpty())
      return bad(why);

  if (parser.isSet(assemble)) {
    // The frames already fix the views, size and colours, so an option for these is refused rather
    // than silently ignored.
    for (const auto* o : all)
      if (o != &assemble && o != &output && o != &fps && o != &lossless && parser.isSet(*o))
        return bad(QStringLiteral("%1 does not apply to --assemble, which takes the frames' own")
                       .arg(name(*o)));
    if (request.kind != Output::Video)
      return bad(QStringLiteral("--assemble makes a video: give -o FILE.mp4 or FILE.mkv"));
    request.assemble = parser.value(assemble);
    return kExitDone;
  }

  // The two views.
  ZoomPath& path = request.zoom.path;
  PictureSettings& picture = request.zoom.picture;
  picture = PictureSettings{};
  for (const auto* o : {&centre, &scale})
    if (parser.isSet(from) && parser.isSet(*o))
      return bad(QStringLiteral("%1 cannot change the view that --from gives").arg(name(*o)));
  for (const auto* o : {&to, &toScale})
    if (parser.isSet(toFrom) && parser.isSet(*o))
      return bad(QStringLiteral("%1 cannot change the view that --to-from gives").arg(name(*o)));
  if (!parser.isSet(to) && !parser.isSet(toScale) && !parser.isSet(toFrom))
    return bad(QStringLiteral(
        "no end view: give --to RE,IM and --to-scale PIXELS, or --to-from FILE.png"));
  // Holds the first error: each read below is skipped once it is set, so a later one cannot
  // replace the message.
  QString why;
  path.from = View{};
  if (parser.isSet(centre))
    why = ReadCentre(name(centre), parser.value(centre), path.from.centerRe, path.from.centerIm);
  if (why.isEmpty() && parser.isSet(scale))
    why = ReadScale(name(scale), parser.value(scale), path.from.pixelScale);
  // The end view keeps what it is not given of the start view.
  path.to = path.from;
  if (why.isEmpty() && parser.isSet(to))
    why = ReadCentre(name(to), parser.value(to), path.to.centerRe, path.to.centerIm);
  if (why.isEmpty() && parser.isSet(toScale))
    why = ReadScale(name(toScale), parser.value(toScale), path.to.pixelScale);
  if (why.isEmpty() && parser.isSet(limit)) why = ReadLimit(parser.value(limit), picture.limit);
  if (why.isEmpty() && parser.isSet(order)) why = ReadOrder(parser.value(order), picture.order);
  if (why.isEmpty())
    why = ReadScheme(parser, colours, density, offset, parser.isSet(order), picture.scheme);
  if (why.isEmpty() && parser.isSet(size))
    why = ReadSize(parser.value(size), picture.width, picture.height, kZoomMaxSide);
  if (!why.isEmpty()) return bad(why);

  // The length.
  if (parser.isSet(frames) && parser.isSet(seconds))
    return bad(QStringLiteral("--frames and --seconds both give the length: give one"));
  if (parser.isSet(frames)) {
    if (const QString w =
            WholeNumber(name(frames), parser.value(frames), 2, kZoomMaxFrames, path.frames);
        !w.isEmpty())
      return bad(w);
  } else if (parser.isSet(seconds)) {
    // Zero stands both for text that is no number and for a time that ZoomFramesOf turns down, so
    // one message covers both.
    const auto t = ParseReal(Std(parser.value(seconds)));
    const int n = t ? ZoomFramesOf(*t, request.fps) : 0;
    if (n == 0)
      return bad(QStringLiteral("--seconds: %1 at %2 frames a second is not 2 to %3 frames")
                     .arg(Quoted(parser.value(seconds)))
                     .arg(request.fps)
                     .arg(kZoomMaxFrames));
    path.frames = n;
  } else {
    return bad(QStringLiteral("no length: give --frames N or --seconds T"));
  }
  request.first = 0;
  // Frames count from 0: a zoom of 300 frames ends with frame 299.
  request.last = path.frames - 1;
  if (parser.isSet(range)) {
    if (request.kind != Output::Folder)
      return bad(QStringLiteral("--range draws frames into a folder: give -o FOLDER/"));
    // Up to six digits a side, so toInt cannot overflow. Of 300 frames, 100-299 and 5-5 pass,
    // while 299-100 and 100-300 are refused.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,6})-([0-9]{1,6})")));
    const QRegularExpressionMatch m = pattern.match(parser.value(range));
    const int first = m.hasMatch() ? m.captured(1).toInt() : -1;
    const int last = m.hasMatch() ? m.captured(2).toInt() : -1;
    if (first < 0 || last < first || last > request.last)
      return bad(QStringLiteral("--range: %1 is not FIRST-LAST of frames 0 to %2")
                     .arg(Quoted(parser.value(range)))
                     .arg(request.last));
    request.first = first;
    request.last = last;
  }

  // Read last, so that a wrong argument costs no file read.
  if (parser.isSet(from))
    if (const int s = ViewFrom(parser.value(from), path.from, error); s != kExitDone) return s;
  if (parser.isSet(toFrom))
    if (const int s = ViewFrom(parser.value(toFrom), path.to, error); s != kExitDone) return s;
  // Compared after the files are read, since either view may have come from one.
  if (path.from == path.to)
    return bad(QStringLiteral("the end view is the start view: a zoom needs two views"));
  if (request.kind == Output::Video)
    if (const QString w = VideoSizeError(picture.width, picture.height, request.lossless);
        !w.isEmpty())
      return bad(w);
  return kExitDone;
}

}  // namespace

int RunZoom(const QStringList& arguments, QTextStream& out, QTextStream& err,
            const std::atomic<bool>& stop, bool progress) {
  const QString me = QStringLiteral("kiviosa-dodidu zoom: ");
  // Looked for before parsing, so help appears even beside wrong arguments. It goes to out, as the
  // result asked for, not to err.
  if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
    out << Usage() << Qt::flush;
    return kExitDone;
  }
  ZoomRequest request;
  QString error;
  if (const int status = Parse(arguments, request, error); status != kExitDone) {
    err << me << error << "\n" << Qt::flush;
    return status;
  }
  // Made after the arguments passed, so the time spent on reading them does not lower the frame
  // rate.
  std::optional<FrameLine> line;
  if (progress) line.emplace(err);
  ZoomProgress how;
  how.stop = &stop;
  // Captures line by reference, so line has to live until the drawing call below has returned.
  how.frameDone = [&](int done, int total) {
    if (line) line->Update(done, total);
  };
  // Filled by WriteZoomFrames alone; the message after a stop reports it.
  int written = 0;
  Reason why;
  try {
    if (!request.assemble.isEmpty()) {
      why = AssembleZoomVideo(request.assemble, request.output, request.fps, request.lossless, how);
    } else if (request.kind == Output::Video) {
      why = WriteZoomVideo(request.zoom, request.output, request.fps, request.lossless, how);
    } else {
      // Makes missing parent folders too, and succeeds when the folder is already there.
      if (!QDir().mkpath(request.output)) {
        if (line) line->End();
        err << me << "cannot make the folder " << Quoted(request.output) << "\n" << Qt::flush;
        return kExitFailed;
      }
      why =
          WriteZoomFrames(request.zoom, request.output, request.first, request.last, how, &written);
    }
  } catch (const FloatingPointOverflow&) {
    // Only a frame a rounding beyond an end at the total's very bound.
    if (line) line->End();
    err << me << "a frame's scale is beyond what the total magnification holds\n" << Qt::flush;
    return kExitFailed;
  } catch (const std::bad_alloc&) {
    if (line) line->End();
    err << me << "not enough memory for " << request.zoom.picture.width << "x"
        << request.zoom.picture.height << " pixels\n"
        << Qt::flush;
    return kExitFailed;
  }
  if (line) line->End();
  // Tested before the general failure below, so that a stop ends with kExitStopped and is not
  // reported as a file that cannot be written.
  if (why == PngStopped()) {
    if (request.kind == Output::Folder && request.assemble.isEmpty())
      err << me << "stopped; " << written << (written == 1 ? " frame" : " frames")
          << " written, each whole\n";
    else
      err << me << "stopped; nothing written\n";
    err << Qt::flush;
    return kExitStopped;
  }
  if (!why.isEmpty()) {
    // An assembly's message names the folder of frames, the others name the output.
    const QString& place = request.assemble.isEmpty() ? request.output : request.assemble;
    err << me << (request.assemble.isEmpty() ? "cannot write " : "cannot assemble ")
        << Quoted(place) << ": " << why.english << "\n"
        << Qt::flush;
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace kd
