// PNG files for the tests: pictures the tools drew, read back, and indexed
// images made here to import palettes from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "pictures/rgb_picture.h"

namespace zuk::testing {

// Reads a PNG file as 8-bit RGB; false when it is not a readable PNG file.
bool read_png(const std::string& path, rgb_picture& picture);

// An indexed PNG image of width 1 and height 1 whose PLTE chunk holds
// `colour_map` (red, green, blue of each entry), chunk by chunk with their CRCs.
std::vector<std::uint8_t> indexed_png(const std::vector<std::uint8_t>& colour_map);

// The same file with the PLTE chunk left out.
std::vector<std::uint8_t> png_without_palette();

// A PNG image of any colour type at bit depth 8 or 16, written chunk by
// chunk here, each scan line with filter 0.
struct png_art {
    std::uint32_t width = 0, height = 0;
    int bit_depth = 8;
    int colour_type = 2;       // 0 grey, 2 RGB, 3 indexed, 4 grey and alpha, 6 RGBA
    bool interlaced = false;   // Adam7
    std::vector<std::uint16_t> samples;  // row after row, the colour type's samples a pixel
    std::vector<std::uint8_t> colour_map;    // PLTE, for colour type 3
    std::vector<std::uint8_t> transparency;  // tRNS, for colour type 3: the alpha of each entry
};
std::vector<std::uint8_t> png_file(const png_art& art);

// The colour of the pixel at (x, y) of a picture.
inline colour pixel(const rgb_picture& picture, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = &picture.pixels[3 * (static_cast<std::size_t>(y) * picture.width + x)];
    return {p[0], p[1], p[2]};
}

// The samples a pixel holds in a colour type.
int samples_per_pixel(int colour_type);

}  // namespace zuk::testing
