#include "ViewLine.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "ColourOrder.h"
#include "ExactText.h"
#include "IterationLimit.h"
#include "Real48.h"
#include "SchemeText.h"

namespace kd {

std::string ViewLine(const View& view, int limit, ChannelOrder order) {
  return "--centre " + ShortDecimalText(view.centerRe) + "," +
         ShortDecimalText(FlippedIm(view.centerIm)) + " --scale " +
         ShortDecimalText(view.pixelScale) + " --limit " + std::to_string(limit) + " --order " +
         ColourOrderText(order);
}

std::string ViewLine(const View& view, int limit, const ColourScheme& scheme) {
  const std::string line = ViewLine(view, limit, ChannelOrder::RedGreenBlue);
  return line.substr(0, line.rfind(" --order ")) + " --colours " + SchemeColoursText(scheme) +
         " --density " + DensityText(scheme.density) + " --offset " + OffsetText(scheme.offset);
}

std::string JuliaLine(Extended re, Extended im, ChannelOrder order) {
  return "--julia " + ShortDecimalText(re) + "," + ShortDecimalText(im) + " --order " +
         ColourOrderText(order);
}

std::string JuliaViewLine(Extended cRe, Extended cIm, const View& view, int limit,
                          ChannelOrder order) {
  return "--julia " + ShortDecimalText(cRe) + "," + ShortDecimalText(cIm) + " " +
         ViewLine(view, limit, order);
}

std::string JuliaViewLine(Extended cRe, Extended cIm, const View& view, int limit,
                          const ColourScheme& scheme) {
  return "--julia " + ShortDecimalText(cRe) + "," + ShortDecimalText(cIm) + " " +
         ViewLine(view, limit, scheme);
}

namespace {

// The status bar's "RE+IMi" ("RE-IMi"): the sign between the parts is the
// last one that follows neither the start nor an exponent's E.
std::optional<std::pair<Extended, Extended>> ParseCoordinateText(std::string text,
                                                                 char decimalSeparator) {
  if (text.size() < 2 || text.back() != 'i') return std::nullopt;
  text.pop_back();
  std::size_t split = std::string::npos;
  for (std::size_t k = text.size(); k-- > 1;)
    if ((text[k] == '+' || text[k] == '-') && text[k - 1] != 'E' && text[k - 1] != 'e') {
      split = k;
      break;
    }
  if (split == std::string::npos) return std::nullopt;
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
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
    --cut;
  return "'" + std::string(word.substr(0, cut)) + "\u2026'";
}

// The characters of a UTF-8 text, as a user counts them: a byte that
// continues a sequence (at most three after its first) is no character of
// its own; any other byte is one. So no text has fewer than a quarter of its
// bytes, and one past four times the bound is not read through.
std::size_t Characters(std::string_view text) {
  if (text.size() > 4 * kViewTextLimit) return text.size();
  std::size_t characters = 0;
  int continued = 3;  // no sequence open at the start
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && continued < 3) {
      ++continued;
      continue;
    }
    ++characters;
    continued = (static_cast<unsigned char>(c) & 0xC0) == 0xC0 ? 0 : 3;
  }
  return characters;
}

// Words a view's line holds at most: seven options and their values.
constexpr std::size_t kViewWords = 14;

}  // namespace

