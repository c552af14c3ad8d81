/*
 * Lays lumps of colour indices out on one sheet and paints each twice, through the old palette and
 * then through the remap table and the new one. Measuring and drawing both start from
 * lay_out_sheet(), so the same images and title give the size that is then drawn. The layout is
 * worked out in 64 bits and narrowed to 32 only for drawing, so the size has to be checked first.
 * Images need a width above zero, because row counts divide by it.
 */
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

// Rounds up, so a short last row counts: 2000 indices at width 64 give 2063 / 64 = 32 rows. No
// indices give 0 rows.
std::uint64_t rows_of(const preview_image& image) {
    return (static_cast<std::uint64_t>(image.indices.size()) + image.width - 1) / image.width;
}

// The whole factor that brings the larger side of an image up to `box`.
std::uint64_t scale_for(const preview_image& image, std::uint64_t box) {
    const std::uint64_t side = std::max<std::uint64_t>(image.width, rows_of(image));
    // A 64 x 32 image in a box of 128 gets a factor of 2. The factor never falls below 1, so an
    // image larger than the box keeps its own size and overruns it.
    return side == 0 ? 1 : std::max<std::uint64_t>(1, box / side);
}

struct placed {
    const preview_image* image;
    std::uint64_t x, y, scale;
};

struct sheet {
    std::vector<placed> layout;
    std::uint64_t width, height;
};

std::string label_of(const preview_image& image) {
    // Counted from index_bytes, the whole lump, while rows_of() counts the indices held; the two
    // differ when only the start of a lump was kept.
    const std::uint64_t rows = (static_cast<std::uint64_t>(image.index_bytes) + image.width - 1) / image.width;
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
        // With a width of 64 and a scale of 2, index 130 is column 2 of row 2, so its square
        // starts 4 pixels right and 4 down.
        fill_rect(picture, x + static_cast<std::uint32_t>(i % image.width) * scale,
                  y + static_cast<std::uint32_t>(i / image.width) * scale, scale, scale,
                  eight_bit(std::min<std::uint8_t>(c.red, 63)), eight_bit(std::min<std::uint8_t>(c.green, 63)),
                  eight_bit(std::min<std::uint8_t>(c.blue, 63)));
    }
}

// Lays the lumps out in rows, left to right, in 64-bit numbers: a sheet of
// many tall lumps can be far larger than any picture.
sheet lay_out_sheet(const std::vector<preview_image>& images, const std::string& title) {
    // A lone 64 x 64 image is drawn at scale 5, one among several at scale 2.
    const std::uint64_t box = images.size() == 1 ? 320 : 128;
    sheet result{{}, 0, 0};
    std::uint64_t x = margin;
    std::uint64_t y = margin + title_height;
    std::uint64_t row_height = 0;
    std::uint64_t width = std::max<std::uint64_t>(sheet_width / 2, static_cast<std::uint64_t>(text_width(title, title_size)) + 2 * margin);
    for (const preview_image& image : images) {
        const std::uint64_t scale = scale_for(image, box);
        const std::uint64_t image_width = image.width * scale;
        const std::uint64_t entry_width =
            std::max<std::uint64_t>(2 * image_width + pair_gap, static_cast<std::uint64_t>(text_width(label_of(image), label_size)));
        const std::uint64_t entry_height = label_height + rows_of(image) * scale;
        // The first test keeps an entry wider than the sheet at the start of its row instead of
        // wrapping again. Entries 264 wide start at 14, 302, 590 and 878; a fifth at 1166 would
        // end at 1430, so it wraps.
        if (x > margin && x + entry_width > sheet_width) {
            x = margin;
            y += row_height + entry_gap;
            row_height = 0;
        }
        result.layout.push_back({&image, x, y, scale});
        x += entry_width + entry_gap;
        width = std::max(width, x - entry_gap + margin);
        row_height = std::max(row_height, entry_height);
    }
    result.width = width;
    // y is still the top of the last row, so that row's height is added here.
    result.height = y + row_height + note_height + margin;
    return result;
}

}  // namespace

std::uint32_t guess_width(std::size_t bytes) {
    if (bytes == 0) return 1;
    const auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(bytes)));
    // The neighbours are tried too, as the root went through floating point and was cut to a whole
    // number.
    for (std::size_t r = root > 0 ? root - 1 : 0; r <= root + 1; ++r) {
        if (r * r == bytes) return static_cast<std::uint32_t>(r);
    }
    // 6000 bytes have a root of 77; 78 and 79 do not divide the size and 80 does, giving 80 x 75.
    for (std::size_t d = root + 1; d < 2 * root; ++d) {
        if (bytes % d == 0) return static_cast<std::uint32_t>(d);
    }
    return 64;
}

picture_size measure_preview(const std::vector<preview_image>& images, const std::string& title) {
    const sheet laid_out = lay_out_sheet(images, title);
    return {laid_out.width, laid_out.height};
}

preview draw_preview(const std::vector<preview_image>& images, const palette& old_colours,
                     const palette& new_colours, const remap_table& table, const std::string& title,
                     const std::string& note) {
    const sheet laid_out = lay_out_sheet(images, title);
    const auto width = static_cast<std::uint32_t>(laid_out.width);
    const auto height = static_cast<std::uint32_t>(laid_out.height);
    preview result{blank_picture(width, height, background), {}};
    rgb_picture& picture = result.picture;
    draw_text(picture, static_cast<int>(margin), static_cast<int>(margin + 20), title, title_size, ink);
    for (const placed& p : laid_out.layout) {
        const preview_image& image = *p.image;
        const auto x = static_cast<std::uint32_t>(p.x);
        const auto y = static_cast<std::uint32_t>(p.y);
        const auto scale = static_cast<std::uint32_t>(p.scale);
        draw_text(picture, static_cast<int>(x), static_cast<int>(y + 14), label_of(image), label_size, ink);
        const std::uint32_t top = y + label_height;
        const std::uint32_t after_x = x + image.width * scale + pair_gap;
        draw_image(picture, image, x, top, scale, old_colours, nullptr);
        draw_image(picture, image, after_x, top, scale, new_colours, &table);
    }
    // With no lumps front() would be undefined, so the layout in the result stays all zero.
    if (!laid_out.layout.empty()) {
        const placed& first = laid_out.layout.front();
        const auto scale = static_cast<std::uint32_t>(first.scale);
        const auto x = static_cast<std::uint32_t>(first.x);
        // These are the sums behind top and after_x in the loop; the two places must change
        // together.
        result.first = {scale, x, x + first.image->width * scale + pair_gap,
                        static_cast<std::uint32_t>(first.y) + label_height};
    }
    draw_text(picture, static_cast<int>(margin), static_cast<int>(height - margin - 6), note, label_size, faint);
    return result;
}

}  // namespace zuk
