// The remap report as a picture a person reads without the manual, on a
// light page: a title with the summary's figures; on the top row the old
// palette and the colours its entries map to (each new index in hex), with
// the ten worst matches in use listed beside them; on the bottom row each
// match's weighted distance and its dE00 as shades, light to dark, with a
// legend under each and a key beside them. Hex digits 0-F run along every
// grid's edges.
//
// The shading is read against ticks that one outlier cannot flatten: the
// weighted distance at the percentiles of the colours in use, dE00 at the
// differences the eye tells apart; the largest is marked apart from the
// bar. The ten worst matches are framed and numbered in every grid. Old
// colours that the art never uses are drawn small, and crossed where a
// shade would be; kept colours are framed and left out of the shading; an
// entry of the new palette that is padding (black added to fill 256) is
// hatched.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "palette/index_list.h"
#include "palette/remap_report.h"
#include "pictures/rgb_picture.h"

namespace zuk {

inline constexpr std::uint32_t picture_cell = 24;  // a swatch and its 1-pixel outline

enum class report_grid { old_colours, mapped_to, distance, de00 };

// The top-left pixel of the cell of `index` in a grid.
std::uint32_t cell_x(report_grid grid, int index);
std::uint32_t cell_y(report_grid grid, int index);

// The colours of the page and of the marks on it.
inline constexpr std::uint8_t report_page = 246;
inline constexpr std::uint8_t report_outline = 170;
inline constexpr std::uint8_t worst_frame[3] = {225, 0, 140};
inline constexpr std::uint8_t kept_frame[3] = {0, 100, 225};
inline constexpr std::uint8_t padding_stripe = 120;  // over the padding's black

// A shading: the value at each tick, 0 first, and the largest in use. A
// value shades from white at 0 through tick_shades at the ticks, linearly
// between them; past the last tick it takes beyond_shade.
struct shading_scale {
    std::array<double, 5> ticks;
    double largest;
};
inline constexpr std::array<std::uint8_t, 5> tick_shades = {255, 200, 145, 90, 55};
inline constexpr std::uint8_t beyond_shade = 15;

// The percentiles at the weighted distance's ticks.
inline constexpr std::array<int, 5> distance_percentiles = {0, 25, 50, 75, 90};
// The weighted distance: 0, then the distances at the 25th, 50th, 75th and
// 90th percentiles of the old colours in use (the kept ones left out), by
// nearest rank.
shading_scale distance_scale(const remap_report& report);
// dE00: 0, 2.3 (just noticeable), 5 (plainly visible), 10 (a different
// colour) and 20, so that the worst of many bad matches stand out too.
shading_scale de00_scale(const remap_report& report);

std::uint8_t shade_of(double value, const shading_scale& scale);

// The legend under a shading grid: a bar whose four equal segments run
// between the five ticks, then, apart from it, the box of the largest.
struct legend_bar {
    std::uint32_t x, y, width, height;
    std::uint32_t largest_x, largest_width;
};
legend_bar legend_of(report_grid grid);
// The column of tick 0-4.
std::uint32_t tick_x(const legend_bar& bar, int tick);

// Where the list of the worst matches starts, and the height of a row.
std::uint32_t worst_list_x();
std::uint32_t worst_row_y(int rank);  // rank from 0; the row's top

// `options` are the remap's options as given, for the title; may be empty.
// `padding` are the entries of the new palette that its file did not hold.
rgb_picture remap_picture(const remap_report& report, const std::string& archive_name,
                          const std::string& palette_name, const std::string& options,
                          const index_set& padding = {});

}  // namespace zuk
