#include "pictures/report_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "palette/ciede2000.h"
#include "palette/srgb.h"
#include "pictures/picture_text.h"

namespace zuk {
namespace {

constexpr colour page{report_page, report_page, report_page};
constexpr colour outline{report_outline, report_outline, report_outline};
constexpr colour ink{30, 30, 30};
constexpr colour faint{100, 100, 100};
constexpr colour worst{worst_frame[0], worst_frame[1], worst_frame[2]};
constexpr colour kept{kept_frame[0], kept_frame[1], kept_frame[2]};

constexpr std::uint32_t margin = 14;
constexpr std::uint32_t gutter = 16;   // the row digits, left of each grid
constexpr std::uint32_t between = 24;  // between the grids, and before the panels beside them
constexpr std::uint32_t title_height = 58;
constexpr std::uint32_t label_height = 22;
constexpr std::uint32_t digits_height = 16;
constexpr std::uint32_t grid_size = 16 * picture_cell;
constexpr std::uint32_t row_gap = 26;
constexpr std::uint32_t legend_height = 86;
constexpr std::uint32_t panel_width = 420;
constexpr std::uint32_t top_grids = margin + title_height + label_height + digits_height;
constexpr std::uint32_t bottom_grids =
    top_grids + grid_size + row_gap + label_height + digits_height;
// An unused colour's swatch, this much inside its cell.
constexpr std::uint32_t unused_inset = 6;
constexpr std::uint32_t worst_thickness = 3;
constexpr std::uint32_t kept_thickness = 2;
constexpr std::uint32_t stripe_every = 4;
constexpr std::uint32_t largest_box = 56;
constexpr std::uint32_t largest_gap = 14;
constexpr std::uint32_t list_top = top_grids - 4;
constexpr std::uint32_t list_row = 32;
constexpr std::uint32_t list_swatch = 20;

constexpr float title_size = 18;
constexpr float label_size = 14;
constexpr float key_size = 13;
constexpr float digit_size = 11;
constexpr float cell_digit_size = 10;

int column_of(report_grid grid) {
    return grid == report_grid::old_colours || grid == report_grid::distance ? 0 : 1;
}

bool on_top(report_grid grid) {
    return grid == report_grid::old_colours || grid == report_grid::mapped_to;
}

std::uint32_t grid_left(int column) {
    return margin + gutter + static_cast<std::uint32_t>(column) * (grid_size + between + gutter);
}

std::uint32_t grid_top(report_grid grid) { return on_top(grid) ? top_grids : bottom_grids; }

std::uint32_t panel_left() { return grid_left(2) - gutter; }

colour grey(std::uint8_t shade) { return {shade, shade, shade}; }

// Black or white, whichever stands out on `under`.
colour contrasting(colour under) {
    const int light = under.red * 3 + under.green * 4 + under.blue * 2;
    return light > 9 * 128 ? colour{0, 0, 0} : colour{255, 255, 255};
}

void fill(rgb_picture& picture, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
          colour c) {
    fill_rect(picture, x, y, w, h, c.red, c.green, c.blue);
}

// Stripes over a square, the mark of padding.
void hatch(rgb_picture& picture, std::uint32_t x, std::uint32_t y, std::uint32_t side) {
    for (std::uint32_t dy = 0; dy < side; ++dy) {
        for (std::uint32_t dx = 0; dx < side; ++dx) {
            if ((dx + dy) % stripe_every == 0)
                fill(picture, x + dx, y + dy, 1, 1, grey(padding_stripe));
        }
    }
}

// How a cell is drawn: its frame, and what is inside it.
enum class inside { swatch, small_swatch, hatched, crossed, empty };

// A cell: its frame (an outline of 1 pixel, or a mark's thicker frame),
// the page inside it, then its contents.
void draw_cell(rgb_picture& picture, std::uint32_t x, std::uint32_t y, colour edge,
               std::uint32_t thickness, inside contents, colour paint) {
    fill(picture, x, y, picture_cell, picture_cell, edge);
    const std::uint32_t inner = picture_cell - 2 * thickness;
    fill(picture, x + thickness, y + thickness, inner, inner, page);
    switch (contents) {
        case inside::swatch:
            fill(picture, x + thickness, y + thickness, inner, inner, paint);
            break;
        case inside::small_swatch:
            fill(picture, x + unused_inset, y + unused_inset, picture_cell - 2 * unused_inset,
                 picture_cell - 2 * unused_inset, paint);
            break;
        case inside::hatched:
            fill(picture, x + thickness, y + thickness, inner, inner, paint);
            hatch(picture, x + thickness, y + thickness, inner);
            break;
        case inside::crossed:
            for (std::uint32_t k = unused_inset; k < picture_cell - unused_inset; ++k) {
                fill(picture, x + k, y + k, 1, 1, outline);
                fill(picture, x + picture_cell - 1 - k, y + k, 1, 1, outline);
            }
            break;
        case inside::empty:
            break;
    }
}

void centred(rgb_picture& picture, std::uint32_t centre, int baseline, const std::string& text,
             float size, colour paint) {
    draw_text(picture, static_cast<int>(centre) - text_width(text, size) / 2, baseline, text, size,
              paint);
}

void right_aligned(rgb_picture& picture, std::uint32_t right, int baseline, const std::string& text,
                   float size, colour paint) {
    draw_text(picture, static_cast<int>(right) - text_width(text, size), baseline, text, size,
              paint);
}

// Text in the middle of a cell.
void in_cell(rgb_picture& picture, std::uint32_t x, std::uint32_t y, const std::string& text,
             colour paint) {
    centred(picture, x + picture_cell / 2, static_cast<int>(y + picture_cell / 2 + 4), text,
            cell_digit_size, paint);
}

std::string two_hex_digits(int value) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", value & 0xFF);
    return digits;
}

std::string with_decimals(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Draws `text` from (x, baseline), broken at blanks into lines no wider
// than `width`; returns the baseline after the last line.
int wrapped(rgb_picture& picture, std::uint32_t x, int baseline, std::uint32_t width,
            std::string_view text, float size, colour paint) {
    constexpr int line_height = 17;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string word(text.substr(at, end - at));
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && text_width(longer, size) > static_cast<int>(width)) {
            draw_text(picture, static_cast<int>(x), baseline, line, size, paint);
            baseline += line_height;
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    if (!line.empty()) draw_text(picture, static_cast<int>(x), baseline, line, size, paint);
    return baseline + line_height;
}

// The hex digits along the top and the left of a grid, and its label.
void grid_edges(rgb_picture& picture, report_grid grid, const std::string& label) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const std::uint32_t left = grid_left(column_of(grid));
    const std::uint32_t top = grid_top(grid);
    draw_text(picture, static_cast<int>(left), static_cast<int>(top - digits_height - 8), label,
              label_size, ink);
    for (int k = 0; k < 16; ++k) {
        const std::string digit(1, hex[k]);
        const std::uint32_t offset =
            static_cast<std::uint32_t>(k) * picture_cell + picture_cell / 2;
        centred(picture, left + offset, static_cast<int>(top - 4), digit, digit_size, faint);
        centred(picture, left - gutter / 2, static_cast<int>(top + offset + 4), digit, digit_size,
                faint);
    }
}

// The legend under a shading grid: the bar between its ticks, a label over
// and under each tick, and the box of the largest apart.
void draw_legend(rgb_picture& picture, report_grid grid, const shading_scale& scale,
                 const std::array<std::string, 5>& over, const std::array<std::string, 5>& under,
                 const std::string& largest, const std::string& caption) {
    const legend_bar bar = legend_of(grid);
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t from = tick_x(bar, k);
        const std::uint32_t to = tick_x(bar, k + 1);
        for (std::uint32_t x = from; x <= to; ++x) {
            const double t = static_cast<double>(x - from) / static_cast<double>(to - from);
            const double shade = tick_shades[static_cast<std::size_t>(k)] +
                                 t * (tick_shades[static_cast<std::size_t>(k) + 1] -
                                      tick_shades[static_cast<std::size_t>(k)]);
            fill(picture, x, bar.y, 1, bar.height,
                 grey(static_cast<std::uint8_t>(std::lround(shade))));
        }
    }
    const int above = static_cast<int>(bar.y - 5);
    const int below = static_cast<int>(bar.y + bar.height + 16);
    for (int k = 0; k <= 4; ++k) {
        const std::uint32_t x = tick_x(bar, k);
        fill(picture, x, bar.y + bar.height, 1, 4, ink);
        centred(picture, x, above, over[static_cast<std::size_t>(k)], digit_size, faint);
        centred(picture, x, below, under[static_cast<std::size_t>(k)], digit_size, ink);
    }
    fill(picture, bar.largest_x, bar.y, bar.largest_width, bar.height, outline);
    fill(picture, bar.largest_x + 1, bar.y + 1, bar.largest_width - 2, bar.height - 2,
         grey(shade_of(scale.largest, scale)));
    const std::uint32_t middle = bar.largest_x + bar.largest_width / 2;
    centred(picture, middle, above, "largest", digit_size, faint);
    centred(picture, middle, below, largest, digit_size, ink);
    draw_text(picture, static_cast<int>(bar.x), below + 18, caption, digit_size, faint);
}

