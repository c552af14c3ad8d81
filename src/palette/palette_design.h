// A palette designed for the art: colours chosen for the entries left open
// so that the art, each of its colours weighed by its uses, loses the least
// CIEDE2000 difference when the remap takes each colour to its nearest
// entry, by the distance that the remap will choose by.
#pragma once

#include <cstddef>
#include <vector>

#include "palette/colour_distance.h"
#include "palette/index_list.h"
#include "palette/palette.h"
#include "palette/palette_fill.h"

namespace zuk {

struct design_request {
    palette colours{};  // the fixed entries keep theirs
    index_set fixed;    // entries the remap may choose, as they are
    index_set open;     // entries to give colours chosen for the art
    colour_distance distance = colour_distance::weighted;
};

struct design_result {
    palette colours{};
    index_set chosen;        // the open entries given a colour
    double mean_before = 0;  // the art's mean dE00 onto the fixed entries alone (0 for none)
    double mean_after = 0;   // and onto the designed palette
};

// Gives each open entry a colour, darkest first, the passes over the art
// run on `threads`; the same input gives the same palette on every target,
// whatever the threads. Open entries beyond the art's distinct colours that
// no fixed entry holds stay as they are, and out of `chosen`.
design_result design_palette(const design_request& request, const art_colours& art,
                             unsigned threads = 1);

// Of `candidates`, the `count` that serve the art best: one at a time, the
// one whose loss costs the art least is left out. Their positions in
// `candidates`, ascending.
std::vector<std::size_t> pick_colours(const std::vector<colour>& candidates, std::size_t count,
                                      const art_colours& art);

}  // namespace zuk
