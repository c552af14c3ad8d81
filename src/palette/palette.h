// A master palette: 256 colours, each component by convention in 0-63.
// The same colour struct holds 8-bit components where a picture is drawn.
#pragma once

#include <array>
#include <cstdint>

namespace zuk {

struct colour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;

    friend bool operator==(const colour&, const colour&) = default;
};

inline constexpr int palette_colours = 256;

using palette = std::array<colour, palette_colours>;

// A 6-bit component as 8 bits, by bit replication: 0 stays 0, 63 becomes 255.
constexpr std::uint8_t eight_bit(std::uint8_t six_bit) {
    return static_cast<std::uint8_t>(six_bit << 2 | six_bit >> 4);
}

}  // namespace zuk
