#include "archive/rewrite.h"

#include "archive/index_lumps.h"
#include "archive/lump_header.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/messages.h"
#include "io/transfer.h"
#include "palette/bestfit.h"
#include "palette/palette_block.h"

namespace zuk {
namespace {

status rewrite_data(byte_reader& in, byte_writer& out, const lump_header& lump) {
    switch (kind_of(lump.name)) {
        case lump_kind::master_palette:
            return mas(in, out, lump.size);
        case lump_kind::colour_index:
            return mxs_and_til(in, out, lump.size);
        case lump_kind::palette_index:
            return pal(in, out, lump.size);
        case lump_kind::other:
            break;
    }
    say::copying(lump.name, lump.size);
    return copy_bytes(in, out, byte_count(lump.size));
}

}  // namespace

status remap_zuk_file_pixels(byte_reader& in, byte_writer& out) {
    build_maptable();
    for (;;) {
        lump_header lump;
        status s = read_lump_header(in, lump);
        write_header(lump, out);
        if (s == status::archive_end) return out.failed() ? status::write_error : status::ok;
        if (s == status::ok) s = rewrite_data(in, out, lump);
        if (s == status::ok && out.failed()) s = status::write_error;
        if (s != status::ok) {
            report_lump_fault(s, lump);
            return s;
        }
    }
}

}  // namespace zuk
