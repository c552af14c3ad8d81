// The palette block: the whole of a palette file and the start of every MAS lump.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/status.h"
#include "palette/palette.h"

namespace zuk {

class byte_reader;
class byte_writer;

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

// Prints the reading line, reads one block into `into` and drops the rest of
// the `size` bytes. The caller makes sure that size is at least a block.
status read_mas(byte_reader& in, std::int32_t size, palette& into);

// Rewrites one MAS lump's data with the colours of new_palette, keeping its
// header and its tail. too_small, before anything is printed, for a lump
// that holds no whole block.
status mas(byte_reader& in, byte_writer& out, std::int32_t size);

}  // namespace zuk
