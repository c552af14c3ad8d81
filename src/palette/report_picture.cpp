#include "palette/report_picture.h"

#include <algorithm>
#include <cmath>

namespace zuk {
namespace {

constexpr std::uint8_t background = 48;
// Each swatch leaves a one-pixel gap on every side within its cell.
constexpr std::uint32_t swatch_size = picture_cell - 2;
// 3 * 63^2 + 4 * 63^2 + 2 * 63^2: the farthest two 6-bit colours can be.
constexpr double farthest = 9.0 * 63 * 63;

std::uint8_t component(std::uint8_t six_bit) { return eight_bit(std::min<std::uint8_t>(six_bit, 63)); }

void fill_swatch(rgb_picture& picture, std::uint32_t x0, std::uint32_t y0, std::uint8_t r, std::uint8_t g,
                 std::uint8_t b) {
    for (std::uint32_t y = y0; y < y0 + swatch_size; ++y) {
        std::uint8_t* row = &picture.pixels[3 * (y * picture.width + x0)];
        for (std::uint32_t x = 0; x < swatch_size; ++x) {
            row[3 * x] = r;
            row[3 * x + 1] = g;
            row[3 * x + 2] = b;
        }
    }
}

}  // namespace

std::uint32_t swatch_x(int grid, int index) {
    return picture_margin + static_cast<std::uint32_t>(grid) * (picture_grid + picture_margin) +
           static_cast<std::uint32_t>(index % 16) * picture_cell + 1;
}

std::uint32_t swatch_y(int index) {
    return picture_margin + static_cast<std::uint32_t>(index / 16) * picture_cell + 1;
}

std::uint8_t distance_shade(std::int32_t distance) {
    // The square root spreads the small distances, which matter most, over more shades.
    const double closeness = 1.0 - std::sqrt(std::min(static_cast<double>(distance), farthest) / farthest);
    return static_cast<std::uint8_t>(std::lround(255.0 * closeness));
}

rgb_picture remap_picture(const remap_report& report) {
    rgb_picture picture;
    picture.width = 3 * picture_grid + 4 * picture_margin;
    picture.height = picture_grid + 2 * picture_margin;
    picture.pixels.assign(3 * static_cast<std::size_t>(picture.width) * picture.height, background);
    for (int i = 0; i < palette_colours; ++i) {
        const remap_entry& entry = report.entries[static_cast<std::size_t>(i)];
        const std::uint32_t y = swatch_y(i);
        fill_swatch(picture, swatch_x(0, i), y, component(entry.old_colour.red),
                    component(entry.old_colour.green), component(entry.old_colour.blue));
        fill_swatch(picture, swatch_x(1, i), y, component(entry.new_colour.red),
                    component(entry.new_colour.green), component(entry.new_colour.blue));
        const std::uint8_t shade = distance_shade(entry.distance);
        fill_swatch(picture, swatch_x(2, i), y, shade, shade, shade);
    }
    return picture;
}

}  // namespace zuk
