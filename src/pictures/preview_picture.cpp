#include "pictures/preview_picture.h"

#include <algorithm>

#include "pictures/picture_text.h"

namespace zuk {
namespace {

constexpr std::uint8_t background = 40;
constexpr rgb ink{235, 235, 235};
constexpr rgb faint{170, 170, 170};
constexpr std::uint32_t margin = 14;
constexpr std::uint32_t title_height = 34;
constexpr std::uint32_t label_height = 20;
constexpr std::uint32_t caption_height = 16;  // "before" and "after"
constexpr std::uint32_t note_height = 28;
constexpr std::uint32_t pair_gap = 8;      // between an image and its remapped twin
constexpr std::uint32_t entry_gap = 24;    // between lumps
constexpr std::uint32_t sheet_width = 1200;  // where a row of lumps wraps
constexpr std::uint32_t narrowest_drawn = 128;  // the default scale draws the widest image this wide
constexpr std::uint32_t largest_default_scale = 8;
constexpr std::uint32_t checker_square = 8;
constexpr float title_size = 18;
constexpr float label_size = 13;
constexpr float caption_size = 11;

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

void draw_image(rgb_picture& picture, const preview_image& image, std::uint32_t x, std::uint32_t y,
                std::uint32_t scale, const palette& colours, const remap_table* table, int transparent) {
    for (std::size_t i = 0; i < image.indices.size(); ++i) {
        const auto column = static_cast<std::uint32_t>(i % image.width) * scale;
        const auto row = static_cast<std::uint32_t>(i / image.width) * scale;
        if (image.indices[i] == transparent) {
            for (std::uint32_t dy = 0; dy < scale; ++dy) {
                for (std::uint32_t dx = 0; dx < scale; ++dx) {
                    const std::uint8_t grey = checker_grey(column + dx, row + dy);
                    fill_rect(picture, x + column + dx, y + row + dy, 1, 1, grey, grey, grey);
                }
            }
            continue;
        }
        std::size_t index = image.indices[i];
        if (table != nullptr) {
            index = image.dithered.empty() ? static_cast<std::size_t>((*table)[index] & 0xFF) : image.dithered[i];
        }
        const colour& c = colours[index];
        fill_rect(picture, x + column, y + row, scale, scale, eight_bit(std::min<std::uint8_t>(c.red, 63)),
                  eight_bit(std::min<std::uint8_t>(c.green, 63)), eight_bit(std::min<std::uint8_t>(c.blue, 63)));
    }
}

}  // namespace

std::uint32_t default_scale(const std::vector<preview_image>& images) {
    std::uint32_t widest = 1;
    for (const preview_image& image : images) widest = std::max(widest, image.width);
    return std::clamp<std::uint32_t>((narrowest_drawn + widest - 1) / widest, 1, largest_default_scale);
}

std::string preview_label(const preview_image& image) {
    const auto rows = static_cast<std::uint32_t>((image.index_bytes + image.width - 1) / image.width);
    std::string label = image.label + ", " + std::to_string(image.width) + " x " + std::to_string(rows);
    if (image.indices.size() < image.index_bytes) {
        label += " (first " + std::to_string(rows_of(image)) + " rows";
        label += image.at_limit ? ", the most drawn)" : ")";
    }
    if (image.guessed) label += " (width guessed)";
    return label;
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

sheet lay_out(const std::vector<preview_image>& images, const std::string& title, const std::string& note,
              const preview_options& options) {
    sheet result{options.scale > 0 ? options.scale : default_scale(images), {}, 0, 0};
    const std::uint32_t scale = result.scale;
    std::uint32_t x = margin;
    std::uint32_t y = margin + title_height;
    std::uint32_t row_height = 0;
    std::uint32_t width = std::max<std::uint32_t>(
        sheet_width / 2, static_cast<std::uint32_t>(std::max(text_width(title, title_size), text_width(note, label_size))) +
                             2 * margin);
    for (const preview_image& image : images) {
        const std::uint32_t column = column_width(image, scale);
        const std::uint32_t entry_width = std::max(
            column + pair_gap + image.width * scale, static_cast<std::uint32_t>(text_width(preview_label(image), label_size)));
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
    result.width = width;
    result.height = y + row_height + note_height + margin;
    return result;
}

}  // namespace

picture_size preview_size(const std::vector<preview_image>& images, const std::string& title, const std::string& note,
                          const preview_options& options) {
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
    draw_text(picture, static_cast<int>(margin), static_cast<int>(margin + 20), title, title_size, ink);
    for (const placed& p : layout) {
        const preview_image& image = *p.image;
        draw_text(picture, static_cast<int>(p.x), static_cast<int>(p.y + 14), preview_label(image), label_size, ink);
        const std::uint32_t top = p.y + label_height + caption_height;
        const std::uint32_t after_x = p.after_x;
        draw_text(picture, static_cast<int>(p.x), static_cast<int>(top - 4), "before", caption_size, faint);
        draw_text(picture, static_cast<int>(after_x), static_cast<int>(top - 4), "after", caption_size, faint);
        draw_image(picture, image, p.x, top, scale, old_colours, nullptr, options.transparent);
        draw_image(picture, image, after_x, top, scale, new_colours, &table, options.transparent);
    }
    if (!layout.empty()) {
        const placed& first = layout.front();
        result.first = {scale, first.x, first.after_x, first.y + label_height + caption_height};
    }
    draw_text(picture, static_cast<int>(margin), static_cast<int>(height - margin - 6), note, label_size, faint);
    return result;
}

}  // namespace zuk
