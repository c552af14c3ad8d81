// The remap report as a picture a person reads without the manual: a title
// naming the options, then three labelled 16 x 16 grids of swatches side by
// side (the old palette, the colours its entries map to with each new index
// in hex, and each match's distance as a shade), hex digits 0-F along their
// edges, and a legend. Old colours that the art never uses are dimmed; kept
// ones are framed and left out of the shading.
#pragma once

#include <cstdint>
#include <string>

#include "palette/remap_report.h"
#include "pictures/rgb_picture.h"

namespace zuk {

inline constexpr std::uint32_t picture_cell = 24;  // a swatch and its 1-pixel outline

// The top-left pixel of the cell of `index` in grid 0, 1 or 2; the swatch's
// colour fills it inside its outline.
std::uint32_t cell_x(int grid, int index);
std::uint32_t cell_y(int index);

// The legend's bar: white at its left end (a distance of 0), shading to
// black at its right end (the largest distance among the colours in use),
// with ticks at a quarter, a half and three quarters of it between the two.
struct legend_bar {
    std::uint32_t x, y, width, height;
};
legend_bar legend_of(const rgb_picture& picture);
// The column of the tick for `quarter` 0-4 of the largest distance.
std::uint32_t tick_x(const legend_bar& bar, int quarter);

// The shade of a distance, linear from white at 0 to black at `largest`.
std::uint8_t distance_shade(std::int32_t distance, std::int32_t largest);

// A swatch of a colour the art never uses, faded into the background; it is
// also drawn 3 pixels smaller on each side, the background around it.
std::uint8_t dimmed(std::uint8_t component);

// The frame of a kept colour's cells.
inline constexpr std::uint8_t kept_frame[3] = {255, 190, 0};

// `options` are the remap's options as given, for the title; may be empty.
rgb_picture remap_picture(const remap_report& report, const std::string& archive_name,
                          const std::string& palette_name, const std::string& options);

}  // namespace zuk
