// Error diffusion onto black and white, worked out by hand.
#include "palette/error_diffusion.h"

#include <gtest/gtest.h>

#include <vector>

namespace zuk {
namespace {

// A 2x2 grey of 6-bit 24 onto black (0) and white (1), by the weighted
// distance, in 6-bit RGB. At full strength, left to right: 24 goes to
// black, owing 24: the next pixel gets 7/16 of it, 34.5, and goes to white,
// owing -28.5. The row below owes 24 + 5/16*24 + 3/16*-28.5 = 26.16 at its
// first pixel and 24 + 1/16*24 + 5/16*-28.5 = 16.59 at its second.
// Serpentine, the second row runs from the right: 16.59 goes to black, owing
// it, and the first pixel gets 26.16 + 7/16*16.59 = 33.42, white. Left to
// right instead, 26.16 goes to black and its 7/16 bring the second to
// 28.04, black too. At 75% the first row passes on 18 and -23.34, and the
// serpentine second row 13.37: 31.10, black.
TEST(ErrorDiffusion, TwoByTwoGreyOntoBlackAndWhite) {
    palette colours{};
    colours[1] = {63, 63, 63};
    const index_set targets = index_set().set(0).set(1);
    const struct {
        double strength;
        bool serpentine;
        std::vector<unsigned char> expected;
    } cases[] = {
        {1.0, true, {0, 1, 1, 0}},
        {1.0, false, {0, 1, 0, 0}},
        {0.75, true, {0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        const colour_matcher matcher(colours, targets, colour_distance::weighted);
        remembered_matches matches(matcher);
        colour_points points(colour_distance::weighted);
        error_diffusion dither(colours, matches, points,
                               {.distance = colour_distance::weighted,
                                .strength = c.strength,
                                .serpentine = c.serpentine},
                               2);
        const std::vector<dither_pixel> grey(2, dither_pixel{.wanted = {24, 24, 24}});
        std::vector<unsigned char> indices(4);
        dither.row(grey, std::span(indices).first(2));
        dither.row(grey, std::span(indices).last(2));
        EXPECT_EQ(indices, c.expected)
            << c.strength << (c.serpentine ? " serpentine" : " left to right");
    }
}

}  // namespace
}  // namespace zuk
