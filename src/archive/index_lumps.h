// Lumps whose bytes are colour indices into the master palette.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/status.h"

namespace zuk {

class byte_reader;
class byte_writer;

// Bytes at the start of a PAL lump that are not colour indices.
inline constexpr std::size_t pal_header_bytes = 7;

// Replaces each of the next count bytes by the low byte of maptable[byte].
status translate_indices(byte_reader& in, byte_writer& out, std::size_t count);

// MXS and TIL lumps: every byte is a colour index.
status mxs_and_til(byte_reader& in, byte_writer& out, std::int32_t size);

// PAL lumps: a 7-byte header copied unchanged, then colour indices. too_small,
// before anything is printed, for a lump without a whole header.
status pal(byte_reader& in, byte_writer& out, std::int32_t size);

}  // namespace zuk
