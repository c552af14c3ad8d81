#include "pictures/preview_picture.h"

#include <gtest/gtest.h>

#include "palette/ciede2000.h"
#include "png_files.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::pixel;

colour widened(const colour& c) {
    return {eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue)};
}

preview_image image_of(std::vector<unsigned char> indices, std::uint32_t width) {
    const std::size_t size = indices.size();
    return {"TILE.TIL", std::move(indices), size, width};
}

TEST(PreviewPicture, DrawsOldColoursBeforeAndRemappedColoursAfterAtTheScale) {
    const palette old_colours = testing::distinct_palette();
    const palette new_colours = testing::reversed(old_colours);
    remap_table table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::int32_t>(255 - i);
    const std::vector<unsigned char> indices = {0, 1, 2, 3, 100, 101, 254, 255};
    const struct {
        std::uint32_t scale;
        int transparent;
    } cases[] = {{0, no_transparent}, {1, no_transparent}, {3, 101}, {16, 0}};
    for (const auto& c : cases) {
        const preview drawn =
            draw_preview({image_of(indices, 4)}, old_colours, new_colours, table, "title",
                         "showing 1 colour-index lump", {c.scale, c.transparent});
        const std::uint32_t s = drawn.first.scale;
        EXPECT_EQ(s, c.scale == 0 ? 8 : c.scale);  // 4 wide: the default scale is the largest, 8
        for (std::size_t i = 0; i < indices.size(); ++i) {
            // Every pixel of each scaled-up index.
            for (std::uint32_t dy = 0; dy < s; ++dy) {
                for (std::uint32_t dx = 0; dx < s; ++dx) {
                    const std::uint32_t x = static_cast<std::uint32_t>(i % 4) * s + dx;
                    const std::uint32_t y = static_cast<std::uint32_t>(i / 4) * s + dy;
                    const std::uint8_t grey = checker_grey(x, y);
                    const colour checker{grey, grey, grey};
                    const bool clear = indices[i] == c.transparent;
                    const colour before = clear ? checker : widened(old_colours[indices[i]]);
                    const colour after = clear ? checker : widened(new_colours[255 - indices[i]]);
                    EXPECT_EQ(pixel(drawn.picture, drawn.first.before_x + x, drawn.first.y + y),
                              before)
                        << i;
                    EXPECT_EQ(pixel(drawn.picture, drawn.first.after_x + x, drawn.first.y + y),
                              after)
                        << i;
                }
            }
        }
    }
    // "before" and "after" in the strip over each half, and nothing over the gap.
    const preview drawn =
        draw_preview({image_of(indices, 4)}, old_colours, new_colours, table, "title", "note", {});
    const auto text_over = [&](std::uint32_t x, std::uint32_t w) {
        int count = 0;
        for (std::uint32_t y = drawn.first.y - 14; y < drawn.first.y; ++y) {
            for (std::uint32_t dx = 0; dx < w; ++dx)
                count += pixel(drawn.picture, x + dx, y) != colour{40, 40, 40};
        }
        return count;
    };
    EXPECT_GT(text_over(drawn.first.before_x, 30), 40);
    EXPECT_GT(text_over(drawn.first.after_x, 24), 30);
    EXPECT_EQ(text_over(drawn.first.after_x - 6, 4), 0);
    // The checkerboard: squares of 8 pixels in two greys.
    EXPECT_NE(checker_grey(0, 0), checker_grey(8, 0));
    EXPECT_EQ(checker_grey(0, 0), checker_grey(7, 7));
    EXPECT_EQ(checker_grey(0, 0), checker_grey(8, 8));
}

