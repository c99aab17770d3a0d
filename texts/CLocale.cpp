/*
 * Prints a number in the C locale by switching the calling thread's locale around snprintf, then
 * restoring the previous one.
 */
#include "CLocale.h"

#include <locale.h>
#include <cstdio>

namespace kd {

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

std::string CFormatted(const char* format, Extended value) {
  char buf[64];
  const locale_t previous = uselocale(CLocale());
  std::snprintf(buf, sizeof buf, format, value);
  uselocale(previous);
  return buf;
}

}  // namespace kd
