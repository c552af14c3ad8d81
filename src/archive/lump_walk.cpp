#include "archive/lump_walk.h"

#include "archive/index_lumps.h"
#include "io/byte_reader.h"
#include "io/transfer.h"
#include "palette/palette_block.h"

namespace zuk {
namespace {

status walk(byte_reader& in, lump_header& lump,
            const std::function<void(std::uint64_t, const lump_header&)>& visit) {
    for (std::uint64_t offset = 0;;) {
        if (const status s = read_lump_header(in, lump); s != status::ok) {
            return s == status::archive_end ? status::ok : s;
        }
        const std::size_t data = byte_count(lump.size);
        if (data < minimum_data_bytes(kind_of(lump.name))) return status::too_small;
        if (const status s = skip_bytes(in, data); s != status::ok) return s;
        visit(offset, lump);
        offset += static_cast<std::uint64_t>(lump.stored_length) + data;
    }
}

}  // namespace

std::size_t minimum_data_bytes(lump_kind kind) {
    switch (kind) {
        case lump_kind::master_palette:
            return palette_block_bytes;
        case lump_kind::palette_index:
            return pal_header_bytes;
        default:
            return 0;
    }
}

status walk_lumps(byte_reader& in,
                  const std::function<void(std::uint64_t offset, const lump_header& header)>& visit) {
    lump_header lump;
    const status s = walk(in, lump, visit);
    report_lump_fault(s, lump);
    return s;
}

}  // namespace zuk
