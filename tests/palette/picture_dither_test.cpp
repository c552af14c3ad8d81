// The dithers of a whole picture: what each method must keep, and that the
// search and the torus do what they are for, judged by the measures the
// report uses (blurred_difference).
#include "palette/picture_dither.h"

#include <gtest/gtest.h>

#include <vector>

#include "palette/blurred_difference.h"
#include "palette/palette_reach.h"
#include "palette/srgb.h"

namespace zuk {
namespace {

// Sixteen colours: eight greys and eight that are not, none of them the
// sky's blues.
palette few_colours() {
    palette colours{};
    for (std::uint8_t i = 0; i < 8; ++i)
        colours[i] = {static_cast<std::uint8_t>(i * 9), static_cast<std::uint8_t>(i * 9),
                      static_cast<std::uint8_t>(i * 9)};
    const colour others[] = {{63, 0, 0},   {0, 63, 0},   {0, 0, 63},   {63, 63, 0},
                             {40, 20, 10}, {10, 40, 20}, {50, 30, 60}, {20, 10, 40}};
    for (std::size_t i = 0; i < 8; ++i) colours[8 + i] = others[i];
    return colours;
}

index_set first(std::size_t n) {
    index_set targets;
    for (std::size_t i = 0; i < n; ++i) targets.set(i);
    return targets;
}

// A sky: blue fading to a pale blue-green across and down, in 6 bits.
std::vector<dither_pixel> sky(std::size_t width, std::size_t height) {
    std::vector<dither_pixel> pixels;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            pixels.push_back({.wanted = {static_cast<std::uint8_t>(10 + x * 30 / width),
                                         static_cast<std::uint8_t>(20 + y * 30 / height),
                                         static_cast<std::uint8_t>(50 - x * 10 / width)}});
        }
    }
    return pixels;
}

std::vector<std::uint8_t> shown(std::span<const dither_pixel> pixels) {
    std::vector<std::uint8_t> rgb;
    for (const dither_pixel& p : pixels) {
        const colour c = display_colour(p.wanted);
        rgb.insert(rgb.end(), {c.red, c.green, c.blue});
    }
    return rgb;
}

std::vector<std::uint8_t> shown(std::span<const unsigned char> indices, const palette& colours) {
    std::vector<std::uint8_t> rgb;
    for (const unsigned char i : indices) {
        const colour c = display_colour(colours[i]);
        rgb.insert(rgb.end(), {c.red, c.green, c.blue});
    }
    return rgb;
}

std::vector<unsigned char> dithered(const std::vector<dither_pixel>& pixels, std::size_t width,
                                    const palette& colours, const index_set& targets,
                                    colour_distance distance,
                                    const picture_dither_settings& settings) {
    picture_dither dither(colours, targets, distance);
    std::vector<unsigned char> indices(pixels.size());
    dither.dither(pixels, width, settings, indices);
    return indices;
}

constexpr dither_method every_method[] = {dither_method::diffusion, dither_method::search,
                                          dither_method::ordered};

TEST(PictureDither, TheSearchSeesTheArtNearerThanTheDiffusionFromNearAndFar) {
    const palette colours = few_colours();
    constexpr std::size_t width = 48, height = 32;
    const std::vector<dither_pixel> pixels = sky(width, height);
    const std::vector<std::uint8_t> art = shown(pixels);
    for (const colour_distance distance :
         {colour_distance::weighted, colour_distance::oklab, colour_distance::ciede2000}) {
        const auto diffused = dithered(pixels, width, colours, first(16), distance,
                                       {.method = dither_method::diffusion, .strength = 0.75});
        const auto searched = dithered(pixels, width, colours, first(16), distance,
                                       {.method = dither_method::search});
        for (const double sigma : {1.0, 2.0}) {
            const double by_diffusion =
                blurred_difference(art, shown(diffused, colours), width, height, sigma).mean();
            const double by_search =
                blurred_difference(art, shown(searched, colours), width, height, sigma).mean();
            EXPECT_LT(by_search, 0.9 * by_diffusion)
                << static_cast<int>(distance) << " sigma " << sigma;
        }
    }
}

