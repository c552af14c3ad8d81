// Writes the bundled example: a small archive with every kind of lump, drawn
// on a 256-colour palette of ramps, and a second, warmer palette to move it to.
//
//   make_examples DIR   writes DIR/example.zuk and DIR/sunset.mas
#include <cstdio>
#include <string>

#include "archive/archive_builder.h"
#include "io/whole_file.h"

namespace {

using zuk::bytes;

// Sixteen ramps of sixteen shades each: greys, then hues around the wheel.
zuk::palette ramps() {
    static const int hues[16][3] = {{63, 63, 63}, {63, 0, 0},  {63, 32, 0}, {63, 63, 0},
                                    {32, 63, 0},  {0, 63, 0},  {0, 63, 32}, {0, 63, 63},
                                    {0, 32, 63},  {0, 0, 63},  {32, 0, 63}, {63, 0, 63},
                                    {63, 0, 32},  {40, 26, 13}, {50, 40, 30}, {20, 30, 40}};
    zuk::palette colours{};
    for (int ramp = 0; ramp < 16; ++ramp) {
        for (int shade = 0; shade < 16; ++shade) {
            auto level = [&](int full) { return static_cast<std::uint8_t>(full * (shade + 1) / 16); };
            colours[static_cast<std::size_t>(ramp * 16 + shade)] = {level(hues[ramp][0]), level(hues[ramp][1]),
                                                                    level(hues[ramp][2])};
        }
    }
    return colours;
}

// A dusk palette: deep blues through purples and reds to gold, 6 bits each.
zuk::palette sunset() {
    zuk::palette colours{};
    for (int i = 0; i < 256; ++i) {
        const int t = i % 64;
        const int band = i / 64;
        const int stops[4][3] = {{4, 6, 20}, {30, 8, 34}, {58, 20, 12}, {63, 50, 20}};
        const int* from = stops[band];
        const int* to = stops[band < 3 ? band + 1 : 3];
        auto mix = [&](int c) { return static_cast<std::uint8_t>(from[c] + (to[c] - from[c]) * t / 63); };
        colours[static_cast<std::size_t>(i)] = {mix(0), mix(1), mix(2)};
    }
    return colours;
}

// A 32 x 32 sprite: a disc shaded across one ramp, on colour 0.
bytes sprite(int ramp) {
    bytes pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16, dy = y - 16;
            const bool inside = dx * dx + dy * dy < 15 * 15;
            pixels.push_back(static_cast<unsigned char>(inside ? ramp * 16 + (31 - x - y / 2) / 3 % 16 : 0));
        }
    }
    return pixels;
}

// A 16 x 16 floor tile: a checker of two ramps.
bytes tile() {
    bytes pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            pixels.push_back(static_cast<unsigned char>(((x / 4 + y / 4) % 2 ? 13 : 14) * 16 + (x + y) % 8 + 4));
        }
    }
    return pixels;
}

bool write(const std::string& path, const bytes& data) { return zuk::write_whole_file(path.c_str(), data); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: make_examples DIR\n");
        return -1;
    }
    const std::string dir = argv[1];
    // A PAL lump: its 7-byte header, then the sixteen shades of the red ramp.
    bytes shades = {'P', 'A', 'L', '1', 0, 16, 0};
    for (int i = 0; i < 16; ++i) shades.push_back(static_cast<unsigned char>(16 + i));
    const std::string notes = "Example archive for zukremap.\n";
    const bytes archive = zuk::archive_builder()
                              .lump("readme.txt", bytes(notes.begin(), notes.end()))
                              .lump("palette.mas", zuk::palette_block_data(ramps()))
                              .lump("hero.mxs", sprite(1))
                              .lump("ghost.mxs", sprite(9))
                              .lump("floor.til", tile())
                              .lump("fire.pal", shades)
                              .build();
    if (!write(dir + "/example.zuk", archive) ||
        !write(dir + "/sunset.mas", zuk::palette_block_data(sunset()))) {
        std::printf("make_examples: couldn't write to %s\n", dir.c_str());
        return -1;
    }
    return 0;
}
