// The palette of a PNG image: an indexed image's PLTE, or the colours of a
// truecolour (or grey) image of swatches, as palette sites give them, 1 x N
// or scaled up: its distinct colours in reading order, transparent pixels
// left out.
#pragma once

#include <cstdint>
#include <span>

#include "palette/palette_formats.h"

namespace zuk {

// The whole file is decoded, so that a damaged one is refused: bad_png
// with the reason; png_too_large past the largest art; too_many_colours
// for a picture of more than 256 colours.
import_result import_png_palette(std::span<const std::uint8_t> data);

// A palette file of any kind import reads, PNG images included, recognised
// by its content.
import_result import_any_palette(std::span<const std::uint8_t> data);

}  // namespace zuk
