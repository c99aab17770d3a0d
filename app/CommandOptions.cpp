/*
 * Turns option texts into checked values and words the refusal when one is wrong. The readers of
 * single values share one pattern: parse, refuse with the text quoted, and assign last, so that a
 * refusal leaves the caller's variables as they were. The render command calls RepeatedOrStray
 * right after parsing, loads a saved picture next and applies the readers over its settings, so
 * that given options win. Apart from them, a signal handler sets one atomic flag, which the
 * commands take as the request to stop.
 */
#include "CommandOptions.h"

#include <QRegularExpression>
#include <csignal>

#include "ColourOrder.h"
#include "ExactText.h"
#include "IterationLimit.h"
#include "PictureFile.h"
#include "Real48.h"
#include "SavedPicture.h"
#include "SchemeText.h"

namespace kd {

// Goes through the text by UTF-16 units. Newline and tab get their short forms, other control
// characters two hexadecimal digits: ESC, 0x1B, comes out as \x1b.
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
  return ShownName(q) + QLatin1Char('\'');
}

std::string Std(const QString& s) {
  return s.toStdString();
}

QString ReadCentre(const QString& option, const QString& text, Extended& re, Extended& im) {
  const auto c = ParseComplex(Std(text));
  if (!c) return QStringLiteral("%1: %2 is not RE,IM").arg(option, Quoted(text));
  // The view's imaginary part grows downwards, as the rows do.
  re = c->first;
  im = FlippedIm(c->second);
  return {};
}

QString ReadScale(const QString& option, const QString& text, Extended& scale) {
  const auto s = ParseReal(Std(text));
  // Written as a negation so that a NaN, which compares false with 0, would be refused too.
  if (!s || !(*s > 0))
    return QStringLiteral("%1: %2 is not a positive number").arg(option, Quoted(text));
  // The window refuses a file whose scale the total cannot hold: none is written.
  try {
    // Called for its exceptions alone; the result is dropped.
    ImpliedTotalZoom(*s);
  } catch (const FloatingPointOverflow&) {
    return QStringLiteral("%1: %2 is beyond what the total magnification holds")
        .arg(option, Quoted(text));
  } catch (const FloatingPointUnderflow&) {
    return QStringLiteral("%1: %2 is below what the total magnification holds")
        .arg(option, Quoted(text));
  }
  scale = *s;
  return {};
}

QString ReadLimit(const QString& text, int& limit) {
  // The view borrows the string's own UTF-16 storage: no copy is made, and text has to outlive the
  // call.
  const auto n = ParseInteger(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                  std::size_t(text.size())));
  if (!n) {
    // The field's grammar: decimal within 32 signed bits, or $ and 32 bits of hexadecimal.
    static const QRegularExpression integer(QStringLiteral("^ *([+-]?[0-9]+|\\$[0-9A-Fa-f]+)$"));
    // The pattern only picks the message: a refused 99999999999 has the right form and is out of
    // range, while 12a is not an integer.
    if (integer.match(text).hasMatch())
      return QStringLiteral(
                 "--limit: %1 is out of range: from -2147483647 to 2147483647, or $0 to $FFFFFFFF")
          .arg(Quoted(text));
    return QStringLiteral("--limit: %1 is not an integer").arg(Quoted(text));
  }
  // Zero and negative numbers become 8 as well.
  limit = *n < 8 ? 8 : *n;
  return {};
}

QString ReadOrder(const QString& text, ChannelOrder& order) {
  const auto colours = ParseColourOrder(Std(text));
  if (!colours) return QStringLiteral("--order: %1 is not 1, 2 or 3").arg(Quoted(text));
  order = *colours;
  return {};
}

QString ReadSize(const QString& text, int& width, int& height, int maxSide) {
  // Anchored at the very end: "$" alone lets a newline follow.
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,5})x([0-9]{1,5})")));
  const QRegularExpressionMatch m = pattern.match(text);
  // Text that does not match leaves 0, which the range check refuses with the same message. Five
  // digits stop at 99999, so toInt cannot overflow.
  const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
  const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
  if (w < 1 || h < 1 || w > maxSide || h > maxSide)
    return QStringLiteral("--size: %1 is not WxH with sides from 1 to %2")
        .arg(Quoted(text))
        .arg(maxSide);
  width = w;
  height = h;
  return {};
}

