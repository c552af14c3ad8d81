// An RGB picture as the bytes of a PNG file.
#pragma once

#include <cstdint>
#include <vector>

#include "palette/rgb_picture.h"

namespace zuk {

// The most pixels a picture of the tools may have: 2^28, 768 MiB of RGB in
// memory, well inside what the PNG encoder's int sizes hold.
inline constexpr std::uint64_t largest_picture_pixels = std::uint64_t{1} << 28;

// A picture of this size can be drawn and encoded.
inline bool picture_fits(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= largest_picture_pixels && height <= largest_picture_pixels &&
           width * height <= largest_picture_pixels;
}

// Empty when the picture cannot be encoded.
std::vector<std::uint8_t> encode_png(const rgb_picture& picture);

}  // namespace zuk
