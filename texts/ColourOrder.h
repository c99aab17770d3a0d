#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Colours.h"

namespace kd {

// The colour orders by number, as the radio buttons list them: "1"
// Kırmızı-Yeşil-Mavi, "2" Yeşil-Mavi-Kırmızı, "3" Mavi-Kırmızı-Yeşil. The
// whole text is the one digit; anything else is no order.
std::optional<ChannelOrder> ParseColourOrder(std::string_view text);
std::string ColourOrderText(ChannelOrder order);

}  // namespace kd
