#include "archive/palette_search.h"

#include "archive/lump_header.h"
#include "archive/lump_walk.h"
#include "io/byte_reader.h"
#include "io/messages.h"
#include "io/transfer.h"
#include "palette/palette_block.h"

namespace zuk {
namespace {

status search(byte_reader& in, lump_header& lump) {
    for (;;) {
        if (const status s = read_lump_header(in, lump); s != status::ok) {
            return s == status::archive_end ? status::no_master_palette : s;
        }
        if (kind_of(lump.name) == lump_kind::master_palette) {
            if (byte_count(lump.size) < minimum_data_bytes(lump_kind::master_palette)) {
                return status::too_small;
            }
            say::reading_old_palette();
            return read_mas(in, lump.size, old_palette);
        }
        say::skipping(lump.name, lump.size);
        if (const status s = skip_bytes(in, byte_count(lump.size)); s != status::ok) return s;
    }
}

}  // namespace

status read_old_palette(byte_reader& in) {
    lump_header lump;
    const status s = search(in, lump);
    report_lump_fault(s, lump);
    return s;
}

}  // namespace zuk
