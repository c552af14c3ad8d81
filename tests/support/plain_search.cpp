#include "plain_search.h"

#include <array>

#include "palette/ciede2000.h"
#include "palette/oklab.h"

namespace zuk::testing {

std::span<const int> every_entry() {
    static const std::array<int, palette_colours> entries = [] {
        std::array<int, palette_colours> all{};
        for (int i = 0; i < palette_colours; ++i) all[static_cast<std::size_t>(i)] = i;
        return all;
    }();
    return entries;
}

int plain_search(const palette& colours, const index_set& targets, colour_distance distance,
                 const colour& target) {
    int best = -1;
    double lowest = 0;
    for (int i = 0; i < palette_colours; ++i) {
        if (!targets.test(static_cast<std::size_t>(i))) continue;
        const colour& e = colours[static_cast<std::size_t>(i)];
        const double dr = e.red - target.red, dg = e.green - target.green,
                     db = e.blue - target.blue;
        double d = 0;
        switch (distance) {
            case colour_distance::weighted:
                d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                break;
            case colour_distance::oklab:
                d = oklab_distance(oklab_of(e), oklab_of(target));
                break;
            case colour_distance::ciede2000:
                d = colour_difference(target, e);
                break;
        }
        if (best < 0 || d < lowest) {
            best = i;
            lowest = d;
        }
    }
    return best;
}

}  // namespace zuk::testing
