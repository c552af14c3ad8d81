/*
 * Draws a finished remap_report as a fixed-size picture of three swatch grids with a legend
 * beneath. Cells and legend are placed through cell_x(), cell_y() and legend_of(), so a caller
 * that asks where one lies gets the place remap_picture() uses. Later drawing covers earlier: the
 * background, then titles and digits, then cells with their strikes, then the legend. The third
 * grid and the bar share distance_shade(), scaled to the largest distance in use.
 */
#include "palette/report_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "palette/picture_text.h"

namespace zuk {
namespace {

constexpr std::uint8_t background = 40;
constexpr rgb outline{150, 150, 150};
constexpr rgb ink{235, 235, 235};
constexpr rgb faint{170, 170, 170};

constexpr std::uint32_t margin = 14;
constexpr std::uint32_t gutter = 16;   // the row digits, left of each grid
constexpr std::uint32_t between = 24;  // between the grids
constexpr std::uint32_t title_height = 34;
constexpr std::uint32_t label_height = 22;
constexpr std::uint32_t digits_height = 16;
constexpr std::uint32_t grid_size = 16 * picture_cell;
constexpr std::uint32_t legend_height = 64;
constexpr std::uint32_t grids_top = margin + title_height + label_height + digits_height;

constexpr float title_size = 18;
constexpr float label_size = 14;
constexpr float digit_size = 11;

std::uint32_t grid_left(int grid) {
    // Each step is a grid of 320, the gap of 24 and a gutter of 16, so the grids start at 30, 390
    // and 750.
    return margin + gutter + static_cast<std::uint32_t>(grid) * (grid_size + between + gutter);
}

std::uint8_t component(std::uint8_t six_bit) { return eight_bit(std::min<std::uint8_t>(six_bit, 63)); }

rgb eight_bit_colour(const colour& c) { return {component(c.red), component(c.green), component(c.blue)}; }

// A swatch: its outline, then the colour inside.
void draw_cell(rgb_picture& picture, std::uint32_t x, std::uint32_t y, rgb fill) {
    // The outline is a full square that the smaller fill then covers, so the order matters: an 18
    // x 18 swatch with a 1-pixel rim is left.
    fill_rect(picture, x, y, picture_cell, picture_cell, outline.red, outline.green, outline.blue);
    fill_rect(picture, x + 1, y + 1, picture_cell - 2, picture_cell - 2, fill.red, fill.green, fill.blue);
}

// A colour the art never uses: a line from the swatch's top-left corner to
// its bottom-right, in black or white, whichever stands out.
void strike_through(rgb_picture& picture, std::uint32_t x, std::uint32_t y, rgb under) {
    // The weights add up to 9, so a grey is in effect compared with 128: 129 gets a black line,
    // 128 and darker a white one.
    const int light = under.red * 3 + under.green * 4 + under.blue * 2;
    const std::uint8_t line = light > 9 * 128 ? 0 : 255;
    for (std::uint32_t i = 1; i + 1 < picture_cell; ++i) {
        fill_rect(picture, x + i, y + i, 1, 1, line, line, line);
        // A second pixel to the right thickens the line; the last step, i = 18, leaves it out, as
        // it would land on the outline.
        if (i + 2 < picture_cell) fill_rect(picture, x + i + 1, y + i, 1, 1, line, line, line);
    }
}

void centred(rgb_picture& picture, std::uint32_t centre, int baseline, const char* text, float size, rgb colour) {
    draw_text(picture, static_cast<int>(centre) - text_width(text, size) / 2, baseline, text, size, colour);
}

}  // namespace

std::uint32_t cell_x(int grid, int index) {
    return grid_left(grid) + static_cast<std::uint32_t>(index % 16) * picture_cell;
}

std::uint32_t cell_y(int index) { return grids_top + static_cast<std::uint32_t>(index / 16) * picture_cell; }

// The picture is not read: the fixed layout puts the bar under the third grid, at (750, 424).
legend_bar legend_of(const rgb_picture&) {
    return {grid_left(2), grids_top + grid_size + 18, grid_size, 12};
}

std::uint8_t distance_shade(std::int32_t distance, std::int32_t largest) {
    // Avoids dividing by zero when no counted colour in use has moved.
    if (largest <= 0) return distance <= 0 ? 255 : 0;
    // The square root spreads the small distances, which matter most, over more shades.
    const double t = std::min(1.0, static_cast<double>(distance) / static_cast<double>(largest));
    // A quarter of the largest distance has a root of 0.5 and a shade of 128, where a linear scale
    // would give 191. The cap at 1 is for unused or kept colours, which can lie beyond the largest
    // in use and then come out black.
    return static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - std::sqrt(t))));
}