// The nearest-rank percentile of sorted values.
double percentile(const std::vector<std::int32_t>& sorted, int percent) {
    if (sorted.empty() || percent <= 0) return 0;
    const std::size_t rank = (sorted.size() * static_cast<std::size_t>(percent) + 99) / 100;
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

// The list of the worst matches: a row for each, with its swatches and figures.
void draw_worst_list(rgb_picture& picture, const remap_report& report, const index_set& padding) {
    const std::uint32_t x = worst_list_x();
    const std::size_t count = report.worst_used.size();
    std::string heading;
    if (count == 0) {
        heading = "no old colour is in use";
    } else if (count == 1) {
        heading = "the worst match in use";
    } else {
        heading = "the " + std::to_string(count) + " worst matches in use, by dE00";
    }
    draw_text(picture, static_cast<int>(x), static_cast<int>(top_grids - digits_height - 8),
              heading, label_size, ink);
    if (count == 0) return;
    const int headings = static_cast<int>(top_grids - 6);
    draw_text(picture, static_cast<int>(x + 22), headings, "old", digit_size, faint);
    draw_text(picture, static_cast<int>(x + 100), headings, "new", digit_size, faint);
    right_aligned(picture, x + 250, headings, "distance", digit_size, faint);
    right_aligned(picture, x + 310, headings, "dE00", digit_size, faint);
    right_aligned(picture, x + panel_width - 10, headings, "uses", digit_size, faint);
    for (std::size_t rank = 0; rank < count; ++rank) {
        const int index = report.worst_used[rank];
        const remap_entry& entry = report.entries[static_cast<std::size_t>(index)];
        const std::uint32_t top = worst_row_y(static_cast<int>(rank));
        const int baseline = static_cast<int>(top + list_swatch / 2 + 5);
        right_aligned(picture, x + 16, baseline, std::to_string(rank + 1), key_size, worst);
        const auto swatch = [&](std::uint32_t left, const colour& c, bool padded) {
            fill(picture, left, top, list_swatch, list_swatch, outline);
            fill(picture, left + 1, top + 1, list_swatch - 2, list_swatch - 2, display_colour(c));
            if (padded) hatch(picture, left + 1, top + 1, list_swatch - 2);
        };
        swatch(x + 22, entry.old_colour, false);
        draw_text(picture, static_cast<int>(x + 48), baseline, std::to_string(index), key_size,
                  ink);
        draw_text(picture, static_cast<int>(x + 80), baseline, "->", key_size, faint);
        swatch(x + 100, entry.new_colour,
               padding.test(static_cast<std::size_t>(entry.new_index & 0xFF)));
        draw_text(picture, static_cast<int>(x + 126), baseline, std::to_string(entry.new_index),
                  key_size, ink);
        right_aligned(picture, x + 250, baseline, std::to_string(entry.distance), key_size, ink);
        right_aligned(picture, x + 310, baseline, with_decimals(entry.de00, 2), key_size, ink);
        right_aligned(picture, x + panel_width - 10, baseline, std::to_string(entry.uses), key_size,
                      ink);
    }
}

// A key beside the shading grids: a sample cell, and what it means.
std::uint32_t draw_key(rgb_picture& picture, std::uint32_t y, colour edge, std::uint32_t thickness,
                       inside contents, colour paint, const std::string& mark, colour mark_colour,
                       const std::string& text) {
    const std::uint32_t x = panel_left();
    draw_cell(picture, x, y, edge, thickness, contents, paint);
    if (!mark.empty()) in_cell(picture, x, y, mark, mark_colour);
    const int end = wrapped(picture, x + picture_cell + 10, static_cast<int>(y + 16),
                            panel_width - picture_cell - 10, text, key_size, ink);
    return std::max(y + picture_cell, static_cast<std::uint32_t>(end - 16 + 4)) + 10;
}

}  // namespace

