// The remap report as a picture: three 16 x 16 grids of swatches side by side,
// the old palette, the colours its entries map to, and each match's distance
// as a shade from white (exact) to black (the farthest two colours can be).
#pragma once

#include <cstdint>

#include "palette/remap_report.h"
#include "palette/rgb_picture.h"

namespace zuk {

inline constexpr std::uint32_t picture_cell = 16;     // pixels a swatch, with its gap
inline constexpr std::uint32_t picture_margin = 8;    // around and between the grids
inline constexpr std::uint32_t picture_grid = 16 * picture_cell;

// The top-left pixel of the swatch of `index` in grid 0, 1 or 2.
std::uint32_t swatch_x(int grid, int index);
std::uint32_t swatch_y(int index);

// The shade of a match's distance in the third grid.
std::uint8_t distance_shade(std::int32_t distance);

rgb_picture remap_picture(const remap_report& report);

}  // namespace zuk
