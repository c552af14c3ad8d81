// Palette block, offsets from the start of the block:
//
//   offset  length       meaning
//   0       7            header, never interpreted
//   7       256 * 6      colour entries; entry i at 7 + 6*i
//   1543    size - 1543  inside a MAS lump only: a tail, kept unchanged
//
// Colour entry: red, green, blue, each a 16-bit little-endian word of which
// only the low byte carries the value. High bytes are ignored on reading and
// written as 0.
#include "palette/palette_block.h"

#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/messages.h"
#include "io/transfer.h"

namespace zuk {
namespace {

// The bytes of a MAS lump after its palette block.
std::size_t tail_bytes(std::int32_t size) {
    const std::size_t data = byte_count(size);
    return data > palette_block_bytes ? data - palette_block_bytes : 0;
}

}  // namespace

palette new_palette{};
palette old_palette{};

palette decode_palette(const palette_block& block) {
    palette colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const unsigned char* entry = &block[palette_header_bytes + palette_entry_bytes * i];
        colours[i] = {entry[0], entry[2], entry[4]};
    }
    return colours;
}

palette_colour_area encode_colours(const palette& colours) {
    palette_colour_area area{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        unsigned char* entry = &area[palette_entry_bytes * i];
        entry[0] = colours[i].red;
        entry[2] = colours[i].green;
        entry[4] = colours[i].blue;
    }
    return area;
}

status read_mas(byte_reader& in, std::int32_t size, palette& into) {
    say::reading_mas(size);
    palette_block block;
    if (const status s = read_bytes(in, block); s != status::ok) return s;
    into = decode_palette(block);
    return skip_bytes(in, tail_bytes(size));
}

status mas(byte_reader& in, byte_writer& out, std::int32_t size) {
    if (byte_count(size) < palette_block_bytes) return status::too_small;
    say::translating_mas(size);
    if (const status s = copy_bytes(in, out, palette_header_bytes); s != status::ok) return s;
    const palette_colour_area colours = encode_colours(new_palette);
    if (const status s = replace_bytes(in, out, colours); s != status::ok) return s;
    return copy_bytes(in, out, tail_bytes(size));
}

}  // namespace zuk
