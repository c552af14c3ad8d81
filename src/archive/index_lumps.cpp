/*
 * Translates the colour indices of a lump on their way from a reader to a writer: both handlers
 * print their line and then send the index bytes through translate_indices, the PAL one after
 * copying its header across.
 */
#include "archive/index_lumps.h"

#include <algorithm>

#include "archive/index_translation.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/messages.h"
#include "io/transfer.h"
#include "palette/bestfit.h"

namespace zuk {

status translate_indices(byte_reader& in, byte_writer& out, std::size_t count) {
    // Only the low byte of a maptable entry is ever written.
    index_table table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<unsigned char>(maptable[i]);
    }
    while (count > 0) {
        const std::span<const unsigned char> source = in.peek();
        if (source.empty()) return short_read(in);
        const std::span<unsigned char> space = out.reserve();
        // No step passes what is wanted, readable or writable: with 100 left, 60 readable and room
        // for 40, it is 40.
        const std::size_t step = std::min({count, source.size(), space.size()});
        translate_span(source.data(), space.data(), step, table);
        in.consume(step);
        out.commit(step);
        count -= step;
    }
    return status::ok;
}

status mxs_and_til(byte_reader& in, byte_writer& out, std::int32_t size) {
    say::translating_mxs_til(size);
    return translate_indices(in, out, byte_count(size));
}

status pal(byte_reader& in, byte_writer& out, std::int32_t size) {
    // A size of 0 or less counts as 0 bytes and ends here too, so the unsigned subtraction below
    // cannot wrap.
    if (byte_count(size) < pal_header_bytes) return status::too_small;
    say::translating_pal(size);
    if (const status s = copy_bytes(in, out, pal_header_bytes); s != status::ok) return s;
    return translate_indices(in, out, byte_count(size) - pal_header_bytes);
}

}  // namespace zuk
