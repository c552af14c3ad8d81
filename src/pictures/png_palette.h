// The palette of an indexed PNG image: its PLTE chunk.
#pragma once

#include <cstdint>
#include <span>

#include "palette/palette_formats.h"

namespace zuk {

// The colours of the PNG file's PLTE chunk. bad_png for a file that is not
// a whole PNG up to that chunk (a chunk cut short, a CRC that does not
// match, no IHDR chunk first); no_png_palette for one without the chunk.
import_result import_png_palette(std::span<const std::uint8_t> data);

}  // namespace zuk
