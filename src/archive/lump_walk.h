// A walk over an archive that reads every lump's header and skips its data,
// for listing what the archive holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "archive/lump_header.h"
#include "io/status.h"

namespace zuk {

class byte_reader;

// The fewest data bytes a lump of this kind can have: a palette block for a
// MAS lump, the header of a PAL lump, none for the others.
std::size_t minimum_data_bytes(lump_kind kind);

// Calls `visit` with each whole lump and the offset of its first byte. ok at
// the normal end of the archive; lump faults are reported here, read errors
// are left to the caller.
status walk_lumps(byte_reader& in,
                  const std::function<void(std::uint64_t offset, const lump_header& header)>& visit);

}  // namespace zuk
