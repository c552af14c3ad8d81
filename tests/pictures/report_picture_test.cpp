#include "pictures/report_picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pictures/png_encoding.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::bytes;
using testing::pixel;

// Old colours 0-63 a grey ramp, 100 red. The new palette has the greys but
// 5-14, which land on 4 or 15, ever farther towards the middle (9 * d^2);
// red lands on grey 21, far off. Colours 0-19 and red are used once each.
// Their distances, in order: ten of 0, 9, 9, 36, 36, 81, 81, 144, 144, 225,
// 225 and 7938, red's, an outlier.
struct picture_case {
    palette old_colours{};
    palette new_colours{};
    use_counts uses{};
    remap_table table{};
    remap_report report;

    picture_case() {
        for (std::uint8_t i = 0; i < 64; ++i) old_colours[i] = new_colours[i] = {i, i, i};
        for (std::size_t i = 5; i < 15; ++i) new_colours[i] = {0, 0, 63};
        old_colours[100] = {63, 0, 0};
        for (std::size_t i = 0; i < 20; ++i) uses[i] = 1;
        uses[100] = 1;
        table = nearest_colours(old_colours, new_colours);
        rebuild();
    }
    void rebuild(const index_set& kept = {}) {
        report = build_remap_report(old_colours, new_colours, table, uses,
                                    colour_distance::weighted, kept);
    }
};

rgb_picture read_back(const rgb_picture& drawn) {
    testing::scratch_dir dir;
    const std::vector<std::uint8_t> png =
        encode_png(drawn, choose_encoding(picture_kind::report, drawn, {}));
    dir.write("report.png", bytes(png.begin(), png.end()));
    rgb_picture picture;
    EXPECT_TRUE(testing::read_png(dir.path("report.png"), picture));
    return picture;
}

colour grey(std::uint8_t shade) { return {shade, shade, shade}; }
colour of(const std::uint8_t (&c)[3]) { return {c[0], c[1], c[2]}; }
colour widened(const colour& c) {
    return {eight_bit(c.red), eight_bit(c.green), eight_bit(c.blue)};
}

// Pixels in the rectangle unlike `around`: text or marks drawn there.
int marks(const rgb_picture& picture, std::uint32_t x, std::uint32_t y, std::uint32_t w,
          std::uint32_t h, colour around = grey(report_page)) {
    int count = 0;
    for (std::uint32_t row = y; row < y + h; ++row) {
        for (std::uint32_t column = x; column < x + w; ++column)
            count += pixel(picture, column, row) != around;
    }
    return count;
}

constexpr report_grid every_grid[] = {report_grid::old_colours, report_grid::mapped_to,
                                      report_grid::distance, report_grid::de00};

// The scale reads the colours in use at their percentiles, so that red's
// outlier darkens only itself: linear up to it, 81 would be nearly white.
TEST(ReportPicture, ShadesAtThePercentilesOfTheColoursInUseWithTheLargestApart) {
    const picture_case c;
    const shading_scale distances = distance_scale(c.report);
    EXPECT_EQ(distances.ticks, (std::array<double, 5>{0, 0, 9, 81, 225}));
    EXPECT_EQ(distances.largest, 7938);
    const struct {
        double value;
        std::uint8_t shade;
    } cases[] = {
        {0, 255},  {9, 145},  {45, 118},           {81, 90},
        {153, 73}, {225, 55}, {226, beyond_shade}, {7938, beyond_shade},
    };
    for (const auto& v : cases) EXPECT_EQ(shade_of(v.value, distances), v.shade) << v.value;
    // dE00 at the differences the eye tells apart, whatever is in use.
    const shading_scale de00s = de00_scale(c.report);
    EXPECT_EQ(de00s.ticks, (std::array<double, 5>{0, 2.3, 5, 10, 20}));
    EXPECT_EQ(shade_of(1.15, de00s), 228);
    EXPECT_EQ(shade_of(20, de00s), 55);
    EXPECT_EQ(shade_of(20.5, de00s), beyond_shade);
    // Nothing in use: only an exact match is white.
    picture_case none;
    none.uses = {};
    none.rebuild();
    const shading_scale empty = distance_scale(none.report);
    EXPECT_EQ(empty.ticks, (std::array<double, 5>{}));
    EXPECT_EQ(shade_of(0, empty), 255);
    EXPECT_EQ(shade_of(1, empty), beyond_shade);
}

