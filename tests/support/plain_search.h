// The nearest-colour search done the plain way, for checking the fast one:
// every target, the lowest distance, the lower index on a tie.
#pragma once

#include "palette/colour_distance.h"
#include "palette/index_list.h"
#include "palette/palette.h"

namespace zuk::testing {

int plain_search(const palette& colours, const index_set& targets, colour_distance distance, const colour& target);

}  // namespace zuk::testing
