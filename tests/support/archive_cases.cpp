#include "archive_cases.h"

namespace zuk::testing {

bytes old_colours_block() { return palette_block_data(distinct_palette(), 0x42); }

bytes reversed_palette_file() { return palette_block_data(reversed(distinct_palette()), 0x77); }

bytes every_kind_archive() {
    return archive_builder()
        .lump("readme.txt", {'h', 'i'})
        .lump("palette.mas", old_colours_block())
        .lump("hero.mxs", {0, 1, 2, 3})
        .lump("floor.til", {200})
        .lump("sky.pal", {9, 9, 9, 9, 9, 9, 9, 9, 10})
        .build();
}

namespace {

bytes sprites(const palette& colours, int lumps, std::size_t size, unsigned char index) {
    archive_builder archive;
    archive.lump("palette.mas", palette_block_data(colours));
    for (int i = 0; i < lumps; ++i)
        archive.lump("sprite" + std::to_string(i) + ".mxs", bytes(size, index));
    return archive.build();
}

}  // namespace

bytes sprite_archive(int lumps, std::size_t size) {
    return sprites(distinct_palette(), lumps, size, 7);
}

bytes sprite_archive_remapped(int lumps, std::size_t size) {
    return sprites(reversed(distinct_palette()), lumps, size, 248);
}

std::vector<archive_case> damaged_archives() {
    const bytes with_palette = archive_builder().lump("p.mas", old_colours_block()).build();
    return {
        {"name too long before the MAS lump", bytes(50, 'n')},
        {"name too long after it", archive_builder(with_palette).raw(bytes(50, 'n')).build()},
        {"MAS lump too small", archive_builder().lump("p.mas", bytes(1000)).build()},
        {"a second MAS lump too small",
         archive_builder(with_palette).lump("q.mas", -7, {}).build()},
        {"PAL lump too small", archive_builder(with_palette).lump("q.pal", bytes(6)).build()},
        {"MAS lump cut short", archive_builder().lump("p.mas", 1600, old_colours_block()).build()},
        {"skipped lump cut short", archive_builder().lump("a.txt", 5, {1}).build()},
        {"TIL lump cut short", archive_builder(with_palette).lump("q.til", 5, {1}).build()},
        {"no MAS lump", archive_builder().lump("a.txt", {1}).build()},
    };
}

}  // namespace zuk::testing
