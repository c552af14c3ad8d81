// Writes the bundled examples: a small archive with every kind of lump, drawn
// on a 256-colour palette of ramps, and a second, warmer palette to move it
// to; and an archive of art shaped as a modder's is: a 320 x 180 picture like
// a photograph, reduced to 255 colours, a 120 x 96 sprite on the transparent
// index 255, and a 64 x 64 tile; and a castle keep's archive, on a palette of
// torch-lit ramps, whose COLORMAP.PAL is a shade table: a row of 256
// indices for each of 16 light levels, made from the palette and its
// darker copies.
//
//   make_examples DIR   writes DIR/example.zuk, DIR/sunset.mas, DIR/art.zuk
//                       and DIR/keep.zuk
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/archive_builder.h"
#include "fixtures/generated_file.h"
#include "palette/bestfit.h"

namespace {

using zuk::bytes;

// Sixteen ramps of sixteen shades, one for each of these full colours, each
// from near black to the colour itself.
zuk::palette ramps_of(const int (&hues)[16][3]) {
    zuk::palette colours{};
    for (int ramp = 0; ramp < 16; ++ramp) {
        for (int shade = 0; shade < 16; ++shade) {
            auto level = [&](int full) {
                return static_cast<std::uint8_t>(full * (shade + 1) / 16);
            };
            colours[static_cast<std::size_t>(ramp * 16 + shade)] = {
                level(hues[ramp][0]), level(hues[ramp][1]), level(hues[ramp][2])};
        }
    }
    return colours;
}

// Greys, then hues around the wheel.
zuk::palette ramps() {
    static const int hues[16][3] = {{63, 63, 63}, {63, 0, 0},   {63, 32, 0},  {63, 63, 0},
                                    {32, 63, 0},  {0, 63, 0},   {0, 63, 32},  {0, 63, 63},
                                    {0, 32, 63},  {0, 0, 63},   {32, 0, 63},  {63, 0, 63},
                                    {63, 0, 32},  {40, 26, 13}, {50, 40, 30}, {20, 30, 40}};
    return ramps_of(hues);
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
        auto mix = [&](int c) {
            return static_cast<std::uint8_t>(from[c] + (to[c] - from[c]) * t / 63);
        };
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
            pixels.push_back(
                static_cast<unsigned char>(inside ? ramp * 16 + (31 - x - y / 2) / 3 % 16 : 0));
        }
    }
    return pixels;
}

// A 16 x 16 floor tile: a checker of two ramps.
bytes tile() {
    bytes pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            pixels.push_back(
                static_cast<unsigned char>(((x / 4 + y / 4) % 2 ? 13 : 14) * 16 + (x + y) % 8 + 4));
        }
    }
    return pixels;
}

// 8-bit colours, before they are reduced to the palette.
struct light {
    double red, green, blue;
};

light mix(const light& a, const light& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
            a.blue + (b.blue - a.blue) * t};
}

light scaled(const light& c, double k) { return {c.red * k, c.green * k, c.blue * k}; }

// Only arithmetic and square roots, which every system rounds alike, so that
// the files come out the same byte for byte wherever they are made.
double length(double x, double y) { return std::sqrt(x * x + y * y); }

