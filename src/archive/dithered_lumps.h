// The rewrite's dither of MXS and TIL lumps: each lump's indices taken from
// the pass a row at a time, whole even where a row runs over from one block
// into the next, and dithered in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/status.h"
#include "palette/index_dither.h"

namespace zuk {

class block_pass;

// Which lumps the rewrite dithers: a width for each MXS and TIL lump, in
// archive order, 0 for a lump that the remap table maps as it does without.
// PAL lumps are tables of indices, not pictures, and are never dithered.
struct rewrite_dither {
    index_dither& dither;
    std::vector<std::uint32_t> widths;
};

// Dithers the next `count` indices of the pass in place, `width` a row.
status dither_indices(block_pass& pass, std::size_t count, std::uint32_t width,
                      index_dither& dither);

}  // namespace zuk
