#pragma once

// A colour scheme as the words that name it: the render command's
// --colours, --density and --offset, which the view line and a saved
// picture's texts carry too.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ColourScheme.h"

namespace kd {

// Why a scheme's word was refused.
enum class SchemeFault {
  None,
  UnknownName,  // neither a palette's name nor a list of colours
  BadColour,    // an entry of the list is not #rrggbb
  FewColours,   // fewer than kMinStops
  ManyColours,  // more than kMaxStops
  BadDensity,   // not "auto" nor an integer from 1 to 2147483647
  BadOffset,    // not an integer from -2147483647 to 2147483647
};

// The palette of a --colours value: a built-in palette's name (FindPalette)
// or kMinStops to kMaxStops colours "#rrggbb" (hexadecimal digits in either
// case) separated by commas, nothing else, the inside black; density auto
// and offset 0. nullopt with the fault otherwise.
std::optional<ColourScheme> ParseSchemeColours(std::string_view text, SchemeFault* fault);

// "auto" (kAutoDensity) or decimal digits naming 1 to 2147483647.
std::optional<int> ParseDensity(std::string_view text);
// An optional sign and decimal digits naming -2147483647 to 2147483647.
std::optional<std::int32_t> ParseOffset(std::string_view text);

// The words back: the palette's ASCII name, or its colours as a list of
// lower-case "#rrggbb"; "auto" or the density; the offset.
std::string SchemeColoursText(const ColourScheme& scheme);
std::string DensityText(int density);
std::string OffsetText(std::int32_t offset);

// The fault in a line, in English and in Turkish: what the value should be.
std::string SchemeFaultText(SchemeFault fault, bool turkish);

}  // namespace kd
