// New art onto a palette: against a plain search, with transparency and
// with the error spread.
#include "palette/art_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "plain_search.h"

namespace zuk {
namespace {

rgba_picture picture(std::uint32_t width, std::uint32_t height) {
    return {width, height, std::vector<std::uint8_t>(4 * std::size_t{width} * height, 255)};
}

void set(rgba_picture& p, std::uint32_t x, std::uint32_t y, std::uint8_t r, std::uint8_t g,
         std::uint8_t b, std::uint8_t a = 255) {
    std::uint8_t* at = &p.pixels[4 * (std::size_t{y} * p.width + x)];
    at[0] = r;
    at[1] = g;
    at[2] = b;
    at[3] = a;
}

TEST(ArtMapping, EachPixelIsThePlainSearchOfItsSixBitColour) {
    std::mt19937 random(5);
    palette colours{};
    for (colour& c : colours) {
        c = {static_cast<std::uint8_t>(random() % 64), static_cast<std::uint8_t>(random() % 64),
             static_cast<std::uint8_t>(random() % 64)};
    }
    colours[201] = colours[101];  // a tie
    rgba_picture art = picture(13, 7);
    for (std::uint32_t y = 0; y < art.height; ++y) {
        for (std::uint32_t x = 0; x < art.width; ++x) {
            set(art, x, y, static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                static_cast<std::uint8_t>(random()));
        }
    }
    set(art, 3, 3, eight_bit(colours[101].red), eight_bit(colours[101].green),
        eight_bit(colours[101].blue));
    for (const colour_distance distance : {colour_distance::weighted, colour_distance::oklab}) {
        art_options options;
        options.distance = distance;
        for (std::size_t i = 0; i < 256; i += 5) options.targets.reset(i);
        const mapped_art mapped = map_art(art, colours, options);
        ASSERT_TRUE(mapped.ok);
        ASSERT_EQ(mapped.indices.size(), std::size_t{13 * 7});
        for (std::size_t i = 0; i < mapped.indices.size(); ++i) {
            const std::uint8_t* p = &art.pixels[4 * i];
            const colour six{static_cast<std::uint8_t>(p[0] >> 2),
                             static_cast<std::uint8_t>(p[1] >> 2),
                             static_cast<std::uint8_t>(p[2] >> 2)};
            EXPECT_EQ(mapped.indices[i],
                      testing::plain_search(colours, options.targets, distance, six))
                << "pixel " << i << ", distance " << distance_title(distance);
        }
        EXPECT_EQ(mapped.indices[3 * 13 + 3], 101);
    }
}

TEST(ArtMapping, TransparentPixelsNeedAnIndexAndTakeNoPartInTheDither) {
    palette colours{};
    colours.fill({63, 63, 63});
    colours[3] = {4, 4, 4};
    colours[9] = {0, 0, 0};
    rgba_picture art = picture(3, 2);
    set(art, 0, 0, 0, 0, 0);
    set(art, 1, 0, 0, 0, 0, 128);  // opaque from 128 on
    set(art, 2, 0, 0, 0, 0, 127);
    set(art, 0, 1, 0, 0, 0, 0);
    art_options options;
    const mapped_art refused = map_art(art, colours, options);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.bad_x, 2u);
    EXPECT_EQ(refused.bad_y, 0u);

    // Black is colour 9 of the targets, but the transparent index is never
    // given to an opaque pixel: the black ones go to 3, the next nearest;
    // the rest of the picture is white.
    EXPECT_EQ(map_art(art, colours, {.transparent = 4}).indices,
              (std::vector<unsigned char>{9, 9, 4, 4, 0, 0}));
    options.transparent = 9;
    const mapped_art mapped = map_art(art, colours, options);
    ASSERT_TRUE(mapped.ok);
    EXPECT_EQ(mapped.indices, (std::vector<unsigned char>{3, 3, 9, 9, 0, 0}));

