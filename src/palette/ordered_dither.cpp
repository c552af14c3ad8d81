#include "palette/ordered_dither.h"

#include <array>

namespace zuk {
namespace {

// Bayer's 8 x 8 threshold matrix, each cell 0 to 63: cells near in value lie
// far apart, so that any share of the cells is spread evenly.
constexpr std::array<std::array<std::uint8_t, 8>, 8> bayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

}  // namespace

void ordered_dither(std::span<const dither_pixel> pixels, std::size_t width,
                    dither_colours& colours, std::span<unsigned char> indices) {
    if (width == 0) return;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const dither_pixel& p = pixels[i];
        if (p.keep >= 0) {
            indices[i] = static_cast<unsigned char>(p.keep);
            continue;
        }
        const colour_facts& facts = colours.of(p.wanted);
        if (facts.exact) {
            indices[i] = static_cast<unsigned char>(facts.nearest);
            continue;
        }
        const std::uint8_t cell = bayer[i / width % 8][i % width % 8];
        indices[i] = colours.pattern_of(p.wanted)[cell];
    }
}

}  // namespace zuk
