// An 8-bit RGB picture in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace zuk {

struct rgb_picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, three bytes a pixel
};

}  // namespace zuk
