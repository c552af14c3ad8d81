#include "palette/preview_picture.h"

#include <gtest/gtest.h>

#include "archive_builder.h"
#include "palette/png_image.h"

namespace zuk {
namespace {

TEST(PreviewPicture, GuessesTheWidthOfALump) {
    const struct {
        std::size_t bytes;
        std::uint32_t width;
    } cases[] = {
        {4096, 64},  // a square: 64 x 64
        {1024, 32},
        {16, 4},
        {1, 1},
        {2048, 64},  // 64 x 32
        {1000, 40},  // the smallest divisor above 31.6
        {7, 64},     // a prime: rows of 64
        {0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(guess_width(c.bytes), c.width) << c.bytes;
}

TEST(PreviewPicture, DrawsOldColoursLeftAndRemappedColoursRightScaledUp) {
    const palette old_colours = testing::distinct_palette();
    const palette new_colours = testing::reversed(old_colours);
    remap_table table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::int32_t>(255 - i);
    const std::vector<unsigned char> indices = {0, 1, 2, 3, 100, 101, 254, 255};
    const preview drawn = draw_preview({{"TILE.TIL", indices, indices.size(), 4}}, old_colours, new_colours, table,
                                       "title", "showing 1 colour-index lump");
    const rgb_picture& picture = drawn.picture;
    EXPECT_GT(drawn.first.scale, 1u);  // 4 x 2 is small: scaled up by a whole factor
    auto pixel = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = &picture.pixels[3 * (static_cast<std::size_t>(y) * picture.width + x)];
        return colour{p[0], p[1], p[2]};
    };
    auto widened = [](const colour& c) { return colour{eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue)}; };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint32_t s = drawn.first.scale;
        // The last pixel of each scaled-up index, so that the whole block is its colour.
        const std::uint32_t x = static_cast<std::uint32_t>(i % 4) * s + s - 1;
        const std::uint32_t y = drawn.first.y + static_cast<std::uint32_t>(i / 4) * s + s - 1;
        EXPECT_EQ(pixel(drawn.first.before_x + x, y), widened(old_colours[indices[i]])) << i;
        EXPECT_EQ(pixel(drawn.first.after_x + x, y), widened(new_colours[255 - indices[i]])) << i;
    }
}

// Sheets of extreme widths and counts are measured in full, without
// overflow, before anything is drawn; those that fit are drawn at that size.
TEST(PreviewPicture, MeasuresEverySheetBeforeDrawingIt) {
    constexpr std::size_t largest_sample = 512 * 512;  // the most indices kept of a lump
    const struct {
        std::size_t lumps;
        std::size_t bytes;
        std::uint32_t width;  // 0: guessed
        bool fits;
    } cases[] = {
        {1, 1, 1, true},
        {1, largest_sample, 1, true},
        {24, largest_sample, 1, false},
        {48, largest_sample, 1, false},
        {64, largest_sample, 1, false},
        {64, largest_sample, 2, false},
        {64, largest_sample, 4096, true},
        {64, largest_sample, 0, true},
        {64, 1, 4096, true},
        {64, 7, 1, true},
    };
    for (const auto& c : cases) {
        const std::uint32_t width = c.width > 0 ? c.width : guess_width(c.bytes);
        const std::vector<preview_image> images(c.lumps,
                                                {"SPRITE.MXS", std::vector<unsigned char>(c.bytes, 1), c.bytes, width});
        const picture_size size = measure_preview(images, "title");
        const std::string what = std::to_string(c.lumps) + " lumps of " + std::to_string(c.bytes) + " bytes, " +
                                 std::to_string(width) + " wide";
        // Every lump's rows are in the sheet, and both its images side by side.
        EXPECT_GE(size.height, (c.bytes + width - 1) / width) << what;
        EXPECT_GE(size.width, 2u * width) << what;
        EXPECT_EQ(picture_fits(size.width, size.height), c.fits) << what << ": " << size.width << " x " << size.height;
        if (!c.fits || size.width * size.height > 4u << 20) continue;
        const preview drawn = draw_preview(images, testing::grey_ramp(), testing::grey_ramp(), remap_table{}, "title", "");
        EXPECT_EQ(drawn.picture.width, size.width) << what;
        EXPECT_EQ(drawn.picture.height, size.height) << what;
    }
}

}  // namespace
}  // namespace zuk
