#pragma once

// A view as one line of text: the render command's options, which the
// clipboard carries.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ColourScheme.h"
#include "Colours.h"
#include "View.h"

namespace kd {

// A view as one line of the render command's options, which it also takes:
// "--centre RE,IM --scale S --limit N --order K", the imaginary part growing
// upwards.
std::string ViewLine(const View& view, int limit, ChannelOrder order);
// With a colour scheme, its words instead of the order: "--centre RE,IM
// --scale S --limit N --colours NAME|LIST --density P|auto --offset K".
std::string ViewLine(const View& view, int limit, const ColourScheme& scheme);

// A Julia picture as the render command's options: "--julia RE,IM --order K".
std::string JuliaLine(Extended re, Extended im, ChannelOrder order);
// A Julia view, the Julia set of c over a view: "--julia RE,IM" and the
// view's line, "--julia RE,IM --centre X,Y --scale S --limit N --order K"
// (with a scheme its words instead of the order: fourteen words, as many as
// a line holds).
std::string JuliaViewLine(Extended cRe, Extended cIm, const View& view, int limit,
                          ChannelOrder order);
std::string JuliaViewLine(Extended cRe, Extended cIm, const View& view, int limit,
                          const ColourScheme& scheme);

// What a text names of a view: such a line (any of its options, the centre
// among them), a Julia picture's line, or a centre alone as "RE,IM" or as the status bar writes it,
// "RE+IMi" with the decimal separator given. nullopt, with the reason, for
// anything else. A text of more than kViewTextLimit characters (UTF-8
// sequences, as a user counts them), or of more words than a line holds, is
// refused before it is split; a word quoted in the reason is cut to its first
// kQuotedBytes bytes, never inside a character.
struct NamedView {
  Extended re = 0, im = 0;  // the centre, the imaginary part growing upwards
  std::optional<Extended> scale;
  std::optional<std::string> limit;  // as given: the "Detay:" field takes it so
  std::optional<ChannelOrder> order;
  // --colours, with --density (auto unless given) and --offset (0 unless
  // given), which need it; never with --order.
  std::optional<ColourScheme> scheme;
  // "--julia RE,IM [--order K]", as the Julia window copies its picture: c
  // in re, im, and no other option.
  bool julia = false;
  // A Julia line with a view's options, "--julia RE,IM --centre X,Y ...":
  // a Julia view, c still in re, im; its centre here (the imaginary part
  // growing upwards), its scale, limit, order or scheme above, read and
  // refused as a view's are (--centre is needed).
  std::optional<std::pair<Extended, Extended>> juliaCentre;
};
constexpr std::size_t kViewTextLimit = 4096;
constexpr std::size_t kQuotedBytes = 40;
std::optional<NamedView> ParseViewText(std::string_view text, char decimalSeparator,
                                       std::string* error);

}  // namespace kd
