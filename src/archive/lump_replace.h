// An archive with one lump's data replaced, or with a lump added at its end:
// how new art goes in. Every other byte stays where and what it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/lump_header.h"
#include "archive/lump_name.h"
#include "archive/status.h"
#include "palette/palette.h"

namespace zuk {

class block_pass;

// Where a lump lies in an archive.
struct lump_place {
    bool found = false;
    lump_kind kind = lump_kind::other;
    std::uint64_t size_at = 0;   // the offset of its size field
    std::size_t data_bytes = 0;  // as its size field says
    std::vector<unsigned char> indices;  // its colour indices, when find_lump keeps them
};

// Walks the whole archive and finds the first lump whose upper-cased name is
// `upper_name`; keeps its colour indices when there are no more than `keep`.
// ok at the archive's normal end, found or not; on a fault `lump` holds the
// header of the lump it happened in.
status find_lump(block_pass& pass, const std::string& upper_name, lump_place& place,
                 lump_header& lump, std::size_t keep = 0);

// The archive with the colour indices of the lump at `place` made `indices`:
// its size field rewritten, a PAL lump's header kept. When the lump was not
// found, a lump named `name` holding `indices` is added at the end.
std::vector<std::uint8_t> replace_lump(std::span<const std::uint8_t> archive,
                                       const lump_place& place, const std::string& name,
                                       std::span<const unsigned char> indices);

// Every MAS lump of a whole archive in memory made to carry `colours`, its
// header and tail kept, as the rewrite writes them. The archive has been
// walked whole already.
void replace_master_palettes(std::vector<std::uint8_t>& archive, const palette& colours);

}  // namespace zuk
