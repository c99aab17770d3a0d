#include "PictureText.h"

#include <locale.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "IterationLimit.h"

namespace kd {

namespace {

// Numbers are written and read in the C locale whatever the user's is; only
// this thread switches.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

std::string Printed(const char* format, Extended value) {
  char buf[64];
  const locale_t previous = uselocale(CLocale());
  std::snprintf(buf, sizeof buf, format, value);
  uselocale(previous);
  return buf;
}

const std::string* Find(const PictureTexts& texts, std::string_view key) {
  for (const auto& [k, v] : texts)
    if (k == key) return &v;
  return nullptr;
}

// PNG keywords may hold spaces, but Qt's writer drops keys that do.
constexpr char kPicture[] = "Picture";
constexpr char kCentre[] = "Centre";
constexpr char kCentreDecimal[] = "CentreDecimal";
constexpr char kScale[] = "PixelsPerUnit";
constexpr char kScaleDecimal[] = "PixelsPerUnitDecimal";
constexpr char kLimit[] = "IterationLimit";
constexpr char kOrder[] = "ColourOrder";
constexpr char kC[] = "JuliaC";
constexpr char kCDecimal[] = "JuliaCDecimal";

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
  const std::string s(text);
  // strtold would skip leading white space.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
  char* end = nullptr;
  const Extended v = strtold_l(s.c_str(), &end, CLocale());
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::pair<Extended, Extended>> ParseComplex(std::string_view text) {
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

std::optional<PictureSettings> ReadPicture(const PictureTexts& texts, const PictureSettings& base,
                                           std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<PictureSettings> {
    if (error) *error = why;
    return std::nullopt;
  };
  PictureSettings settings = base;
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
  settings.view = {c->first, -c->second, scale};
  settings.limit = *limit;
  return settings;
}

}  // namespace kd
