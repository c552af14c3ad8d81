// The colours of a palette as a display shows them: 6-bit components widened
// to 8 bits by bit replication, taken as sRGB.
#pragma once

#include <array>
#include <cstdint>

#include "palette/palette.h"

namespace zuk {

// A 6-bit colour as a display shows it: each component widened to 8 bits,
// values above 63 counting as 63.
colour display_colour(const colour& six_bit);

// An 8-bit sRGB component decoded to linear light, 0 to 1.
double linear_light(std::uint8_t component);

// The 6-bit level whose display value is nearest to a component in linear
// light, nearest as the display encodes it.
std::uint8_t six_bit_level(double linear);

// The three components of a 6-bit colour in linear light (values above 63
// count as 63, as the pictures draw them).
std::array<double, 3> linear_rgb(const colour& six_bit);

// A 6-bit colour as a display shows it, "#rrggbb", components above 63
// counting as 63; with its NUL.
std::array<char, 8> hex_text(const colour& six_bit);

}  // namespace zuk
