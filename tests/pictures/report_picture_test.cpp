#include "pictures/report_picture.h"

#include <gtest/gtest.h>

#include "archive_builder.h"
#include "pictures/png_encoding.h"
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

using testing::pixel;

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

// Pixels in the rectangle that are not `around`: text drawn over a swatch.
int text_pixels_unlike(const rgb_picture& picture, std::uint32_t x, std::uint32_t y, std::uint32_t w,
                       std::uint32_t h, colour around) {
    int count = 0;
    for (std::uint32_t row = y; row < y + h; ++row) {
        for (std::uint32_t column = x; column < x + w; ++column) {
            if (pixel(picture, column, row) != around) ++count;
        }
    }
    return count;
}

TEST(ReportPicture, ShowsTheGridsWithOutlinesDimmedColoursAndALegend) {
    const picture_case c;
    const rgb_picture picture = read_back(remap_picture(c.report, "game.zuk", "new.gpl", ""));
    const std::int32_t largest = c.report.largest_used_distance;
    ASSERT_EQ(largest, 9);  // grey 5 on grey 4
    const struct {
        int index;
        colour old_swatch, new_swatch;
        std::uint8_t shade;
    } cells[] = {
        {5, {20, 20, 20}, {16, 16, 16}, 0},      // the worst match in use: black
        {9, {36, 36, 36}, {36, 36, 36}, 255},    // an exact match: white
        // Unused, and beyond the scale: black; all three dimmed.
        {100, {dimmed(255), dimmed(0), dimmed(0)}, {dimmed(85), dimmed(85), dimmed(85)}, dimmed(0)},
        {63, {dimmed(255), dimmed(255), dimmed(255)}, {dimmed(255), dimmed(255), dimmed(255)}, dimmed(255)},
    };
    for (const auto& cell : cells) {
        // A pixel inside the swatch, clear of the hex digits.
        const std::uint32_t x = 5;
        const std::uint32_t y = 5;
        EXPECT_EQ(pixel(picture, cell_x(0, cell.index) + x, cell_y(cell.index) + y), cell.old_swatch) << cell.index;
        EXPECT_EQ(pixel(picture, cell_x(1, cell.index) + x, cell_y(cell.index) + y), cell.new_swatch) << cell.index;
        EXPECT_EQ(pixel(picture, cell_x(2, cell.index) + x, cell_y(cell.index) + y),
                  (colour{cell.shade, cell.shade, cell.shade}))
            << cell.index;
        // Every cell outlined, so that a swatch the colour of the background shows.
        EXPECT_EQ(pixel(picture, cell_x(0, cell.index), cell_y(cell.index) + y), (colour{150, 150, 150}));
        // A dimmed swatch is smaller, with the background around it.
        const bool unused = cell.index >= 10;
        const colour corner = pixel(picture, cell_x(0, cell.index) + 3, cell_y(cell.index) + 3);
        EXPECT_EQ(corner == (colour{40, 40, 40}), unused) << cell.index;
    }
    // Each cell of the mapped-to grid holds its new index in hex digits;
    // the others hold none.
    for (const int index : {5, 9, 100}) {
        EXPECT_GT(text_pixels_unlike(picture, cell_x(1, index) + 5, cell_y(index) + 6, 14, 12,
                                     pixel(picture, cell_x(1, index) + 5, cell_y(index) + 5)),
                  10)
            << index;
        EXPECT_EQ(text_pixels_unlike(picture, cell_x(0, index) + 5, cell_y(index) + 5, 14, 14,
                                     pixel(picture, cell_x(0, index) + 5, cell_y(index) + 5)),
                  0)
            << index;
    }

    // The legend's ends: white at 0, black at the largest distance in use,
    // and linear between them.
    const legend_bar bar = legend_of(picture);
    EXPECT_EQ(pixel(picture, bar.x, bar.y + 5), (colour{255, 255, 255}));
    EXPECT_EQ(pixel(picture, bar.x + bar.width - 1, bar.y + 5), (colour{0, 0, 0}));
    const colour middle = pixel(picture, tick_x(bar, 2), bar.y + 5);
    EXPECT_NEAR(middle.red, 128, 1);
    // A number under each of its five ticks: 0, 2, 5, 7, 9.
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const std::uint32_t x = tick_x(bar, quarter);
        const std::uint32_t from = quarter == 0 ? x : quarter == 4 ? x - 8 : x - 4;
        EXPECT_GT(text_pixels(picture, from, bar.y + bar.height + 6, 8, 14), 0) << quarter;
    }
    // The title, the grids' labels and their hex digits hold text.
    EXPECT_GT(text_pixels(picture, 14, 14, 300, 24), 100);
    for (int grid = 0; grid < 3; ++grid) {
        EXPECT_GT(text_pixels(picture, cell_x(grid, 0), cell_y(0) - 36, 80, 18), 20) << grid;
        EXPECT_GT(text_pixels(picture, cell_x(grid, 0), cell_y(0) - 14, picture_cell, 12), 0) << grid;
        EXPECT_GT(text_pixels(picture, cell_x(grid, 0) - 14, cell_y(0), 12, picture_cell), 0) << grid;
    }
    // The key of the dimmed colours, beside a dimmed cell; no key of kept ones.
    const std::uint32_t key_y = cell_y(255) + picture_cell + 14;
    EXPECT_GT(text_pixels(picture, cell_x(0, 0) + picture_cell + 8, key_y, 300, picture_cell), 500);
    EXPECT_EQ(text_pixels(picture, cell_x(0, 0), key_y + picture_cell + 10, 300, picture_cell), 0);
}

