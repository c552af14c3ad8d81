#include "workflows/lump_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "archive/size_field.h"
#include "palette/palette_block.h"
#include "scratch_dir.h"
#include "test_fixtures.h"
#include "workflows/lag_distances.h"

namespace zuk {
namespace {

using testing::bytes;

// The old palette of the art below: the grey ramp, index i the grey i / 4.
const palette greys = testing::grey_ramp();

// A small pseudo-random number from 0 to n - 1 for a pixel: the grain of a picture.
int grain(int x, int y, int n) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    return static_cast<int>((h >> 13) % static_cast<std::uint32_t>(n));
}

// Art whose width is known: each drawn row by row from a rule for its pixel.
template <typename Pixel>
bytes drawn(int width, int height, Pixel pixel) {
    bytes indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) indices.push_back(static_cast<unsigned char>(pixel(x, y)));
    }
    return indices;
}

// A landscape: level bands of sky darkening upwards, with grain, and a
// hill whose edge rises and falls. Its rows change least along a row.
bytes landscape(int width, int height) {
    return drawn(width, height, [&](int x, int y) {
        const int hill =
            height * 2 / 3 - static_cast<int>(6 * std::sqrt(static_cast<double>((x * 7) % 37)));
        return y > hill ? 40 + grain(x, y, 8) : 200 - 2 * y + grain(x, y, 6);
    });
}

// A sprite: a shaded disc on a transparent index 255.
bytes sprite(int width, int height) {
    return drawn(width, height, [&](int x, int y) {
        const int dx = x - width / 2, dy = y - height / 2;
        return dx * dx + dy * dy < (height / 2 - 2) * (height / 2 - 2) ? 100 + (x + y) % 40 : 255;
    });
}

// Planks: runs of grey 25 rows long, a new shade every 3 pixels across,
// with grain. What changes across a row goes on down it.
bytes planks(int width, int height) {
    return drawn(width, height,
                 [&](int x, int y) { return 90 + grain(x / 3, y / 25, 60) + grain(x, y, 6); });
}

// A texture: smooth waves of grey, with grain.
bytes texture(int width, int height) {
    return drawn(width, height, [&](int x, int y) {
        const double waves =
            std::sin(x / 5.0 + std::cos(y / 9.0) * 2) + std::cos(y / 6.0 + x / 17.0);
        return 120 + static_cast<int>(30 * waves) + grain(x, y, 4);
    });
}

// Bricks: a joint every 32 pixels across and down, the rows of bricks
// offset by half a brick, on a texture. It repeats across within its width.
bytes bricks(int width, int height) {
    const bytes stone = texture(width, height);
    return drawn(width, height, [&](int x, int y) {
        const bool joint = x % 32 < 2 || (y + (x / 32) * 16) % 32 < 2;
        return joint ? 30 : stone[static_cast<std::size_t>(y * width + x)];
    });
}

// Scan lines: every other row of the art darker by `dark` greys, as on a
// screen of the old days, so that the pixel two rows down matches better
// than the one below.
bytes scan_lined(bytes art, int width, int dark) {
    for (std::size_t i = 0; i < art.size(); ++i) {
        if (i / static_cast<std::size_t>(width) % 2 == 1)
            art[i] = static_cast<unsigned char>(std::max(0, art[i] - dark));
    }
    return art;
}

struct known_art {
    const char* art;
    bytes indices;
    std::uint32_t width;
};

std::vector<known_art> art_of_known_widths() {
    return {
        {"a landscape 160 x 90", landscape(160, 90), 160},
        {"a landscape 90 x 160, taller than wide", landscape(90, 160), 90},
        {"a sprite 60 x 48", sprite(60, 48), 60},
        {"a sprite 24 x 40", sprite(24, 40), 24},
        {"a tile 32 x 32", texture(32, 32), 32},
        {"a texture 48 x 256", texture(48, 256), 48},
        {"planks 80 x 60", planks(80, 60), 80},
        {"a brick tile 64 x 64: its joints repeat across, but not its tint", bricks(64, 64), 64},
        {"a scan-lined texture 80 x 60", scan_lined(texture(80, 60), 80, 32), 80},
        {"scan-lined planks 80 x 60", scan_lined(planks(80, 60), 80, 32), 80},
        {"scan-lined planks 96 x 100", scan_lined(planks(96, 100), 96, 48), 96},
        {"a scan-lined landscape 160 x 100", scan_lined(landscape(160, 100), 160, 40), 160},
        {"a scan-lined sprite 60 x 48, faint lines", scan_lined(sprite(60, 48), 60, 8), 60},
        {"a prime size: no width divides it", bytes(1009, 7), 64},
        {"one colour: every width alike, the squarest", bytes(2048, 7), 64},
        {"too small to have 4 rows of 4", bytes(12, 7), 4},
    };
}