// Smooth noise from 0 to 1: a lattice of hashed values, blended.
double lattice(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double smooth_noise(double x, double y) {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * sx;
    const double bottom =
        lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Four octaves of it, from 0 to 1.
double clouds(double x, double y) {
    double sum = 0, weight = 0.5, total = 0;
    for (int octave = 0; octave < 4; ++octave) {
        sum += weight * smooth_noise(x, y);
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight /= 2;
    }
    return sum / total;
}

// A lake at dusk under hills, the sun low over them, like a photograph.
std::vector<light> splash_picture(int width, int height) {
    std::vector<light> pixels;
    const double horizon = height * 0.62;
    const double sun_x = width * 0.68, sun_y = height * 0.42;
    auto sky = [&](double x, double y) {
        const light zenith{28, 44, 110}, low{250, 150, 70};
        light c = mix(zenith, low, (y / horizon) * std::sqrt(y / horizon));
        const double d = length(x - sun_x, (y - sun_y) * 1.3);
        c = mix(c, light{255, 236, 170}, 0.9 / (1 + d * d / 300.0));
        if (d < 11) c = light{255, 248, 215};
        const double cloud = clouds(x / 40.0, y / 12.0);
        if (cloud > 0.55)
            c = mix(c, mix(light{120, 70, 90}, light{255, 190, 140}, y / horizon),
                    (cloud - 0.55) * 3);
        return c;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double far_ridge = horizon - 22 - 16 * clouds(x / 70.0, 3.5);
            const double near_ridge = horizon - 4 - 14 * clouds(x / 45.0 + 9, 7.25);
            light c;
            if (y < far_ridge) {
                c = sky(x, y);
            } else if (y < near_ridge) {
                c = mix(light{96, 70, 110}, light{70, 60, 96}, (y - far_ridge) / 30.0);
            } else if (y < horizon) {
                c = mix(light{40, 44, 60}, light{20, 30, 34}, clouds(x / 9.0, y / 9.0));
            } else if (y < height - 26 - 8 * clouds(x / 30.0, 2)) {
                // The water mirrors the sky, broken into ripples.
                const double depth = (y - horizon) / (height - horizon);
                const double ripple = 6 * (clouds(x / 14.0, y / 2.0) - 0.5) * (1 + 4 * depth);
                const double mirrored = std::clamp(2 * horizon - y - 8 + ripple, 0.0, horizon - 1);
                c = scaled(mix(sky(x + ripple, mirrored), light{20, 40, 60}, 0.25 + 0.5 * depth),
                           0.85);
            } else {
                const double grass = clouds(x / 5.0, y / 2.0);
                c = mix(light{22, 40, 14}, light{90, 110, 40}, grass * 1.2 - 0.1);
            }
            // The grain of a photograph.
            const double grain = 14 * (lattice(x + 1000, y + 1000) - 0.5);
            pixels.push_back({c.red + grain, c.green + grain, c.blue + grain});
        }
    }
    return pixels;
}

// A round horned imp, lit from the upper left; outside it, the transparent index.
std::vector<light> imp_sprite(int width, int height, std::vector<bool>& inside) {
    std::vector<light> pixels;
    const light skin{200, 60, 40}, belly{240, 170, 90};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double bx = (x - width / 2.0) / 42.0, by = (y - height * 0.56) / 36.0;
            const double body = bx * bx + by * by;
            const double horn_l = length(x - 34 + (y - 10) * 0.4, (y - 18) * 0.5);
            const double horn_r = length(x - 86 - (y - 10) * 0.4, (y - 18) * 0.5);
            const bool foot = y > 84 && (std::abs(x - 40) < 12 || std::abs(x - 80) < 12);
            const bool horn = y < 30 && y > 4 && (horn_l < 6 || horn_r < 6);
            const bool in = body < 1 || foot || horn;
            inside.push_back(in);
            if (!in) {
                pixels.push_back({0, 0, 0});
                continue;
            }
            const double shade =
                std::clamp(1.1 - 0.55 * (bx + 1) * 0.5 - 0.55 * (by + 1) * 0.5, 0.35, 1.1);
            light c = horn   ? light{230, 220, 190}
                      : foot ? light{90, 30, 30}
                             : mix(skin, belly, (0.5 - body) * 2 * (by > 0));
            c = scaled(c, shade);
            for (const double ex : {44.0, 76.0}) {
                const double e = length(x - ex, y - 44);
                if (e < 8) c = e < 4 ? light{20, 10, 10} : light{250, 240, 120};
            }
            if (std::abs(y - 68 - 0.02 * (x - 60) * (x - 60)) < 1.5 && std::abs(x - 60) < 22)
                c = light{60, 10, 10};
            pixels.push_back(c);
        }
    }
    return pixels;
}

// A mossy stone tile that repeats across a floor.
std::vector<light> moss_tile(int side) {
    std::vector<light> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double n = clouds(x / 8.0 + 3, y / 8.0 + 5);
            const bool joint = x % 32 < 2 || (y + (x / 32) * 16) % 32 < 2;
            pixels.push_back(joint ? light{40, 36, 30}
                                   : mix(light{110, 104, 96}, light{60, 110, 40}, n * 1.6 - 0.5));
        }
    }
    return pixels;
}

zuk::colour six_bit(const light& c) {
    auto level = [](double v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L) >> 2);
    };
    return {level(c.red), level(c.green), level(c.blue)};
}

