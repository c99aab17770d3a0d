#pragma once

#include <string>

#include "Extended.h"

namespace kd {

// The general format of the readouts: at most 15 significant digits (a 16th
// digit of 5 or more rounds up), fixed notation for 0.0001 up to below 1e15,
// scientific ("1E-5") otherwise; zero of either sign is "0".
std::u16string NumberText(Extended value, char16_t decimalSeparator = u'.');

// Real part, sign of the imaginary part ("+" also for zero), its magnitude, "i".
std::u16string CoordinateText(Extended re, Extended im, char16_t decimalSeparator = u'.');

}  // namespace kd