rgb_picture remap_picture(const remap_report& report, const std::string& archive_name,
                          const std::string& palette_name) {
    const std::uint32_t width = grid_left(2) + grid_size + margin;
    const std::uint32_t height = grids_top + grid_size + legend_height + margin;
    rgb_picture picture = blank_picture(width, height, background);

    const std::string title =
        "Remap of " + archive_name + " onto " + palette_name + " by " + distance_title(report.chosen_by);
    draw_text(picture, static_cast<int>(margin), static_cast<int>(margin + 20), title, title_size, ink);

    const char* labels[3] = {"old colours", "mapped to", "distance"};
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int grid = 0; grid < 3; ++grid) {
        const std::uint32_t left = grid_left(grid);
        draw_text(picture, static_cast<int>(left), static_cast<int>(margin + title_height + 14), labels[grid],
                  label_size, ink);
        for (int k = 0; k < 16; ++k) {
            // The same digit labels column k above the grid and row k in the gutter, so index 42,
            // hex 2A, is in row 2, column A.
            const char digit[2] = {hex[k], '\0'};
            centred(picture, left + static_cast<std::uint32_t>(k) * picture_cell + picture_cell / 2,
                    static_cast<int>(grids_top - 4), digit, digit_size, faint);
            centred(picture, left - gutter / 2,
                    static_cast<int>(grids_top + static_cast<std::uint32_t>(k) * picture_cell + 14), digit,
                    digit_size, faint);
        }
    }

    for (int i = 0; i < palette_colours; ++i) {
        const remap_entry& entry = report.entries[static_cast<std::size_t>(i)];
        const std::uint8_t shade = distance_shade(entry.distance, report.largest_used_distance);
        const rgb fills[3] = {eight_bit_colour(entry.old_colour), eight_bit_colour(entry.new_colour),
                              {shade, shade, shade}};
        for (int grid = 0; grid < 3; ++grid) {
            draw_cell(picture, cell_x(grid, i), cell_y(i), fills[grid]);
            // Struck after the cell is drawn, or the fill would cover it; the fill is passed so
            // that the line contrasts with each grid's own colour.
            if (entry.uses == 0) strike_through(picture, cell_x(grid, i), cell_y(i), fills[grid]);
        }
    }

    // The legend: the shading with its two ends in numbers, and the strike.
    const legend_bar bar = legend_of(picture);
    for (std::uint32_t x = 0; x < bar.width; ++x) {
        // Dividing by width - 1 makes t exactly 1 in the last column, the full largest distance.
        const double t = static_cast<double>(x) / static_cast<double>(bar.width - 1);
        // Rounded to a whole distance first, so a column has the very shade that a cell of that
        // distance gets.
        const auto d = static_cast<std::int32_t>(std::lround(t * report.largest_used_distance));
        // With a largest distance of 0, distance_shade() would make each column white; the bar
        // instead gets one white column and the rest black.
        const std::uint8_t shade =
            report.largest_used_distance > 0 ? distance_shade(d, report.largest_used_distance) : (x == 0 ? 255 : 0);
        fill_rect(picture, bar.x + x, bar.y, 1, bar.height, shade, shade, shade);
    }
    const int numbers = static_cast<int>(bar.y + bar.height + 13);
    draw_text(picture, static_cast<int>(bar.x), numbers, "0", digit_size, ink);
    const std::string largest = std::to_string(report.largest_used_distance);
    draw_text(picture, static_cast<int>(bar.x + bar.width) - text_width(largest, digit_size), numbers, largest,
              digit_size, ink);
    draw_text(picture, static_cast<int>(bar.x), static_cast<int>(bar.y - 4),
              "weighted distance: 0 is exact, the right end the largest in use", digit_size, faint);

    const std::uint32_t key_x = grid_left(0);
    const std::uint32_t key_y = grids_top + grid_size + 16;
    draw_cell(picture, key_x, key_y, {120, 120, 120});
    strike_through(picture, key_x, key_y, {120, 120, 120});
    char used[96];
    std::snprintf(used, sizeof used, "not used by the art (%d of 256 old colours are)", report.used_colours);
    draw_text(picture, static_cast<int>(key_x + picture_cell + 8), static_cast<int>(key_y + 14), used, label_size,
              ink);
    return picture;
}

}  // namespace zuk