TEST(LumpShapes, GuessesTheWidthOfArtWhoseWidthIsKnown) {
    for (const known_art& c : art_of_known_widths()) {
        EXPECT_EQ(guess_width(c.indices, c.indices.size(), greys), c.width) << c.art;
    }
}

TEST(LumpShapes, GuessesFromTheFirstIndicesOfALongLumpAndFitsItsWholeSize) {
    // Only the first 20 rows of a 160 x 900 texture are at hand: the width
    // must divide the whole size, and the rows at hand show which.
    const bytes art = texture(160, 900);
    const bytes first(art.begin(), art.begin() + 160 * 20);
    EXPECT_EQ(guess_width(first, art.size(), greys), 160u);
}

// A lump past 1 MiB is looked at in three runs, a third of a MiB each, from
// its start, its middle and its end; a pixel is compared only within its run.
TEST(LumpShapes, ALargeLumpIsGuessedFromItsStartMiddleAndEnd) {
    const bytes art = texture(1024, 1536);  // 1.5 MiB
    const std::vector<std::span<const unsigned char>> runs = width_sample(art);
    ASSERT_EQ(runs.size(), 3u);
    const std::size_t third = width_sample_bytes / 3;
    EXPECT_EQ(runs[0].data(), art.data());
    EXPECT_EQ(runs[1].data(), art.data() + art.size() / 2 - third / 2);
    EXPECT_EQ(runs[2].data() + runs[2].size(), art.data() + art.size());
    for (const auto& run : runs) EXPECT_EQ(run.size(), third);
    EXPECT_EQ(shape_of({}, "x.mxs", runs, art.size(), old_colour_distances(greys)).width, 1024u);
    // Noise at its start alone does not hide the width the rest shows.
    bytes noisy = art;
    for (std::size_t i = 0; i < third; ++i)
        noisy[i] = static_cast<unsigned char>(grain(static_cast<int>(i), 3, 256));
    EXPECT_EQ(guess_width(width_sample(noisy), noisy.size(), old_colour_distances(greys)), 1024u);
    // A lump of 1 MiB or less is looked at whole.
    const bytes small(width_sample_bytes, 1);
    ASSERT_EQ(width_sample(small).size(), 1u);
    EXPECT_EQ(width_sample(small)[0].size(), small.size());
}

// The colour-index lumps of an archive file, and the colours of its first MAS lump.
struct archive_art {
    std::vector<bytes> lumps;
    palette colours{};
};

archive_art art_of(const std::string& path) {
    const bytes file = testing::read_file(path);
    archive_art art;
    bool palette_found = false;
    for (std::size_t at = 0; at < file.size();) {
        const auto name_end = static_cast<std::size_t>(
            std::find(file.begin() + static_cast<long>(at), file.end(), 0) - file.begin());
        if (name_end + 1 + size_field_bytes > file.size()) break;
        std::string name(file.begin() + static_cast<long>(at),
                         file.begin() + static_cast<long>(name_end));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        const std::size_t size =
            static_cast<std::size_t>(std::max(read_size(&file[name_end + 1]), 0));
        const std::size_t data = name_end + 1 + size_field_bytes;
        if (data + size > file.size()) break;
        const auto first = file.begin() + static_cast<long>(data);
        if (name.ends_with("MXS") || name.ends_with("TIL"))
            art.lumps.emplace_back(first, first + static_cast<long>(size));
        if (name.ends_with("MAS") && !palette_found && size >= palette_block_bytes) {
            palette_block block;
            std::copy_n(first, palette_block_bytes, block.begin());
            art.colours = decode_palette(block);
            palette_found = true;
        }
        at = data + size;
    }
    return art;
}

