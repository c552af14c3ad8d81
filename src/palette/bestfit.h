// Nearest-colour search and the remap table built from it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "palette/colour_distance.h"
#include "palette/index_list.h"
#include "palette/palette.h"

namespace zuk {

// Weighted squared component differences, indexed by a difference modulo 128:
// green at 0-127 (weight 4), red at 128-255 (weight 3), blue at 256-383
// (weight 2). Computed when the program is built, so it is filled before
// any search.
extern const std::array<std::int32_t, 384> col_diff;

// For each old colour index, the index of a colour of the new palette.
using remap_table = std::array<std::int32_t, palette_colours>;

// The index among `candidates` (indices in ascending order) of the colour of
// `colours` nearest to (red, green, blue) by the distance 3*dr^2 + 4*dg^2 +
// 2*db^2; a tie goes to the lower index.
int bestfit_color(const palette& colours, std::span<const int> candidates, int red, int green,
                  int blue);

// The distance that bestfit_color weighs a candidate by, from the same table.
std::int32_t weighted_distance(const colour& candidate, const colour& target);

// For each colour of `old_colours`, the index of the nearest of `new_colours`.
remap_table nearest_colours(const palette& old_colours, const palette& new_colours);

// For each old index, the new entry a --map sends it to, or -1 where the
// search chooses.
using index_mapping = std::array<std::int16_t, palette_colours>;
inline constexpr index_mapping no_mapping = [] {
    index_mapping none{};
    for (std::int16_t& entry : none) entry = -1;
    return none;
}();

// What a user may ask of a remap: old indices written unchanged, the new
// entries the search may choose, the distance that chooses, and old
// indices sent to entries the user names, which need not be targets.
struct remap_choices {
    index_set keep;
    index_set targets = index_set().set();
    colour_distance distance = colour_distance::weighted;
    index_mapping mapped = no_mapping;
};

// The old indices that a --map sends, and the new entries it sends them to.
index_set mapped_old_indices(const remap_choices& choices);
index_set mapped_new_entries(const remap_choices& choices);

// The remap table of a run: for each colour of `old_palette` (the colours
// the archive's indices stand for now), itself when it is kept, the entry
// a --map names for it, otherwise the nearest of `new_palette` among the
// targets, by the chosen distance. With the default choices, nearest_colours.
remap_table build_maptable(const palette& old_palette, const palette& new_palette,
                           const remap_choices& choices);

}  // namespace zuk
