#include "pictures/report_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pictures/picture_text.h"

namespace zuk {
namespace {

constexpr std::uint8_t background = 40;
constexpr rgb outline{150, 150, 150};
constexpr rgb ink{235, 235, 235};
constexpr rgb faint{170, 170, 170};
constexpr rgb frame{kept_frame[0], kept_frame[1], kept_frame[2]};

constexpr std::uint32_t margin = 14;
constexpr std::uint32_t gutter = 16;   // the row digits, left of each grid
constexpr std::uint32_t between = 24;  // between the grids
constexpr std::uint32_t title_height = 34;
constexpr std::uint32_t label_height = 22;
constexpr std::uint32_t digits_height = 16;
constexpr std::uint32_t grid_size = 16 * picture_cell;
constexpr std::uint32_t legend_height = 84;
constexpr std::uint32_t grids_top = margin + title_height + label_height + digits_height;
// How much of a dimmed swatch's colour shows over the background.
constexpr int dimmed_percent = 30;
// And how much smaller it is on each side, so that it shows whatever its colour.
constexpr std::uint32_t dimmed_inset = 3;

constexpr float title_size = 18;
constexpr float label_size = 14;
constexpr float digit_size = 11;
constexpr float cell_digit_size = 10;

std::uint32_t grid_left(int grid) {
    return margin + gutter + static_cast<std::uint32_t>(grid) * (grid_size + between + gutter);
}

std::uint8_t component(std::uint8_t six_bit) { return eight_bit(std::min<std::uint8_t>(six_bit, 63)); }

rgb eight_bit_colour(const colour& c) { return {component(c.red), component(c.green), component(c.blue)}; }

rgb dimmed_colour(rgb c) { return {dimmed(c.red), dimmed(c.green), dimmed(c.blue)}; }

// Black or white, whichever stands out on `under`.
rgb contrasting(rgb under) {
    const int light = under.red * 3 + under.green * 4 + under.blue * 2;
    return light > 9 * 128 ? rgb{0, 0, 0} : rgb{255, 255, 255};
}

// A swatch: its outline (a kept colour's doubled, in the frame colour), then
// the colour inside; a dimmed one is also smaller, on the background.
void draw_cell(rgb_picture& picture, std::uint32_t x, std::uint32_t y, rgb fill, bool kept, bool dim = false) {
    const rgb edge = kept ? frame : outline;
    const std::uint32_t thickness = kept ? 2 : 1;
    fill_rect(picture, x, y, picture_cell, picture_cell, edge.red, edge.green, edge.blue);
    fill_rect(picture, x + thickness, y + thickness, picture_cell - 2 * thickness, picture_cell - 2 * thickness,
              background, background, background);
    const std::uint32_t inset = thickness + (dim ? dimmed_inset : 0);
    fill_rect(picture, x + inset, y + inset, picture_cell - 2 * inset, picture_cell - 2 * inset, fill.red, fill.green,
              fill.blue);
}

void centred(rgb_picture& picture, std::uint32_t centre, int baseline, const std::string& text, float size,
             rgb colour) {
    draw_text(picture, static_cast<int>(centre) - text_width(text, size) / 2, baseline, text, size, colour);
}

// Text in the middle of a cell.
void in_cell(rgb_picture& picture, std::uint32_t x, std::uint32_t y, const std::string& text, rgb colour) {
    centred(picture, x + picture_cell / 2, static_cast<int>(y + picture_cell / 2 + 4), text, cell_digit_size, colour);
}

std::string two_hex_digits(int value) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", value & 0xFF);
    return digits;
}

// A key of the legend: a cell, then what it means.
void key(rgb_picture& picture, std::uint32_t x, std::uint32_t y, rgb fill, bool kept, const std::string& text) {
    draw_cell(picture, x, y, fill, kept);
    draw_text(picture, static_cast<int>(x + picture_cell + 8), static_cast<int>(y + 16), text, label_size, ink);
}

}  // namespace

std::uint32_t cell_x(int grid, int index) {
    return grid_left(grid) + static_cast<std::uint32_t>(index % 16) * picture_cell;
}

std::uint32_t cell_y(int index) { return grids_top + static_cast<std::uint32_t>(index / 16) * picture_cell; }

legend_bar legend_of(const rgb_picture&) { return {grid_left(2), grids_top + grid_size + 24, grid_size, 12}; }

std::uint32_t tick_x(const legend_bar& bar, int quarter) {
    return bar.x + (bar.width - 1) * static_cast<std::uint32_t>(quarter) / 4;
}

std::uint8_t distance_shade(std::int32_t distance, std::int32_t largest) {
    if (largest <= 0) return distance <= 0 ? 255 : 0;
    const double t = std::min(1.0, static_cast<double>(distance) / static_cast<double>(largest));
    return static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - t)));
}