// Pixels of every index, as the benchmark's archives hold them.
bytes noise(std::size_t count) {
    std::uint32_t state = noise_seed;
    return noise_pixels(state, count);
}

// The sums from the colours' planes are those of the table, a pair at a
// time, at every lag: and so the guess from them is the plain guess's, on
// the art of the tests, of the bundled examples with their own palettes, of
// the benchmark's noise, and of a lump looked at in three runs. Colours
// outside 0-63 take the table.
TEST(LumpShapes, ThePlanesGiveThePlainGuessOnEveryLump) {
    struct lump {
        std::string what;
        bytes indices;
        palette colours;
    };
    std::vector<lump> lumps;
    for (known_art& c : art_of_known_widths())
        lumps.push_back({c.art, std::move(c.indices), greys});
    for (const char* example : {"/examples/example.zuk", "/examples/art.zuk"}) {
        archive_art art = art_of(std::string(ZUK_SOURCE_DIR) + example);
        ASSERT_FALSE(art.lumps.empty()) << example;
        for (bytes& indices : art.lumps)
            lumps.push_back({example, std::move(indices), art.colours});
    }
    // The first lumps of the benchmark's archive, on its palette.
    palette levels{};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels[i] = {static_cast<std::uint8_t>((i >> 6) * 21),
                     static_cast<std::uint8_t>(((i >> 3) & 7) * 9),
                     static_cast<std::uint8_t>((i & 7) * 9)};
    }
    std::uint32_t state = noise_seed;
    for (int n = 0; n < 3; ++n)
        lumps.push_back(
            {"a lump of the benchmark's archive", noise_pixels(state, 64 * 1024), levels});
    lumps.push_back({"a texture of 1.5 MiB", texture(1024, 1536), greys});
    for (const lump& l : lumps) {
        const std::vector<std::span<const unsigned char>> sample = width_sample(l.indices);
        const old_colour_distances distances(l.colours);
        ASSERT_TRUE(lag_distances::colours_fit(l.colours)) << l.what;
        EXPECT_EQ(guess_width(sample, l.indices.size(), distances, lag_sums::planes),
                  guess_width(sample, l.indices.size(), distances, lag_sums::table))
            << l.what;
        // The sums themselves, at the first lags and at the widest.
        const lag_distances planes(sample, l.colours);
        for (const std::size_t lag :
             {1u, 2u, 3u, 4u, 5u, 31u, 32u, 33u, 63u, 64u, 65u, 255u, 4096u}) {
            const std::array<lag_sum, 3> around = planes.around(lag);
            for (std::size_t k = 0; k < 3; ++k) {
                const std::size_t step = lag - 1 + k;
                if (step == 0) continue;
                lag_sum plain;
                for (const std::span<const unsigned char> run : sample) {
                    for (std::size_t i = 0; i + step < run.size(); ++i, ++plain.pairs)
                        plain.distance += static_cast<std::uint64_t>(
                            distances.between[run[i] * std::size_t{256} + run[i + step]]);
                }
                EXPECT_EQ(around[k].distance, plain.distance) << l.what << " lag " << step;
                EXPECT_EQ(around[k].pairs, plain.pairs) << l.what << " lag " << step;
            }
        }
    }
    palette bright = greys;
    bright[9] = {64, 200, 255};
    EXPECT_FALSE(lag_distances::colours_fit(bright));
    const bytes art = scan_lined(texture(80, 60), 80, 32);
    for (bytes indices : {art, noise(4096)}) {
        std::replace(indices.begin(), indices.end(), static_cast<unsigned char>(indices[7]),
                     static_cast<unsigned char>(9));
        const std::span<const unsigned char> whole[] = {indices};
        const old_colour_distances distances(bright);
        EXPECT_EQ(guess_width(whole, indices.size(), distances),
                  guess_width(whole, indices.size(), distances, lag_sums::table));
    }
}

