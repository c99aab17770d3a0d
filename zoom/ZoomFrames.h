#pragma once

// A zoom's frames drawn and written as pictures a user can reopen, one file
// each, with progress and a stop flag: Qt Core, no widgets.
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

#include "ColourScheme.h"
#include "Picture.h"
#include "PngFile.h"
#include "ZoomPath.h"

namespace kd {

// The most frames a zoom has: its files are numbered with five digits.
constexpr int kZoomMaxFrames = 100000;
// The largest side of a zoom's frames, and the most frames a second of its video.
constexpr int kZoomMaxSide = 16384;
constexpr int kZoomMaxFps = 1000;

// The frames of a zoom `seconds` long at fps frames a second: seconds times
// fps, rounded to nearest (floor(t * fps + 0.5) in extended precision), when
// that is 2 to kZoomMaxFrames; else 0. The command line and the window's
// video count alike.
int ZoomFramesOf(Extended seconds, int fps);

struct ZoomProgress {
  const std::atomic<bool>* stop = nullptr;
  // After each frame of the range: how many are done (written or found), of how many.
  std::function<void(int done, int total)> frameDone;
  int workers = 0;  // 0: one a core
};

// What a zoom draws: its path, and every other setting of its pictures
// (limit, colours, size) in `picture`, whose view each frame replaces with
// its own. New render settings travel here to every frame.
// A scheme at the automatic density colours frame k at ZoomDensity of the
// automatic densities of the first and the last frame, which depend on the
// two ends alone: any range drawn anywhere colours its frames alike.
struct ZoomSettings {
  ZoomPath path;
  PictureSettings picture;
  int firstDensity = kAutoDensity, lastDensity = kAutoDensity;  // SettleZoomDensity's
};

// With a scheme at the automatic density, computes the first and the last
// frame's counts for their automatic densities; false once stopped.
bool SettleZoomDensity(ZoomSettings& zoom, const ZoomProgress& progress);

// Frame k's picture, at its own density, and the texts its file carries:
// those of `render` of the same view (the total its scale implies), so that
// a frame is that file.
PictureSettings ZoomFrameSettings(const ZoomSettings& zoom, int k);
TextChunks ZoomFrameTexts(const PictureSettings& frame);

// "frame-00042.png".
QString ZoomFrameName(int k);

// Whether the file at path is a whole picture of exactly that frame: its
// size and its view, limit and colours read back. A file that is not one is
// no fault here: false.
bool IsZoomFrame(const QString& path, const PictureSettings& frame);

// Draws frames first to last into folder (which exists), each written under
// a temporary name and renamed when whole; a frame already there and whole
// is kept; an automatic density is settled first. Empty when done,
// PngStopped() when stopped, else the reason.
// *written counts the frames drawn.
Reason WriteZoomFrames(const ZoomSettings& zoom, const QString& folder, int first, int last,
                       const ZoomProgress& progress, int* written = nullptr);

// Frame k drawn into pixels, w times h colours row after row, the zoom's
// density settled (SettleZoomDensity); false once stopped.
bool DrawZoomFrame(const ZoomSettings& zoom, int k, const ZoomProgress& progress,
                   std::vector<Colour>& pixels);

// A folder of frames read back as one zoom: the frames 0 to the highest
// found, none missing, the first and last giving the zoom, and every frame
// between the one that zoom draws. Empty when they are; else the one line
// that says which frame is wrong. The zoom found goes to *zoom.
Reason ReadZoomFolder(const QString& folder, ZoomSettings* zoom);

}  // namespace kd
