// Palette completion: the free entries of a new palette given colours
// chosen for the art, so that the remap loses less of it. The art is a set
// of 6-bit colours, each weighed by its uses; the chosen colours are the
// centres of a weighted clustering of the art, in the space of the distance
// that the remap chooses by, with the palette's other entries held fixed as
// centres of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "palette/colour_distance.h"
#include "palette/index_list.h"
#include "palette/palette.h"

namespace zuk {

// The art's colours and their uses, each 6-bit colour once.
class art_colours {
  public:
    void add(const colour& c, std::uint64_t uses);
    struct entry {
        colour c;
        std::uint64_t uses;
    };
    // In the order of their 6-bit values, so that the fill never depends on
    // the order they were added in.
    std::vector<entry> entries() const;
    bool empty() const { return distinct_ == 0; }
    std::size_t distinct() const { return distinct_; }

  private:
    // By the 6-bit colour's value, red << 12 | green << 6 | blue: a counter
    // for every colour there is, so that adding a pixel is one step.
    std::vector<std::uint64_t> uses_ = std::vector<std::uint64_t>(std::size_t{1} << 18, 0);
    std::size_t distinct_ = 0;
};

struct fill_result {
    palette colours{};
    index_set filled;        // the entries given a colour
    double mean_before = 0;  // the art's mean dE00 onto the palette as it was, weighed by use
    double mean_after = 0;   // and onto the filled palette
};

// Fills the `free` entries among `targets`; every other entry stays as it
// is. The error it lowers is each art colour's distance to its entry (the
// root of a squared distance) times its uses. When the free entries are at
// least as many as the art's colours that no fixed entry matches exactly,
// each such colour gets one and the error is zero. Otherwise the free
// entries start at the colours of the largest weighed error, chosen one at
// a time, and move to the weighed means of the art's colours that they win,
// as 6-bit colours, until none moves; last, each takes whichever of its
// colour and the heaviest colours it wins is the least weighed distance
// from them all. The same input gives the same palette on every target.
fill_result fill_palette(const palette& colours, const index_set& targets, const index_set& free,
                         colour_distance distance, const art_colours& art);

// The entries among the first `count` that repeat the colour of an earlier
// one; of `targets`, those whose earlier twin is a target too, so that the
// remap never chooses them (a tie goes to the lower index).
index_set repeated_entries(const palette& colours, int count,
                           const index_set& targets = index_set().set());

// The art's mean dE00 onto `colours`, each colour onto the nearest of `targets`.
double mean_difference(const palette& colours, const index_set& targets, colour_distance distance,
                       const art_colours& art);

}  // namespace zuk