TEST(LumpShapes, SquareWidthWhenNoWidthFits) {
    const struct {
        std::size_t bytes;
        std::uint32_t width;
    } cases[] = {
        {4096, 64},                      // a square: 64 x 64
        {16, 4},    {1, 1}, {2048, 64},  // 64 x 32
        {1000, 40},                      // the smallest divisor above 31.6
        {7, 64},                         // a prime: rows of 64
        {0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(square_width(c.bytes), c.width) << c.bytes;
}

named_width named(const char* name, std::uint32_t width, bool dither = true, bool wrap = true,
                  std::optional<dither_method> method = std::nullopt) {
    return {name, width, dither, wrap, method};
}

TEST(LumpShapes, AGivenWidthComesFromTheNameThenTheWidthForEveryLumpThenTheGuess) {
    const bytes art = sprite(60, 48);
    lump_shapes shapes;
    // A later line of the same name adds its words to the first's width.
    shapes.named = {named("HERO.MXS", 30), named("HERO.MXS", 20, false, true),
                    named("FLOOR.TIL", 16, true, false, dither_method::ordered)};
    const struct {
        const char* name;
        std::uint32_t every;
        std::uint32_t width;
        bool guessed, dither, wrap;
        std::optional<dither_method> method;
    } cases[] = {
        {"hero.mxs", 0, 30, false, false, true, {}},  // any case; the first named width
        {"FLOOR.TIL", 90, 16, false, true, false, dither_method::ordered},
        {"IMP.MXS", 90, 90, false, true, true, {}},
        {"IMP.MXS", 0, 60, true, true, true, {}},
    };
    for (const auto& c : cases) {
        shapes.every = c.every;
        const lump_shape shape = shape_of(shapes, c.name, art, art.size(), greys);
        EXPECT_EQ(shape.width, c.width) << c.name;
        EXPECT_EQ(shape.guessed, c.guessed) << c.name;
        EXPECT_EQ(shape.dither, c.dither) << c.name;
        EXPECT_EQ(shape.wrap, c.wrap) << c.name;
        EXPECT_EQ(shape.method, c.method) << c.name;
    }
}

TEST(LumpShapes, ReadsAShapesFileOrNamesTheLineAtFault) {
    const struct {
        const char* text;
        std::vector<named_width> widths;
        int fault_line;
        std::string bad_width;
    } cases[] = {
        {"hero.mxs 32\n# the title screen\n\n  TITLE.MXS\t320  # wide\r\nmy lump.til 64",
         {named("HERO.MXS", 32), named("TITLE.MXS", 320), named("MY LUMP.TIL", 64)},
         0,
         ""},
        // The words after the width, in any order.
        {"hud.mxs 64 nodither\nfloor.til 32 nowrap ordered\nwalk.mxs 16 ordered nodither nowrap\n"
         "nowrap.til 8",
         {named("HUD.MXS", 64, false), named("FLOOR.TIL", 32, true, false, dither_method::ordered),
          named("WALK.MXS", 16, false, false, dither_method::ordered), named("NOWRAP.TIL", 8)},
         0,
         ""},
        {"hero.mxs nowrap", {}, 1, ""},
        {"hero.mxs 32 search", {}, 1, "search"},
        {"", {}, 0, ""},
        {"hero.mxs 32\nfloor.til\n", {}, 2, ""},
        {"hero.mxs 32\n  32\n", {}, 2, ""},
        {"a.mxs 0", {}, 1, "0"},
        {"a.mxs 4097", {}, 1, "4097"},
        {"a.mxs 12px", {}, 1, "12px"},
    };
    for (const auto& c : cases) {
        const shapes_text_result result = parse_shapes_text(c.text);
        EXPECT_EQ(result.fault_line, c.fault_line) << c.text;
        EXPECT_EQ(result.bad_width, c.bad_width) << c.text;
        if (c.fault_line != 0) continue;
        ASSERT_EQ(result.widths.size(), c.widths.size()) << c.text;
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            EXPECT_EQ(result.widths[i].name, c.widths[i].name) << c.text;
            EXPECT_EQ(result.widths[i].width, c.widths[i].width) << c.text;
            EXPECT_EQ(result.widths[i].dither, c.widths[i].dither) << c.text;
            EXPECT_EQ(result.widths[i].wrap, c.widths[i].wrap) << c.text;
            EXPECT_EQ(result.widths[i].method, c.widths[i].method) << c.text;
        }
    }
}

}  // namespace
}  // namespace zuk
