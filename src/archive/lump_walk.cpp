#include "archive/lump_walk.h"

#include "archive/lump_data.h"
#include "archive/lump_handlers.h"
#include "archive/progress.h"
#include "palette/palette_block.h"

namespace zuk {

std::size_t minimum_data_bytes(lump_kind kind) {
    switch (kind) {
        case lump_kind::master_palette:
            return palette_block_bytes;
        case lump_kind::palette_index:
            return pal_header_bytes;
        case lump_kind::colour_index:
        case lump_kind::other:
            return 0;
    }
    return 0;
}

status walk_lumps(block_pass& pass, lump_visitor& visitor, lump_header& lump,
                  archive_progress* sizes) {
    for (;;) {
        if (const status s = read_lump_header(pass, lump); s != status::ok) return s;
        if (lump.size < 0 && sizes != nullptr && !sizes->negative_size(lump.name, lump.size))
            return status::negative_size;
        const lump_kind kind = kind_of(lump.name);
        if (visitor.reads_into(kind) && byte_count(lump.size) < minimum_data_bytes(kind)) {
            return status::too_small;
        }
        if (const status s = visitor.visit(pass, lump); s != status::ok) return s;
    }
}

}  // namespace zuk
