#pragma once

#include <cstdint>

namespace kd {

// The three values of a colour ramp, before the channel order gives them
// their channels.
struct RampValues {
  int first, second, third;
  bool operator==(const RampValues&) const = default;
};

RampValues MandelbrotRamp(int n, int limit);
RampValues PreviewRamp(int k);
RampValues DetailRamp(int k);

// Which colour channel gets which ramp value; named by the channels that take
// the first, second and third value.
enum class ChannelOrder { RedGreenBlue, GreenBlueRed, BlueRedGreen };

// A 24-bit colour as red + 256 green + 65536 blue.
using Colour = std::uint32_t;

inline Colour MakeColour(RampValues v, ChannelOrder order) {
  int r, g, b;
  switch (order) {
    case ChannelOrder::GreenBlueRed:
      r = v.third, g = v.first, b = v.second;
      break;
    case ChannelOrder::BlueRedGreen:
      r = v.second, g = v.third, b = v.first;
      break;
    default:
      r = v.first, g = v.second, b = v.third;
      break;
  }
  return Colour(r) | Colour(g) << 8 | Colour(b) << 16;
}

inline int Red(Colour c) {
  return int(c & 0xFF);
}
inline int Green(Colour c) {
  return int(c >> 8 & 0xFF);
}
inline int Blue(Colour c) {
  return int(c >> 16 & 0xFF);
}

// Exact a / b for a >= 0, b > 0, rounded to nearest with halves to even.
inline std::int64_t RoundDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  const std::int64_t twice = 2 * (a % b);
  if (twice > b || (twice == b && (q & 1))) ++q;
  return q;
}

}  // namespace kd
