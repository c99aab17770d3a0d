#pragma once

// What the commands share: their values read from the command line with one
// line of reason when wrong, the way a value is quoted in a message, and the
// interrupt that stops them.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <atomic>
#include <initializer_list>
#include <optional>
#include <string>

#include "ColourScheme.h"
#include "Colours.h"
#include "Extended.h"
#include "SavedPicture.h"

namespace kd {

// The largest side a picture may have; a file's own size without --size,
// and a zoom's frames.
constexpr int kMaxSide = 16384;
// The largest side of a picture render draws band by band.
constexpr int kMaxRenderSide = 65535;

// A value or a path in a message: control characters written out, so that
// the message stays one line and nothing in it speaks to the terminal.
QString Quoted(const QString& s);
std::string Std(const QString& s);

// Each reads the value of an option named `option` ("--centre"): empty when
// it is right, else the line that says why. A centre comes as the readouts
// write it and is kept in the view's orientation, the imaginary part growing
// downwards.
QString ReadCentre(const QString& option, const QString& text, Extended& re, Extended& im);
// A positive scale that the total magnification can hold.
QString ReadScale(const QString& option, const QString& text, Extended& scale);
// The limit in the "Detay:" field's grammar, below 8 counted as 8.
QString ReadLimit(const QString& text, int& limit);
QString ReadOrder(const QString& text, ChannelOrder& order);
// WxH with sides from 1 to maxSide.
QString ReadSize(const QString& text, int& width, int& height, int maxSide = kMaxSide);
// --colours, --density and --offset into scheme, which a file may have
// given already: its density and offset stay unless given. A scheme has its
// own colours, so with one an --order given (orderGiven) is refused.
QString ReadScheme(const QCommandLineParser& parser, const QCommandLineOption& colours,
                   const QCommandLineOption& density, const QCommandLineOption& offset,
                   bool orderGiven, std::optional<ColourScheme>& scheme);

// A picture saved by this program, for --from: none, with the one line
// that says why in error, when it cannot be read or names no view.
std::optional<SavedPicture> ReadSavedForCommand(const QString& path, QString& error);

// The first option given more than once ("--limit is given twice"), or a
// positional argument ("unexpected argument 'x'"); empty when neither.
QString RepeatedOrStray(const QCommandLineParser& parser,
                        std::initializer_list<const QCommandLineOption*> options);

// Raised by SIGINT and SIGTERM once CatchInterrupts has run.
extern std::atomic<bool> interrupted;
void CatchInterrupts();

}  // namespace kd
