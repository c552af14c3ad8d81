// PNG files for the tests: pictures the tools drew, read back, and indexed
// images made here to import palettes from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette/rgb_picture.h"

namespace zuk::testing {

// Reads a PNG file as 8-bit RGB; false when it is not a readable PNG file.
bool read_png(const std::string& path, rgb_picture& picture);

// An indexed PNG image of width 1 and height 1 whose PLTE chunk holds
// `colour_map` (red, green, blue of each entry), chunk by chunk with their CRCs.
std::vector<std::uint8_t> indexed_png(const std::vector<std::uint8_t>& colour_map);

// The same file with the PLTE chunk left out.
std::vector<std::uint8_t> png_without_palette();

}  // namespace zuk::testing
