// An 8-bit RGBA picture in memory, as art read from a PNG file arrives.
#pragma once

#include <cstdint>
#include <vector>

namespace zuk {

struct rgba_picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, red, green, blue, alpha a pixel
};

}  // namespace zuk
