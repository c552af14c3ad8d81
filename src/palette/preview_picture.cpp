#include "palette/preview_picture.h"

#include <algorithm>
#include <cmath>

#include "palette/picture_text.h"

namespace zuk {
namespace {

constexpr std::uint8_t background = 40;
constexpr rgb ink{235, 235, 235};
constexpr rgb faint{170, 170, 170};
constexpr std::uint32_t margin = 14;
constexpr std::uint32_t title_height = 34;
constexpr std::uint32_t label_height = 20;
constexpr std::uint32_t note_height = 28;
constexpr std::uint32_t pair_gap = 8;      // between an image and its remapped twin
constexpr std::uint32_t entry_gap = 24;    // between lumps
constexpr std::uint32_t sheet_width = 1200;  // where a row of lumps wraps
constexpr float title_size = 18;
constexpr float label_size = 13;

std::uint32_t rows_of(const preview_image& image) {
    return static_cast<std::uint32_t>((image.indices.size() + image.width - 1) / image.width);
}

// The whole factor that brings the larger side of an image up to `box`.
std::uint32_t scale_for(const preview_image& image, std::uint32_t box) {
    const std::uint32_t side = std::max(image.width, rows_of(image));
    return side == 0 ? 1 : std::max<std::uint32_t>(1, box / side);
}

struct placed {
    const preview_image* image;
    std::uint32_t x, y, scale;
};

std::string label_of(const preview_image& image) {
    const auto rows = static_cast<std::uint32_t>((image.index_bytes + image.width - 1) / image.width);
    std::string label = image.label + ", " + std::to_string(image.width) + " x " + std::to_string(rows);
    if (image.indices.size() < image.index_bytes) label += " (the first " + std::to_string(rows_of(image)) + " rows)";
    return label;
}

void draw_image(rgb_picture& picture, const preview_image& image, std::uint32_t x, std::uint32_t y,
                std::uint32_t scale, const palette& colours, const remap_table* table) {
    for (std::size_t i = 0; i < image.indices.size(); ++i) {
        std::size_t index = image.indices[i];
        if (table != nullptr) index = static_cast<std::size_t>((*table)[index] & 0xFF);
        const colour& c = colours[index];
        fill_rect(picture, x + static_cast<std::uint32_t>(i % image.width) * scale,
                  y + static_cast<std::uint32_t>(i / image.width) * scale, scale, scale,
                  eight_bit(std::min<std::uint8_t>(c.red, 63)), eight_bit(std::min<std::uint8_t>(c.green, 63)),
                  eight_bit(std::min<std::uint8_t>(c.blue, 63)));
    }
}

}  // namespace

std::uint32_t guess_width(std::size_t bytes) {
    if (bytes == 0) return 1;
    const auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(bytes)));
    for (std::size_t r = root > 0 ? root - 1 : 0; r <= root + 1; ++r) {
        if (r * r == bytes) return static_cast<std::uint32_t>(r);
    }
    for (std::size_t d = root + 1; d < 2 * root; ++d) {
        if (bytes % d == 0) return static_cast<std::uint32_t>(d);
    }
    return 64;
}

preview draw_preview(const std::vector<preview_image>& images, const palette& old_colours,
                     const palette& new_colours, const remap_table& table, const std::string& title,
                     const std::string& note) {
    const bool single = images.size() == 1;
    const std::uint32_t box = single ? 320 : 128;
    // Lay the lumps out in rows, left to right.
    std::vector<placed> layout;
    std::uint32_t x = margin;
    std::uint32_t y = margin + title_height;
    std::uint32_t row_height = 0;
    std::uint32_t width = std::max<std::uint32_t>(sheet_width / 2, static_cast<std::uint32_t>(text_width(title, title_size)) + 2 * margin);
    for (const preview_image& image : images) {
        const std::uint32_t scale = scale_for(image, box);
        const std::uint32_t image_width = image.width * scale;
        const std::uint32_t entry_width =
            std::max(2 * image_width + pair_gap, static_cast<std::uint32_t>(text_width(label_of(image), label_size)));
        const std::uint32_t entry_height = label_height + rows_of(image) * scale;
        if (x > margin && x + entry_width > sheet_width) {
            x = margin;
            y += row_height + entry_gap;
            row_height = 0;
        }
        layout.push_back({&image, x, y, scale});
        x += entry_width + entry_gap;
        width = std::max(width, x - entry_gap + margin);
        row_height = std::max(row_height, entry_height);
    }
    const std::uint32_t height = y + row_height + note_height + margin;

    preview result{blank_picture(width, height, background), {}};
    rgb_picture& picture = result.picture;
    draw_text(picture, static_cast<int>(margin), static_cast<int>(margin + 20), title, title_size, ink);
    for (const placed& p : layout) {
        const preview_image& image = *p.image;
        draw_text(picture, static_cast<int>(p.x), static_cast<int>(p.y + 14), label_of(image), label_size, ink);
        const std::uint32_t top = p.y + label_height;
        const std::uint32_t after_x = p.x + image.width * p.scale + pair_gap;
        draw_image(picture, image, p.x, top, p.scale, old_colours, nullptr);
        draw_image(picture, image, after_x, top, p.scale, new_colours, &table);
    }
    if (!layout.empty()) {
        const placed& first = layout.front();
        result.first = {first.scale, first.x, first.x + first.image->width * first.scale + pair_gap,
                        first.y + label_height};
    }
    draw_text(picture, static_cast<int>(margin), static_cast<int>(height - margin - 6), note, label_size, faint);
    return result;
}

}  // namespace zuk
