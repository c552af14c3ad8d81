// The tests' fixtures: archives built in code, and palettes with
// recognisable colours.
#pragma once

#include <string>

#include "fixtures/archive_builder.h"

namespace zuk::testing {

using zuk::archive_builder;
using zuk::bytes;
using zuk::size_field;

inline bytes palette_block_bytes(const palette& colours, unsigned char header = 0,
                                 unsigned char high_byte = 0) {
    return palette_block_data(colours, header, high_byte);
}

// The bytes of a text.
inline bytes text(const std::string& s) { return bytes(s.begin(), s.end()); }

palette grey_ramp();         // entry i: (i/4, i/4, i/4)
palette distinct_palette();  // 256 different colours
palette reversed(const palette& colours);

}  // namespace zuk::testing
