// Writes the seed corpora: small valid runs of zukremap in its fuzz target's
// input layout (palette length, palette file, archive), one palette file of
// each format that import reads, and a run of each zukpal command in the
// zukpal target's layout (command, options, option text, palette, archive).
//
//   make_fuzz_seeds RUN_DIR PALETTE_DIR ZUKPAL_DIR
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/archive_builder.h"
#include "fixtures/generated_file.h"
#include "palette/palette_formats.h"
#include "png_files.h"

namespace {

using zuk::archive_builder;
using zuk::bytes;

bytes seed(const bytes& palette_file, const bytes& archive) {
    bytes data = {static_cast<unsigned char>(palette_file.size()),
                  static_cast<unsigned char>(palette_file.size() >> 8)};
    data.insert(data.end(), palette_file.begin(), palette_file.end());
    data.insert(data.end(), archive.begin(), archive.end());
    return data;
}

bool write(const std::string& path, const bytes& data) { return zuk::write_whole_file(path.c_str(), data); }

// An indexed image with a palette of four colours.
bool write_indexed_png(const std::string& path) {
    const std::vector<std::uint8_t> png = zuk::testing::indexed_png({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    return write(path, bytes(png.begin(), png.end()));
}

// 256 colours with no two alike: a greyish ramp with red and blue set apart.
zuk::palette seed_colours() {
    zuk::palette colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 4), static_cast<std::uint8_t>(63 - i / 8)};
    }
    return colours;
}

bool write_palette_seeds(const std::string& dir) {
    const zuk::palette colours = seed_colours();
    const std::string gpl = zuk::gimp_palette_text(colours, "seed");
    std::string jasc = "JASC-PAL\r\n0100\r\n3\r\n";
    bytes rgb;
    for (const zuk::colour& c : colours) rgb.insert(rgb.end(), {zuk::eight_bit(c.red), zuk::eight_bit(c.green), zuk::eight_bit(c.blue)});
    for (int i = 0; i < 3; ++i) jasc += std::to_string(rgb[3 * i]) + " 16 255\r\n";
    bytes act = rgb;
    act.insert(act.end(), {0x00, 0x20, 0xFF, 0xFF});
    return write(dir + "/seed.gpl", bytes(gpl.begin(), gpl.end())) &&
           write(dir + "/seed.pal", bytes(jasc.begin(), jasc.end())) && write(dir + "/seed.act", act) &&
           write(dir + "/seed.raw", rgb) &&
           write(dir + "/seed.mas", zuk::palette_block_data(colours)) &&
           write_indexed_png(dir + "/seed.png");
}

// A zukpal run: the command's number, the options that take the text, the
// text, the palette file and the archive.
bytes zukpal_seed(unsigned char command, unsigned char options, const std::string& text, const bytes& palette_file,
                  const bytes& archive) {
    bytes data = {command, options, static_cast<unsigned char>(text.size()), 0};
    data.insert(data.end(), text.begin(), text.end());
    const bytes rest = seed(palette_file, archive);
    data.insert(data.end(), rest.begin(), rest.end());
    return data;
}

bool write_zukpal_seeds(const std::string& dir, const bytes& archive) {
    const zuk::palette colours = seed_colours();
    const std::string gpl = zuk::gimp_palette_text(colours, "seed");
    const bytes gimp(gpl.begin(), gpl.end());
    const bytes mas = zuk::palette_block_data(colours);
    const bytes seeds[] = {
        zukpal_seed(0, 0, "", gimp, {}),                    // import
        zukpal_seed(1, 0, "", {}, archive),                 // export
        zukpal_seed(2, 1 | 2, "0-254", mas, archive),        // report --keep --targets
        zukpal_seed(3, 4 | 8, "4", gimp, archive),           // preview --width --lump
        zukpal_seed(3, 8, "HERO.MXS", mas, archive),         // preview --lump
        zukpal_seed(3, 32 | 64, "", gimp, archive),          // preview -v --heat
        zukpal_seed(2, 16 | 64, "", gimp, archive),          // report --png --summary
        zukpal_seed(4, 1, "0,255", gimp, archive),           // remap --keep
        zukpal_seed(5, 0, "", {}, archive),                  // list
    };
    int n = 0;
    for (const bytes& data : seeds) {
        if (!write(dir + "/seed" + std::to_string(n++), data)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: make_fuzz_seeds RUN_DIR PALETTE_DIR ZUKPAL_DIR\n");
        return -1;
    }
    if (!write_palette_seeds(argv[2])) {
        std::printf("make_fuzz_seeds: couldn't write to %s\n", argv[2]);
        return -1;
    }
    const zuk::palette colours = seed_colours();
    const bytes old_block = zuk::palette_block_data(colours);
    zuk::palette reversed = colours;
    std::reverse(reversed.begin(), reversed.end());
    const bytes new_file = zuk::palette_block_data(reversed);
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
        if (!write(path, data)) {
            std::printf("make_fuzz_seeds: couldn't write %s\n", path.c_str());
            return -1;
        }
    }
    const bytes archive(seeds[0].begin() + 2 + static_cast<long>(new_file.size()), seeds[0].end());
    if (!write_zukpal_seeds(argv[3], archive)) {
        std::printf("make_fuzz_seeds: couldn't write to %s\n", argv[3]);
        return -1;
    }
    return 0;
}
