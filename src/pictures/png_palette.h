// The palette of a PNG image: an indexed image's PLTE, or the colours of a
// truecolour (or grey) image of swatches, as palette sites give them, 1 x N
// or scaled up: its distinct colours in reading order, transparent pixels
// left out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "palette/palette_formats.h"

namespace zuk {

// The whole file is decoded, so that a damaged one is refused: bad_png
// with the reason; png_too_large past the largest art; too_many_colours
// for a picture of more than 256 colours, unless `limit` takes them.
import_result import_png_palette(std::span<const std::uint8_t> data,
                                 colour_limit limit = colour_limit::at_most_256);

// A palette file of any kind import reads, PNG images included, recognised
// by its content (and, where that cannot tell, its name).
import_result import_any_palette(std::span<const std::uint8_t> data, std::string_view name = {},
                                 colour_limit limit = colour_limit::at_most_256);

// A file of these colours of a kind that zukpal writes (written_kind), PNG
// included; `name` is the palette's name where the kind holds one.
std::vector<std::uint8_t> palette_file_bytes(const palette_kind_row& kind,
                                             std::span<const colour> colours,
                                             const std::string& name);

// A palette as a PNG image, as palette and export write one: an indexed
// strip of swatches, 16 pixels square, one for each colour in order, its
// PLTE the colours (6-bit values widened by bit replication), so that
// import gives them back, repeated ones included.
std::vector<std::uint8_t> palette_png(std::span<const colour> colours, int level);

}  // namespace zuk
