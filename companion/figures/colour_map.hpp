#pragma once
// Viridis, the perceptually uniform colour map of matplotlib (van der Walt,
// Smith and Firing, CC0), as its 256 entries rounded to 8 bits per channel.

#include <cstdint>

namespace rate::inspect {

inline constexpr int colour_levels = 256;

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb viridis(int level) noexcept;  // level 0 to 255, clamped

// The level of `value` on a scale from 0 to `top`: 0 at or below 0, 255 at or
// above `top`, nearest level between. `top` must be positive.
int colour_level(double value, double top) noexcept;

}  // namespace rate::inspect