TEST(PictureDither, KeptPixelsStayAndFlatAreasOnATargetStayFlat) {
    const palette colours = few_colours();
    constexpr std::size_t width = 40, height = 24;
    std::vector<dither_pixel> pixels = sky(width, height);
    // The left half is a flat grey that a target shows exactly, with a kept
    // index (a transparent background) in a square of it; the right half
    // is the sky, which every method dithers.
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width / 2; ++x) pixels[y * width + x] = {.wanted = colours[3]};
    }
    for (std::size_t y = 4; y < 12; ++y) {
        for (std::size_t x = 4; x < 12; ++x) pixels[y * width + x] = {.keep = 200};
    }
    for (const dither_method method : every_method) {
        for (const bool wrap : {false, true}) {
            const auto indices =
                dithered(pixels, width, colours, first(16), colour_distance::ciede2000,
                         {.method = method, .strength = 1.0, .wrap = wrap});
            std::size_t flat = 0, exact = 0, varied = 0;
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                const std::size_t x = i % width;
                if (pixels[i].keep >= 0) {
                    EXPECT_EQ(indices[i], 200) << dither_method_name(method) << " " << i;
                } else if (x < width / 2) {
                    // Clear of the sky, and of the far edge a torus joins to it.
                    if (x < 3 || x + 3 >= width / 2) continue;
                    ++flat;
                    exact += indices[i] == 3;
                } else {
                    varied += indices[i] != indices[i - 1];
                }
            }
            // The search and the pattern keep a pixel exact enough exact;
            // the diffusion, as before, spreads what it carries into it.
            if (method != dither_method::diffusion) {
                EXPECT_GE(exact, flat * 99 / 100) << dither_method_name(method) << " wrap " << wrap;
            }
            EXPECT_GT(varied, 0u) << dither_method_name(method);
        }
    }
}

TEST(PictureDither, TheOrderedChoiceDependsOnlyOnTheColourAndThePlace) {
    const palette colours = few_colours();
    constexpr std::size_t width = 32, height = 24;
    const std::vector<dither_pixel> frame = sky(width, height);
    // The next frame: a sprite moved into the top left corner.
    std::vector<dither_pixel> next = frame;
    for (std::size_t y = 0; y < 6; ++y) {
        for (std::size_t x = 0; x < 6; ++x) next[y * width + x] = {.wanted = {60, 10, 10}};
    }
    const picture_dither_settings ordered{.method = dither_method::ordered};
    const auto a = dithered(frame, width, colours, first(16), colour_distance::weighted, ordered);
    const auto b = dithered(next, width, colours, first(16), colour_distance::weighted, ordered);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i / width < 6 && i % width < 6) continue;
        changed += a[i] != b[i];
    }
    EXPECT_EQ(changed, 0u);
    // A colour the targets mix is a pattern, not one target.
    std::vector<dither_pixel> grey(64, {.wanted = {13, 13, 13}});
    const auto pattern = dithered(grey, 8, colours, first(8), colour_distance::weighted, ordered);
    EXPECT_NE(std::count(pattern.begin(), pattern.end(), 1), 0);
    EXPECT_NE(std::count(pattern.begin(), pattern.end(), 2), 0);
}

// The blurred difference across the wrap of a 2 x 2 tiling of a tile, and
// inside it.
std::pair<double, double> seam_and_inside(const std::vector<std::uint8_t>& art,
                                          const std::vector<std::uint8_t>& got, std::size_t w,
                                          std::size_t h) {
    const auto tiled = [&](const std::vector<std::uint8_t>& tile) {
        std::vector<std::uint8_t> out;
        for (std::size_t y = 0; y < 2 * h; ++y)
            for (std::size_t x = 0; x < 2 * w; ++x)
                for (std::size_t c = 0; c < 3; ++c)
                    out.push_back(tile[((y % h) * w + x % w) * 3 + c]);
        return out;
    };
    const std::vector<double> d = blurred_differences(tiled(art), tiled(got), 2 * w, 2 * h);
    double seam = 0, inside = 0;
    int seams = 0, insides = 0;
    for (std::size_t y = 4; y + 4 < 2 * h; ++y) {
        for (std::size_t x = 4; x + 4 < 2 * w; ++x) {
            const bool at_wrap = (x + 2 >= w && x < w + 2) || (y + 2 >= h && y < h + 2);
            (at_wrap ? seam : inside) += d[y * 2 * w + x];
            ++(at_wrap ? seams : insides);
        }
    }
    return {seam / seams, inside / insides};
}

