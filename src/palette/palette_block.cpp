// Palette block, offsets from the start of the block:
//
//   offset  length       meaning
//   0       7            header, never interpreted
//   7       256 * 6      colour entries; entry i at 7 + 6*i
//
// Colour entry: red, green, blue, each a 16-bit little-endian word of which
// only the low byte carries the value. High bytes are ignored on reading and
// written as 0.
#include "palette/palette_block.h"

namespace zuk {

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

}  // namespace zuk
