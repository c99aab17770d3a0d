/*
 * Reads an integer from UTF-16 text and derives the iteration limit from it, replacing unreadable
 * text by 10 before the lower bound applies.
 */
#include "IterationLimit.h"

namespace kd {

static int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::optional<std::int32_t> ParseInteger(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ')
    ++i;
  if (i == s.size()) return std::nullopt;
  if (s[i] == u'$') {
    if (++i == s.size()) return std::nullopt;
    std::uint64_t v = 0;
    for (; i < s.size(); ++i) {
      const int d = HexDigit(s[i]);
      if (d < 0) return std::nullopt;
      v = v * 16 + std::uint64_t(d);
      // Checking after each digit keeps v far from 64-bit overflow. The pattern then wraps:
      // "$FFFFFFFF" gives -1.
      if (v > 0xFFFFFFFFu) return std::nullopt;
    }
    return std::int32_t(std::uint32_t(v));
  }
  bool negative = false;
  if (s[i] == u'+' || s[i] == u'-') negative = s[i++] == u'-';
  if (i == s.size()) return std::nullopt;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < u'0' || s[i] > u'9') return std::nullopt;
    v = v * 10 + (s[i] - u'0');
    if (v > 2147483647) return std::nullopt;
  }
  return std::int32_t(negative ? -v : v);
}

int IterationLimit(std::u16string_view text) {
  const int n = ParseInteger(text).value_or(10);
  // An empty text gives 10, but "5" and "$FFFFFFFF" (-1) both give 8.
  return n < 8 ? 8 : n;
}

}  // namespace kd