// The colours come first because the other options need a scheme to act on. When a later option is
// refused, scheme may already hold the new colours, so it is to be used only if the result is
// empty.
QString ReadScheme(const QCommandLineParser& parser, const QCommandLineOption& colours,
                   const QCommandLineOption& density, const QCommandLineOption& offset,
                   bool orderGiven, std::optional<ColourScheme>& scheme) {
  if (parser.isSet(colours)) {
    const QString text = parser.value(colours);
    SchemeFault fault;
    auto read = ParseSchemeColours(Std(text), &fault);
    if (!read)
      return QStringLiteral("--colours: %1 %2")
          .arg(Quoted(text), QString::fromStdString(SchemeFaultText(fault, false)));
    // The parsed scheme replaces the old one whole, so the earlier density and offset are carried
    // over first.
    if (scheme) {
      read->density = scheme->density;
      read->offset = scheme->offset;
    }
    scheme = std::move(*read);
  }
  // Also guards the dereferences of scheme below: past this loop, a given --density or --offset
  // means that there is one.
  for (const auto* o : {&density, &offset})
    if (parser.isSet(*o) && !scheme)
      return QStringLiteral("--%1 needs a colour scheme: give --colours")
          .arg(o->names().constFirst());
  if (orderGiven && scheme) return QStringLiteral("--order does not apply to a colour scheme");
  if (parser.isSet(density)) {
    const QString text = parser.value(density);
    const auto p = ParseDensity(Std(text));
    if (!p)
      return QStringLiteral("--density: %1 %2")
          .arg(Quoted(text),
               QString::fromStdString(SchemeFaultText(SchemeFault::BadDensity, false)));
    scheme->density = *p;
  }
  if (parser.isSet(offset)) {
    const QString text = parser.value(offset);
    const auto k = ParseOffset(Std(text));
    if (!k)
      return QStringLiteral("--offset: %1 %2")
          .arg(Quoted(text),
               QString::fromStdString(SchemeFaultText(SchemeFault::BadOffset, false)));
    scheme->offset = *k;
  }
  return {};
}

std::optional<SavedPicture> ReadSavedForCommand(const QString& path, QString& error) {
  SavedPictureFault fault = SavedPictureFault::None;
  Reason why;
  auto saved = ReadSavedPicture(path, &fault, &why);
  if (!saved)
    error = fault == SavedPictureFault::Unreadable
                ? QStringLiteral("cannot read %1: %2").arg(Quoted(path), why.english)
                : QStringLiteral("%1 gives no view: %2").arg(Quoted(path), why.english);
  return saved;
}

QString RepeatedOrStray(const QCommandLineParser& parser,
                        std::initializer_list<const QCommandLineOption*> options) {
  // Which of two values is meant is not known: refused, as in a pasted view
  // or a file's texts.
  for (const auto* o : options) {
    // A flag has no values: its names are counted.
    qsizetype given = parser.values(*o).size();
    if (o->valueName().isEmpty()) {
      given = 0;
      for (const QString& name : o->names())
        given += parser.optionNames().count(name);
    }
    // With -o a.png --output b.png both values belong to one option, so the count is 2 and the
    // message names --output, the last of its names.
    if (given > 1) return QStringLiteral("--%1 is given twice").arg(o->names().constLast());
  }
  if (!parser.positionalArguments().isEmpty())
    return QStringLiteral("unexpected argument %1").arg(Quoted(parser.positionalArguments()[0]));
  return {};
}

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

namespace {
extern "C" void OnInterrupt(int) {
  // Relaxed order is enough, since the flag announces no other data.
  interrupted.store(true, std::memory_order_relaxed);
}
}  // namespace

void CatchInterrupts() {
  // Zeroed flags keep the handler installed after the first signal. They also leave out
  // SA_RESTART, so a blocking call may fail with EINTR.
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace kd
