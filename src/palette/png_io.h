// PNG files: the palette of an indexed image, and writing an RGB picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "palette/palette_formats.h"
#include "palette/rgb_picture.h"

namespace zuk {

// The colours of the PNG file's PLTE chunk.
import_result import_png_palette(std::span<const std::uint8_t> data);

// false when the file cannot be written.
bool write_png(const std::string& path, const rgb_picture& picture);

}  // namespace zuk
