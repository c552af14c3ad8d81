// The tests' fixtures: archives built in code, and palettes with
// recognisable colours.
#pragma once

#include <algorithm>
#include <string>

#include "fixtures/archive_builder.h"

namespace zuk::testing {

using zuk::archive_builder;
using zuk::bytes;
using zuk::size_field;

using zuk::palette_block_data;

// A PAL lump's bytes: seven header bytes of 9, then the indices.
inline bytes with_pal_header(const bytes& indices) {
    bytes pal(7 + indices.size(), 9);
    std::copy(indices.begin(), indices.end(), pal.begin() + 7);
    return pal;
}

// `count` colour indices from `first`, each 7 on from the one before
// (modulo 256): art whose neighbouring bytes differ.
inline bytes stepped_indices(std::size_t count, int first) {
    bytes b(count);
    for (std::size_t i = 0; i < count; ++i)
        b[i] = static_cast<unsigned char>(first + 7 * static_cast<int>(i));
    return b;
}

// The bytes of a text.
inline bytes text(const std::string& s) { return bytes(s.begin(), s.end()); }

palette grey_ramp();         // entry i: (i/4, i/4, i/4)
palette distinct_palette();  // 256 different colours
palette reversed(const palette& colours);

}  // namespace zuk::testing