// The median cut: the colours split, box by box, at the median of the
// channel that spreads widest, until there are `count` boxes; each box's
// colour is the mean of its own.
zuk::palette median_cut(std::vector<zuk::colour> colours, int count) {
    struct box {
        std::size_t begin, end;
    };
    std::vector<box> boxes = {{0, colours.size()}};
    auto spread = [&](const box& b, int& channel) {
        int widest = -1;
        for (int c = 0; c < 3; ++c) {
            std::uint8_t low = 255, high = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                const std::uint8_t v = c == 0   ? colours[i].red
                                       : c == 1 ? colours[i].green
                                                : colours[i].blue;
                low = std::min(low, v);
                high = std::max(high, v);
            }
            if (high - low > widest) {
                widest = high - low;
                channel = c;
            }
        }
        return widest;
    };
    while (static_cast<int>(boxes.size()) < count) {
        std::size_t chosen = boxes.size();
        int chosen_channel = 0;
        long best = 0;
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            int channel = 0;
            const long score =
                static_cast<long>(spread(boxes[k], channel)) *
                static_cast<long>(std::sqrt(static_cast<double>(boxes[k].end - boxes[k].begin)));
            if (boxes[k].end - boxes[k].begin > 1 && score > best) {
                best = score;
                chosen = k;
                chosen_channel = channel;
            }
        }
        if (chosen == boxes.size()) break;
        const box b = boxes[chosen];
        const auto key = [chosen_channel](const zuk::colour& c) {
            return chosen_channel == 0 ? c.red : chosen_channel == 1 ? c.green : c.blue;
        };
        // A total order, so that every sort gives the same boxes.
        std::sort(colours.begin() + static_cast<long>(b.begin),
                  colours.begin() + static_cast<long>(b.end),
                  [&](const zuk::colour& x, const zuk::colour& y) {
                      return std::array{key(x), x.red, x.green, x.blue} <
                             std::array{key(y), y.red, y.green, y.blue};
                  });
        const std::size_t middle = b.begin + (b.end - b.begin) / 2;
        boxes[chosen] = {b.begin, middle};
        boxes.push_back({middle, b.end});
    }
    // Darkest first, as a game's palette often runs.
    std::stable_sort(boxes.begin(), boxes.end(), [&](const box& a, const box& b) {
        const auto light_of = [&](const box& x) {
            long sum = 0;
            for (std::size_t i = x.begin; i < x.end; ++i)
                sum += 3 * colours[i].red + 4 * colours[i].green + 2 * colours[i].blue;
            return static_cast<double>(sum) / static_cast<double>(x.end - x.begin);
        };
        return light_of(a) < light_of(b);
    });
    zuk::palette result{};
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        double sum[3] = {0, 0, 0};
        for (std::size_t i = boxes[k].begin; i < boxes[k].end; ++i) {
            sum[0] += colours[i].red;
            sum[1] += colours[i].green;
            sum[2] += colours[i].blue;
        }
        const double n = static_cast<double>(boxes[k].end - boxes[k].begin);
        result[k] = {static_cast<std::uint8_t>(std::lround(sum[0] / n)),
                     static_cast<std::uint8_t>(std::lround(sum[1] / n)),
                     static_cast<std::uint8_t>(std::lround(sum[2] / n))};
    }
    return result;
}

// The art reduced to the palette's first 255 colours; index 255 is the
// sprite's transparent colour, a magenta that no picture uses.
bytes reduced(const std::vector<light>& pixels, const zuk::palette& colours,
              const std::vector<bool>* inside) {
    zuk::index_set art;
    for (std::size_t i = 0; i < 255; ++i) art.set(i);
    const zuk::colour_matcher matcher(colours, art, zuk::colour_distance::weighted);
    bytes indices;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (inside != nullptr && !(*inside)[i]) {
            indices.push_back(255);
            continue;
        }
        const zuk::colour c = six_bit(pixels[i]);
        indices.push_back(static_cast<unsigned char>(matcher.nearest(c)));
    }
    return indices;
}

