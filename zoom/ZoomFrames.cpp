/*
 * Turns a zoom into numbered PNG frames and reads such a folder back as a zoom. One function
 * derives a frame's settings from the two ends and the frame's number, and drawing, writing and
 * checking all use it. A file found on disk can therefore be compared with just what would be
 * drawn in its place, which lets an interrupted run go on where it ended. An automatic colour
 * density has to be settled from the two end frames before frames are drawn.
 */
#include "ZoomFrames.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "ColumnJob.h"
#include "PictureFile.h"
#include "Real48.h"
#include "SavedPicture.h"

namespace kd {

PictureSettings ZoomFrameSettings(const ZoomSettings& zoom, int k) {
  PictureSettings frame = zoom.picture;
  // A zoom's frames are Mandelbrot pictures, whatever the settings given say.
  frame.julia = false;
  frame.view = ZoomFrameView(zoom.path, k);
  // Only an automatic density is blended from the two ends. A fixed one stays the same in all
  // frames.
  if (frame.scheme && frame.scheme->density == kAutoDensity)
    frame.scheme->density = ZoomDensity(zoom.firstDensity, zoom.lastDensity, k, zoom.path.frames);
  return frame;
}

TextChunks ZoomFrameTexts(const PictureSettings& frame) {
  return DescribePicture(frame, ImpliedTotalZoom(frame.view.pixelScale));
}

int ZoomFramesOf(Extended seconds, int fps) {
  // Written as a negation so that a NaN gives 0 too.
  if (!(seconds > 0)) return 0;
  // 2.5 seconds at 25 frames are 62.5, plus 0.5 gives 63 frames. 0.05 seconds give 1.25, then 1
  // after rounding, which is below 2 and so becomes 0. The range is tested before the cast, so a
  // huge length cannot overflow the int.
  const Extended n = std::floor(seconds * Extended(fps) + 0.5L);
  return n >= 2 && n <= kZoomMaxFrames ? int(n) : 0;
}

QString ZoomFrameName(int k) {
  // Padding with zeros makes the order of names the order of frames. The highest number is 99999,
  // one below kZoomMaxFrames, and still fits five digits.
  return QStringLiteral("frame-%1.png").arg(k, 5, 10, QLatin1Char('0'));
}

namespace {

// The picture a frame's file shows, read back; nullopt when it is none.
std::optional<PictureSettings> ReadFrame(const QString& path) {
  // Both are asked for but dropped: callers need only know whether the file is a frame.
  SavedPictureFault fault = SavedPictureFault::None;
  Reason why;
  const auto saved = ReadSavedPicture(path, &fault, &why);
  if (!saved || saved->settings.julia || saved->ratio != 1) return std::nullopt;
  return saved->settings;
}

bool SameFrame(const PictureSettings& a, const PictureSettings& b) {
  // No tolerance is allowed for here. A view read back can match a computed one because
  // ZoomFrameView fixes its order of operations and so repeats its result.
  return !a.julia && !b.julia && a.view == b.view && a.limit == b.limit && a.order == b.order &&
         a.scheme == b.scheme && a.width == b.width && a.height == b.height;
}

int Workers(const ZoomProgress& progress) {
  // Zero or less means as many as DrawingWorkers() says, and at least one.
  return progress.workers > 0 ? progress.workers : std::max(1, DrawingWorkers());
}

}  // namespace

bool SettleZoomDensity(ZoomSettings& zoom, const ZoomProgress& progress) {
  const auto& scheme = zoom.picture.scheme;
  // Nothing to settle without a scheme or with a fixed density, which counts as success.
  if (!scheme || scheme->density != kAutoDensity) return true;
  // Stands in when the caller gave no stop flag, as the drawing takes a reference.
  static const std::atomic<bool> never{false};
  const int workers = Workers(progress);
  std::vector<std::uint32_t> counts;
  int found[2] = {};
  for (int end = 0; end < 2; ++end) {
    // Draws the counts of two whole frames, number 0 and number frames - 1, so this step takes
    // time and can be stopped.
    const PictureSettings frame = ZoomFrameSettings(zoom, end == 0 ? 0 : zoom.path.frames - 1);
    if (!RenderCounts(frame, workers, progress.stop ? *progress.stop : never, counts)) return false;
    found[end] = AutoDensity(counts.data(), counts.size(), frame.limit, workers);
  }
  // Stored only when both are known, so a stop leaves the zoom as it was. The scheme's own density
  // stays automatic, which is what tells ZoomFrameSettings to blend these two.
  zoom.firstDensity = found[0];
  zoom.lastDensity = found[1];
  return true;
}

bool IsZoomFrame(const QString& path, const PictureSettings& frame) {
  const auto found = ReadFrame(path);
  return found && SameFrame(*found, frame);
}

bool DrawZoomFrame(const ZoomSettings& zoom, int k, const ZoomProgress& progress,
                   std::vector<Colour>& pixels) {
  static const std::atomic<bool> never{false};
  return RenderPicture(ZoomFrameSettings(zoom, k), Workers(progress),
                       progress.stop ? *progress.stop : never, pixels);
}

Reason WriteZoomFrames(const ZoomSettings& given, const QString& folder, int first, int last,
                       const ZoomProgress& progress, int* written) {
  if (written) *written = 0;
  // A copy, since settling the density writes into the zoom.
  ZoomSettings zoom = given;
  if (!SettleZoomDensity(zoom, progress)) return PngStopped();
  std::vector<Colour> pixels;
  // Progress counts within the range asked for: with first 10 and last 19, frame 12 is reported as
  // 3 of 10.
  const int total = last - first + 1;
  for (int k = first; k <= last; ++k) {
    const PictureSettings frame = ZoomFrameSettings(zoom, k);
    const QString path = QDir(folder).filePath(ZoomFrameName(k));
    // A file that already holds this frame is kept, so a second run draws only what is missing or
    // different.
    if (!IsZoomFrame(path, frame)) {
      QSaveFile file(path);
      // Opened before the drawing, so that a file that cannot be written is reported before time
      // is spent on its pixels.
      if (const Reason why = OpenPictureFile(file); !why.isEmpty()) return why;
      if (!DrawZoomFrame(zoom, k, progress, pixels)) {
        file.cancelWriting();
        return PngStopped();
      }
      PngProgress encoding;
      // The same flag reaches the encoder, so a stop is also heard while a large picture is being
      // written.
      encoding.stop = progress.stop;
      if (const Reason why =
              WritePng(frame.width, frame.height, ColourRows(pixels.data(), frame.width),
                       ZoomFrameTexts(frame), file, encoding);
          !why.isEmpty())
        return why;
      // Counts drawn frames only, while the progress below also counts those that were kept.
      if (written) ++*written;
    }
    if (progress.frameDone) progress.frameDone(k - first + 1, total);
  }
  return {};
}

// Goes from cheap checks to costly ones: first the names, then the two end frames, then the frames
// between. Nothing is stored in *zoom unless all of them pass.
Reason ReadZoomFolder(const QString& folder, ZoomSettings* zoom) {
  // Exactly five digits, so no two file names give the same number. Files with other names are
  // ignored.
  static const QRegularExpression name(QStringLiteral("^frame-([0-9]{5})\\.png$"));
  std::vector<int> numbers;
  for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const auto m = name.match(entry);
    if (m.hasMatch()) numbers.push_back(m.captured(1).toInt());
  }
  std::sort(numbers.begin(), numbers.end());