std::optional<NamedView> ParseViewText(std::string_view whole, char decimalSeparator,
                                       std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<NamedView> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Judged before anything is copied: a clipboard may hold a whole book.
  if (Characters(whole) > kViewTextLimit)
    return fail(std::to_string(kViewTextLimit) + " karakterden uzun");
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < whole.size();) {
    if (std::isspace(static_cast<unsigned char>(whole[i]))) {
      ++i;
      continue;
    }
    if (words.size() == kViewWords) return fail(std::to_string(kViewWords) + " sözcükten fazla");
    std::size_t end = i;
    while (end < whole.size() && !std::isspace(static_cast<unsigned char>(whole[end])))
      ++end;
    words.push_back(whole.substr(i, end - i));
    i = end;
  }
  if (words.empty()) return fail("boş");
  const auto centreOf = [&](std::string_view w) {
    return !w.empty() && w.back() == 'i' ? ParseCoordinateText(std::string(w), decimalSeparator)
                                         : ParseComplex(w);
  };
  const auto isOption = [](std::string_view w) { return w.rfind("--", 0) == 0; };
  NamedView v;
  if (std::none_of(words.begin(), words.end(), isOption)) {
    std::string joined, spaced;
    for (const std::string_view w : words) {
      joined += w;
      spaced += (spaced.empty() ? "" : " ") + std::string(w);
    }
    if (words.size() > 1 && centreOf(joined))
      return fail(Quoted(spaced) + " içinde boşluk var: merkezi RE,IM gibi boşluksuz yazın");
    if (words.size() == 1) {
      const auto c = centreOf(words[0]);
      if (c) {
        v.re = c->first;
        v.im = c->second;
        return v;
      }
      if (IsBeyondRange(words[0]))
        return fail(Quoted(words[0]) + " 80 bitlik sayıların aralığının dışında");
      return fail(Quoted(words[0]) + " ne RE,IM ne de RE+IMi");
    }
  }
  bool centre = false;
  std::pair<Extended, Extended> juliaC;
  std::optional<ColourScheme> colours;
  std::optional<int> density;
  std::optional<std::int32_t> offset;
  for (std::size_t i = 0; i < words.size(); i += 2) {
    const std::string option(words[i]);
    if (option != "--centre" && option != "--scale" && option != "--limit" && option != "--order" &&
        option != "--colours" && option != "--density" && option != "--offset" &&
        option != "--julia")
      return fail(Quoted(option) + " bir görünüm seçeneği değil");
    if (i + 1 == words.size()) return fail(option + " için değer yok");
    const std::string_view value = words[i + 1];
    auto bad = [&](const char* what) { return fail(option + ": " + Quoted(value) + " " + what); };
    if (option == "--julia") {
      if (v.julia) return fail("--julia iki kez verilmiş");
      const auto c = ParseComplex(value);
      if (!c && IsBeyondRange(value)) return bad("80 bitlik sayıların aralığının dışında");
      if (!c) return bad("RE,IM değil");
      v.julia = true;
      juliaC = *c;
    } else if (option == "--centre") {
      if (centre) return fail("--centre iki kez verilmiş");
      const auto c = ParseComplex(value);
      if (!c && IsBeyondRange(value)) return bad("80 bitlik sayıların aralığının dışında");
      if (!c) return bad("RE,IM değil");
      v.re = c->first, v.im = c->second, centre = true;
    } else if (option == "--scale") {
      if (v.scale) return fail("--scale iki kez verilmiş");
      const auto s = ParseReal(value);
      if (!s && IsBeyondRange(value)) return bad("80 bitlik sayıların aralığının dışında");
      if (!s || !(*s > 0)) return bad("pozitif bir sayı değil");
      // The total it implies must be a 6-byte real, as for a zoom.
      try {
        ImpliedTotalZoom(*s);
      } catch (const FloatingPointOverflow&) {
        return bad("toplam yaklaşımın tutabileceğinin ötesinde");
      } catch (const FloatingPointUnderflow&) {
        return bad("toplam yaklaşımın tutabileceğinin altında");
      }
      v.scale = *s;
    } else if (option == "--limit") {
      if (v.limit) return fail("--limit iki kez verilmiş");
      const auto n = ParseInteger(std::u16string(value.begin(), value.end()));
      if (!n) return bad("bir tam sayı değil");
      v.limit = std::string(value);
    } else if (option == "--order") {
      if (v.order) return fail("--order iki kez verilmiş");
      v.order = ParseColourOrder(value);
      if (!v.order) return bad("1, 2 ya da 3 değil");
    } else if (option == "--colours") {
      if (colours) return fail("--colours iki kez verilmiş");
      SchemeFault fault;
      const auto scheme = ParseSchemeColours(value, &fault);
      if (!scheme) return bad(SchemeFaultText(fault, true).c_str());
      colours = scheme;
    } else if (option == "--density") {
      if (density) return fail("--density iki kez verilmiş");
      density = ParseDensity(value);
      if (!density) return bad(SchemeFaultText(SchemeFault::BadDensity, true).c_str());
    } else if (option == "--offset") {
      if (offset) return fail("--offset iki kez verilmiş");
      offset = ParseOffset(value);
      if (!offset) return bad(SchemeFaultText(SchemeFault::BadOffset, true).c_str());
    }
  }
  // The Julia window's line: its picture is the square -2..2 at its own
  // limit. With a view's options it is a Julia view, read as a view is.
  if (v.julia && !centre && !v.scale && !v.limit && !colours && !density && !offset) {
    v.re = juliaC.first;
    v.im = juliaC.second;
    return v;
  }
  if ((density || offset) && !colours)
    return fail(std::string(density ? "--density" : "--offset") +
                " bir renk şeması ister: --colours ile verin");
  if (colours && v.order)
    return fail("--order ile --colours birlikte verilmiş: renk şemasının kendi renkleri var");
  if (colours) {
    colours->density = density.value_or(kAutoDensity);
    colours->offset = offset.value_or(0);
    v.scheme = colours;
  }
  if (!centre)
    return fail(std::string(v.scale ? "--scale, --centre olmadan verilmiş" : "--centre yok") +
                ": görünümün merkezini --centre RE,IM ile verin");
  if (v.julia) {
    v.juliaCentre = std::pair{v.re, v.im};
    v.re = juliaC.first;
    v.im = juliaC.second;
  }
  return v;
}

}  // namespace kd
