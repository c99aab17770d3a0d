#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kd {

// The whole text as one 32-bit integer: leading spaces, then an optional sign and
// decimal digits (within +-2147483647), or '$' and hexadecimal digits taken as a
// 32-bit pattern. Anything else is not an integer.
std::optional<std::int32_t> ParseInteger(std::u16string_view text);

// The iteration limit a drawing uses for the "Detay:" text: 10 for a text that is
// not an integer, and never below 8.
int IterationLimit(std::u16string_view text);

}  // namespace kd
