#pragma once

#include <locale.h>
#include <string>

#include "Extended.h"

namespace kd {

// One number printed with a printf format in the C locale, whatever the
// user's is (a decimal point of several bytes, a comma); only the calling
// thread switches.
std::string CFormatted(const char* format, Extended value);

// The C locale, for the _l functions that read numbers.
locale_t CLocale();

}  // namespace kd