TEST(ReportPicture, FramesAndNumbersTheWorstTellsUnusedColoursApartAndShowsTheScale) {
    const picture_case c;
    ASSERT_EQ(c.report.worst_used, (std::vector<int>{100, 10, 9, 11, 8, 12, 7, 13, 6, 14}));
    const rgb_picture picture = read_back(remap_picture(c.report, "game.zuk", "new.gpl", ""));
    for (const report_grid grid : every_grid) {
        const auto g = static_cast<int>(grid);
        // The ten worst framed in every grid; the eleventh, 5, outlined.
        for (const int index : c.report.worst_used) {
            EXPECT_EQ(pixel(picture, cell_x(grid, index) + 2, cell_y(grid, index) + 12),
                      of(worst_frame))
                << g << index;
        }
        EXPECT_EQ(pixel(picture, cell_x(grid, 5), cell_y(grid, 5) + 12), grey(report_outline)) << g;
        EXPECT_NE(pixel(picture, cell_x(grid, 5) + 2, cell_y(grid, 5) + 12), of(worst_frame)) << g;
    }
    // The shades, clear of the numbers in the middle of the worst cells.
    const struct {
        int index;
        std::uint8_t shade;
    } shades[] = {{0, 255}, {14, 145}, {7, 90}, {100, beyond_shade}};
    for (const auto& s : shades) {
        const std::uint32_t x = cell_x(report_grid::distance, s.index) + 4;
        const std::uint32_t y = cell_y(report_grid::distance, s.index) + 4;
        EXPECT_EQ(pixel(picture, x, y), grey(s.shade)) << s.index;
    }
    EXPECT_EQ(pixel(picture, cell_x(report_grid::de00, 0) + 4, cell_y(report_grid::de00, 0) + 4),
              grey(255));
    // A worst cell holds its rank; another holds nothing.
    EXPECT_GT(marks(picture, cell_x(report_grid::distance, 14) + 5,
                    cell_y(report_grid::distance, 14) + 5, 14, 14,
                    pixel(picture, cell_x(report_grid::distance, 14) + 4,
                          cell_y(report_grid::distance, 14) + 4)),
              10);
    EXPECT_EQ(marks(picture, cell_x(report_grid::distance, 5) + 2,
                    cell_y(report_grid::distance, 5) + 2, 20, 20, grey(145)),
              0);

    // An unused colour: a small swatch, no new index, and crossed where a
    // shade would be, on the page.
    const int unused = 30;
    const std::uint32_t old_x = cell_x(report_grid::old_colours, unused);
    const std::uint32_t old_y = cell_y(report_grid::old_colours, unused);
    EXPECT_EQ(pixel(picture, old_x + 3, old_y + 3), grey(report_page));
    EXPECT_EQ(pixel(picture, old_x + 12, old_y + 12), widened(c.old_colours[unused]));
    const std::uint32_t mapped_x = cell_x(report_grid::mapped_to, unused);
    const std::uint32_t mapped_y = cell_y(report_grid::mapped_to, unused);
    EXPECT_EQ(marks(picture, mapped_x + 6, mapped_y + 6, 12, 12, widened(c.new_colours[unused])),
              0);
    for (const report_grid grid : {report_grid::distance, report_grid::de00}) {
        const std::uint32_t x = cell_x(grid, unused);
        const std::uint32_t y = cell_y(grid, unused);
        EXPECT_EQ(pixel(picture, x + 3, y + 3), grey(report_page));
        EXPECT_EQ(pixel(picture, x + 8, y + 8), grey(report_outline));
        EXPECT_EQ(pixel(picture, x + picture_cell - 9, y + 8), grey(report_outline));
        EXPECT_EQ(pixel(picture, x + 12, y + 8), grey(report_page));
    }
    // A used colour's new index in hex over its swatch.
    EXPECT_GT(marks(picture, cell_x(report_grid::mapped_to, 14) + 5,
                    cell_y(report_grid::mapped_to, 14) + 6, 14, 12, widened(c.new_colours[15])),
              10);

    // The legend: each tick's shade, the largest's box apart, a number under each.
    const legend_bar bar = legend_of(report_grid::distance);
    for (int tick = 0; tick <= 4; ++tick) {
        const colour at = pixel(picture, tick_x(bar, tick), bar.y + 5);
        EXPECT_NEAR(at.red, tick_shades[static_cast<std::size_t>(tick)], 1) << tick;
        EXPECT_GT(marks(picture, tick_x(bar, tick) - 8, bar.y + bar.height + 5, 16, 14), 0) << tick;
    }
    EXPECT_EQ(pixel(picture, bar.largest_x + bar.largest_width / 2, bar.y + 5), grey(beyond_shade));
    EXPECT_EQ(pixel(picture, bar.largest_x - 4, bar.y + 5), grey(report_page));
    // The list: a row for each of the ten, with both swatches.
    for (int rank = 0; rank < 10; ++rank) {
        const int index = c.report.worst_used[static_cast<std::size_t>(rank)];
        const std::uint32_t y = worst_row_y(rank) + 10;
        EXPECT_EQ(pixel(picture, worst_list_x() + 30, y),
                  widened(c.old_colours[static_cast<std::size_t>(index)]))
            << rank;
        EXPECT_GT(marks(picture, worst_list_x() + 130, y - 8, 290, 16), 40) << rank;
    }
    EXPECT_EQ(marks(picture, worst_list_x(), worst_row_y(10), 400, 30), 0);
}

