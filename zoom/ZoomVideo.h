#pragma once

// A zoom as a video file, through FFmpeg's libraries: H.264 (libx264, 4:2:0,
// even sides) in .mp4 or .mkv, or lossless FFV1 in .mkv, whose frames decode
// to the pictures' pixels exactly.
#include <QString>
#include <memory>
#include <vector>

#include "Colours.h"
#include "Reason.h"
#include "ZoomFrames.h"

namespace kd {

// Why a video of that size cannot be written that way; empty when it can.
QString VideoSizeError(int width, int height, bool lossless);

// Frames given one after another, encoded as they come. The file is written
// under a temporary name in the same folder and renamed when finished; a
// video not finished leaves nothing.
class ZoomVideo {
 public:
  ZoomVideo();
  ~ZoomVideo();
  ZoomVideo(const ZoomVideo&) = delete;
  ZoomVideo& operator=(const ZoomVideo&) = delete;
  Reason Open(const QString& path, int width, int height, int fps, bool lossless);
  // One frame: width times height colours, row after row.
  Reason Add(const std::vector<Colour>& pixels);
  Reason Finish();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// Every frame of the zoom (an automatic density settled first) drawn and
// encoded straight into the video.
Reason WriteZoomVideo(const ZoomSettings& zoom, const QString& path, int fps, bool lossless,
                      const ZoomProgress& progress);
// The frames of a folder (ReadZoomFolder's checks first) encoded into the video.
Reason AssembleZoomVideo(const QString& folder, const QString& path, int fps, bool lossless,
                         const ZoomProgress& progress);

// The pixels of a PNG file, row after row; false when it cannot be decoded.
bool DecodePngPixels(const QString& path, int& width, int& height, std::vector<Colour>& pixels);

// The frames of a video, decoded; false when it cannot be read. For tests
// and checks: FFV1's frames are the pictures' pixels.
bool DecodeVideo(const QString& path, int& width, int& height,
                 std::vector<std::vector<Colour>>& frames);

}  // namespace kd