std::uint8_t dimmed(std::uint8_t c) {
    return static_cast<std::uint8_t>((c * dimmed_percent + background * (100 - dimmed_percent) + 50) / 100);
}

rgb_picture remap_picture(const remap_report& report, const std::string& archive_name,
                          const std::string& palette_name, const std::string& options) {
    const std::uint32_t width = grid_left(2) + grid_size + margin;
    const std::uint32_t height = grids_top + grid_size + legend_height + margin;
    rgb_picture picture = blank_picture(width, height, background);

    std::string title =
        "Remap of " + archive_name + " onto " + palette_name + " by " + distance_title(report.chosen_by);
    if (!options.empty()) title += ", " + options;
    draw_text(picture, static_cast<int>(margin), static_cast<int>(margin + 20), title, title_size, ink);

    const char* labels[3] = {"old colours", "mapped to (new index in hex)", "distance"};
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int grid = 0; grid < 3; ++grid) {
        const std::uint32_t left = grid_left(grid);
        draw_text(picture, static_cast<int>(left), static_cast<int>(margin + title_height + 14), labels[grid],
                  label_size, ink);
        for (int k = 0; k < 16; ++k) {
            const std::string digit(1, hex[k]);
            centred(picture, left + static_cast<std::uint32_t>(k) * picture_cell + picture_cell / 2,
                    static_cast<int>(grids_top - 4), digit, digit_size, faint);
            centred(picture, left - gutter / 2,
                    static_cast<int>(grids_top + static_cast<std::uint32_t>(k) * picture_cell + picture_cell / 2 + 4),
                    digit, digit_size, faint);
        }
    }

    int never_used = 0;
    for (int i = 0; i < palette_colours; ++i) {
        const remap_entry& entry = report.entries[static_cast<std::size_t>(i)];
        const bool unused = entry.uses == 0;
        never_used += unused ? 1 : 0;
        const std::uint8_t shade = distance_shade(entry.distance, report.largest_used_distance);
        rgb fills[3] = {eight_bit_colour(entry.old_colour), eight_bit_colour(entry.new_colour), {shade, shade, shade}};
        if (entry.kept) fills[2] = {background, background, background};
        for (rgb& fill : fills) {
            if (unused) fill = dimmed_colour(fill);
        }
        for (int grid = 0; grid < 3; ++grid) {
            draw_cell(picture, cell_x(grid, i), cell_y(i), fills[grid], entry.kept, unused);
        }
        const rgb digits = unused ? faint : contrasting(fills[1]);
        in_cell(picture, cell_x(1, i), cell_y(i), two_hex_digits(entry.new_index), digits);
        if (entry.kept) in_cell(picture, cell_x(2, i), cell_y(i), "K", frame);
    }

    // The legend: the shading with its ticks in numbers, then the keys.
    const legend_bar bar = legend_of(picture);
    const std::int32_t largest = report.largest_used_distance;
    for (std::uint32_t x = 0; x < bar.width; ++x) {
        const double t = static_cast<double>(x) / static_cast<double>(bar.width - 1);
        const std::uint8_t shade =
            largest > 0 ? static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - t))) : (x == 0 ? 255 : 0);
        fill_rect(picture, bar.x + x, bar.y, 1, bar.height, shade, shade, shade);
    }
    const int numbers = static_cast<int>(bar.y + bar.height + 18);
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const std::uint32_t x = tick_x(bar, quarter);
        fill_rect(picture, x, bar.y + bar.height, 1, 4, ink.red, ink.green, ink.blue);
        const std::string value = std::to_string(std::lround(static_cast<double>(largest) * quarter / 4.0));
        const int text_x = quarter == 0   ? static_cast<int>(x)
                           : quarter == 4 ? static_cast<int>(x) + 1 - text_width(value, digit_size)
                                          : static_cast<int>(x) - text_width(value, digit_size) / 2;
        draw_text(picture, text_x, numbers, value, digit_size, ink);
    }
    draw_text(picture, static_cast<int>(bar.x), static_cast<int>(bar.y - 5),
              "weighted distance: 0 is exact, the right end the largest in use", digit_size, faint);

    const std::uint32_t key_x = grid_left(0);
    std::uint32_t key_y = grids_top + grid_size + 14;
    if (never_used > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "dimmed: the %d old colours the art never uses", never_used);
        draw_cell(picture, key_x, key_y, dimmed_colour({200, 120, 60}), false, true);
        draw_text(picture, static_cast<int>(key_x + picture_cell + 8), static_cast<int>(key_y + 16), text, label_size,
                  ink);
        key_y += picture_cell + 10;
    }
    if (report.kept.any()) {
        key(picture, key_x, key_y, {200, 120, 60}, true,
            "framed: kept, written unchanged; left out of the figures and the shading (K)");
    }
    return picture;
}

}  // namespace zuk
