// The remap report as a picture a person reads without the manual: a title,
// then three labelled 16 x 16 grids of swatches side by side (the old
// palette, the colours its entries map to, and each match's distance as a
// shade), hex digits 0-F along their edges, and a legend. Old colours that
// the art never uses are struck through.
#pragma once

#include <cstdint>
#include <string>

#include "palette/remap_report.h"
#include "palette/rgb_picture.h"

namespace zuk {

inline constexpr std::uint32_t picture_cell = 20;  // a swatch and its 1-pixel outline

// The top-left pixel of the cell of `index` in grid 0, 1 or 2; the swatch's
// colour fills it inside its outline.
std::uint32_t cell_x(int grid, int index);
std::uint32_t cell_y(int index);

// The legend's bar: white at its left end (a distance of 0), shading to
// black at its right end (the largest distance among the colours in use).
struct legend_bar {
    std::uint32_t x, y, width, height;
};
legend_bar legend_of(const rgb_picture& picture);

// The shade of a distance, against the largest distance in use.
std::uint8_t distance_shade(std::int32_t distance, std::int32_t largest);

rgb_picture remap_picture(const remap_report& report, const std::string& archive_name,
                          const std::string& palette_name);

}  // namespace zuk
