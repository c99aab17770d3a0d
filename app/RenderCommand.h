#pragma once

#include <QStringList>
#include <QTextStream>
#include <atomic>
#include <functional>

#include "Picture.h"

namespace kd {

// Exit statuses of the command.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;  // the file could not be read or written
constexpr int kExitBadArguments = 2;
constexpr int kExitStopped = 130;  // interrupted: no file written

// The program's --help.
QString Usage();

// Runs "render" with the arguments after it: draws on every core and writes
// the PNG file. Messages go to err; with progress, so does a progress bar. A
// set stop flag ends it without a file, also while the file is encoded,
// which rowsEncoded follows.
int RunRender(const QStringList& arguments, QTextStream& out, QTextStream& err,
              const std::atomic<bool>& stop, bool progress,
              const std::function<void(int rows)>& rowsEncoded = {});

// Why arguments for the window (after the program's name) are wrong: any but
// Qt's own options and one picture to open, which goes to *picture. Empty when
// they are right.
QString WindowArgumentError(const QStringList& arguments, QString* picture = nullptr);

// Why the window, with these arguments, would find no display to open:
// none set, or a display of this machine that is not there. Empty when it
// may try.
QString NoDisplayReason(const QStringList& arguments);

// The program's command line when it is not the window: "render", --help,
// --version, or arguments the window does not take. The exit status, or -1 to
// start the window (with the picture to open, if one is named).
int RunCommandLine(int argc, char** argv, QString* picture = nullptr);

}  // namespace kd