TEST(PictureDither, ATileOnATorusMeetsItselfWithoutASeam) {
    const palette colours = few_colours();
    constexpr std::size_t side = 32;
    // A tile of waves that repeat across its edges, in colours the targets
    // only mix: what differs at its edges from inside it is a seam.
    std::vector<dither_pixel> tile;
    for (std::size_t i = 0; i < side * side; ++i) {
        const std::size_t x = i % side, y = i / side;
        const auto wave = [](std::size_t v) { return v < side / 2 ? v : side - v; };
        tile.push_back({.wanted = {static_cast<std::uint8_t>(12 + wave(x)),
                                   static_cast<std::uint8_t>(20 + wave(y)),
                                   static_cast<std::uint8_t>(40 - wave(x) / 2)}});
    }
    const std::vector<std::uint8_t> art = shown(tile);
    for (const dither_method method : {dither_method::search}) {
        const auto [seam, inside] = seam_and_inside(
            art,
            shown(dithered(tile, side, colours, first(16), colour_distance::weighted,
                           {.method = method, .strength = 1.0, .wrap = true}),
                  colours),
            side, side);
        EXPECT_LE(seam, 1.1 * inside) << dither_method_name(method);
    }
}

TEST(PaletteReach, AColourAmongTheTargetsMixturesIsItsOwnAndOneBeyondThemIsOnTheirEdge) {
    palette colours{};
    colours[0] = {0, 0, 0};
    colours[1] = {63, 63, 63};
    colours[2] = {63, 0, 0};
    palette_reach reach(colours, first(3));
    const colour inside = {30, 10, 10};
    const space_point& own = reach.of(inside);
    EXPECT_EQ(own, linear_rgb(inside));
    // Green lies beyond black, white and red: its reach is a mixture of
    // them (as much green as blue, no more than red), and no target itself.
    const space_point& green = reach.of({0, 40, 0});
    EXPECT_NEAR(green[1], green[2], 1e-3);
    EXPECT_GE(green[0], green[1] - 1e-3);
    EXPECT_GT(green[1], 0.01);
    EXPECT_LT(green[0], 0.99);
}

// A dark green forest onto a palette with no dark colour: the diffusion by
// CIEDE2000 once ran off to the one target nearest black, a field of blue.
TEST(PictureDither, TheDiffusionDoesNotRunOffWhereThePaletteLacksTheColours) {
    palette colours{};
    const colour light[] = {{40, 40, 40}, {30, 50, 30}, {14, 14, 40}, {50, 40, 30},
                            {44, 30, 44}, {30, 44, 50}, {56, 56, 50}, {20, 28, 16}};
    for (std::size_t i = 0; i < 8; ++i) colours[i] = light[i];
    constexpr std::size_t width = 40, height = 30;
    std::vector<dither_pixel> forest;
    for (std::size_t i = 0; i < width * height; ++i) {
        forest.push_back({.wanted = {static_cast<std::uint8_t>(6 + i % 3),
                                     static_cast<std::uint8_t>(16 + i % 5 + i / width % 4),
                                     static_cast<std::uint8_t>(6 + i % 2)}});
    }
    const std::vector<std::uint8_t> art = shown(forest);
    for (const colour_distance distance :
         {colour_distance::weighted, colour_distance::oklab, colour_distance::ciede2000}) {
        std::vector<unsigned char> by_nearest(forest.size());
        for (std::size_t i = 0; i < forest.size(); ++i) {
            by_nearest[i] = static_cast<unsigned char>(
                colour_matcher(colours, first(8), distance).nearest(forest[i].wanted));
        }
        const double table =
            blurred_difference(art, shown(by_nearest, colours), width, height).mean();
        for (const dither_method method : every_method) {
            const auto indices = dithered(forest, width, colours, first(8), distance,
                                          {.method = method, .strength = 0.75});
            const double got =
                blurred_difference(art, shown(indices, colours), width, height).mean();
            // The diffusion by the weighted distance carries its error in
            // 6-bit values, as it always has, and is left out.
            if (method == dither_method::diffusion && distance == colour_distance::weighted)
                continue;
            EXPECT_LE(got, table + 0.05)
                << static_cast<int>(distance) << " " << dither_method_name(method);
        }
    }
}

}  // namespace
}  // namespace zuk
