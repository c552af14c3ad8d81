#include "palette/bestfit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "palette/index_dither.h"
#include "plain_search.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

// The plain definition: the lowest index among those at the smallest distance.
int brute_force_nearest(const palette& colours, int red, int green, int blue) {
    // The casts keep the low byte, so the arguments must lie in 0 to 255; the callers here stay
    // within 0 to 63.
    const colour target{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                        static_cast<std::uint8_t>(blue)};
    return testing::plain_search(colours, index_set().set(), colour_distance::weighted, target);
}

TEST(Bestfit, AgreesWithBruteForceIncludingTiesAndExactMatches) {
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        // Few distinct levels, so that ties and duplicates are common.
        const int levels = round % 2 == 0 ? 4 : 64;
        std::uniform_int_distribution<int> component(0, levels - 1);
        // Spreads the levels over the six-bit range: 4 levels step by 21 and give 0, 21, 42 and
        // 63, while 64 levels step by 1.
        const int scale = 63 / (levels - 1);
        palette colours{};
        for (colour& c : colours) {
            c = {static_cast<std::uint8_t>(component(random) * scale),
                 static_cast<std::uint8_t>(component(random) * scale),
                 static_cast<std::uint8_t>(component(random) * scale)};
        }
        std::uniform_int_distribution<int> any(0, 63);
        for (int target = 0; target < 64; ++target) {
            const int r = any(random), g = any(random), b = any(random);
            ASSERT_EQ(bestfit_color(colours, testing::every_entry(), r, g, b),
                      brute_force_nearest(colours, r, g, b))
                << "round " << round << ", target (" << r << ", " << g << ", " << b << ")";
        }
        // Every candidate's own colour: an exact match, found at its first index.
        for (const colour& c : colours) {
            ASSERT_EQ(bestfit_color(colours, testing::every_entry(), c.red, c.green, c.blue),
                      brute_force_nearest(colours, c.red, c.green, c.blue))
                << "round " << round << ", exact (" << int{c.red} << ", " << int{c.green} << ", "
                << int{c.blue} << ")";
        }
    }
}

TEST(Bestfit, WeightsRedThreeGreenFourBlueTwo) {
    palette colours{};
    // The filler is 53 off in each channel, 9 * 53 * 53 = 25281, so it cannot win over the three
    // candidates.
    colours.fill({63, 63, 63});
    colours[20] = {10, 10, 13};  // blue off by 3: 18
    colours[30] = {10, 12, 10};  // green off by 2: 16
    colours[40] = {12, 10, 10};  // red off by 2: 12
    // With equal weights 30 and 40 would tie at 4 and the lower index would win, so 40 can come
    // only from the weights.
    EXPECT_EQ(bestfit_color(colours, testing::every_entry(), 10, 10, 10), 40);
}

TEST(Bestfit, TiesGoToTheLowerIndex) {
    palette colours{};
    colours.fill({63, 0, 63});
    colours[7] = colours[3] = {20, 30, 40};
    EXPECT_EQ(bestfit_color(colours, testing::every_entry(), 20, 30, 40), 3);
    // Green is now off by one for both entries: a tie at distance 4, with no exact match to end
    // the search.
    EXPECT_EQ(bestfit_color(colours, testing::every_entry(), 20, 31, 40), 3);
    // Index 0 competes like any other and stops the search on an exact match.
    colours[0] = {20, 30, 40};
    EXPECT_EQ(bestfit_color(colours, testing::every_entry(), 20, 30, 40), 0);
}

TEST(Bestfit, DifferencesWrapModulo128OutsideTheSixBitRange) {
    palette colours{};
    colours.fill({63, 63, 63});
    // Off by 4 in red, 3 * 16 = 48. Without the wrap entry 2 would stand at 3 * 64 * 64 = 12288
    // and lose to this one.
    colours[1] = {60, 0, 0};
    colours[2] = {0, 0, 0};
    // Red 64 against 0 is a difference of 64, which the table counts as none.
    EXPECT_EQ(bestfit_color(colours, testing::every_entry(), 64, 0, 0), 2);
}

TEST(Bestfit, WeighsEveryDifferenceByItsChannelsWeightSquared) {
    // Each channel alone, both signs, over the whole 6-bit range.
    for (int d = -63; d <= 63; ++d) {
        const auto at = [](int v) { return static_cast<std::uint8_t>(v); };
        // Negative differences start from 63 and the others from 0, so base + d stays in range: d
        // = -5 compares 58 with 63. The other two channels match and add nothing.
        const colour target{at(d < 0 ? 63 : 0), at(d < 0 ? 63 : 0), at(d < 0 ? 63 : 0)};
        const int base = d < 0 ? 63 : 0;
        EXPECT_EQ(weighted_distance({at(base + d), target.green, target.blue}, target), 3 * d * d)
            << d;
        EXPECT_EQ(weighted_distance({target.red, at(base + d), target.blue}, target), 4 * d * d)
            << d;
        EXPECT_EQ(weighted_distance({target.red, target.green, at(base + d)}, target), 2 * d * d)
            << d;
    }
    // The channels add up: 3 + 4 + 2 = 9 times the square.
    EXPECT_EQ(weighted_distance({63, 63, 63}, {0, 0, 0}), 9 * 63 * 63);
}

TEST(BuildMaptable, MapsEachOldColourToItsNearestNewColour) {
    palette new_palette = testing::distinct_palette();
    palette old_palette = new_palette;
    // An identity table needs distinct colours; a duplicate would go to its lower index.
    remap_table maptable = build_maptable(old_palette, new_palette, {});
    for (int i = 0; i < palette_colours; ++i) EXPECT_EQ(maptable[static_cast<std::size_t>(i)], i);

    old_palette = testing::reversed(new_palette);
    maptable = build_maptable(old_palette, new_palette, {});
    for (int i = 0; i < palette_colours; ++i) {
        EXPECT_EQ(maptable[static_cast<std::size_t>(i)], 255 - i);
    }

    old_palette = {};
    new_palette = testing::grey_ramp();  // black at 0-3
    maptable = build_maptable(old_palette, new_palette, {});
    // Four new entries match black exactly, and the tie goes to the first.
    for (const std::int32_t entry : maptable) EXPECT_EQ(entry, 0);
}

// A --map sends an old index to the entry named, a target or not, the
// dither included; kept ones stay, and the rest go to their nearest.
TEST(BuildMaptable, SendsMappedIndicesWhereTheUserSays) {
    const palette colours = testing::distinct_palette();
    remap_choices choices;
    choices.targets.reset(200);
    choices.keep.set(3);
    choices.mapped[10] = 200;
    choices.mapped[11] = 5;
    const remap_table table = build_maptable(colours, colours, choices);
    EXPECT_EQ(table[10], 200);
    EXPECT_EQ(table[11], 5);
    EXPECT_EQ(table[3], 3);
    EXPECT_EQ(table[12], 12);
    EXPECT_EQ(mapped_old_indices(choices), index_set().set(10).set(11));
    EXPECT_EQ(mapped_new_entries(choices), index_set().set(200).set(5));
    // Dithered, a mapped pixel is what the map says, and passes no error on:
    // its neighbours come out as the table has them.
    std::vector<unsigned char> lump = {10, 12, 11, 12, 10, 12, 12, 11};
    index_dither dither(colours, colours, choices, 1.0);
    dither.lump(lump, 4);
    EXPECT_EQ(lump, (std::vector<unsigned char>{200, 12, 5, 12, 200, 12, 12, 5}));
}

}  // namespace
}  // namespace zuk
