/*
 * Turns the digits 1 to 3 into channel orders 0 to 2 and back, shifting by one.
 */
#include "ColourOrder.h"

namespace kd {

std::optional<ChannelOrder> ParseColourOrder(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '3') return std::nullopt;
  return ChannelOrder(text[0] - '1');
}

std::string ColourOrderText(ChannelOrder order) {
  return std::to_string(int(order) + 1);
}

}  // namespace kd
