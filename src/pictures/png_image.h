// Pictures as the bytes of a PNG file: an RGB picture, or colour indices
// with their palette.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "palette/palette.h"
#include "pictures/rgb_picture.h"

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

// An indexed image (colour type 3, 8 bits a pixel): `indices`, width x
// height of them, row after row, unchanged; its PLTE the 256 colours of
// `colours` widened by bit replication. Empty when it cannot be encoded.
std::vector<std::uint8_t> encode_indexed_png(std::uint32_t width, std::uint32_t height,
                                             std::span<const unsigned char> indices, const palette& colours);

}  // namespace zuk
