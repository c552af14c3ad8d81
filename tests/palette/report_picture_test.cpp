#include "palette/report_picture.h"

#include <gtest/gtest.h>

#include "archive_builder.h"
#include "palette/png_image.h"
#include "png_files.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::bytes;

// The old palette a ramp of greys, each mapped to itself but for 5, whose
// grey the new palette lacks: it lands on grey 4 (a distance of 9). Colours
// 0-9 are used, the others not; 100 is red.
struct picture_case {
    palette old_colours{};
    palette new_colours{};
    remap_report report;

    picture_case() {
        for (std::uint8_t i = 0; i < 64; ++i) old_colours[i] = new_colours[i] = {i, i, i};
        new_colours[5] = {0, 0, 63};
        old_colours[100] = {63, 0, 0};
        use_counts uses{};
        for (std::size_t i = 0; i < 10; ++i) uses[i] = 1;
        report = build_remap_report(old_colours, new_colours, nearest_colours(old_colours, new_colours), uses,
                                    colour_distance::weighted);
    }
};

rgb_picture read_back(const rgb_picture& drawn) {
    testing::scratch_dir dir;
    const std::vector<std::uint8_t> png = encode_png(drawn);
    dir.write("report.png", bytes(png.begin(), png.end()));
    rgb_picture picture;
    EXPECT_TRUE(testing::read_png(dir.path("report.png"), picture));
    return picture;
}

colour pixel(const rgb_picture& picture, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = &picture.pixels[3 * (static_cast<std::size_t>(y) * picture.width + x)];
    return {p[0], p[1], p[2]};
}

// Pixels in the rectangle that are not the background: text drawn there.
int text_pixels(const rgb_picture& picture, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    int count = 0;
    for (std::uint32_t row = y; row < y + h; ++row) {
        for (std::uint32_t column = x; column < x + w; ++column) {
            if (pixel(picture, column, row) != colour{40, 40, 40}) ++count;
        }
    }
    return count;
}

TEST(ReportPicture, ShowsTheGridsWithOutlinesStrikesAndALegend) {
    const picture_case c;
    const rgb_picture picture = read_back(remap_picture(c.report, "game.zuk", "new.gpl"));
    const std::int32_t largest = c.report.largest_used_distance;
    ASSERT_EQ(largest, 9);  // grey 5 on grey 4
    const struct {
        int index;
        colour old_swatch, new_swatch;
        std::uint8_t shade;
    } cells[] = {
        {5, {20, 20, 20}, {16, 16, 16}, 0},      // the worst match in use: black
        {9, {36, 36, 36}, {36, 36, 36}, 255},    // an exact match: white
        {100, {255, 0, 0}, {85, 85, 85}, 0},     // unused, and beyond the scale: black
    };
    for (const auto& cell : cells) {
        // A pixel inside the swatch, off its diagonal.
        const std::uint32_t x = 4;
        const std::uint32_t y = 14;
        EXPECT_EQ(pixel(picture, cell_x(0, cell.index) + x, cell_y(cell.index) + y), cell.old_swatch) << cell.index;
        EXPECT_EQ(pixel(picture, cell_x(1, cell.index) + x, cell_y(cell.index) + y), cell.new_swatch) << cell.index;
        EXPECT_EQ(pixel(picture, cell_x(2, cell.index) + x, cell_y(cell.index) + y),
                  (colour{cell.shade, cell.shade, cell.shade}))
            << cell.index;
        // Every cell outlined, so that a swatch the colour of the background shows.
        EXPECT_EQ(pixel(picture, cell_x(0, cell.index), cell_y(cell.index) + y), (colour{150, 150, 150}));
    }
    // The unused colour is struck through on its diagonal; a used one is not.
    EXPECT_NE(pixel(picture, cell_x(0, 100) + 10, cell_y(100) + 10), (colour{255, 0, 0}));
    EXPECT_EQ(pixel(picture, cell_x(0, 5) + 10, cell_y(5) + 10), (colour{20, 20, 20}));

    // The legend's ends: white at 0, black at the largest distance in use.
    const legend_bar bar = legend_of(picture);
    EXPECT_EQ(pixel(picture, bar.x, bar.y + 5), (colour{255, 255, 255}));
    EXPECT_EQ(pixel(picture, bar.x + bar.width - 1, bar.y + 5), (colour{0, 0, 0}));
    // Its numbers, under its two ends.
    EXPECT_GT(text_pixels(picture, bar.x, bar.y + bar.height + 2, 12, 12), 0);
    EXPECT_GT(text_pixels(picture, bar.x + bar.width - 20, bar.y + bar.height + 2, 20, 12), 0);
    // The title, the grids' labels and their hex digits hold text.
    EXPECT_GT(text_pixels(picture, 14, 14, 300, 24), 100);
    for (int grid = 0; grid < 3; ++grid) {
        EXPECT_GT(text_pixels(picture, cell_x(grid, 0), cell_y(0) - 36, 80, 18), 20) << grid;
        EXPECT_GT(text_pixels(picture, cell_x(grid, 0), cell_y(0) - 14, picture_cell, 12), 0) << grid;
        EXPECT_GT(text_pixels(picture, cell_x(grid, 0) - 14, cell_y(0), 12, picture_cell), 0) << grid;
    }
}

TEST(ReportPicture, ShadesAgainstTheLargestDistanceInUse) {
    EXPECT_EQ(distance_shade(0, 324), 255);
    EXPECT_EQ(distance_shade(324, 324), 0);
    EXPECT_EQ(distance_shade(1000, 324), 0);
    EXPECT_GT(distance_shade(81, 324), distance_shade(162, 324));
    // Nothing in use, or every match exact: only an exact match is white.
    EXPECT_EQ(distance_shade(0, 0), 255);
    EXPECT_EQ(distance_shade(5, 0), 0);
}


// The title names the distance that chose the colours; nothing else changes.
TEST(ReportPicture, TheTitleSaysWhichDistanceChose) {
    picture_case c;
    const rgb_picture weighted = read_back(remap_picture(c.report, "game.zuk", "new.gpl"));
    c.report.chosen_by = colour_distance::oklab;
    const rgb_picture oklab = read_back(remap_picture(c.report, "game.zuk", "new.gpl"));
    ASSERT_EQ(weighted.width, oklab.width);
    ASSERT_EQ(weighted.height, oklab.height);
    const std::size_t title_end = 3 * std::size_t{weighted.width} * 44;  // the title's rows
    EXPECT_NE(std::vector(weighted.pixels.begin(), weighted.pixels.begin() + static_cast<long>(title_end)),
              std::vector(oklab.pixels.begin(), oklab.pixels.begin() + static_cast<long>(title_end)));
    EXPECT_EQ(std::vector(weighted.pixels.begin() + static_cast<long>(title_end), weighted.pixels.end()),
              std::vector(oklab.pixels.begin() + static_cast<long>(title_end), oklab.pixels.end()));
}

}  // namespace
}  // namespace zuk
