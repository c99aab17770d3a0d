// The text grammars on any text: the view line and the clipboard's centre,
// numbers and the limit. Each refuses or reads; what it reads, written again
// the program's way, reads back to the same bits.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "ExactText.h"
#include "IterationLimit.h"
#include "SchemeText.h"
#include "ViewLine.h"

namespace {

bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto v = kd::ParseReal(text)) {
    if (!SameBits(*kd::ParseReal(kd::HexText(*v)), *v)) std::abort();
    if (*kd::ParseReal(kd::ShortDecimalText(*v)) != *v) std::abort();
  }
  kd::ParseComplex(text);
  const std::u16string wide(text.begin(), text.end());
  if (const auto n = kd::ParseInteger(wide)) {
    if (kd::IterationLimit(wide) != (*n < 8 ? 8 : *n)) std::abort();
  } else if (kd::IterationLimit(wide) != 10) {
    std::abort();
  }
  // A colour scheme's words, written back, read back the same.
  if (const auto scheme = kd::ParseSchemeColours(text, nullptr)) {
    const auto again = kd::ParseSchemeColours(kd::SchemeColoursText(*scheme), nullptr);
    if (!again || !(*again == *scheme)) std::abort();
  }
  if (const auto p = kd::ParseDensity(text))
    if (kd::ParseDensity(kd::DensityText(*p)) != p) std::abort();
  if (const auto k = kd::ParseOffset(text))
    if (kd::ParseOffset(kd::OffsetText(*k)) != k) std::abort();
  for (const char separator : {'.', ','}) {
    std::string reason;
    const auto named = kd::ParseViewText(text, separator, &reason);
    if (!named) {
      if (reason.empty() || reason.size() > 200) std::abort();
      continue;
    }
    // A view read from a line is the view the line of that view names.
    if (!named->scale || !(*named->scale > 0)) continue;
    if (const auto& centre = named->juliaCentre) {
      // A Julia view: c and the view, both back.
      const kd::View at{centre->first, -centre->second, *named->scale};
      const auto julia = kd::ParseViewText(
          kd::JuliaViewLine(named->re, named->im, at, 250, kd::ChannelOrder::RedGreenBlue), '.',
          &reason);
      if (!julia || !julia->juliaCentre || julia->re != named->re || julia->im != named->im ||
          julia->juliaCentre->first != centre->first ||
          julia->juliaCentre->second != centre->second || *julia->scale != *named->scale)
        std::abort();
    }
    const kd::View view{named->re, -named->im, *named->scale};
    const auto again =
        kd::ParseViewText(kd::ViewLine(view, 250, kd::ChannelOrder::RedGreenBlue), '.', &reason);
    if (!again || again->re != named->re || again->im != named->im ||
        *again->scale != *named->scale)
      std::abort();
    if (named->scheme) {
      const auto coloured =
          kd::ParseViewText(kd::ViewLine(view, 250, *named->scheme), '.', &reason);
      if (!coloured || !coloured->scheme || !(*coloured->scheme == *named->scheme)) std::abort();
    }
  }
  return 0;
}
