/*
 * Prints extended numbers and reads them back in the C locale. ParseReal is the base: ParseComplex
 * applies it to both sides of the first comma, and ShortDecimalText uses it to test its own
 * output.
 */
#include "ExactText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "CLocale.h"

namespace kd {

std::string HexText(Extended value) {
  return CFormatted("%La", value);
}

std::string DecimalText(Extended value) {
  // Zero reads "0", also with its sign, as the status bar shows it; the exact
  // hexadecimal text keeps the sign.
  return CFormatted("%.21Lg", value == 0 ? 0.0L : value);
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

bool IsBeyondRange(std::string_view text) {
  if (const std::size_t comma = text.find(','); comma != std::string_view::npos) {
    const std::string_view re = text.substr(0, comma), im = text.substr(comma + 1);
    const bool reFar = IsBeyondRange(re), imFar = IsBeyondRange(im);
    // "1e5000,0" qualifies, while "1e5000,x" does not, because its other part is unreadable rather
    // than too large.
    return (reFar || imFar) && (reFar || ParseReal(re)) && (imFar || ParseReal(im));
  }
  const std::string s(text);
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  // strtold_l leaves errno alone on success, so it is cleared first. ERANGE can also mean
  // underflow, hence the isinf test, and a typed "inf" gives infinity without ERANGE.
  errno = 0;
  const Extended v = strtold_l(s.c_str(), &end, CLocale());
  return end == s.c_str() + s.size() && errno == ERANGE && std::isinf(v);
}

std::optional<std::pair<Extended, Extended>> ParseComplex(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto re = ParseReal(text.substr(0, comma));
  const auto im = ParseReal(text.substr(comma + 1));
  if (!re || !im) return std::nullopt;
  return std::pair{*re, *im};
}

std::string ShortDecimalText(Extended value) {
  if (value == 0) return "0";
  std::string text = CFormatted("%.15Lg", value);
  // 0.1L reads back from "0.1" and stays short; a third needs the 21 digits.
  if (ParseReal(text) != value) text = CFormatted("%.21Lg", value);
  return text;
}

}  // namespace kd
