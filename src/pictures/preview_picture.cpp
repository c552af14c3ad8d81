#include "pictures/preview_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "palette/ciede2000.h"
#include "palette/srgb.h"
#include "pictures/picture_text.h"

namespace zuk {
namespace {

constexpr std::uint8_t background = 40;
constexpr colour ink{235, 235, 235};
constexpr colour faint{170, 170, 170};
constexpr std::uint32_t margin = 14;
constexpr std::uint32_t title_height = 34;
constexpr std::uint32_t label_height = 20;
constexpr std::uint32_t caption_height = 16;  // "before", "after" and "dE00"
constexpr std::uint32_t note_height = 28;
constexpr std::uint32_t pair_gap = 8;        // between an image and its remapped twin
constexpr std::uint32_t entry_gap = 24;      // between lumps
constexpr std::uint32_t sheet_width = 1200;  // where a row of lumps wraps
constexpr std::uint32_t narrowest_drawn =
    128;  // the default scale draws the widest image this wide
constexpr std::uint32_t largest_default_scale = 8;
constexpr std::uint32_t checker_square = 8;
constexpr std::uint32_t heat_legend_height = 46;
constexpr std::uint32_t heat_bar_width = 320;
constexpr std::uint32_t heat_bar_height = 10;
constexpr std::uint32_t heat_box = 36;  // past the last tick, apart from the bar
constexpr float title_size = 18;
constexpr float label_size = 13;
constexpr float caption_size = 11;

// The width of the heat image's legend, from the left margin.
std::uint32_t heat_legend_width() {
    return heat_bar_width + 8 + heat_box + 12 +
           static_cast<std::uint32_t>(text_width(heat_caption, caption_size));
}

std::uint32_t rows_of(const preview_image& image) {
    return static_cast<std::uint32_t>((image.indices.size() + image.width - 1) / image.width);
}

struct placed {
    const preview_image* image;
    std::uint32_t x, y;
    std::uint32_t after_x;  // where the remapped twin starts
};

// The width an image takes beside its twin: its own, or its caption's when
// that is wider.
std::uint32_t column_width(const preview_image& image, std::uint32_t scale) {
    const auto caption = static_cast<std::uint32_t>(text_width("before", caption_size));
    return std::max(image.width * scale, caption + 4);
}

// The heat colour of each pair of an old colour and a new one, worked out
// once, when a heat image first draws it.
class pair_heat {
  public:
    pair_heat(const palette& old_colours, const palette& new_colours)
        : old_colours_(old_colours), new_colours_(new_colours) {}

    colour operator()(unsigned char old_index, unsigned char new_index) {
        if (known_.empty()) known_.resize(palette_colours * palette_colours);
        std::optional<colour>& known = known_[std::size_t{old_index} * palette_colours + new_index];
        if (!known) {
            std::uint8_t heat[3];
            heat_colour(colour_difference(old_colours_[old_index], new_colours_[new_index]), heat);
            known = colour{heat[0], heat[1], heat[2]};
        }
        return *known;
    }

