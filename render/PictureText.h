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
// The same, with the total magnification shown beside a Mandelbrot picture:
// a 6-byte real, written exactly.
PictureTexts DescribePicture(const PictureSettings& settings, Extended totalZoom);

// The same for a picture drawn at device pixels, ratio of them to a logical
// pixel: the scale per logical pixel and the ratio go with it.
PictureTexts DescribePicture(const PictureSettings& settings, Extended totalZoom,
                             Extended viewScale, double ratio);
// The scale per logical pixel of a picture saved at device pixels: nullopt,
// with no reason, for one that is not; with the reason in *error when the
// text is no positive number.
std::optional<Extended> ReadViewScale(const PictureTexts& texts, std::string* error);

// The total magnification a picture's texts carry: nullopt, with no reason,
// when they carry none; nullopt with the reason in *error when it is no
// 6-byte real.
std::optional<Extended> ReadTotalZoom(const PictureTexts& texts, std::string* error);

// The total magnification a scale implies, for a picture that carries none:
// scale / 100, stored as a 6-byte real (which may throw FloatingPointOverflow).
Extended ImpliedTotalZoom(Extended scale);

// Decimal with as few of 15 or 21 significant digits as read back bit for
// bit; a zero, also a negative one, reads "0".
std::string ShortDecimalText(Extended value);

// A view as one line of the render command's options, which it also takes:
// "--centre RE,IM --scale S --limit N --order K", the imaginary part growing
// upwards.
std::string ViewLine(const View& view, int limit, ChannelOrder order);

// What a text names of a view: such a line (any of its options, the centre
// among them), or a centre alone as "RE,IM" or as the status bar writes it,
// "RE+IMi" with the decimal separator given. nullopt, with the reason, for
// anything else. A text longer than kViewTextLimit bytes, or of more words
// than a line holds, is refused before it is split; a word quoted in the
// reason is cut to its first kQuotedBytes bytes.
struct NamedView {
  Extended re = 0, im = 0;  // the centre, the imaginary part growing upwards
  std::optional<Extended> scale;
  std::optional<std::string> limit;  // as given: the "Detay:" field takes it so
  std::optional<ChannelOrder> order;
};
constexpr std::size_t kViewTextLimit = 4096;
constexpr std::size_t kQuotedBytes = 40;
std::optional<NamedView> ParseViewText(std::string_view text, char decimalSeparator,
                                       std::string* error);

// The program as the pictures name it: "Kiviosa dodidu 3.5".
std::string ProgramName();

// The picture those texts describe, its size left as in `base`; nullopt, with
// the reason in *error, when they describe none.
std::optional<PictureSettings> ReadPicture(const PictureTexts& texts, const PictureSettings& base,
                                           std::string* error);

}  // namespace kd
