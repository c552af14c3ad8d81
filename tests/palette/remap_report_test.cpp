#include "palette/remap_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "palette/bestfit.h"
#include "palette/ciede2000.h"
#include "palette/index_list.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::bytes;

// New palette: the grey ramp's 64 greys, once each, then black. Old palette:
// a few greys and colours that no grey matches exactly.
palette new_palette{};
palette old_palette{};

void set_palettes() {
    new_palette = {};
    for (std::uint8_t v = 0; v < 64; ++v) new_palette[v] = {v, v, v};
    old_palette = {};
    old_palette[1] = {10, 10, 10};
    old_palette[2] = {63, 0, 0};  // red: far from every grey
    old_palette[3] = {0, 0, 63};
    old_palette[4] = {20, 21, 20};
}

// Old colour 1 six times (exact), 2 three times (red, the worst match), 4
// once (a distance of 4); 3 is never used, though it matches worse than 4.
use_counts some_uses() {
    use_counts uses{};
    uses[1] = 6;
    uses[2] = 3;
    uses[4] = 1;
    return uses;
}

remap_report test_report() {
    set_palettes();
    return build_remap_report(old_palette, new_palette, nearest_colours(old_palette, new_palette),
                              some_uses(), colour_distance::weighted);
}

TEST(RemapReport, GivesEachMatchWithItsDistanceAndSumsThemUp) {
    const remap_report report = test_report();
    const remap_table maptable = build_maptable(old_palette, new_palette, {});
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        EXPECT_EQ(report.entries[i].new_index, maptable[i]) << i;
        EXPECT_EQ(report.entries[i].old_colour, old_palette[i]) << i;
        EXPECT_EQ(report.entries[i].new_colour, new_palette[static_cast<std::size_t>(maptable[i])])
            << i;
    }
    EXPECT_EQ(report.entries[1].new_index, 10);
    EXPECT_EQ(report.entries[1].distance, 0);
    // One green step (4) costs less than a red and a blue one (3 + 2).
    EXPECT_EQ(report.entries[4].new_index, 20);
    EXPECT_EQ(report.entries[4].distance, 4);
    // Red (63,0,0) against grey g: 3(63-g)^2 + 6g^2, least at g = 21.
    EXPECT_EQ(report.entries[2].new_index, 21);
    EXPECT_EQ(report.entries[2].distance, 3 * 42 * 42 + 4 * 21 * 21 + 2 * 21 * 21);
    EXPECT_EQ(report.largest_distance, report.entries[2].distance);
    // Blue (0,0,63): 7g^2 + 2(63-g)^2, least at g = 14.
    EXPECT_EQ(report.entries[3].new_index, 14);
    const double total = report.entries[2].distance + report.entries[3].distance + 4;
    EXPECT_DOUBLE_EQ(report.mean_distance, total / 256);
    // Black takes the 252 old blacks; 10, 21, 14 and 20 one old colour each.
    EXPECT_EQ(report.shared_new_colours, 1);
    EXPECT_EQ(report.unused_new_colours, 256 - 5);
}

TEST(RemapReport, WeighsEachMatchByHowMuchOfTheArtUsesIt) {
    const remap_report report = test_report();
    const std::int32_t red = report.entries[2].distance;
    EXPECT_EQ(report.entries[1].uses, 6u);
    EXPECT_EQ(report.entries[3].uses, 0u);
    EXPECT_EQ(report.total_uses, 10u);
    EXPECT_EQ(report.used_colours, 3);
    EXPECT_DOUBLE_EQ(report.weighted_mean_distance, (3.0 * red + 1 * 4 + 6 * 0) / 10);
    EXPECT_EQ(report.largest_used_distance, red);
    // Colours in use only, worst first: old colour 3 matches worse than 4 but is never used.
    EXPECT_EQ(report.worst_used, (std::vector<int>{2, 4, 1}));

    const remap_report unused =
        build_remap_report(old_palette, new_palette, nearest_colours(old_palette, new_palette),
                           use_counts{}, colour_distance::weighted);
    EXPECT_EQ(unused.used_colours, 0);
    EXPECT_EQ(unused.weighted_mean_distance, 0);
    EXPECT_EQ(unused.largest_used_distance, 0);
    EXPECT_TRUE(unused.worst_used.empty());
}

