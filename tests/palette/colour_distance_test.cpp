// The two distances that choose a colour, and OKLab itself.
#include "palette/colour_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "palette/bestfit.h"
#include "palette/oklab.h"
#include "plain_search.h"

namespace zuk {
namespace {

TEST(ColourDistance, NamesAsTheOptionTakesThem) {
    // The parser returns an optional, and an empty one equals no distance, so a refused name fails
    // here too.
    EXPECT_EQ(parse_colour_distance("weighted"), colour_distance::weighted);
    EXPECT_EQ(parse_colour_distance("oklab"), colour_distance::oklab);
    EXPECT_EQ(parse_colour_distance("ciede2000"), colour_distance::ciede2000);
    // A name must match whole and in lower case: a capital, a trailing space or a short form gives
    // no value rather than a near guess.
    for (const char* wrong : {"", "OKLab", "Weighted", "oklab ", "CIEDE2000", "de00"}) {
        EXPECT_EQ(parse_colour_distance(wrong), std::nullopt) << wrong;
    }
    EXPECT_STREQ(distance_title(colour_distance::weighted), "the weighted distance");
    EXPECT_STREQ(distance_title(colour_distance::oklab), "the OKLab distance");
    EXPECT_STREQ(distance_title(colour_distance::ciede2000), "CIEDE2000");
}

// White and the primaries, as OKLab's author publishes them.
TEST(ColourDistance, OklabOfWhiteAndThePrimaries) {
    // Each channel is 0 or 63, the ends of the range, where the transfer function gives 0 or 1.
    // These rows therefore test the matrices and cube roots, and say nothing about the curve
    // between.
    const struct {
        colour c;
        oklab expected;
    } cases[] = {
        {{63, 63, 63}, {1.0, 0.0, 0.0}},
        {{63, 0, 0}, {0.627955, 0.224863, 0.125846}},
        {{0, 63, 0}, {0.866440, -0.233888, 0.179498}},
        {{0, 0, 63}, {0.452014, -0.032457, -0.311528}},
        {{0, 0, 0}, {0.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        const oklab got = oklab_of(c.c);
        EXPECT_NEAR(got.l, c.expected.l, 1e-4)
            << int{c.c.red} << " " << int{c.c.green} << " " << int{c.c.blue};
        EXPECT_NEAR(got.a, c.expected.a, 1e-4)
            << int{c.c.red} << " " << int{c.c.green} << " " << int{c.c.blue};
        EXPECT_NEAR(got.b, c.expected.b, 1e-4)
            << int{c.c.red} << " " << int{c.c.green} << " " << int{c.c.blue};
    }
}

// OKLab from 8-bit sRGB the long way: the sRGB transfer function undone,
// then OKLab's two published matrices with a cube root between them.
oklab published_oklab(double red, double green, double blue) {
    // The curve is a straight line near black and a power above it. The limit 0.04045 is about
    // 10.3 of 255, so an 8-bit 4 is divided by 12.92 while 32 takes the power.
    const auto linear = [](double c) {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(red), g = linear(green), b = linear(blue);
    // Each row of these weights sums to 1, so a grey gives equal l, m and s. The last two rows of
    // the second matrix sum to 0, which leaves a grey with a and b at nearly zero.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// Colours between black and full, where sRGB's transfer function counts:
// 6-bit 8 widens to 32 (L 0.2435, not the 0.5007 of the cube root of 32/255).
TEST(ColourDistance, OklabOfGreysAndColoursByThePublishedMatrices) {
    // The 8-bit values are v * 4 + v / 16 in whole numbers: 50 becomes 200 + 3 = 203, and 62
    // becomes 248 + 3 = 251. Written out by hand, they check the widening inside oklab_of as well
    // as its matrices.
    const struct {
        colour six_bit;
        double red, green, blue;  // the same, widened to 8 bits
    } cases[] = {
        {{8, 8, 8}, 32, 32, 32},
        {{32, 32, 32}, 130, 130, 130},
        {{50, 30, 10}, 203, 121, 40},
        {{1, 62, 33}, 4, 251, 134},
    };
    for (const auto& c : cases) {
        const oklab got = oklab_of(c.six_bit);
        const oklab expected = published_oklab(c.red, c.green, c.blue);
        EXPECT_NEAR(got.l, expected.l, 1e-6) << c.red << " " << c.green << " " << c.blue;
        EXPECT_NEAR(got.a, expected.a, 1e-6) << c.red << " " << c.green << " " << c.blue;
        EXPECT_NEAR(got.b, expected.b, 1e-6) << c.red << " " << c.green << " " << c.blue;
    }
    // A fixed figure, so that a mistake shared by oklab_of and published_oklab would still show.
    EXPECT_NEAR(oklab_of({8, 8, 8}).l, 0.2435, 1e-4);
}

// A palette of random colours with repeats, so that ties occur, and every
// third entry left out of the targets.
struct search_case {
    palette colours{};
    index_set targets;
};

search_case random_case() {
    search_case c;
    // The fixed seed makes each call return the same case, and taking the generator's output
    // modulo 64 keeps it the same under any standard library.
    std::mt19937 random(23);
    for (std::size_t i = 0; i < c.colours.size(); ++i) {
        // From 128 on, each even entry copies the one 100 below it, which is already filled: 130
        // repeats 30, and 228 repeats 128, itself a copy of 28.
        c.colours[i] = i >= 128 && i % 2 == 0 ? c.colours[i - 100]
                                              : colour{static_cast<std::uint8_t>(random() % 64),
                                                       static_cast<std::uint8_t>(random() % 64),
                                                       static_cast<std::uint8_t>(random() % 64)};
        // Since 100 is not a multiple of 3, a copy and its source may differ in being targets: 134
        // and 34 are both in, but 130 is in while 30 is out.
        c.targets.set(i, i % 3 != 0);
    }
    return c;
}

int brute_force_oklab(const search_case& c, const colour& target) {
    return testing::plain_search(c.colours, c.targets, colour_distance::oklab, target);
}

TEST(ColourDistance, EachMatcherAgainstItsPlainSearch) {
    const search_case c = random_case();
    const colour_matcher oklab_matcher(c.colours, c.targets, colour_distance::oklab);
    const colour_matcher weighted_matcher(c.colours, c.targets, colour_distance::weighted);
    const colour_matcher ciede2000_matcher(c.colours, c.targets, colour_distance::ciede2000);
    // Steps of 3 take in both 0 and 63: 22 values a channel, 10648 colours put to each matcher.
    for (int r = 0; r < 64; r += 3) {
        for (int g = 0; g < 64; g += 3) {
            for (int b = 0; b < 64; b += 3) {
                const colour target{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                    static_cast<std::uint8_t>(b)};
                // ASSERT ends the test at the first mismatch, since one wrong rule could otherwise
                // report thousands of colours.
                ASSERT_EQ(oklab_matcher.nearest(target), brute_force_oklab(c, target))
                    << r << " " << g << " " << b;
                ASSERT_EQ(
                    weighted_matcher.nearest(target),
                    testing::plain_search(c.colours, c.targets, colour_distance::weighted, target))
                    << r << " " << g << " " << b;
                ASSERT_EQ(
                    ciede2000_matcher.nearest(target),
                    testing::plain_search(c.colours, c.targets, colour_distance::ciede2000, target))
                    << r << " " << g << " " << b;
            }
        }
    }
    // A colour held twice among the targets goes to the lower index.
    for (std::size_t i = 130; i < 256; i += 2) {
        const int lower = static_cast<int>(i) - 100;
        // Pairs with one half outside the targets are passed over, as they make no tie.
        if (c.targets.test(static_cast<std::size_t>(lower)) && c.targets.test(i)) {
            // At most, not equal: an unrelated random entry further down may happen to hold the
            // same colour.
            EXPECT_LE(oklab_matcher.nearest(c.colours[i]), lower) << i;
            EXPECT_LE(ciede2000_matcher.nearest(c.colours[i]), lower) << i;
        }
    }
}

TEST(ColourDistance, ChosenColoursByOklabKeepWhatIsKept) {
    const search_case c = random_case();
    palette old_colours{};
    for (std::size_t i = 0; i < old_colours.size(); ++i) {
        // Red cycles every 64 entries, green rises by one every four and blue runs against red, so
        // no two old colours are alike: entry 70 is (6, 17, 57).
        old_colours[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 4),
                          static_cast<std::uint8_t>(63 - i % 64)};
    }
    remap_choices choices;
    choices.targets = c.targets;
    // A kept index maps to itself without a search, whatever colour the new palette holds there.
    choices.keep.set(7);
    choices.distance = colour_distance::oklab;
    const remap_table table = build_maptable(old_colours, c.colours, choices);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i], i == 7 ? 7 : brute_force_oklab(c, old_colours[i])) << i;
    }
    choices.distance = colour_distance::weighted;
    // The same choices under the other distance must give a different table, which shows that the
    // distance reaches the search and is not ignored.
    EXPECT_NE(build_maptable(old_colours, c.colours, choices), table);
}

}  // namespace
}  // namespace zuk
