// The palette block: the whole of a palette file and the start of every MAS lump.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "palette/palette.h"

namespace zuk {

inline constexpr std::size_t palette_header_bytes = 7;
inline constexpr std::size_t palette_entry_bytes = 6;  // three 16-bit words
inline constexpr std::size_t palette_colour_bytes = palette_colours * palette_entry_bytes;
// 7-byte header + 256 entries of 6 bytes.
inline constexpr std::size_t palette_block_bytes = palette_header_bytes + palette_colour_bytes;

using palette_block = std::array<unsigned char, palette_block_bytes>;
using palette_colour_area = std::array<unsigned char, palette_colour_bytes>;

palette decode_palette(const palette_block& block);
// The 256 colour entries of a block as they are written: low byte, then 0.
palette_colour_area encode_colours(const palette& colours);

}  // namespace zuk
