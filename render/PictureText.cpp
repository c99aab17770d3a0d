/*
 * Turns a picture's settings into key and value texts and back, and a view into one line of
 * options and back. The describing functions build on each other, each adding its entries to what
 * the simpler one returns; the reading functions refuse a repeated key first, then look the text
 * up, parse it and check its range. Both sides share the key constants and number formatting in
 * the C locale. A view's imaginary part is negated when written and again by ReadPicture, while
 * ParseViewText leaves it growing upwards. Failures give nullopt, with a reason where the caller
 * passed a place for it.
 */
#include "PictureText.h"

#include <locale.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "IterationLimit.h"
#include "Real48.h"

namespace kd {

namespace {

// Numbers are written and read in the C locale whatever the user's is; only
// this thread switches.
locale_t CLocale() {
  // Made on the first call and kept for the life of the process, so callers may hold it without
  // freeing it.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

// The format must take exactly one long double. snprintf has no locale argument, so the thread's
// locale is switched around it and put back before returning. The longest results of the formats
// used here, a sign, 21 digits and an exponent, fit well within the 64 bytes.
std::string Printed(const char* format, Extended value) {
  char buf[64];
  const locale_t previous = uselocale(CLocale());
  std::snprintf(buf, sizeof buf, format, value);
  uselocale(previous);
  return buf;
}

// Gives the first match as a pointer into texts, valid only while texts lives unchanged. Later
// duplicates go unnoticed here, which is why the readers call FoundTwice first.
const std::string* Find(const PictureTexts& texts, std::string_view key) {
  for (const auto& [k, v] : texts)
    if (k == key) return &v;
  return nullptr;
}

// PNG keywords may hold spaces, but Qt's writer drops keys that do.
constexpr char kPicture[] = "Picture";
constexpr char kCentre[] = "Centre";
// The decimal twins are for people: the readers below take the hexadecimal text and ignore these.
constexpr char kCentreDecimal[] = "CentreDecimal";
constexpr char kScale[] = "PixelsPerUnit";
constexpr char kScaleDecimal[] = "PixelsPerUnitDecimal";
constexpr char kLimit[] = "IterationLimit";
constexpr char kOrder[] = "ColourOrder";
constexpr char kC[] = "JuliaC";
constexpr char kCDecimal[] = "JuliaCDecimal";
constexpr char kTotal[] = "TotalZoom";
constexpr char kViewScale[] = "ViewPixelsPerUnit";
constexpr char kRatio[] = "DevicePixelRatio";

// A key the program reads found more than once: which is meant is not known,
// so the texts are refused, as an option given twice is.
std::optional<std::string> FoundTwice(const PictureTexts& texts, std::string_view key) {
  // Three or more count as twice. No reason returned means the key occurs once or not at all, so a
  // missing key remains for the caller to detect.
  int found = 0;
  for (const auto& kv : texts)
    found += kv.first == key;
  if (found < 2) return std::nullopt;
  return "its text " + std::string(key) + " is found twice";
}

}  // namespace

std::string HexText(Extended value) {
  return Printed("%La", value);
}

std::string DecimalText(Extended value) {
  // Zero reads "0", also with its sign, as the status bar shows it; the exact
  // hexadecimal text keeps the sign.
  return Printed("%.21Lg", value == 0 ? 0.0L : value);
}

std::optional<Extended> ParseReal(std::string_view text) {
  // strtold needs a terminating null, which a string_view need not have.
  const std::string s(text);
  // strtold would skip leading white space.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
  char* end = nullptr;
  const Extended v = strtold_l(s.c_str(), &end, CLocale());
  // Stopping before the end refuses trailing characters, an embedded null and a text with no
  // number in it. The finiteness test refuses "inf" and "nan" as well as numbers too large for the
  // type, which strtold returns as infinity.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::pair<Extended, Extended>> ParseComplex(std::string_view text) {
  // Only the first comma splits: "1,2,3" leaves "2,3" for the second part, which ParseReal
  // refuses. "1, 2" fails too, by its space.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto re = ParseReal(text.substr(0, comma));
  const auto im = ParseReal(text.substr(comma + 1));
  if (!re || !im) return std::nullopt;
  return std::pair{*re, *im};
}

std::string ProgramName() {
  return std::string("Kiviosa dodidu ") + KD_VERSION;
}

PictureTexts DescribePicture(const PictureSettings& settings) {
  PictureTexts t;
  // Written from 1, so enum value 0 becomes "1"; ReadPicture subtracts it again.
  const std::string order = std::to_string(int(settings.order) + 1);
  if (settings.julia) {
    t.emplace_back(kPicture, "Julia");
    t.emplace_back(kC, HexText(settings.cRe) + "," + HexText(settings.cIm));
    t.emplace_back(kCDecimal, DecimalText(settings.cRe) + "," + DecimalText(settings.cIm));
  } else {
    // The readouts' imaginary part grows upwards, the view's downwards.
    const Extended re = settings.view.centerRe, im = -settings.view.centerIm;
    t.emplace_back(kPicture, "Mandelbrot");
    t.emplace_back(kCentre, HexText(re) + "," + HexText(im));
    t.emplace_back(kCentreDecimal, DecimalText(re) + "," + DecimalText(im));
    t.emplace_back(kScale, HexText(settings.view.pixelScale));
    t.emplace_back(kScaleDecimal, DecimalText(settings.view.pixelScale));
    t.emplace_back(kLimit, std::to_string(settings.limit));
  }
  t.emplace_back(kOrder, order);
  t.emplace_back("Software", ProgramName());
  return t;
}

PictureTexts DescribePicture(const PictureSettings& settings, Extended totalZoom) {
  PictureTexts t = DescribePicture(settings);
  if (!settings.julia) {
    // The call above wrote the limit for every picture that is not Julia, so the search finds it
    // and after + 1 is a valid place.
    const auto after =
        std::find_if(t.begin(), t.end(), [](const auto& kv) { return kv.first == kLimit; });
    t.insert(after + 1, {kTotal, HexText(totalZoom)});
  }
  return t;
}

PictureTexts DescribePicture(const PictureSettings& settings, Extended totalZoom,
                             Extended viewScale, double ratio) {
  PictureTexts t = DescribePicture(settings, totalZoom);
  // At ratio 1 nothing is added, and ReadViewScale then reports no such scale without a reason.
  // Otherwise the pair goes in behind the decimal scale, ahead of the limit and the total zoom.
  if (!settings.julia && ratio != 1) {
    const auto after =
        std::find_if(t.begin(), t.end(), [](const auto& kv) { return kv.first == kScaleDecimal; });
    // A double widens exactly: its 17 digits are the double's.
    t.insert(after + 1, {{kViewScale, HexText(viewScale)}, {kRatio, Printed("%.17Lg", ratio)}});
  }
  return t;
}

std::optional<Extended> ReadViewScale(const PictureTexts& texts, std::string* error) {
  if (const auto twice = FoundTwice(texts, kViewScale)) {
    if (error) *error = *twice;
    return std::nullopt;
  }
  // A missing text leaves *error untouched. Only that tells it apart from a bad one, so the caller
  // should pass in an empty string.
  const std::string* text = Find(texts, kViewScale);
  if (!text) return std::nullopt;
  const auto value = ParseReal(*text);
  if (!value || !(*value > 0)) {
    if (error) *error = "its scale per logical pixel is not a positive number";
    return std::nullopt;
  }
  return value;
}

std::optional<Extended> ReadTotalZoom(const PictureTexts& texts, std::string* error) {
  if (const auto twice = FoundTwice(texts, kTotal)) {
    if (error) *error = *twice;
    return std::nullopt;
  }
  const std::string* text = Find(texts, kTotal);
  if (!text) return std::nullopt;
  const auto value = ParseReal(*text);
  // A value is a 6-byte real if storing it changes nothing: 1 passes, while 0.1 at extended
  // precision loses bits and fails. From 2^127 on Store throws, which is caught and leaves held
  // false. Zero passes, negative values do not.
  bool held = false;
  if (value && *value >= 0) {
    try {
      held = Real48::Store(*value) == *value;
    } catch (const std::exception&) {
    }
  }
  if (!held) {
    if (error) *error = "its total magnification is not a 6-byte real";
    return std::nullopt;
  }
  return *value;
}

Extended ImpliedTotalZoom(Extended scale) {
  return Real48::Store(scale / 100.0L);
}

std::string ShortDecimalText(Extended value) {
  if (value == 0) return "0";
  // 15 digits are kept if they parse back to the same value: 0.1L gives "0.1", whereas a third
  // needs the 21. A value ParseReal refuses compares unequal and also takes the longer form.
  std::string text = Printed("%.15Lg", value);
  if (ParseReal(text) != value) text = Printed("%.21Lg", value);
  return text;
}

std::string ViewLine(const View& view, int limit, ChannelOrder order) {
  // Negating a zero imaginary part gives -0, which ShortDecimalText writes as "0". ParseViewText
  // reads the line back to the same numbers.
  return "--centre " + ShortDecimalText(view.centerRe) + "," + ShortDecimalText(-view.centerIm) +
         " --scale " + ShortDecimalText(view.pixelScale) + " --limit " + std::to_string(limit) +
         " --order " + std::to_string(int(order) + 1);
}

namespace {

// The status bar's "RE+IMi" ("RE-IMi"): the sign between the parts is the
// last one that follows neither the start nor an exponent's E.
std::optional<std::pair<Extended, Extended>> ParseCoordinateText(std::string text,
                                                                 char decimalSeparator) {
  if (text.size() < 2 || text.back() != 'i') return std::nullopt;
  text.pop_back();
  std::size_t split = std::string::npos;
  // Searched from the end down to index 1, so a leading sign is never the split. In "-0.5+1E-3"
  // the minus at 7 follows an E and is passed over, and the plus at 4 splits it into "-0.5" and
  // "+1E-3".
  for (std::size_t k = text.size(); k-- > 1;)
    if ((text[k] == '+' || text[k] == '-') && text[k - 1] != 'E' && text[k - 1] != 'e') {
      split = k;
      break;
    }
  if (split == std::string::npos) return std::nullopt;
  // With another separator a point is refused rather than guessed at; the separator then becomes
  // the point that ParseReal expects.
  if (decimalSeparator != '.') {
    if (text.find('.') != std::string::npos) return std::nullopt;
    std::replace(text.begin(), text.end(), decimalSeparator, '.');
  }
  const auto re = ParseReal(text.substr(0, split));
  const auto im = ParseReal(text.substr(split));
  if (!re || !im) return std::nullopt;
  return std::pair{*re, *im};
}

}  // namespace

namespace {

// A word in a reason, in quotes: a long one cut to its first bytes (never
// inside a UTF-8 sequence) and marked, so that a pasted page does not become
// the reason.
std::string Quoted(std::string_view word) {
  if (word.size() <= kQuotedBytes) return "'" + std::string(word) + "'";
  std::size_t cut = kQuotedBytes;
  // Bytes of the form 10xxxxxx continue a character. If a two-byte character occupies bytes 39 and
  // 40, cut moves from 40 to 39 and the whole character is left out. Reading word[cut] is in range
  // because the word is longer than kQuotedBytes.
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
    --cut;
  return "'" + std::string(word.substr(0, cut)) + "\u2026'";
}

// Words a view's line holds at most: four options and their values.
constexpr std::size_t kViewWords = 8;

}  // namespace

std::optional<NamedView> ParseViewText(std::string_view whole, char decimalSeparator,
                                       std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<NamedView> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Judged before anything is copied: a clipboard may hold a whole book.
  if (whole.size() > kViewTextLimit)
    return fail("it is longer than " + std::to_string(kViewTextLimit) + " characters");
  // The words point into whole; what the result keeps of them is copied, so it may outlive the
  // text.
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < whole.size();) {
    if (std::isspace(static_cast<unsigned char>(whole[i]))) {
      ++i;
      continue;
    }
    // Tested before a word is added, so a ninth word ends the scan at once, however much text
    // follows.
    if (words.size() == kViewWords)
      return fail("it has more than " + std::to_string(kViewWords) + " words");
    std::size_t end = i;
    while (end < whole.size() && !std::isspace(static_cast<unsigned char>(whole[end])))
      ++end;
    words.push_back(whole.substr(i, end - i));
    i = end;
  }
  if (words.empty()) return fail("it is empty");
  NamedView v;
  // A single word is a centre unless it starts with two dashes: "-0.5,0" is a centre, while
  // "--centre" alone goes on to the loop and is refused for having no value.
  if (words.size() == 1 && words[0].rfind("--", 0) != 0) {
    const std::string_view w = words[0];
    // A final i selects the status bar's form, the only one that uses decimalSeparator.
    auto c =
        w.back() == 'i' ? ParseCoordinateText(std::string(w), decimalSeparator) : ParseComplex(w);
    if (!c) return fail(Quoted(w) + " is neither RE,IM nor RE+IMi");
    v.re = c->first;
    v.im = c->second;
    return v;
  }
  // The centre has no unset state in NamedView, so this flag records it; the other options are
  // optionals and show by themselves whether they were given.
  bool centre = false;
  for (std::size_t i = 0; i < words.size(); i += 2) {
    const std::string option(words[i]);
    // The name is checked before the value is looked for, so an unknown last word is reported as
    // unknown, not as lacking a value.
    if (option != "--centre" && option != "--scale" && option != "--limit" && option != "--order")
      return fail(Quoted(option) + " is no option of a view");
    if (i + 1 == words.size()) return fail(option + " has no value");
    const std::string_view value = words[i + 1];
    auto bad = [&](const char* what) {
      return fail(option + ": " + Quoted(value) + " is not " + what);
    };
    if (option == "--centre") {
      if (centre) return fail("--centre is given twice");
      const auto c = ParseComplex(value);
      if (!c) return bad("RE,IM");
      v.re = c->first, v.im = c->second, centre = true;
    } else if (option == "--scale") {
      if (v.scale) return fail("--scale is given twice");
      const auto s = ParseReal(value);
      if (!s || !(*s > 0)) return bad("a positive number");
      v.scale = *s;
    } else if (option == "--limit") {
      if (v.limit) return fail("--limit is given twice");
      // The number serves only as a check, and the text is kept as typed. No minimum is applied
      // here, whereas ReadPicture demands at least 8.
      const auto n = ParseInteger(std::u16string(value.begin(), value.end()));
      if (!n) return bad("an integer");
      v.limit = std::string(value);
    } else if (option == "--order") {
      if (v.order) return fail("--order is given twice");
      if (value.size() != 1 || value[0] < '1' || value[0] > '3') return bad("1, 2 or 3");
      v.order = ChannelOrder(value[0] - '1');
    }
  }
  // Scale, limit and order may be absent; the caller sees that from the empty optionals.
  if (!centre) return fail("it names no --centre");
  return v;
}

std::optional<PictureSettings> ReadPicture(const PictureTexts& texts, const PictureSettings& base,
                                           std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<PictureSettings> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Whatever the texts do not set stays as in base: the size and the scheme, and for a Julia
  // picture also the view and the limit.
  PictureSettings settings = base;
  // Covers just the keys read below, whichever kind the picture is; ReadViewScale and
  // ReadTotalZoom check their own.
  for (const char* key : {kPicture, kCentre, kScale, kLimit, kOrder, kC})
    if (const auto twice = FoundTwice(texts, key)) return fail(*twice);
  const std::string* kind = Find(texts, kPicture);
  if (!kind) return fail("it carries no view of this program");
  const std::string* order = Find(texts, kOrder);
  if (!order || order->size() != 1 || (*order)[0] < '1' || (*order)[0] > '3')
    return fail("its colour order is missing or not 1, 2 or 3");
  settings.order = ChannelOrder((*order)[0] - '1');
  if (*kind == "Julia") {
    const std::string* c = Find(texts, kC);
    const auto value = c ? ParseComplex(*c) : std::nullopt;
    if (!value) return fail("its Julia c is missing or not two numbers");
    settings.julia = true;
    settings.cRe = value->first;
    settings.cIm = value->second;
    return settings;
  }
  if (*kind != "Mandelbrot") return fail("its picture is neither Mandelbrot nor Julia");
  const std::string* centre = Find(texts, kCentre);
  const auto c = centre ? ParseComplex(*centre) : std::nullopt;
  const std::string* scaleText = Find(texts, kScale);
  // Zero stands for both a missing and an unreadable scale, so the one test below refuses either.
  Extended scale = 0;
  if (scaleText)
    if (const auto v = ParseReal(*scaleText)) scale = *v;
  const std::string* limitText = Find(texts, kLimit);
  std::optional<std::int32_t> limit;
  if (limitText) limit = ParseInteger(std::u16string(limitText->begin(), limitText->end()));
  if (!c) return fail("its centre is missing or not two numbers");
  if (!(scale > 0)) return fail("its scale is missing or not a positive number");
  if (!limit || *limit < 8) return fail("its iteration limit is missing or below 8");
  settings.julia = false;
  // The text's imaginary part grows upwards and the view's downwards, hence the sign.
  settings.view = {c->first, -c->second, scale};
  settings.limit = *limit;
  return settings;
}

}  // namespace kd
