/*
 * Converts a colour scheme's palette, density and offset between text and values, and words the
 * reasons for a refusal. A palette text starting with '#' is read as a list of colours; any other
 * goes to FindPalette. Density and offset share the Digits reader, which bounds the number before
 * it is narrowed to 32 bits.
 */
#include "SchemeText.h"

#include <cstdio>

namespace kd {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal digits, nothing else, within 2147483647.
std::optional<std::int64_t> Digits(std::string_view text) {
  // Without this test a lone sign passed to ParseOffset would read as 0.
  if (text.empty()) return std::nullopt;
  std::int64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // Tested at each digit, so v never grows past eleven digits and cannot overflow.
    if (v > 2147483647) return std::nullopt;
  }
  return v;
}

// Lets a parser report and refuse in one return; fault may be null.
std::optional<ColourScheme> Fail(SchemeFault* fault, SchemeFault why) {
  if (fault) *fault = why;
  return std::nullopt;
}

}  // namespace

std::optional<ColourScheme> ParseSchemeColours(std::string_view text, SchemeFault* fault) {
  // Reset first, so that a successful parse leaves None even in a variable the caller did not
  // initialise.
  if (fault) *fault = SchemeFault::None;
  if (text.empty() || text[0] != '#') {
    const Palette* palette = FindPalette(text);
    if (!palette) return Fail(fault, SchemeFault::UnknownName);
    return PaletteScheme(*palette);
  }
  ColourScheme scheme;
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    const std::string_view entry =
        text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    // A trailing comma leaves an empty last entry, which is refused here as a bad colour.
    if (entry.size() != 7 || entry[0] != '#') return Fail(fault, SchemeFault::BadColour);
    Colour rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
      const int d = HexValue(entry[i]);
      if (d < 0) return Fail(fault, SchemeFault::BadColour);
      rgb = rgb * 16 + Colour(d);
    }
    // Tested after the entry's digits, so a malformed entry beyond the maximum is reported as
    // BadColour, not ManyColours.
    if (scheme.stops.size() == std::size_t(kMaxStops)) return Fail(fault, SchemeFault::ManyColours);
    // The text has red first, but a Colour keeps red in its lowest byte, so the outer bytes swap:
    // "#ff8000" is read as 0xFF8000 and stored as 0x0080FF.
    scheme.stops.push_back((rgb >> 16) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  if (scheme.stops.size() < std::size_t(kMinStops)) return Fail(fault, SchemeFault::FewColours);
  return scheme;
}

std::optional<int> ParseDensity(std::string_view text) {
  if (text == "auto") return kAutoDensity;
  const auto v = Digits(text);
  if (!v || *v < 1) return std::nullopt;
  return int(*v);
}

std::optional<std::int32_t> ParseOffset(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  // Only one sign is removed, so "+-5" fails in Digits.
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  const auto v = Digits(text);
  if (!v) return std::nullopt;
  return std::int32_t(negative ? -*v : *v);
}

std::string SchemeColoursText(const ColourScheme& scheme) {
  // A name takes precedence: the stops are written only for a scheme without one.
  if (!scheme.name.empty()) return scheme.name;
  std::string text;
  for (const Colour c : scheme.stops) {
    // Seven characters and the terminating zero fill the eight bytes exactly.
    char entry[8];
    std::snprintf(entry, sizeof entry, "#%02x%02x%02x", Red(c), Green(c), Blue(c));
    text += (text.empty() ? "" : ",") + std::string(entry);
  }
  return text;
}

std::string DensityText(int density) {
  return density == kAutoDensity ? "auto" : std::to_string(density);
}

std::string OffsetText(std::int32_t offset) {
  return std::to_string(offset);
}

// Returns the rest of a sentence, not a whole one: ParseViewText puts the option and the quoted
// value in front. None gives an empty text.
std::string SchemeFaultText(SchemeFault fault, bool turkish) {
  const std::string stops =
      std::to_string(kMinStops) + (turkish ? " ile " : " to ") + std::to_string(kMaxStops);
  switch (fault) {
    case SchemeFault::UnknownName: {
      std::string names;
      for (const Palette& p : Palettes())
        names += (names.empty() ? "" : ", ") + std::string(p.ascii);
      return turkish ? "bilinen bir palet (" + names + ") ya da #rrggbb,#rrggbb,... değil"
                     : "is neither a palette (" + names + ") nor a list #rrggbb,#rrggbb,...";
    }
    case SchemeFault::BadColour:
      return turkish ? "listesinde #rrggbb olmayan bir renk var"
                     : "has an entry that is not a colour #rrggbb";
    case SchemeFault::FewColours:
      return turkish ? "listesinde tek renk var: bir palet " + stops + " arası renk ister"
                     : "lists one colour: a palette takes " + stops;
    case SchemeFault::ManyColours:
      return turkish ? "listesinde " + std::to_string(kMaxStops) + "'dan fazla renk var"
                     : "lists more than " + std::to_string(kMaxStops) + " colours";
    case SchemeFault::BadDensity:
      return turkish ? "ne auto ne de 1 ile 2147483647 arası bir tam sayı"
                     : "is neither auto nor an integer from 1 to 2147483647";
    case SchemeFault::BadOffset:
      return turkish ? "-2147483647 ile 2147483647 arası bir tam sayı değil"
                     : "is not an integer from -2147483647 to 2147483647";
    case SchemeFault::None:
      break;
  }
  return {};
}

}  // namespace kd
