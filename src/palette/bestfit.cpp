#include "palette/bestfit.h"

#include <limits>

namespace zuk {
namespace {

// Offsets of the three sub-tables of col_diff.
constexpr std::size_t green_table = 0;
constexpr std::size_t red_table = 128;
constexpr std::size_t blue_table = 256;

// A component difference taken modulo 128 (its low seven bits), so that -5
// and +5 select entries holding the same value.
constexpr std::size_t wrap(int difference) { return static_cast<std::size_t>(difference & 127); }

void fill_col_diff() {
    for (std::size_t k = 1; k < 64; ++k) {
        const auto square = static_cast<std::int32_t>(k * k);
        col_diff[green_table + k] = col_diff[green_table + 128 - k] = 4 * square;
        col_diff[red_table + k] = col_diff[red_table + 128 - k] = 3 * square;
        col_diff[blue_table + k] = col_diff[blue_table + 128 - k] = 2 * square;
    }
}

}  // namespace

std::array<std::int32_t, 384> col_diff{};
std::array<std::int32_t, palette_colours> maptable{};

int bestfit_color(const palette& colours, int red, int green, int blue) {
    if (col_diff[green_table + 1] == 0) fill_col_diff();

    int best = 0;
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    for (int i = 0; i < palette_colours; ++i) {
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

std::int32_t weighted_distance(const colour& candidate, const colour& target) {
    if (col_diff[green_table + 1] == 0) fill_col_diff();
    return col_diff[green_table + wrap(candidate.green - target.green)] +
           col_diff[red_table + wrap(candidate.red - target.red)] +
           col_diff[blue_table + wrap(candidate.blue - target.blue)];
}

void build_maptable() {
    for (std::size_t i = 0; i < maptable.size(); ++i) {
        const colour& old = old_palette[i];
        maptable[i] = bestfit_color(new_palette, old.red, old.green, old.blue);
    }
}

}  // namespace zuk
