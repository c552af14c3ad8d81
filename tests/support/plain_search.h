// The nearest-colour search done the plain way, for checking the fast one:
// every target, the lowest distance, the lower index on a tie.
#pragma once

#include <span>

#include "palette/colour_distance.h"
#include "palette/index_list.h"
#include "palette/palette.h"

namespace zuk::testing {

// Every entry of a palette, 0 to 255: bestfit_color's candidates for the
// whole palette.
std::span<const int> every_entry();

int plain_search(const palette& colours, const index_set& targets, colour_distance distance,
                 const colour& target);

}  // namespace zuk::testing
