// Writes the seed corpora: small valid runs of zukremap in its fuzz target's
// input layout (palette length, palette file, archive), one palette file of
// each format that import reads, a run of each zukpal command in the
// zukpal target's layout (command, options, option text, palette, archive),
// and PNG files in the PNG target's layout (options, file) of every colour
// type, bit depth and interlacing, with tRNS, and damaged.
//
//   make_fuzz_seeds RUN_DIR PALETTE_DIR ZUKPAL_DIR PNG_DIR
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/archive_builder.h"
#include "fixtures/generated_file.h"
#include "palette/palette_formats.h"
#include "png_files.h"
#include "zukpal/command_table.h"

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

bool write(const std::string& path, const bytes& data) {
    return zuk::write_whole_file(path.c_str(), data);
}

// An indexed image with a palette of four colours.
bool write_indexed_png(const std::string& path) {
    const std::vector<std::uint8_t> png =
        zuk::testing::indexed_png({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    return write(path, bytes(png.begin(), png.end()));
}

// 256 colours with no two alike: a greyish ramp with red and blue set apart.
zuk::palette seed_colours() {
    zuk::palette colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 4),
                      static_cast<std::uint8_t>(63 - i / 8)};
    }
    return colours;
}

bool write_palette_seeds(const std::string& dir) {
    const zuk::palette colours = seed_colours();
    const std::string gpl = zuk::gimp_palette_text(colours, "seed");
    std::string jasc = "JASC-PAL\r\n0100\r\n3\r\n";
    bytes rgb;
    for (const zuk::colour& c : colours)
        rgb.insert(rgb.end(),
                   {zuk::eight_bit(c.red), zuk::eight_bit(c.green), zuk::eight_bit(c.blue)});
    for (int i = 0; i < 3; ++i) jasc += std::to_string(rgb[3 * i]) + " 16 255\r\n";
    bytes act = rgb;
    act.insert(act.end(), {0x00, 0x20, 0xFF, 0xFF});
    // A RIFF palette of four colours, and an Animator Pro COL of three.
    bytes riff = {'R', 'I', 'F', 'F', 32, 0, 0, 0, 'P', 'A', 'L', ' ',
                  'd', 'a', 't', 'a', 20, 0, 0, 0, 0,   3,   4,   0};
    for (int i = 0; i < 4; ++i) riff.insert(riff.end(), {rgb[3 * i], rgb[3 * i + 1], 200, 0});
    bytes col = {17, 0, 0, 0, 0x23, 0xB1, 0, 0};
    col.insert(col.end(), rgb.begin(), rgb.begin() + 9);
    const std::string hex = "#102030\n405060\n;a comment\nA0B0C0\n";
    return write(dir + "/seed.gpl", bytes(gpl.begin(), gpl.end())) &&
           write(dir + "/seed-riff.pal", riff) && write(dir + "/seed.col", col) &&
           write(dir + "/seed.hex", bytes(hex.begin(), hex.end())) &&
           write(dir + "/seed.pal", bytes(jasc.begin(), jasc.end())) &&
           write(dir + "/seed.act", act) && write(dir + "/seed.raw", rgb) &&
           write(dir + "/seed.mas", zuk::palette_block_data(colours)) &&
           write_indexed_png(dir + "/seed.png");
}