// A kept colour is framed in every grid, marked K where a shade would be,
// and left out of the list and the scale; colours landing on padding are
// hatched, unlike a real black.
TEST(ReportPicture, MarksKeptColoursAndPadding) {
    picture_case c;
    c.table[100] = 100;
    c.table[40] = 70;  // onto padding
    c.uses[40] = 1;
    index_set kept;
    kept.set(100);
    c.rebuild(kept);
    index_set padding;
    for (std::size_t i = 64; i < 256; ++i) padding.set(i);
    const rgb_picture picture =
        read_back(remap_picture(c.report, "game.zuk", "new.gpl", "--keep 100", padding));
    for (const report_grid grid : every_grid) {
        EXPECT_EQ(pixel(picture, cell_x(grid, 100) + 1, cell_y(grid, 100) + 12), of(kept_frame))
            << static_cast<int>(grid);
    }
    for (const report_grid grid : {report_grid::distance, report_grid::de00}) {
        const std::uint32_t x = cell_x(grid, 100);
        const std::uint32_t y = cell_y(grid, 100);
        EXPECT_EQ(pixel(picture, x + 3, y + 3), grey(report_page));
        EXPECT_GT(marks(picture, x + 4, y + 4, 16, 16), 10);
    }
    EXPECT_EQ(std::count(c.report.worst_used.begin(), c.report.worst_used.end(), 100), 0);

    // Stripes over the padding's black, every fourth pixel on a diagonal.
    const std::uint32_t x = cell_x(report_grid::mapped_to, 40) + 3;
    const std::uint32_t y = cell_y(report_grid::mapped_to, 40) + 3;
    int stripes = 0, black = 0;
    for (std::uint32_t d = 0; d < 4; ++d) {
        const colour at = pixel(picture, x + d, y + 1);
        stripes += at == grey(padding_stripe);
        black += at == grey(0);
    }
    EXPECT_EQ(stripes, 1);
    EXPECT_EQ(black, 3);
    // Black that is a colour of the palette is plain: entry 0, where 0 lands.
    EXPECT_EQ(pixel(picture, cell_x(report_grid::mapped_to, 0) + 3,
                    cell_y(report_grid::mapped_to, 0) + 3),
              grey(0));
    EXPECT_EQ(pixel(picture, cell_x(report_grid::mapped_to, 0) + 4,
                    cell_y(report_grid::mapped_to, 0) + 3),
              grey(0));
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
    EXPECT_NE(
        std::vector(weighted.pixels.begin(),
                    weighted.pixels.begin() + static_cast<long>(title_end)),
        std::vector(oklab.pixels.begin(), oklab.pixels.begin() + static_cast<long>(title_end)));
    EXPECT_EQ(
        std::vector(weighted.pixels.begin() + static_cast<long>(title_end), weighted.pixels.end()),
        std::vector(oklab.pixels.begin() + static_cast<long>(title_end), oklab.pixels.end()));
}

}  // namespace
}  // namespace zuk
