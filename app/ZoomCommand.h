#pragma once

#include <QStringList>
#include <QTextStream>
#include <atomic>

namespace kd {

// Runs "zoom" with the arguments after it: the frames of a zoom from one
// view to another, drawn on every core into a folder of PNG files or a
// video; or, with --assemble, a folder of frames encoded as a video.
// Messages go to err; with progress, so does a line that counts the frames.
// A set stop flag ends it, leaving only whole frames. The exit statuses are
// render's.
int RunZoom(const QStringList& arguments, QTextStream& out, QTextStream& err,
            const std::atomic<bool>& stop, bool progress);

}  // namespace kd