// With --heat, a third image beside each pair: every pixel in the colour of
// its remap's dE00, the transparent index as the checkerboard.
TEST(PreviewPicture, TheHeatImageShadesEachPixelByItsDE00) {
    const palette old_colours = testing::distinct_palette();
    const palette new_colours = testing::reversed(old_colours);
    remap_table table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::int32_t>(i);
    table[2] = 255 - 2;  // the one index whose colour stays
    const std::vector<unsigned char> indices = {0, 1, 2, 3};
    const preview drawn = draw_preview({image_of(indices, 2)}, old_colours, new_colours, table,
                                       "title", "note", {4, 3, true});
    ASSERT_GT(drawn.first.heat_x, drawn.first.after_x);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint32_t x = drawn.first.heat_x + static_cast<std::uint32_t>(i % 2) * 4 + 1;
        const std::uint32_t y = drawn.first.y + static_cast<std::uint32_t>(i / 2) * 4 + 1;
        std::uint8_t heat[3];
        heat_colour(
            colour_difference(old_colours[i], new_colours[static_cast<std::size_t>(table[i])]),
            heat);
        const std::uint8_t grey = checker_grey(static_cast<std::uint32_t>(i % 2) * 4 + 1,
                                               static_cast<std::uint32_t>(i / 2) * 4 + 1);
        const colour expected =
            i == 3 ? colour{grey, grey, grey} : colour{heat[0], heat[1], heat[2]};
        EXPECT_EQ(pixel(drawn.picture, x, y), expected) << i;
    }
    // A dithered lump's heat is that of its own new indices.
    preview_image dithered = image_of(indices, 2);
    dithered.dithered = {0, 0, 0, 0};
    const preview by_dither = draw_preview({dithered}, old_colours, new_colours, table, "title",
                                           "note", {4, no_transparent, true});
    std::uint8_t of_one[3];
    heat_colour(colour_difference(old_colours[1], new_colours[0]), of_one);
    EXPECT_EQ(pixel(by_dither.picture, by_dither.first.heat_x + 4 + 1, by_dither.first.y + 1),
              (colour{of_one[0], of_one[1], of_one[2]}));
    std::uint8_t exact[3];
    heat_colour(0, exact);
    EXPECT_EQ(pixel(drawn.picture, drawn.first.heat_x + 1, drawn.first.y + 4 + 1),
              (colour{exact[0], exact[1], exact[2]}));
    // The ramp's stops, at the ticks, and white past the last.
    const struct {
        double de00;
        colour expected;
    } stops[] = {{0, {0, 0, 4}},
                 {2.3, {87, 16, 110}},
                 {7.5, {219, 99, 47}},
                 {20, {252, 255, 164}},
                 {20.5, {255, 255, 255}}};
    for (const auto& stop : stops) {
        std::uint8_t c[3];
        heat_colour(stop.de00, c);
        EXPECT_EQ((colour{c[0], c[1], c[2]}), stop.expected) << stop.de00;
    }
    // Without --heat, no third image and no legend of it.
    const preview plain = draw_preview({image_of(indices, 2)}, old_colours, new_colours, table,
                                       "title", "note", {4, 3});
    EXPECT_LT(plain.picture.height, drawn.picture.height);
}