TEST(ReportPicture, FramesKeptColoursAndLeavesThemOutOfTheShading) {
    picture_case c;
    // Old colour 100, red, is kept: it lands on grey 25 far away, and is used.
    use_counts uses{};
    for (std::size_t i = 0; i < 10; ++i) uses[i] = 1;
    uses[100] = 50;
    index_set kept;
    kept.set(100);
    remap_table table = nearest_colours(c.old_colours, c.new_colours);
    table[100] = 100;
    c.report = build_remap_report(c.old_colours, c.new_colours, table, uses, colour_distance::weighted, kept);
    ASSERT_EQ(c.report.largest_used_distance, 9);
    const rgb_picture plain = read_back(remap_picture(c.report, "game.zuk", "new.gpl", ""));
    const rgb_picture picture = read_back(remap_picture(c.report, "game.zuk", "new.gpl", "--keep 100"));
    const colour frame{kept_frame[0], kept_frame[1], kept_frame[2]};
    for (int grid = 0; grid < 3; ++grid) {
        EXPECT_EQ(pixel(picture, cell_x(grid, 100), cell_y(100) + 10), frame) << grid;
        EXPECT_EQ(pixel(picture, cell_x(grid, 100) + 1, cell_y(100) + 10), frame) << grid;
        EXPECT_EQ(pixel(picture, cell_x(grid, 5), cell_y(5) + 10), (colour{150, 150, 150})) << grid;
    }
    // Its distance cell is no shade but a mark, on the background.
    EXPECT_EQ(pixel(picture, cell_x(2, 100) + 3, cell_y(100) + 3), (colour{40, 40, 40}));
    EXPECT_GT(text_pixels(picture, cell_x(2, 100) + 4, cell_y(100) + 4, 16, 16), 10);
    // The shading is that of the colours not kept: grey 5, at 9, is black.
    EXPECT_EQ(pixel(picture, cell_x(2, 5) + 3, cell_y(5) + 3), (colour{0, 0, 0}));
    // A key for the kept colours under the one for the dimmed; the title
    // names the options.
    const std::uint32_t key_y = cell_y(255) + picture_cell + 14 + picture_cell + 10;
    EXPECT_GT(text_pixels(picture, cell_x(0, 0) + picture_cell + 8, key_y, 300, picture_cell), 500);
    EXPECT_GT(text_pixels(picture, 14, 14, 600, 24), text_pixels(plain, 14, 14, 600, 24) + 100);
}

TEST(ReportPicture, ShadesLinearlyAgainstTheLargestDistanceInUse) {
    EXPECT_EQ(distance_shade(0, 324), 255);
    EXPECT_EQ(distance_shade(81, 324), 191);
    EXPECT_EQ(distance_shade(162, 324), 128);
    EXPECT_EQ(distance_shade(243, 324), 64);
    EXPECT_EQ(distance_shade(324, 324), 0);
    EXPECT_EQ(distance_shade(1000, 324), 0);
    // Nothing in use, or every match exact: only an exact match is white.
    EXPECT_EQ(distance_shade(0, 0), 255);
    EXPECT_EQ(distance_shade(5, 0), 0);
}

// The title names the distance that chose the colours; nothing else changes.
TEST(ReportPicture, TheTitleSaysWhichDistanceChose) {
    picture_case c;
    const rgb_picture weighted = read_back(remap_picture(c.report, "game.zuk", "new.gpl", ""));
    c.report.chosen_by = colour_distance::oklab;
    const rgb_picture oklab = read_back(remap_picture(c.report, "game.zuk", "new.gpl", ""));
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