// Every figure of the summary, computed the plain way over the old colours
// not kept, against the report's.
TEST(RemapReport, EveryFigureLeavesTheKeptColoursOut) {
    const palette old_colours = testing::distinct_palette();
    palette new_colours{};
    for (std::uint8_t i = 0; i < 64; ++i)
        new_colours[i] = {i, static_cast<std::uint8_t>(63 - i), 20};
    use_counts uses{};
    for (std::size_t i = 0; i < uses.size(); ++i) uses[i] = (i * 37) % 11;  // some never used
    const struct {
        const char* keep;
    } cases[] = {{""}, {"255"}, {"0-9,200-255"}, {"3,7,11,100-120"}};
    for (const auto& c : cases) {
        remap_choices choices;
        if (*c.keep != '\0') choices.keep = parse_index_list(c.keep).indices;
        const remap_table table = build_maptable(old_colours, new_colours, choices);
        const remap_report report = build_remap_report(old_colours, new_colours, table, uses,
                                                       colour_distance::weighted, choices.keep);

        int colours = 0, used = 0;
        std::int64_t sum = 0;
        std::int32_t largest = 0, largest_used = 0;
        std::uint64_t bytes_used = 0, all_bytes = 0;
        double weighted = 0, weighted_de00 = 0, largest_de00 = 0;
        std::array<int, palette_colours> landed{};
        std::vector<std::pair<double, int>> worst;  // dE00, then -index: sorted, largest first
        for (int i = 0; i < palette_colours; ++i) {
            const auto at = static_cast<std::size_t>(i);
            all_bytes += uses[at];
            if (choices.keep.test(at)) {
                EXPECT_TRUE(report.entries[at].kept) << c.keep << " " << i;
                EXPECT_EQ(report.entries[at].new_index, i) << c.keep;
                continue;
            }
            EXPECT_FALSE(report.entries[at].kept) << c.keep << " " << i;
            const auto to = static_cast<std::size_t>(table[at]);
            const colour o = old_colours[at], n = new_colours[to];
            const std::int32_t d = 3 * (o.red - n.red) * (o.red - n.red) +
                                   4 * (o.green - n.green) * (o.green - n.green) +
                                   2 * (o.blue - n.blue) * (o.blue - n.blue);
            ++colours;
            sum += d;
            largest = std::max(largest, d);
            ++landed[to];
            if (uses[at] == 0) continue;
            ++used;
            bytes_used += uses[at];
            weighted += static_cast<double>(d) * static_cast<double>(uses[at]);
            largest_used = std::max(largest_used, d);
            const double de00 = colour_difference(o, n);
            weighted_de00 += de00 * static_cast<double>(uses[at]);
            largest_de00 = std::max(largest_de00, de00);
            worst.emplace_back(de00, -i);
        }
        std::sort(worst.rbegin(), worst.rend());
        std::vector<int> worst_indices;
        for (std::size_t k = 0; k < worst.size() && k < worst_listed; ++k)
            worst_indices.push_back(-worst[k].second);

        EXPECT_EQ(report.kept, choices.keep) << c.keep;
        EXPECT_EQ(report.counted_colours, colours) << c.keep;
        EXPECT_DOUBLE_EQ(report.mean_distance, static_cast<double>(sum) / colours) << c.keep;
        EXPECT_EQ(report.largest_distance, largest) << c.keep;
        EXPECT_EQ(report.used_colours, used) << c.keep;
        EXPECT_EQ(report.counted_uses, bytes_used) << c.keep;
        EXPECT_EQ(report.total_uses, all_bytes) << c.keep;
        EXPECT_DOUBLE_EQ(report.weighted_mean_distance, weighted / static_cast<double>(bytes_used))
            << c.keep;
        EXPECT_EQ(report.largest_used_distance, largest_used) << c.keep;
        EXPECT_DOUBLE_EQ(report.weighted_mean_de00, weighted_de00 / static_cast<double>(bytes_used))
            << c.keep;
        EXPECT_DOUBLE_EQ(report.largest_used_de00, largest_de00) << c.keep;
        EXPECT_EQ(report.worst_used, worst_indices) << c.keep;
        EXPECT_EQ(report.shared_new_colours,
                  std::count_if(landed.begin(), landed.end(), [](int k) { return k > 1; }))
            << c.keep;
        EXPECT_EQ(report.unused_new_colours, std::count(landed.begin(), landed.end(), 0)) << c.keep;
    }
}