TEST(PreviewPicture, ALumpDrawnAloneHasThePixelsOfItsImagesOnTheSheet) {
    const palette old_colours = testing::distinct_palette();
    const palette new_colours = testing::reversed(old_colours);
    remap_table table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::int32_t>((i * 7) & 255);
    // Three rows of 4, the last one short; a dithered twin of it.
    preview_image dithered = image_of({9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 4);
    dithered.dithered = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    for (const preview_image& image : {image_of({9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 4), dithered}) {
        for (const std::uint32_t scale : {1u, 3u}) {
            preview_options options{scale, 5};
            options.heat = true;
            const preview sheet =
                draw_preview({image}, old_colours, new_colours, table, "t", "n", options);
            const struct {
                lump_image which;
                std::uint32_t x;
            } images[] = {{lump_image::before, sheet.first.before_x},
                          {lump_image::after, sheet.first.after_x},
                          {lump_image::heat, sheet.first.heat_x}};
            for (const auto& drawn_image : images) {
                const rgb_picture alone =
                    draw_lump(image, scale, drawn_image.which, old_colours, new_colours, table, 5);
                ASSERT_EQ(alone.width, 4 * scale);
                ASSERT_EQ(alone.height, 3 * scale);
                for (std::uint32_t y = 0; y < alone.height; ++y) {
                    for (std::uint32_t x = 0; x < alone.width; ++x) {
                        const bool drawn = (y / scale) * 4 + x / scale < 10;
                        const colour black{0, 0, 0};
                        EXPECT_EQ(pixel(alone, x, y),
                                  drawn ? pixel(sheet.picture, drawn_image.x + x, sheet.first.y + y)
                                        : black)
                            << static_cast<int>(drawn_image.which) << " at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST(PreviewPicture, TheDefaultScaleDrawsTheWidestLumpAtLeast128PixelsWideAtMost8) {
    const struct {
        std::vector<std::uint32_t> widths;
        std::uint32_t scale;
    } cases[] = {
        {{32}, 4}, {{32, 64}, 2}, {{100}, 2}, {{128}, 1}, {{320, 16}, 1},
        {{4}, 8},  {{15}, 8},     {{16}, 8},  {{17}, 8},  {{20}, 7},
    };
    for (const auto& c : cases) {
        std::vector<preview_image> images;
        for (const std::uint32_t w : c.widths)
            images.push_back(image_of(std::vector<unsigned char>(w), w));
        EXPECT_EQ(default_scale(images), c.scale) << c.widths.front();
    }
}

TEST(PreviewPicture, TheLabelGivesTheShapeTheRowsDrawnAndAGuess) {
    const struct {
        preview_image image;
        std::string label;
    } cases[] = {
        {{"SPLASH.MXS", std::vector<unsigned char>(320 * 180), 320 * 180, 320, false, false},
         "SPLASH.MXS, 320 x 180"},
        {{"SPLASH.MXS", std::vector<unsigned char>(320 * 180), 320 * 180, 320, true, false},
         "SPLASH.MXS, 320 x 180 (width guessed)"},
        {{"TITLE.MXS", std::vector<unsigned char>(512 * 512), 1920 * 1080, 1920, true, true},
         "TITLE.MXS, 1920 x 1080 (first 137 rows, the most drawn) (width guessed)"},
        {{"COLOURS.PAL", std::vector<unsigned char>(8 * 512), 8 * 600, 8, false, true},
         "COLOURS.PAL, 8 x 600 (first 512 rows, the most drawn)"},
        {{"TITLE.MXS", std::vector<unsigned char>(1920 * 200), 1920 * 1080, 1920, false, false},
         "TITLE.MXS, 1920 x 1080 (first 200 rows)"},
        {{"ODD.MXS", std::vector<unsigned char>(7), 7, 4, true, false},
         "ODD.MXS, 4 x 2 (width guessed)"},
        {{"IMP.MXS", std::vector<unsigned char>(12), 12, 4, true, false, 13.504},
         "IMP.MXS, 4 x 3 (width guessed), mean dE00 13.50"},
        {{"SKY.MXS", std::vector<unsigned char>(12), 12, 4, false, false, 13.504,
          std::vector<unsigned char>(12), std::vector<float>(12), 4.126},
         "SKY.MXS, 4 x 3, mean dE00 13.50, 4.13 blurred"},
    };
    for (const auto& c : cases) EXPECT_EQ(preview_label(c.image), c.label);
}

// Sheets of extreme widths, counts and scales are measured in full, without
// overflow, before anything is drawn; those small enough are drawn at that size.
TEST(PreviewPicture, MeasuresEverySheetBeforeDrawingIt) {
    constexpr std::size_t largest_sample = 512 * 512;
    const struct {
        std::size_t lumps;
        std::size_t bytes;
        std::uint32_t width;
    } cases[] = {
        {1, 1, 1},
        {1, largest_sample, 1},
        {24, largest_sample, 1},
        {48, largest_sample, 1},
        {64, largest_sample, 1},
        {64, largest_sample, 4096},
        {64, largest_sample, 512},
        {64, 1, 4096},
        {64, 7, 1},
        {2, 4096 * 4096, 4096},
    };
    for (const auto& c : cases) {
        for (const std::uint32_t scale : {1u, 16u}) {
            const std::vector<preview_image> images(
                c.lumps, {"SPRITE.MXS", std::vector<unsigned char>(c.bytes, 1), c.bytes, c.width});
            const picture_size size = preview_size(images, "title", "", {scale, no_transparent});
            const std::string what =
                std::to_string(c.lumps) + " lumps of " + std::to_string(c.bytes) + " bytes, " +
                std::to_string(c.width) + " wide, scale " + std::to_string(scale);
            // Every lump's rows are in the sheet, and both its images side by side: a size
            // that wrapped round would be smaller.
            const std::uint64_t rows = (c.bytes + c.width - 1) / c.width;
            EXPECT_GE(std::uint64_t{size.height}, rows * scale) << what;
            EXPECT_GE(std::uint64_t{size.width}, 2u * std::uint64_t{c.width} * scale) << what;
            if (std::uint64_t{size.width} * size.height > (4u << 20)) continue;
            const preview drawn = draw_preview(images, testing::grey_ramp(), testing::grey_ramp(),
                                               remap_table{}, "title", "", {scale, no_transparent});
            EXPECT_EQ(drawn.picture.width, size.width) << what;
            EXPECT_EQ(drawn.picture.height, size.height) << what;
        }
    }
}

}  // namespace
}  // namespace zuk