std::uint32_t cell_x(report_grid grid, int index) {
    return grid_left(column_of(grid)) + static_cast<std::uint32_t>(index % 16) * picture_cell;
}

std::uint32_t cell_y(report_grid grid, int index) {
    return grid_top(grid) + static_cast<std::uint32_t>(index / 16) * picture_cell;
}

shading_scale distance_scale(const remap_report& report) {
    std::vector<std::int32_t> distances;
    for (const remap_entry& entry : report.entries) {
        if (entry.uses > 0 && !entry.kept) distances.push_back(entry.distance);
    }
    std::sort(distances.begin(), distances.end());
    shading_scale scale{};
    for (std::size_t k = 0; k < scale.ticks.size(); ++k)
        scale.ticks[k] = percentile(distances, distance_percentiles[k]);
    scale.largest = report.largest_used_distance;
    return scale;
}

shading_scale de00_scale(const remap_report& report) {
    return {{0, 2.3, 5, 10, 20}, report.largest_used_de00};
}

std::uint8_t shade_of(double value, const shading_scale& scale) {
    if (value <= scale.ticks[0]) return tick_shades[0];
    for (std::size_t k = 0; k + 1 < scale.ticks.size(); ++k) {
        const double low = scale.ticks[k];
        const double high = scale.ticks[k + 1];
        if (value > high) continue;
        const double t = (value - low) / (high - low);
        const double shade = tick_shades[k] + t * (tick_shades[k + 1] - tick_shades[k]);
        return static_cast<std::uint8_t>(std::lround(shade));
    }
    return beyond_shade;
}

