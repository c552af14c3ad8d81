// CIEDE2000 against the published test pairs of its authors, and the step
// from sRGB to CIELAB against reference colours.
#include "palette/ciede2000.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

TEST(Ciede2000, SrgbToCielabOfTheReferenceColours) {
    const auto colours = table("srgb-to-lab-d65.tsv");
    ASSERT_FALSE(colours.empty());
    for (const auto& c : colours) {
        ASSERT_EQ(c.size(), 6u);
        const cielab lab = cielab_of_srgb(static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                          static_cast<std::uint8_t>(c[2]));
        const std::string which = std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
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
        {0, "not visible"},          {0.99, "not visible"},         {1, "hard to see"},
        {2.29, "hard to see"},       {2.3, "noticeable side by side"}, {4.99, "noticeable side by side"},
        {5, "plainly visible"},      {9.99, "plainly visible"},     {10, "a different colour"},
        {100, "a different colour"},
    };
    for (const auto& c : cases) EXPECT_STREQ(difference_sense(c.difference), c.sense) << c.difference;
}

}  // namespace
}  // namespace zuk