  if (numbers.size() < 2)
    return Reason(QStringLiteral("it holds no zoom: no frames frame-00000.png and on"),
                  QStringLiteral("içinde yaklaşım yok: frame-00000.png ve sonraki kareler yok"));
  // Once sorted, the numbers must equal their positions. With 0, 1 and 3, position 2 holds 3, so
  // frame-00002.png is reported missing.
  for (int k = 0; k < int(numbers.size()); ++k)
    if (numbers[std::size_t(k)] != k)
      return Reason(QStringLiteral("%1 is missing").arg(ZoomFrameName(k)),
                    QStringLiteral("%1 eksik").arg(ZoomFrameName(k)));
  const int frames = int(numbers.size());
  const QDir dir(folder);
  const auto a = ReadFrame(dir.filePath(ZoomFrameName(0)));
  if (!a)
    return Reason(QStringLiteral("%1 is no frame of a zoom").arg(ZoomFrameName(0)),
                  QStringLiteral("%1 bir yaklaşımın karesi değil").arg(ZoomFrameName(0)));
  const auto b = ReadFrame(dir.filePath(ZoomFrameName(frames - 1)));
  // A scheme's density may change from end to end, nothing else of it.
  const auto undensed = [](std::optional<ColourScheme> scheme) {
    // Gives both schemes the same density, so that comparing them looks at the rest only.
    if (scheme) scheme->density = kAutoDensity;
    return scheme;
  };
  if (!b || b->limit != a->limit || b->order != a->order || b->width != a->width ||
      b->height != a->height || undensed(b->scheme) != undensed(a->scheme))
    return Reason(QStringLiteral("%1 is no frame of the zoom of %2")
                      .arg(ZoomFrameName(frames - 1), ZoomFrameName(0)),
                  QStringLiteral("%1, %2 ile başlayan yaklaşımın karesi değil")
                      .arg(ZoomFrameName(frames - 1), ZoomFrameName(0)));
  ZoomSettings found;
  // The end views are taken as read. ZoomFrameView returns them unchanged for the first and the
  // last frame.
  found.path = {a->view, b->view, frames};
  found.picture = *a;
  // The frames between follow the ends' densities, a fixed one as well.
  if (a->scheme) {
    found.picture.scheme->density = kAutoDensity;
    found.firstDensity = a->scheme->density;
    found.lastDensity = b->scheme->density;
  }
  // The ends define the zoom and need no check against it. A folder of two frames skips this loop.
  for (int k = 1; k + 1 < frames; ++k)
    if (!IsZoomFrame(dir.filePath(ZoomFrameName(k)), ZoomFrameSettings(found, k)))
      return Reason(QStringLiteral("%1 is no frame of the zoom from %2 to %3")
                        .arg(ZoomFrameName(k), ZoomFrameName(0), ZoomFrameName(frames - 1)),
                    QStringLiteral("%1, %2 ile %3 arasındaki yaklaşımın karesi değil")
                        .arg(ZoomFrameName(k), ZoomFrameName(0), ZoomFrameName(frames - 1)));
  if (zoom) *zoom = found;
  return {};
}

}  // namespace kd
