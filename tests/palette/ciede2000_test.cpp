// CIEDE2000 against the published test pairs of its authors, and the step
// from sRGB to CIELAB against reference colours.
#include "palette/ciede2000.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "palette/colour_distance.h"
#include "palette/colour_space.h"
#include "plain_search.h"

namespace zuk {
namespace {

// The rows of a table of numbers, its '#' lines left out.
std::vector<std::vector<double>> table(const std::string& name) {
    std::ifstream in(std::string(ZUK_TEST_DATA_DIR) + "/" + name);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        std::vector<double> row;
        for (double v; fields >> v;) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

TEST(Ciede2000, EveryPublishedPairInEitherOrder) {
    const auto pairs = table("ciede2000-sharma-2005.tsv");
    ASSERT_EQ(pairs.size(), 34u);
    for (const auto& p : pairs) {
        ASSERT_EQ(p.size(), 8u);
        const cielab first{p[1], p[2], p[3]};
        const cielab second{p[4], p[5], p[6]};
        EXPECT_NEAR(ciede2000(first, second), p[7], 1e-4) << "pair " << p[0];
        EXPECT_NEAR(ciede2000(second, first), p[7], 1e-4) << "pair " << p[0] << ", swapped";
    }
}

// The colours of the published pairs, each brought to the nearest 6-bit
// colour, as a palette: many lie a little apart, so the search meets near
// ties, where a bound that passes over a candidate too soon shows. Every
// 6-bit colour of a grid, and every entry itself, goes where the plain
// search over every entry sends it.
TEST(Ciede2000, ChoicesAgainstAPlainSearchOverThePublishedPairsColours) {
    palette colours{};
    index_set targets;
    std::size_t n = 0;
    for (const auto& p : table("ciede2000-sharma-2005.tsv")) {
        for (const std::size_t at : {1u, 4u}) {
            const space_point lab =
                within_gamut(colour_distance::ciede2000, {p[at], p[at + 1], p[at + 2]});
            colours[n] = six_bit_colour(colour_distance::ciede2000, lab);
            targets.set(n++);
        }
    }
    ASSERT_EQ(n, 68u);
    const colour_matcher matcher(colours, targets, colour_distance::ciede2000);
    const auto check = [&](const colour& target) {
        ASSERT_EQ(matcher.nearest(target),
                  testing::plain_search(colours, targets, colour_distance::ciede2000, target))
            << int{target.red} << " " << int{target.green} << " " << int{target.blue};
    };
    for (int r = 0; r < 64; r += 3) {
        for (int g = 0; g < 64; g += 3) {
            for (int b = 0; b < 64; b += 3) {
                check({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                       static_cast<std::uint8_t>(b)});
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) check(colours[i]);
}

TEST(Ciede2000, SrgbToCielabOfTheReferenceColours) {
    const auto colours = table("srgb-to-lab-d65.tsv");
    ASSERT_FALSE(colours.empty());
    for (const auto& c : colours) {
        ASSERT_EQ(c.size(), 6u);
        const cielab lab =
            cielab_of_srgb(static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                           static_cast<std::uint8_t>(c[2]));
        const std::string which =
            std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
        EXPECT_NEAR(lab.l, c[3], 0.01) << which;
        EXPECT_NEAR(lab.a, c[4], 0.01) << which;
        EXPECT_NEAR(lab.b, c[5], 0.01) << which;
    }
}

// Palette colours are widened by bit replication before they are compared:
// 63 is 255, so 6-bit white against 6-bit red is 8-bit white against red.
TEST(Ciede2000, PaletteColoursAsTheyAreShown) {
    const colour white{63, 63, 63};
    const colour red{63, 0, 0};
    EXPECT_DOUBLE_EQ(colour_difference(white, white), 0);
    EXPECT_DOUBLE_EQ(colour_difference(white, red),
                     ciede2000(cielab_of_srgb(255, 255, 255), cielab_of_srgb(255, 0, 0)));
    EXPECT_DOUBLE_EQ(colour_difference({32, 16, 8}, {33, 16, 8}),
                     ciede2000(cielab_of_srgb(130, 65, 32), cielab_of_srgb(134, 65, 32)));
}

TEST(Ciede2000, WhatADifferenceMeansToTheEye) {
    const struct {
        double difference;
        const char* sense;
    } cases[] = {
        {0, "not visible"},
        {0.99, "not visible"},
        {1, "hard to see"},
        {2.29, "hard to see"},
        {2.3, "noticeable side by side"},
        {4.99, "noticeable side by side"},
        {5, "plainly visible"},
        {9.99, "plainly visible"},
        {10, "a different colour"},
        {100, "a different colour"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(difference_sense(c.difference), c.sense) << c.difference;
}

}  // namespace
}  // namespace zuk
