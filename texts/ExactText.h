#pragma once

// Numbers as exact text, in C's notation, and read back the same way.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Extended.h"

namespace kd {

// The exact value in C's hexadecimal notation ("-0xcp-4"): read back bit for bit.
std::string HexText(Extended value);
// Decimal with 21 significant digits, enough to read back bit for bit.
std::string DecimalText(Extended value);
// A finite number in C's decimal or hexadecimal notation, the whole text and
// nothing else; nullopt otherwise.
std::optional<Extended> ParseReal(std::string_view text);
// A text that ParseReal refuses only because its value lies beyond the
// format (1e5000), or an "RE,IM" of which a part does.
bool IsBeyondRange(std::string_view text);
// "RE,IM" of two such numbers.
std::optional<std::pair<Extended, Extended>> ParseComplex(std::string_view text);

// Decimal with as few of 15 or 21 significant digits as read back bit for
// bit; a zero, also a negative one, reads "0".
std::string ShortDecimalText(Extended value);

}  // namespace kd
