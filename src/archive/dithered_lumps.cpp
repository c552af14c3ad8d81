#include "archive/dithered_lumps.h"

#include "archive/lump_rows.h"

namespace zuk {

status dither_indices(block_pass& pass, std::size_t count, std::uint32_t width,
                      index_dither& dither) {
    dither.start(width);
    return change_rows(pass, count, width, [&](std::span<unsigned char> row) { dither.row(row); });
}

}  // namespace zuk
