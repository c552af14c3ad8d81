#include "zukpal/lump_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "archive_builder.h"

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

TEST(LumpShapes, GuessesTheWidthOfArtWhoseWidthIsKnown) {
    const struct {
        const char* art;
        bytes indices;
        std::uint32_t width;
    } cases[] = {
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
    for (const auto& c : cases) {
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

TEST(LumpShapes, AGivenWidthComesFromTheNameThenTheWidthForEveryLumpThenTheGuess) {
    const bytes art = sprite(60, 48);
    lump_shapes shapes;
    shapes.named = {{"HERO.MXS", 30}, {"HERO.MXS", 20}, {"FLOOR.TIL", 16}};
    const struct {
        const char* name;
        std::uint32_t every;
        lump_shape shape;
    } cases[] = {
        {"hero.mxs", 0, {30, false}},  // any case; the first named width
        {"FLOOR.TIL", 90, {16, false}},
        {"IMP.MXS", 90, {90, false}},
        {"IMP.MXS", 0, {60, true}},
    };
    for (const auto& c : cases) {
        shapes.every = c.every;
        const lump_shape shape = shape_of(shapes, c.name, art, art.size(), greys);
        EXPECT_EQ(shape.width, c.shape.width) << c.name;
        EXPECT_EQ(shape.guessed, c.shape.guessed) << c.name;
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
         {{"HERO.MXS", 32}, {"TITLE.MXS", 320}, {"MY LUMP.TIL", 64}},
         0,
         ""},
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
        }
    }
}

}  // namespace
}  // namespace zuk
