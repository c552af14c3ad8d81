#include "palette/bestfit.h"

#include <limits>

#include "palette/nearest_kernels.h"

namespace zuk {
namespace {

// Offsets of the three sub-tables of col_diff.
constexpr std::size_t green_table = 0;
constexpr std::size_t red_table = 128;
constexpr std::size_t blue_table = 256;

// A component difference taken modulo 128 (its low seven bits), so that -5
// and +5 select entries holding the same value.
constexpr std::size_t wrap(int difference) { return static_cast<std::size_t>(difference & 127); }

// Entry k of a sub-table of weight w holds w*k^2 for k = 1-63 and
// w*(128-k)^2 for k = 65-127, so that a difference from -63 to +63 taken
// modulo 128 finds w times its square; entries 0 and 64 are 0.
constexpr std::array<std::int32_t, 384> make_col_diff() {
    std::array<std::int32_t, 384> table{};
    for (std::size_t k = 1; k < 64; ++k) {
        const auto square = static_cast<std::int32_t>(k * k);
        table[green_table + k] = table[green_table + 128 - k] = 4 * square;
        table[red_table + k] = table[red_table + 128 - k] = 3 * square;
        table[blue_table + k] = table[blue_table + 128 - k] = 2 * square;
    }
    return table;
}

}  // namespace

constinit const std::array<std::int32_t, 384> col_diff = make_col_diff();

namespace {

// The search over the candidates, in the ascending order given.
int search(const palette& colours, std::span<const int> candidates, int red, int green, int blue) {
    int best = 0;
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    for (const int i : candidates) {
        const colour& candidate = colours[static_cast<std::size_t>(i)];
        // Green carries the largest weight, so it rules candidates out soonest.
        std::int32_t d = col_diff[green_table + wrap(candidate.green - green)];
        if (d >= lowest) continue;
        d += col_diff[red_table + wrap(candidate.red - red)];
        if (d >= lowest) continue;
        d += col_diff[blue_table + wrap(candidate.blue - blue)];
        if (d >= lowest) continue;
        best = i;
        if (d == 0) return i;
        lowest = d;
    }
    return best;
}

}  // namespace

int bestfit_color(const palette& colours, std::span<const int> candidates, int red, int green,
                  int blue) {
    return search(colours, candidates, red, green, blue);
}

std::int32_t weighted_distance(const colour& candidate, const colour& target) {
    return col_diff[green_table + wrap(candidate.green - target.green)] +
           col_diff[red_table + wrap(candidate.red - target.red)] +
           col_diff[blue_table + wrap(candidate.blue - target.blue)];
}

remap_table nearest_colours(const palette& old_colours, const palette& new_colours) {
    remap_table table{};
    nearest_kernels()[0].find(old_colours, new_colours, table);
    return table;
}

index_set mapped_old_indices(const remap_choices& choices) {
    index_set old;
    for (std::size_t i = 0; i < choices.mapped.size(); ++i) old.set(i, choices.mapped[i] >= 0);
    return old;
}

index_set mapped_new_entries(const remap_choices& choices) {
    index_set entries;
    for (const std::int16_t entry : choices.mapped) {
        if (entry >= 0) entries.set(static_cast<std::size_t>(entry));
    }
    return entries;
}

remap_table build_maptable(const palette& old_palette, const palette& new_palette,
                           const remap_choices& choices) {
    if (choices.keep.none() && choices.targets.all() &&
        choices.distance == colour_distance::weighted && choices.mapped == no_mapping) {
        return nearest_colours(old_palette, new_palette);
    }
    remap_table table{};
    const colour_matcher matcher(new_palette, choices.targets, choices.distance);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (choices.keep.test(i)) {
            table[i] = static_cast<std::int32_t>(i);
        } else if (choices.mapped[i] >= 0) {
            table[i] = choices.mapped[i];
        } else {
            table[i] = matcher.nearest(old_palette[i]);
        }
    }
    return table;
}

}  // namespace zuk
