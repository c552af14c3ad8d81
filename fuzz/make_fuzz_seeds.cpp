// Writes the seed corpus: small valid runs in the fuzz target's input layout
// (palette length, palette file, archive), one file each.
//
//   make_fuzz_seeds DIR
#include <cstdio>
#include <string>

#include "archive_builder.h"

namespace {

using zuk::testing::archive_builder;
using zuk::testing::bytes;

bytes seed(const bytes& palette_file, const bytes& archive) {
    bytes data = {static_cast<unsigned char>(palette_file.size()),
                  static_cast<unsigned char>(palette_file.size() >> 8)};
    data.insert(data.end(), palette_file.begin(), palette_file.end());
    data.insert(data.end(), archive.begin(), archive.end());
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: make_fuzz_seeds DIR\n");
        return -1;
    }
    const bytes old_block = zuk::testing::palette_block_bytes(zuk::testing::distinct_palette());
    const bytes new_file =
        zuk::testing::palette_block_bytes(zuk::testing::reversed(zuk::testing::distinct_palette()));
    bytes with_tail = old_block;
    with_tail.insert(with_tail.end(), {1, 2, 3});
    const bytes seeds[] = {
        seed(new_file, archive_builder()
                           .lump("readme.txt", {'h', 'i'})
                           .lump("palette.mas", old_block)
                           .lump("hero.mxs", {0, 1, 2, 3})
                           .lump("floor.til", {200})
                           .lump("sky.pal", {9, 9, 9, 9, 9, 9, 9, 9, 10})
                           .build()),
        seed(new_file, archive_builder().lump("p.mas", with_tail).lump("x.mas", old_block).build()),
        seed(new_file, archive_builder().lump("a", {}).lump("PALETTE.MAS", old_block).lump("b.pal", bytes(7)).build()),
    };
    int n = 0;
    for (const bytes& data : seeds) {
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(data.data(), 1, data.size(), file) != data.size() ||
            std::fclose(file) != 0) {
            std::printf("make_fuzz_seeds: couldn't write %s\n", path.c_str());
            return -1;
        }
    }
    return 0;
}