bytes art_archive() {
    const std::vector<light> splash = splash_picture(320, 180);
    std::vector<bool> inside;
    const std::vector<light> imp = imp_sprite(120, 96, inside);
    const std::vector<light> moss = moss_tile(64);
    std::vector<zuk::colour> all;
    for (const light& c : splash) all.push_back(six_bit(c));
    for (std::size_t i = 0; i < imp.size(); ++i) {
        if (inside[i]) all.push_back(six_bit(imp[i]));
    }
    for (const light& c : moss) all.push_back(six_bit(c));
    zuk::palette colours = median_cut(all, 255);
    colours[255] = {63, 0, 63};
    return zuk::archive_builder()
        .lump("palette.mas", zuk::palette_block_data(colours))
        .lump("splash.mxs", reduced(splash, colours, nullptr))
        .lump("imp.mxs", reduced(imp, colours, &inside))
        .lump("moss.til", reduced(moss, colours, nullptr))
        .build();
}

// A keep by torchlight: stone, flame, rust, moss, steel and the like.
zuk::palette torchlight() {
    static const int hues[16][3] = {{52, 50, 46}, {63, 40, 16}, {63, 58, 30}, {44, 22, 12},
                                    {30, 42, 20}, {22, 32, 42}, {48, 30, 44}, {42, 44, 54},
                                    {58, 50, 36}, {38, 26, 16}, {24, 42, 40}, {54, 16, 16},
                                    {46, 44, 22}, {30, 30, 36}, {60, 56, 62}, {63, 63, 63}};
    return ramps_of(hues);
}

// A 32 x 32 knight's shield: steel rim, a flame-coloured field shaded from
// its top left, a stone boss; on index 0, which the game draws as nothing.
bytes shield() {
    bytes pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16, dy = y - 15;
            const int round = dx * dx + dy * dy * 5 / 4;
            const int light = std::clamp(15 - (x + y) / 5, 2, 15);
            int index = 0;
            if (round < 36) {
                index = 0 * 16 + std::clamp(light + 1, 0, 15);  // the boss, in stone
            } else if (round < 160) {
                index = (y < 15 ? 1 : 11) * 16 + light;  // the field: flame above, blood below
            } else if (round < 225) {
                index = 7 * 16 + light;  // the rim, in steel
            }
            pixels.push_back(static_cast<unsigned char>(index));
        }
    }
    return pixels;
}

// A 32 x 32 wall tile: courses of stone blocks with dark mortar, lit from
// above, each block's stones of their own grain.
bytes wall() {
    bytes pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int course = y / 8;
            const int shifted = x + (course % 2) * 8;
            const bool mortar = y % 8 == 7 || shifted % 16 == 15;
            const int block = shifted / 16 + course * 3;
            const int grain = (x * 37 + block * 11) % 5;
            const int shade = mortar ? 2 : std::clamp(6 + (31 - y) / 6 + grain, 0, 15);
            pixels.push_back(static_cast<unsigned char>((block % 4 == 3 ? 13 : 0) * 16 + shade));
        }
    }
    return pixels;
}

// The shade table: row r gives each colour of the palette as the palette's
// nearest to that colour at (16 - r) / 16 of its light, so row 0 leaves
// every index as it is.
bytes shade_table(const zuk::palette& colours) {
    bytes table = {'C', 'M', 'A', 'P', 0, 16, 0};  // a 7-byte header
    zuk::index_set every;
    every.set();
    const zuk::colour_matcher matcher(colours, every, zuk::colour_distance::weighted);
    for (int row = 0; row < 16; ++row) {
        for (const zuk::colour& c : colours) {
            const auto dimmed = [&](std::uint8_t v) {
                return static_cast<std::uint8_t>(v * (16 - row) / 16);
            };
            table.push_back(static_cast<unsigned char>(
                matcher.nearest({dimmed(c.red), dimmed(c.green), dimmed(c.blue)})));
        }
    }
    return table;
}

bytes keep_archive() {
    const zuk::palette colours = torchlight();
    return zuk::archive_builder()
        .lump("palette.mas", zuk::palette_block_data(colours))
        .lump("shield.mxs", shield())
        .lump("wall.til", wall())
        .lump("colormap.pal", shade_table(colours))
        .build();
}

bool write(const std::string& path, const bytes& data) {
    return zuk::write_whole_file(path.c_str(), data);
}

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
        !write(dir + "/sunset.mas", zuk::palette_block_data(sunset())) ||
        !write(dir + "/art.zuk", art_archive()) || !write(dir + "/keep.zuk", keep_archive())) {
        std::printf("make_examples: couldn't write to %s\n", dir.c_str());
        return -1;
    }
    return 0;
}