// A zukpal run: the command's row, the options that take the text, the
// text, the palette file and the archive.
bytes zukpal_seed(std::string_view command, unsigned char options, const std::string& text,
                  const bytes& palette_file, const bytes& archive) {
    const auto commands = zuk::zukpal_commands();
    unsigned char row = 0;
    while (commands[row].form.name != command) ++row;
    bytes data = {row, options, static_cast<unsigned char>(text.size()), 0};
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
        zukpal_seed("import", 0, "", gimp, {}),
        zukpal_seed("export", 128, "", {}, archive),          // the archive's palette
        zukpal_seed("report", 1 | 2, "0-254", mas, archive),  // --keep --targets
        zukpal_seed("preview", 4 | 8, "4", gimp, archive),    // --width --lump
        zukpal_seed("preview", 8, "HERO.MXS", mas, archive),  // --lump
        zukpal_seed("preview", 32 | 64, "", gimp, archive),   // -v --heat
        zukpal_seed("report", 16 | 64, "", gimp, archive),    // --png --summary
        zukpal_seed("remap", 1, "0,255", gimp, archive),      // --keep
        zukpal_seed("extract", 0, "HERO.MXS", {}, archive),
        zukpal_seed("list", 0, "", {}, archive),
        zukpal_seed("palette", 0, "", {}, archive),
        zukpal_seed("report", 64, "", mas, archive),  // --summary
    };
    int n = 0;
    for (const bytes& data : seeds) {
        if (!write(dir + "/seed" + std::to_string(n++), data)) return false;
    }
    return true;
}

bool write_png_seeds(const std::string& dir) {
    using zuk::testing::png_art;
    std::vector<bytes> files;
    const struct {
        int colour_type;
        std::vector<int> depths;
    } kinds[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    std::uint32_t state = 7;
    for (const auto& kind : kinds) {
        for (const int depth : kind.depths) {
            for (const bool interlaced : {false, true}) {
                png_art art{5, 3, depth, kind.colour_type, interlaced, {}, {}, {}};
                const auto n =
                    static_cast<std::size_t>(zuk::testing::samples_per_pixel(kind.colour_type));
                for (std::size_t i = 0; i < 15 * n; ++i) {
                    state = state * 1103515245u + 12345u;
                    art.samples.push_back(static_cast<std::uint16_t>((state >> 8) % (1u << depth)));
                }
                if (kind.colour_type == 3) {
                    for (int e = 0; e < (1 << depth); ++e)
                        art.colour_map.insert(art.colour_map.end(),
                                              {static_cast<std::uint8_t>(e * 9), 40, 200});
                    art.transparency = {0, 128};
                }
                files.push_back(zuk::testing::png_file(art));
            }
        }
    }
    const bytes good = files[10];
    // Damaged: a CRC, the Adler-32, cut short, 1-bit RGB, an index past the
    // PLTE, an empty first IDAT, and a picture too large.
    std::vector<zuk::testing::png_chunk> chunks = zuk::testing::chunks_of(good);
    const auto with =
        [&](const std::function<void(std::vector<zuk::testing::png_chunk>&)>& change) {
            std::vector<zuk::testing::png_chunk> copy = chunks;
            change(copy);
            return zuk::testing::file_of(copy);
        };
    files.push_back(with([](auto& c) { c[1].keep_crc = true; }));
    files.push_back(with([](auto& c) { c[1].data.back() ^= 1; }));
    files.push_back(bytes(good.begin(), good.end() - 20));
    files.push_back(with([](auto& c) { c[0].data[8] = 1; }));
    files.push_back(zuk::testing::png_file({2, 1, 8, 3, false, {1, 5}, {0, 0, 0, 9, 9, 9}, {}}));
    files.push_back(with([](auto& c) { c.insert(c.begin() + 1, {"IDAT", {}}); }));
    files.push_back(with([](auto& c) {
        c[0].data[0] = 0;
        c[0].data[1] = 1;  // 65536 + 5 pixels wide
    }));
    int n = 0;
    for (const bytes& file : files) {
        bytes seed = {static_cast<unsigned char>(n % 16)};
        seed.insert(seed.end(), file.begin(), file.end());
        if (!write(dir + "/seed" + std::to_string(n++) + ".png", seed)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::printf("usage: make_fuzz_seeds RUN_DIR PALETTE_DIR ZUKPAL_DIR PNG_DIR\n");
        return -1;
    }
    if (!write_png_seeds(argv[4])) {
        std::printf("make_fuzz_seeds: couldn't write to %s\n", argv[4]);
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
        seed(new_file, archive_builder()
                           .lump("a", {})
                           .lump("PALETTE.MAS", old_block)
                           .lump("b.pal", bytes(7))
                           .build()),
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