legend_bar legend_of(report_grid grid) {
    const std::uint32_t x = grid_left(column_of(grid));
    const std::uint32_t y = grid_top(grid) + grid_size + 26;
    const std::uint32_t width = grid_size - largest_box - largest_gap;
    return {x, y, width, 12, x + width + largest_gap, largest_box};
}

std::uint32_t tick_x(const legend_bar& bar, int tick) {
    return bar.x + (bar.width - 1) * static_cast<std::uint32_t>(tick) / 4;
}

std::uint32_t worst_list_x() { return panel_left(); }

std::uint32_t worst_row_y(int rank) {
    return list_top + 10 + static_cast<std::uint32_t>(rank) * list_row;
}

rgb_picture remap_picture(const remap_report& report, const std::string& archive_name,
                          const std::string& palette_name, const std::string& options,
                          const index_set& padding) {
    const std::uint32_t width = panel_left() + panel_width + margin;
    const std::uint32_t height = bottom_grids + grid_size + legend_height + margin;
    rgb_picture picture = blank_picture(width, height, report_page);

    std::string title = "Remap of " + archive_name + " onto " + palette_name + " by " +
                        distance_title(report.chosen_by);
    if (!options.empty()) title += ", " + options;
    draw_text(picture, static_cast<int>(margin), static_cast<int>(margin + 20), title, title_size,
              ink);
    const std::string figures =
        "mean dE00 weighted by use: " + with_decimals(report.weighted_mean_de00, 2) + " (" +
        difference_sense(report.weighted_mean_de00) +
        "); the largest in use: " + with_decimals(report.largest_used_de00, 2) +
        "; mean distance weighted by use: " + with_decimals(report.weighted_mean_distance, 2);
    draw_text(picture, static_cast<int>(margin), static_cast<int>(margin + 44), figures, label_size,
              faint);

    grid_edges(picture, report_grid::old_colours, "old colours");
    grid_edges(picture, report_grid::mapped_to, "mapped to (new index in hex)");
    grid_edges(picture, report_grid::distance,
               "weighted distance, shaded at its percentiles in use");
    grid_edges(picture, report_grid::de00, "dE00, the difference the eye sees");

    std::array<int, palette_colours> rank;
    rank.fill(-1);
    for (std::size_t k = 0; k < report.worst_used.size(); ++k) {
        rank[static_cast<std::size_t>(report.worst_used[k])] = static_cast<int>(k);
    }
    const shading_scale distances = distance_scale(report);
    const shading_scale de00s = de00_scale(report);
    int never_used = 0;
    bool lands_on_padding = false;
    for (int i = 0; i < palette_colours; ++i) {
        const remap_entry& entry = report.entries[static_cast<std::size_t>(i)];
        const int place = rank[static_cast<std::size_t>(i)];
        const bool unused = entry.uses == 0 && !entry.kept;
        never_used += unused ? 1 : 0;
        const bool padded = padding.test(static_cast<std::size_t>(entry.new_index & 0xFF));
        lands_on_padding = lands_on_padding || padded;
        const colour edge = place >= 0 ? worst : entry.kept ? kept : outline;
        const std::uint32_t thickness = place >= 0   ? worst_thickness
                                        : entry.kept ? kept_thickness
                                                     : 1;
        const colour old_fill = display_colour(entry.old_colour);
        const colour new_fill = display_colour(entry.new_colour);
        const inside colours = unused ? inside::small_swatch : inside::swatch;
        draw_cell(picture, cell_x(report_grid::old_colours, i), cell_y(report_grid::old_colours, i),
                  edge, thickness, colours, old_fill);
        if (entry.mapped) {
            in_cell(picture, cell_x(report_grid::old_colours, i),
                    cell_y(report_grid::old_colours, i), "M", contrasting(old_fill));
        }
        const std::uint32_t mapped_x = cell_x(report_grid::mapped_to, i);
        const std::uint32_t mapped_y = cell_y(report_grid::mapped_to, i);
        draw_cell(picture, mapped_x, mapped_y, edge, thickness,
                  padded && !unused ? inside::hatched : colours, new_fill);
        if (!unused) {
            in_cell(picture, mapped_x, mapped_y, two_hex_digits(entry.new_index),
                    padded ? colour{255, 255, 255} : contrasting(new_fill));
        }
        const struct {
            report_grid grid;
            std::uint8_t shade;
        } shadings[] = {{report_grid::distance, shade_of(entry.distance, distances)},
                        {report_grid::de00, shade_of(entry.de00, de00s)}};
        for (const auto& shading : shadings) {
            const std::uint32_t x = cell_x(shading.grid, i);
            const std::uint32_t y = cell_y(shading.grid, i);
            if (unused) {
                draw_cell(picture, x, y, edge, thickness, inside::crossed, page);
            } else if (entry.kept) {
                draw_cell(picture, x, y, edge, thickness, inside::empty, page);
                in_cell(picture, x, y, "K", kept);
            } else {
                draw_cell(picture, x, y, edge, thickness, inside::swatch, grey(shading.shade));
                if (place >= 0)
                    in_cell(picture, x, y, std::to_string(place + 1),
                            contrasting(grey(shading.shade)));
            }
        }
    }

    std::array<std::string, 5> percents;
    std::array<std::string, 5> values;
    for (std::size_t k = 0; k < 5; ++k) {
        percents[k] = std::to_string(distance_percentiles[k]) + "%";
        values[k] = std::to_string(std::lround(distances.ticks[k]));
    }
    draw_legend(picture, report_grid::distance, distances, percents, values,
                std::to_string(report.largest_used_distance),
                "0 is exact; the ticks at percentiles of the old colours in use");
    draw_legend(picture, report_grid::de00, de00s, {}, {"0", "2.3", "5", "10", "20"},
                with_decimals(report.largest_used_de00, 2),
                "2.3 is just noticeable, 5 plainly visible, 10 a different colour");

    draw_worst_list(picture, report, padding);

    std::uint32_t key_y = bottom_grids - digits_height - label_height + 6;
    draw_text(picture, static_cast<int>(panel_left()), static_cast<int>(key_y + 8), "key",
              label_size, ink);
    key_y += 22;
    if (!report.worst_used.empty()) {
        key_y = draw_key(
            picture, key_y, worst, worst_thickness, inside::swatch, grey(145), "1", ink,
            "framed in this colour and numbered: the worst matches in use, as listed above");
    }
    if (never_used > 0) {
        const std::string many = never_used == 1
                                     ? "the old colour"
                                     : "the " + std::to_string(never_used) + " old colours";
        key_y = draw_key(picture, key_y, outline, 1, inside::crossed, page, "", ink,
                         "crossed in the shading, small and with no new index above: " + many +
                             " that the art never uses");
    }
    if (report.kept.any()) {
        key_y = draw_key(
            picture, key_y, kept, kept_thickness, inside::empty, page, "K", kept,
            "framed in blue, K in the shading: kept, written unchanged and left out of every figure");
    }
    if (report.mapped.any()) {
        key_y = draw_key(
            picture, key_y, outline, 1, inside::swatch, grey(145), "M", ink,
            "M in the old colour: sent by --map to the entry named, and counted as any other");
    }
    if (lands_on_padding) {
        const std::string entries = index_list_text(padding);
        draw_key(picture, key_y, outline, 1, inside::hatched, colour{0, 0, 0}, "", ink,
                 "hatched: padding, the black that fills entries " + entries + ", which " +
                     palette_name + " does not hold");
    }
    return picture;
}

}  // namespace zuk