    // 6-bit 24 goes to black, owing +24; dithered, the next pixel then goes
    // to white. A transparent pixel between them takes none of the error.
    palette two{};
    two[1] = {63, 63, 63};
    art_options dither;
    dither.dither = true;
    dither.transparent = 5;
    dither.targets = index_set().set(0).set(1);
    rgba_picture pair = picture(2, 1);
    set(pair, 0, 0, 96, 96, 96);
    set(pair, 1, 0, 96, 96, 96);
    EXPECT_EQ(map_art(pair, two, dither).indices, (std::vector<unsigned char>{0, 1}));
    rgba_picture apart = picture(3, 1);
    set(apart, 0, 0, 96, 96, 96);
    set(apart, 1, 0, 96, 96, 96, 0);
    set(apart, 2, 0, 96, 96, 96);
    EXPECT_EQ(map_art(apart, two, dither).indices, (std::vector<unsigned char>{0, 5, 0}));
}

// A 2 x 2 grey picture dithered onto black and white, worked through by
// hand with Floyd and Steinberg's weights (7/16 to the right, 3/16 below to
// the left, 5/16 below, 1/16 below to the right), in 6-bit values:
//   (0, 0)  26                             -> black, error +26
//   (1, 0)  26 + 26 * 7/16 = 37.4          -> white, error 37.4 - 63 = -25.6
//   (0, 1)  32 + 26 * 5/16 - 25.6 * 3/16 = 35.3  -> white
//   (1, 1)  0 + 26/16 - 25.6 * 5/16 - ...  -> black
// Each pixel alone would be black, black, white, black; with 3/16 and 5/16
// the other way round, (0, 1) would be 32 + 4.9 - 8.0 = 28.9 and black.
TEST(ArtMapping, DitherSpreadsTheErrorByFloydAndSteinbergsWeights) {
    palette black_and_white{};
    black_and_white[1] = {63, 63, 63};
    rgba_picture grey = picture(2, 2);
    set(grey, 0, 0, 104, 104, 104);  // 6-bit 26
    set(grey, 1, 0, 104, 104, 104);
    set(grey, 0, 1, 128, 128, 128);  // 6-bit 32
    set(grey, 1, 1, 0, 0, 0);
    art_options options;
    options.targets = index_set().set(0).set(1);
    options.dither = true;
    EXPECT_EQ(map_art(grey, black_and_white, options).indices,
              (std::vector<unsigned char>{0, 1, 1, 0}));
    options.dither = false;
    EXPECT_EQ(map_art(grey, black_and_white, options).indices,
              (std::vector<unsigned char>{0, 0, 1, 0}));
}

// A grey ramp onto four greys: dithered, the mean of each column comes
// nearer to the ramp than without, and every index is one of the targets.
TEST(ArtMapping, DitherBringsTheMeanColourNearer) {
    palette greys{};
    for (std::size_t i = 0; i < greys.size(); ++i) {
        const auto v = static_cast<std::uint8_t>(i / 4);
        greys[i] = {v, v, v};
    }
    const index_set targets = index_set().set(0).set(84).set(168).set(252);  // 0, 21, 42, 63
    constexpr std::uint32_t width = 64, height = 16;
    rgba_picture ramp = picture(width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint8_t>(x * 4);
            set(ramp, x, y, v, v, v);
        }
    }
    const auto mean_error = [&](bool dither) {
        art_options options;
        options.targets = targets;
        options.dither = dither;
        const mapped_art mapped = map_art(ramp, greys, options);
        EXPECT_TRUE(mapped.ok);
        double total = 0;
        for (std::uint32_t x = 0; x < width; ++x) {
            double column = 0;
            for (std::uint32_t y = 0; y < height; ++y) {
                const unsigned char index = mapped.indices[y * width + x];
                EXPECT_TRUE(targets.test(index))
                    << "index " << int{index} << " at " << x << ", " << y;
                column += greys[index].red;
            }
            total += std::abs(column / height - x);
        }
        return total / width;
    };
    const double plain = mean_error(false);
    const double dithered = mean_error(true);
    EXPECT_GT(plain, 4.0);
    EXPECT_LT(dithered, plain / 3) << "without: " << plain << ", dithered: " << dithered;
}

}  // namespace
}  // namespace zuk
