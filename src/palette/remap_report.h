// How well the new palette carries the old colours: the remap table with the
// distance of each match, and a summary of it.
#pragma once

#include <array>
#include <cstdint>

#include "palette/palette.h"

namespace zuk {

struct remap_entry {
    colour old_colour;
    int new_index;
    colour new_colour;
    std::int32_t distance;
};

inline constexpr int worst_listed = 10;

struct remap_report {
    std::array<remap_entry, palette_colours> entries;
    double mean_distance;
    std::int32_t largest_distance;
    // Old indices, the largest distance first; a tie lists the lower index first.
    std::array<int, worst_listed> worst;
    int shared_new_colours;  // new entries that more than one old colour lands on
    int unused_new_colours;  // new entries that no old colour lands on
};

// The remap from old_colours to new_colours, as the rewrite builds it, with
// the distance of every match.
remap_report build_remap_report(const palette& old_colours, const palette& new_colours);

}  // namespace zuk
