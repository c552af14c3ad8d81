// Pictures written as PNG files through libspng: an RGB picture, or colour
// indices with their palette.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "palette/palette.h"
#include "pictures/rgb_picture.h"

namespace zuk {

// The most pixels a picture of the tools may have: 2^28, 768 MiB of RGB in
// memory.
inline constexpr std::uint64_t largest_picture_pixels = std::uint64_t{1} << 28;

// A picture of this size can be drawn and encoded.
inline bool picture_fits(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= largest_picture_pixels &&
           height <= largest_picture_pixels && width * height <= largest_picture_pixels;
}

// zlib's level for the image data, 0 (stored) to 9 (smallest). The default
// was chosen by measurement, for time and size together (the README gives
// the figures).
inline constexpr int default_png_level = 4;

// The picture with each row's filter chosen for it (adaptive filtering).
// Empty when it cannot be encoded.
std::vector<std::uint8_t> encode_png(const rgb_picture& picture, int level = default_png_level);

// An indexed image (colour type 3, 8 bits a pixel): `indices`, width x
// height of them, row after row, unchanged and unfiltered; its PLTE the
// first `entries` colours of `colours` widened by bit replication (every
// index below `entries`); with a tRNS chunk that makes the entry
// `transparent` wholly transparent, when it is given. Empty when it cannot
// be encoded (a side of 0, or the library out of memory).
std::vector<std::uint8_t> encode_indexed_png(std::uint32_t width, std::uint32_t height,
                                             std::span<const unsigned char> indices,
                                             const palette& colours,
                                             std::optional<int> transparent = std::nullopt,
                                             int level = default_png_level,
                                             int entries = palette_colours);

}  // namespace zuk
