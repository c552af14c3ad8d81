// An 8-bit RGB picture in memory, and the few shapes the tools draw in it.
#pragma once

#include <cstdint>
#include <vector>

namespace zuk {

struct rgb_picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, three bytes a pixel
};

inline rgb_picture blank_picture(std::uint32_t width, std::uint32_t height, std::uint8_t grey) {
    return {width, height,
            std::vector<std::uint8_t>(3 * static_cast<std::size_t>(width) * height, grey)};
}

// A rectangle of one colour; what lies outside the picture is left out.
inline void fill_rect(rgb_picture& picture, std::uint32_t x, std::uint32_t y, std::uint32_t w,
                      std::uint32_t h, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    for (std::uint32_t row = y; row < y + h && row < picture.height; ++row) {
        for (std::uint32_t column = x; column < x + w && column < picture.width; ++column) {
            std::uint8_t* p =
                &picture.pixels[3 * (static_cast<std::size_t>(row) * picture.width + column)];
            p[0] = red;
            p[1] = green;
            p[2] = blue;
        }
    }
}

}  // namespace zuk
