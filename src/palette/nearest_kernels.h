// The remap table's search, for the 256 old colours at once: each kernel
// finds for every old colour what bestfit_color finds, the nearest new colour
// with ties to the lower index, so that each can be checked against it and
// timed.
#pragma once

#include <span>

#include "palette/bestfit.h"

namespace zuk {

using nearest_function = void (*)(const palette& old_colours, const palette& new_colours,
                                  remap_table& into);

struct nearest_kernel {
    const char* name;
    nearest_function find;
};

// Every kernel that this processor can run, fastest first, the portable one
// last; nearest_colours uses the first.
std::span<const nearest_kernel> nearest_kernels();

}  // namespace zuk
