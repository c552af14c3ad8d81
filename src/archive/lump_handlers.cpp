// Palette block, offsets from the start of a MAS lump's data:
//
//   offset  length       meaning
//   0       7            header, never interpreted
//   7       256 * 6      colour entries, see palette/palette_block.cpp
//   1543    size - 1543  a tail, kept unchanged
//
// PAL lump: a 7-byte header, kept unchanged, then colour indices.
#include "archive/lump_handlers.h"

#include "archive/lump_data.h"
#include "archive/lump_header.h"
#include "io/block_pass.h"
#include "palette/palette_block.h"

namespace zuk {
namespace {

// The bytes of a MAS lump after its palette block.
std::size_t tail_bytes(std::int32_t size) {
    const std::size_t data = byte_count(size);
    return data > palette_block_bytes ? data - palette_block_bytes : 0;
}

status translate_indices(block_pass& pass, const colour_index_bytes& indices,
                         const index_table& table) {
    return take_indices(pass, indices, [&](std::span<unsigned char> run) {
        translate_span(run.data(), run.data(), run.size(), table);
    });
}

}  // namespace

colour_index_bytes colour_indices_of(lump_kind kind, std::int32_t size) {
    const std::size_t data = byte_count(size);
    switch (kind) {
        case lump_kind::colour_index:
            return {.any = true, .header = 0, .count = data};
        case lump_kind::palette_index:
            // The walk has checked that the lump holds its header.
            return {.any = true, .header = pal_header_bytes, .count = data - pal_header_bytes};
        case lump_kind::master_palette:
        case lump_kind::other:
            break;
    }
    return {};
}

status read_mas(block_pass& pass, std::int32_t size, palette& into, archive_progress& progress) {
    progress.reading_mas(size);
    palette_block block;
    if (const status s = read_bytes(pass, block); s != status::ok) return s;
    into = decode_palette(block);
    return pass_over(pass, tail_bytes(size));
}

status mas(block_pass& pass, std::int32_t size, const palette& colours,
           archive_progress& progress) {
    progress.translating_mas(size);
    if (const status s = pass_over(pass, palette_header_bytes); s != status::ok) return s;
    if (const status s = replace_bytes(pass, encode_colours(colours)); s != status::ok) return s;
    return pass_over(pass, tail_bytes(size));
}

status mxs_and_til(block_pass& pass, std::int32_t size, const index_table& table,
                   archive_progress& progress) {
    progress.translating_mxs_til(size);
    return translate_indices(pass, colour_indices_of(lump_kind::colour_index, size), table);
}

status pal(block_pass& pass, std::int32_t size, const index_table& table,
           archive_progress& progress) {
    progress.translating_pal(size);
    return translate_indices(pass, colour_indices_of(lump_kind::palette_index, size), table);
}

status other(block_pass& pass, const lump_header& lump, archive_progress& progress) {
    progress.copying(lump.name, lump.size);
    return pass_over(pass, byte_count(lump.size));
}

}  // namespace zuk