  private:
    const palette& old_colours_;
    const palette& new_colours_;
    std::vector<std::optional<colour>> known_;
};

struct image_colours {
    lump_image what;
    const palette& old_colours;
    const palette& new_colours;
    const remap_table& table;
    pair_heat& heat;
};

void draw_image(rgb_picture& picture, const preview_image& image, std::uint32_t x, std::uint32_t y,
                std::uint32_t scale, const image_colours& shown, int transparent) {
    std::array<colour, palette_colours> displayed{};
    const palette& drawn = shown.what == lump_image::before ? shown.old_colours : shown.new_colours;
    for (std::size_t i = 0; i < palette_colours; ++i) displayed[i] = display_colour(drawn[i]);
    for (std::size_t i = 0; i < image.indices.size(); ++i) {
        const auto column = static_cast<std::uint32_t>(i % image.width) * scale;
        const auto row = static_cast<std::uint32_t>(i / image.width) * scale;
        const unsigned char index = image.indices[i];
        if (index == transparent) {
            for (std::uint32_t dy = 0; dy < scale; ++dy) {
                for (std::uint32_t dx = 0; dx < scale; ++dx) {
                    const std::uint8_t grey = checker_grey(column + dx, row + dy);
                    fill_rect(picture, x + column + dx, y + row + dy, 1, 1, grey, grey, grey);
                }
            }
            continue;
        }
        colour c = displayed[index];
        if (shown.what != lump_image::before) {
            const auto remapped = image.dithered.empty()
                                      ? static_cast<unsigned char>(shown.table[index] & 0xFF)
                                      : image.dithered[i];
            if (shown.what == lump_image::after) {
                c = displayed[remapped];
            } else if (!image.blurred.empty()) {
                // A dithered lump's heat is what the eye sees from a step back.
                std::uint8_t heat[3];
                heat_colour(image.blurred[i], heat);
                c = colour{heat[0], heat[1], heat[2]};
            } else {
                c = shown.heat(index, remapped);
            }
        }
        fill_rect(picture, x + column, y + row, scale, scale, c.red, c.green, c.blue);
    }
}

// The heat image's legend: a bar through the ticks' colours, each tick's
// dE00 under it, and a box for what lies past the last.
void draw_heat_legend(rgb_picture& picture, std::uint32_t y) {
    const std::uint32_t x = margin;
    const std::uint32_t last = heat_bar_width - 1;
    for (std::uint32_t dx = 0; dx <= last; ++dx) {
        const double segment = 4.0 * dx / last;
        const auto k = std::min<std::size_t>(static_cast<std::size_t>(segment), 3);
        const double de00 = heat_ticks[k] + (segment - static_cast<double>(k)) *
                                                (heat_ticks[k + 1] - heat_ticks[k]);
        std::uint8_t c[3];
        heat_colour(de00, c);
        fill_rect(picture, x + dx, y, 1, heat_bar_height, c[0], c[1], c[2]);
    }
    const std::uint32_t box_x = x + heat_bar_width + 8;
    fill_rect(picture, box_x, y, heat_box, heat_bar_height, heat_beyond[0], heat_beyond[1],
              heat_beyond[2]);
    const char* values[] = {"0", "2.3", "5", "10", "20"};
    const int below = static_cast<int>(y + heat_bar_height + 13);
    for (int k = 0; k <= 4; ++k) {
        const std::uint32_t tick = x + last * static_cast<std::uint32_t>(k) / 4;
        fill_rect(picture, tick, y + heat_bar_height, 1, 3, ink.red, ink.green, ink.blue);
        const int w = text_width(values[k], caption_size);
        draw_text(picture,
                  static_cast<int>(tick) - (k == 0   ? 0
                                            : k == 4 ? w
                                                     : w / 2),
                  below, values[k], caption_size, ink);
    }
    draw_text(picture, static_cast<int>(box_x), below, "more", caption_size, ink);
    draw_text(picture, static_cast<int>(box_x + heat_box + 12),
              static_cast<int>(y + heat_bar_height), heat_caption, caption_size, faint);
}

}  // namespace

std::uint32_t default_scale(const std::vector<preview_image>& images) {
    std::uint32_t widest = 1;
    for (const preview_image& image : images) widest = std::max(widest, image.width);
    return std::clamp<std::uint32_t>((narrowest_drawn + widest - 1) / widest, 1,
                                     largest_default_scale);
}

rgb_picture draw_lump(const preview_image& image, std::uint32_t scale, lump_image which,
                      const palette& old_colours, const palette& new_colours,
                      const remap_table& table, int transparent) {
    rgb_picture picture = blank_picture(image.width * scale, rows_of(image) * scale, 0);
    pair_heat heat(old_colours, new_colours);
    draw_image(picture, image, 0, 0, scale, {which, old_colours, new_colours, table, heat},
               transparent);
    return picture;
}

std::string preview_label(const preview_image& image) {
    const auto rows =
        static_cast<std::uint32_t>((image.index_bytes + image.width - 1) / image.width);
    std::string label =
        image.label + ", " + std::to_string(image.width) + " x " + std::to_string(rows);
    if (image.indices.size() < image.index_bytes) {
        label += " (first " + std::to_string(rows_of(image)) + " rows";
        label += image.at_limit ? ", the most drawn)" : ")";
    }
    if (image.guessed) label += " (width guessed)";
    if (image.mean_de00) {
        char mean[48];
        std::snprintf(mean, sizeof mean, ", mean dE00 %.2f", *image.mean_de00);
        label += mean;
    }
    if (image.blurred_de00) {
        char mean[48];
        std::snprintf(mean, sizeof mean, ", %.2f blurred", *image.blurred_de00);
        label += mean;
    }
    return label;
}

void heat_colour(double de00, std::uint8_t (&colour)[3]) {
    static constexpr std::uint8_t stops[5][3] = {
        {0, 0, 4}, {87, 16, 110}, {188, 55, 84}, {249, 142, 9}, {252, 255, 164}};
    if (de00 <= heat_ticks[0]) {
        std::copy(std::begin(stops[0]), std::end(stops[0]), colour);
        return;
    }
    for (std::size_t k = 0; k + 1 < heat_ticks.size(); ++k) {
        if (de00 > heat_ticks[k + 1]) continue;
        const double t = (de00 - heat_ticks[k]) / (heat_ticks[k + 1] - heat_ticks[k]);
        for (std::size_t c = 0; c < 3; ++c) {
            colour[c] = static_cast<std::uint8_t>(
                std::lround(stops[k][c] + t * (stops[k + 1][c] - stops[k][c])));
        }
        return;
    }
    std::copy(std::begin(heat_beyond), std::end(heat_beyond), colour);
}

std::uint8_t checker_grey(std::uint32_t x, std::uint32_t y) {
    return (x / checker_square + y / checker_square) % 2 == 0 ? 153 : 102;
}

namespace {

// Where everything goes: the lumps in rows, left to right.
struct sheet {
    std::uint32_t scale;
    std::vector<placed> layout;
    std::uint32_t width, height;
};

sheet lay_out(const std::vector<preview_image>& images, const std::string& title,
              const std::string& note, const preview_options& options) {
    sheet result{options.scale > 0 ? options.scale : default_scale(images), {}, 0, 0};
    const std::uint32_t scale = result.scale;
    std::uint32_t x = margin;
    std::uint32_t y = margin + title_height;
    std::uint32_t row_height = 0;
    std::uint32_t width = std::max<std::uint32_t>(
        sheet_width / 2, static_cast<std::uint32_t>(std::max(text_width(title, title_size),
                                                             text_width(note, label_size))) +
                             2 * margin);
    const std::uint32_t images_drawn = options.heat ? 3 : 2;
    for (const preview_image& image : images) {
        const std::uint32_t column = column_width(image, scale);
        const std::uint32_t entry_width =
            std::max((images_drawn - 1) * (column + pair_gap) + image.width * scale,
                     static_cast<std::uint32_t>(text_width(preview_label(image), label_size)));
        const std::uint32_t entry_height = label_height + caption_height + rows_of(image) * scale;
        if (x > margin && x + entry_width > sheet_width) {
            x = margin;
            y += row_height + entry_gap;
            row_height = 0;
        }
        result.layout.push_back({&image, x, y, x + column + pair_gap});
        x += entry_width + entry_gap;
        width = std::max(width, x - entry_gap + margin);
        row_height = std::max(row_height, entry_height);
    }
    if (options.heat) width = std::max(width, margin + heat_legend_width() + margin);
    result.width = width;
    result.height = y + row_height + (options.heat ? heat_legend_height : 0) + note_height + margin;
    return result;
}

}  // namespace

picture_size preview_size(const std::vector<preview_image>& images, const std::string& title,
                          const std::string& note, const preview_options& options) {
    const sheet laid = lay_out(images, title, note, options);
    return {laid.width, laid.height};
}

preview draw_preview(const std::vector<preview_image>& images, const palette& old_colours,
                     const palette& new_colours, const remap_table& table, const std::string& title,
                     const std::string& note, const preview_options& options) {
    const sheet laid = lay_out(images, title, note, options);
    const std::uint32_t scale = laid.scale;
    const std::vector<placed>& layout = laid.layout;
    const std::uint32_t width = laid.width;
    const std::uint32_t height = laid.height;

    preview result{blank_picture(width, height, background), {}};
    rgb_picture& picture = result.picture;
    pair_heat pair_heats(old_colours, new_colours);
    const image_colours before{lump_image::before, old_colours, new_colours, table, pair_heats};
    const image_colours after{lump_image::after, old_colours, new_colours, table, pair_heats};
    const image_colours heat{lump_image::heat, old_colours, new_colours, table, pair_heats};
    draw_text(picture, static_cast<int>(margin), static_cast<int>(margin + 20), title, title_size,
              ink);
    for (const placed& p : layout) {
        const preview_image& image = *p.image;
        draw_text(picture, static_cast<int>(p.x), static_cast<int>(p.y + 14), preview_label(image),
                  label_size, ink);
        const std::uint32_t top = p.y + label_height + caption_height;
        const std::uint32_t after_x = p.after_x;
        const std::uint32_t heat_x = after_x + (p.after_x - p.x);
        draw_text(picture, static_cast<int>(p.x), static_cast<int>(top - 4), "before", caption_size,
                  faint);
        draw_text(picture, static_cast<int>(after_x), static_cast<int>(top - 4), "after",
                  caption_size, faint);
        draw_image(picture, image, p.x, top, scale, before, options.transparent);
        draw_image(picture, image, after_x, top, scale, after, options.transparent);
        if (options.heat) {
            draw_text(picture, static_cast<int>(heat_x), static_cast<int>(top - 4), "dE00",
                      caption_size, faint);
            draw_image(picture, image, heat_x, top, scale, heat, options.transparent);
        }
    }
    if (!layout.empty()) {
        const placed& first = layout.front();
        result.first = {scale, first.x, first.after_x, first.after_x + (first.after_x - first.x),
                        first.y + label_height + caption_height};
    }
    if (options.heat)
        draw_heat_legend(picture, height - margin - note_height - heat_legend_height + 14);
    draw_text(picture, static_cast<int>(margin), static_cast<int>(height - margin - 6), note,
              label_size, faint);
    return result;
}

}  // namespace zuk
