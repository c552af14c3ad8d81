// A palette designed for the art: against a search of every choice on a
// tiny case, the case of no error, the entries it must leave alone, and the
// same palette on any number of threads.
#include "palette/palette_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace zuk {
namespace {

colour grey(int v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
            static_cast<std::uint8_t>(v)};
}

index_set entries(int first, int last) {
    index_set set;
    for (int i = first; i <= last; ++i) set.set(static_cast<std::size_t>(i));
    return set;
}

constexpr colour clump_centres[] = {{50, 10, 10}, {10, 40, 12}, {12, 14, 50}, {55, 55, 20}};

// Art of two thousand colours in four tight clumps, each a cube of 8 steps
// a side about its centre, some clumps heavier.
art_colours clumps() {
    art_colours art;
    const auto& centres = clump_centres;
    for (std::size_t k = 0; k < std::size(centres); ++k) {
        for (int d = 0; d < 512; ++d) {
            const colour c = {static_cast<std::uint8_t>(centres[k].red + (d & 7) - 3),
                              static_cast<std::uint8_t>(centres[k].green + (d >> 3 & 7) - 3),
                              static_cast<std::uint8_t>(centres[k].blue + (d >> 6 & 7) - 3)};
            art.add(c, 1 + k);
        }
    }
    return art;
}

// Five greys beside a black and a white that stay, two entries open: the
// design's mean dE00 is within a few per cent of the best of every pair of
// greys the two could be, each colour to its nearest by the weighted
// distance, as the remap takes it.
TEST(PaletteDesign, TwoOpenEntriesNearlyAsGoodAsEveryPairOfGreys) {
    design_request request;
    request.colours[1] = grey(63);
    request.fixed = entries(0, 1);
    request.open = entries(2, 3);
    art_colours art;
    const struct {
        int v;
        std::uint64_t uses;
    } greys[] = {{10, 40}, {14, 25}, {30, 60}, {33, 10}, {50, 5}};
    for (const auto& g : greys) art.add(grey(g.v), g.uses);
    const design_result designed = design_palette(request, art);
    EXPECT_EQ(designed.chosen, request.open);
    EXPECT_EQ(designed.colours[0], request.colours[0]);
    EXPECT_EQ(designed.colours[1], request.colours[1]);
    double best = 1e300;
    palette trial = request.colours;
    for (int a = 0; a < 64; ++a) {
        for (int b = a; b < 64; ++b) {
            trial[2] = grey(a);
            trial[3] = grey(b);
            best = std::min(best,
                            mean_difference(trial, entries(0, 3), colour_distance::weighted, art));
        }
    }
    EXPECT_LE(designed.mean_after, best * 1.05);
    EXPECT_GT(designed.mean_before, designed.mean_after);
}

// With an entry for each colour that no fixed entry holds, each gets one,
// darkest first, and the art loses nothing; the colours the fixed entries
// hold take none.
TEST(PaletteDesign, EveryColourItsOwnEntryWhenThereAreEnough) {
    design_request request;
    request.colours[0] = {40, 0, 0};
    request.fixed = entries(0, 0);
    request.open = entries(5, 10);
    art_colours art;
    for (const colour c :
         {colour{40, 0, 0}, colour{63, 63, 63}, colour{0, 0, 9}, colour{20, 20, 1}})
        art.add(c, 3);
    const design_result designed = design_palette(request, art);
    EXPECT_EQ(designed.chosen, entries(5, 7));
    EXPECT_EQ(designed.colours[5], (colour{0, 0, 9}));
    EXPECT_EQ(designed.colours[6], (colour{20, 20, 1}));
    EXPECT_EQ(designed.colours[7], (colour{63, 63, 63}));
    EXPECT_EQ(designed.colours[8], colour{});
    EXPECT_EQ(designed.mean_after, 0);
}

// Four clumps and four entries: an entry inside each clump, as good as
// their centres or better, whatever the distance that remaps; and the same
// palette on one thread or several.
TEST(PaletteDesign, AnEntryForEachClumpTheSameOnAnyThreads) {
    const art_colours art = clumps();
    for (const colour_distance distance :
         {colour_distance::weighted, colour_distance::oklab, colour_distance::ciede2000}) {
        design_request request;
        request.open = entries(0, 3);
        request.distance = distance;
        const design_result one = design_palette(request, art, 1);
        for (const colour& centre : clump_centres) {
            const auto inside = [&](const colour& c) {
                return std::abs(c.red - centre.red) <= 4 && std::abs(c.green - centre.green) <= 4 &&
                       std::abs(c.blue - centre.blue) <= 4;
            };
            EXPECT_EQ(std::count_if(one.colours.begin(), one.colours.begin() + 4, inside), 1);
        }
        palette centres{};
        std::copy(std::begin(clump_centres), std::end(clump_centres), centres.begin());
        EXPECT_LE(one.mean_after, mean_difference(centres, entries(0, 3), distance, art));
        for (const unsigned threads : {2u, 5u}) {
            const design_result several = design_palette(request, art, threads);
            EXPECT_EQ(several.colours, one.colours) << threads;
            EXPECT_EQ(several.mean_after, one.mean_after) << threads;
        }
    }
}

// Of a larger palette, those that serve the art: the colours near it stay,
// in their order; those far from it go.
TEST(PaletteDesign, PicksTheCandidatesTheArtNeeds) {
    const art_colours art = clumps();
    std::vector<colour> candidates;
    for (int i = 0; i < 12; ++i) candidates.push_back(grey(i * 5));
    candidates.insert(candidates.begin() + 3, colour{50, 10, 10});
    candidates.insert(candidates.begin() + 7, colour{10, 40, 12});
    candidates.push_back({12, 14, 50});
    candidates.push_back({55, 55, 20});
    const std::vector<std::size_t> picked = pick_colours(candidates, 4, art);
    EXPECT_EQ(picked, (std::vector<std::size_t>{3, 7, 14, 15}));
    EXPECT_EQ(pick_colours(candidates, 20, art).size(), candidates.size());
}

}  // namespace
}  // namespace zuk