// Each old colour's dE00 to the colour the table gives it, and a lump's
// mean of them over its pixels.
TEST(RemapReport, GivesEachRemapsDE00AndALumpsMeanOverItsPixels) {
    palette old_colours{};
    old_colours[1] = {0, 0, 63};
    old_colours[2] = {63, 0, 0};
    palette new_colours = old_colours;
    new_colours[3] = {63, 63, 63};
    remap_table table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::int32_t>(i);
    table[2] = 3;  // red onto white
    const std::array<double, palette_colours> differences =
        remap_differences(old_colours, new_colours, table);
    EXPECT_EQ(differences[1], 0);
    EXPECT_DOUBLE_EQ(differences[2], colour_difference(old_colours[2], new_colours[3]));
    use_counts uses{};
    uses[1] = 3;
    uses[2] = 1;
    uses[9] = 100;  // black onto black
    EXPECT_DOUBLE_EQ(*mean_difference(uses, differences, -1), differences[2] / 104);
    // The transparent index, left out.
    EXPECT_DOUBLE_EQ(*mean_difference(uses, differences, 9), differences[2] / 4);
    use_counts only_transparent{};
    only_transparent[9] = 5;
    EXPECT_EQ(mean_difference(only_transparent, differences, 9), std::nullopt);
    EXPECT_EQ(mean_difference(use_counts{}, differences, -1), std::nullopt);
    // Pixels as pairs, as a dither makes them: each its own new index.
    const std::vector<unsigned char> old_pixels = {1, 1, 2, 9}, new_pixels = {1, 3, 3, 9};
    EXPECT_DOUBLE_EQ(*mean_difference(old_pixels, new_pixels, old_colours, new_colours, 9),
                     (colour_difference(old_colours[1], new_colours[3]) + differences[2]) / 3);
    EXPECT_EQ(mean_difference(std::vector<unsigned char>{9}, std::vector<unsigned char>{9},
                              old_colours, new_colours, 9),
              std::nullopt);
}

TEST(RemapReport, ShowsADistanceAsTheChannelDifferenceIn255Units) {
    const struct {
        std::int32_t distance;
        double rms;
    } cases[] = {
        {0, 0.0},
        {9, 255.0 / 63},        // one step in every channel
        {324, 6 * 255.0 / 63},  // sqrt(324 / 9) = 6 steps: 24.3
        {9 * 63 * 63, 255.0},   // black against white
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(channel_difference(c.distance), c.rms) << c.distance;
}

TEST(RemapReport, RoundsAMeanDistanceAsLroundDoes) {
    // Halves go up; the double just below a half does not.
    const struct {
        double mean;
        std::int32_t rounded;
    } cases[] = {{0.0, 0},  {0.49999999999999994, 0}, {0.5, 1},         {2.5, 3},
                 {7.25, 7}, {1234.75, 1235},          {35720.5, 35721}, {35721.0, 35721}};
    for (const auto& c : cases) EXPECT_EQ(rounded_distance(c.mean), c.rounded) << c.mean;
}

}  // namespace
}  // namespace zuk
