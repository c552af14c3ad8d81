// The archives zukremap's tests run on, whole and damaged, so that zukpal
// remap's tests can run both tools on the same ones.
#pragma once

#include <string>
#include <vector>

#include "test_fixtures.h"

namespace zuk::testing {

// The old palette of these archives: 256 different colours, the header 0x42.
bytes old_colours_block();
// Those colours reversed, as a palette file, the header 0x77: index i
// becomes 255 - i.
bytes reversed_palette_file();

// One lump of every kind.
bytes every_kind_archive();

// A MAS lump of the distinct colours, then `lumps` MXS lumps of `size`
// bytes, each a line of console when it is rewritten.
bytes sprite_archive(int lumps, std::size_t size);
// What zukremap writes for it onto the reversed palette: index i becomes 255 - i.
bytes sprite_archive_remapped(int lumps, std::size_t size);

struct archive_case {
    std::string what;
    bytes archive;
};

// One damaged archive per message of the walks.
std::vector<archive_case> damaged_archives();

}  // namespace zuk::testing
