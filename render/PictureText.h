#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Picture.h"

namespace kd {

// The exact value in C's hexadecimal notation ("-0xcp-4"): read back bit for bit.
std::string HexText(Extended value);
// Decimal with 21 significant digits, enough to read back bit for bit.
std::string DecimalText(Extended value);
// A finite number in C's decimal or hexadecimal notation, the whole text and
// nothing else; nullopt otherwise.
std::optional<Extended> ParseReal(std::string_view text);
// "RE,IM" of two such numbers.
std::optional<std::pair<Extended, Extended>> ParseComplex(std::string_view text);

// The texts a saved picture carries: what it shows, exactly and readably, and
// the program that made it. Centres and c are written as the readouts show
// them, the imaginary part growing upwards.
using PictureTexts = std::vector<std::pair<std::string, std::string>>;
PictureTexts DescribePicture(const PictureSettings& settings);

// The program as the pictures name it: "Kiviosa dodidu 3.5".
std::string ProgramName();

// The picture those texts describe, its size left as in `base`; nullopt, with
// the reason in *error, when they describe none.
std::optional<PictureSettings> ReadPicture(const PictureTexts& texts, const PictureSettings& base,
                                           std::string* error);

}  // namespace kd
