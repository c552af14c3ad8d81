// Palette completion against a search of every choice on a tiny case, the
// case of no error, and the same palette whatever order the art comes in.
#include "palette/palette_fill.h"

#include <gtest/gtest.h>

#include <cmath>

#include "palette/bestfit.h"

namespace zuk {
namespace {

colour grey(int v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
            static_cast<std::uint8_t>(v)};
}

// The art's weighed error onto the nearest entry by the weighted distance:
// the distance (the root of the weighted squared distance) times the uses.
double weighed_error(const palette& colours, const index_set& targets, const art_colours& art) {
    double total = 0;
    const colour_matcher matcher(colours, targets, colour_distance::weighted);
    for (const auto& e : art.entries()) {
        const int i = matcher.nearest(e.c);
        total += std::sqrt(weighted_distance(colours[static_cast<std::size_t>(i)], e.c)) *
                 static_cast<double>(e.uses);
    }
    return total;
}

// Five greys beside a black and a white held fixed, two entries free: the
// fill's error is the least of every pair of greys that the two could be.
TEST(PaletteFill, TwoFreeEntriesAsGoodAsEveryPairOfGreys) {
    palette colours{};
    colours[1] = grey(63);
    const index_set targets = index_set().set(0).set(1).set(2).set(3);
    const index_set free = index_set().set(2).set(3);
    art_colours art;
    const struct {
        int v;
        std::uint64_t uses;
    } greys[] = {{10, 40}, {14, 25}, {30, 60}, {33, 10}, {50, 5}};
    for (const auto& g : greys) art.add(grey(g.v), g.uses);
    const fill_result filled = fill_palette(colours, targets, free, colour_distance::weighted, art);
    EXPECT_EQ(filled.filled, free);
    double best = 1e300;
    palette trial = colours;
    for (int a = 0; a < 64; ++a) {
        for (int b = a; b < 64; ++b) {
            trial[2] = grey(a);
            trial[3] = grey(b);
            best = std::min(best, weighed_error(trial, targets, art));
        }
    }
    EXPECT_DOUBLE_EQ(weighed_error(filled.colours, targets, art), best);
    EXPECT_EQ(filled.colours[0], colours[0]);
    EXPECT_EQ(filled.colours[1], colours[1]);
    EXPECT_LT(filled.mean_after, filled.mean_before);
}

// As many free entries as colours that no fixed entry matches: each gets
// one, and the error is zero. A colour the fixed entries hold costs none.
TEST(PaletteFill, EnoughFreeEntriesLeaveNoError) {
    palette colours{};
    colours[0] = grey(20);
    art_colours art;
    art.add(grey(20), 100);
    art.add({63, 0, 0}, 3);
    art.add({0, 40, 9}, 7);
    art.add({5, 5, 50}, 1);
    const index_set targets = index_set().set();
    index_set free;
    for (std::size_t i = 200; i < 203; ++i) free.set(i);
    const fill_result filled =
        fill_palette(colours, targets, free, colour_distance::ciede2000, art);
    EXPECT_EQ(filled.mean_after, 0.0);
    EXPECT_GT(filled.mean_before, 0.0);
    EXPECT_EQ(filled.colours[200], (colour{0, 40, 9}));  // the largest weighed error first
    for (std::size_t i = 0; i < 256; ++i) {
        if (!free.test(i)) {
            EXPECT_EQ(filled.colours[i], colours[i]) << i;
        }
    }
}

// The same art, added in another order and split otherwise, gives the same
// palette, for each distance.
TEST(PaletteFill, TheSamePaletteWhateverTheOrderOfTheArt) {
    palette colours{};
    for (std::size_t i = 0; i < 27; ++i)
        colours[i] = {static_cast<std::uint8_t>(i * 2), static_cast<std::uint8_t>(63 - i * 2), 20};
    art_colours forward, backward;
    for (int i = 0; i < 300; ++i) {
        const colour c{static_cast<std::uint8_t>(i * 7 % 64),
                       static_cast<std::uint8_t>(i * 13 % 64),
                       static_cast<std::uint8_t>(i * 29 % 64)};
        forward.add(c, static_cast<std::uint64_t>(i % 17 + 1));
    }
    for (int i = 299; i >= 0; --i) {
        const colour c{static_cast<std::uint8_t>(i * 7 % 64),
                       static_cast<std::uint8_t>(i * 13 % 64),
                       static_cast<std::uint8_t>(i * 29 % 64)};
        backward.add(c, 1);
        if (i % 17 > 0) backward.add(c, static_cast<std::uint64_t>(i % 17));
    }
    index_set free;
    for (std::size_t i = 27; i < 43; ++i) free.set(i);
    for (const colour_distance d :
         {colour_distance::weighted, colour_distance::oklab, colour_distance::ciede2000}) {
        const fill_result a = fill_palette(colours, index_set().set(), free, d, forward);
        const fill_result b = fill_palette(colours, index_set().set(), free, d, backward);
        EXPECT_EQ(a.colours, b.colours) << distance_title(d);
        EXPECT_LT(a.mean_after, a.mean_before) << distance_title(d);
    }
}

// Sixteen clusters of colours beside a black and a white: sixteen free
// entries take one each, and so must do far better than eight, which share
// them; each seed goes where the error onto every entry so far is largest,
// not onto the last one alone.
TEST(PaletteFill, SixteenFreeEntriesDoFarBetterThanEight) {
    palette colours{};
    colours[1] = {63, 63, 63};
    art_colours art;
    for (int cluster = 0; cluster < 16; ++cluster) {
        const int r = 8 + 16 * (cluster % 4 >= 2) + 24 * (cluster % 2), g = 8 + 12 * (cluster / 4),
                  b = 56 - 12 * (cluster / 4);
        for (int d = 0; d < 3; ++d) {
            art.add({static_cast<std::uint8_t>(r + d), static_cast<std::uint8_t>(g),
                     static_cast<std::uint8_t>(b - d)},
                    static_cast<std::uint64_t>(10 + cluster + d));
        }
    }
    double mean[2] = {};
    for (const std::size_t free_entries : {std::size_t{8}, std::size_t{16}}) {
        index_set targets = index_set().set(0).set(1);
        index_set free;
        for (std::size_t i = 2; i < 2 + free_entries; ++i) {
            targets.set(i);
            free.set(i);
        }
        const fill_result filled =
            fill_palette(colours, targets, free, colour_distance::ciede2000, art);
        mean[free_entries == 16] = filled.mean_after;
    }
    EXPECT_LT(mean[1], 0.5 * mean[0]) << "16 free entries: " << mean[1] << ", 8: " << mean[0];
}

}  // namespace
}  // namespace zuk
