#include "NumberText.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

#include "CLocale.h"

namespace kd {

namespace {

// The first 16 significant digits of |v| exactly (truncated), and the decimal
// exponent of the first one. glibc's printf honours the rounding mode, so
// rounding toward zero gives the exact digits whatever follows them.
void ExactDigits(Extended a, char digits[16], int& exponent) {
  const int mode = std::fegetround();
  std::fesetround(FE_TOWARDZERO);
  const std::string printed = CFormatted("%.15Le", a);
  std::fesetround(mode);
  const char* buf = printed.c_str();
  // buf: d.ddddddddddddddde[+-]x
  digits[0] = buf[0];
  for (int i = 1; i < 16; ++i)
    digits[i] = buf[i + 1];
  exponent = std::atoi(buf + 18);
}

}  // namespace

std::u16string NumberText(Extended v, char16_t sep) {
  if (std::isnan(v)) return u"NAN";
  if (std::isinf(v)) return v < 0 ? u"-INF" : u"INF";
  if (v == 0) return u"0";

  char d[16];
  int e10;
  ExactDigits(std::fabs(v), d, e10);

  // Round to 15 digits on the 16th alone.
  int len = 15;
  if (d[15] >= '5') {
    int i = 14;
    while (i >= 0 && d[i] == '9')
      d[i--] = '0';
    if (i >= 0) {
      ++d[i];
    } else {
      d[0] = '1';
      ++e10;
    }
  }
  while (len > 1 && d[len - 1] == '0')
    --len;

  std::u16string out;
  if (std::signbit(v)) out += u'-';
  const int e = e10 + 1;  // value = 0.d1d2... * 10^e
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      out += u'0';
      out += sep;
      out.append(std::size_t(-e), u'0');
      for (int i = 0; i < len; ++i)
        out += char16_t(d[i]);
    } else {
      for (int i = 0; i < e; ++i)
        out += i < len ? char16_t(d[i]) : u'0';
      if (len > e) {
        out += sep;
        for (int i = e; i < len; ++i)
          out += char16_t(d[i]);
      }
    }
  } else {
    out += char16_t(d[0]);
    if (len > 1) {
      out += sep;
      for (int i = 1; i < len; ++i)
        out += char16_t(d[i]);
    }
    out += u'E';
    const std::string exp = std::to_string(e - 1);
    out.append(exp.begin(), exp.end());
  }
  return out;
}

std::u16string CoordinateText(Extended re, Extended im, char16_t sep) {
  std::u16string out = NumberText(re, sep);
  out += im < 0 ? u'-' : u'+';
  out += NumberText(std::fabs(im), sep);
  out += u'i';
  return out;
}

}  // namespace kd
