#include "palette/remap_report.h"

#include <gtest/gtest.h>

#include "archive_builder.h"
#include "palette/bestfit.h"
#include "palette/png_image.h"
#include "palette/png_palette.h"
#include "png_files.h"
#include "palette/report_picture.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::bytes;

// New palette: the grey ramp's 64 greys, once each, then black. Old palette:
// a few greys and colours that no grey matches exactly.
void set_palettes() {
    new_palette = {};
    for (std::uint8_t v = 0; v < 64; ++v) new_palette[v] = {v, v, v};
    old_palette = {};
    old_palette[1] = {10, 10, 10};
    old_palette[2] = {63, 0, 0};  // red: far from every grey
    old_palette[3] = {0, 0, 63};
    old_palette[4] = {20, 21, 20};
}

TEST(RemapReport, GivesEachMatchWithItsDistanceAndSumsThemUp) {
    set_palettes();
    const remap_report report = build_remap_report(old_palette, new_palette);
    build_maptable();
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        EXPECT_EQ(report.entries[i].new_index, maptable[i]) << i;
        EXPECT_EQ(report.entries[i].old_colour, old_palette[i]) << i;
        EXPECT_EQ(report.entries[i].new_colour, new_palette[static_cast<std::size_t>(maptable[i])]) << i;
    }
    EXPECT_EQ(report.entries[1].new_index, 10);
    EXPECT_EQ(report.entries[1].distance, 0);
    // One green step (4) costs less than a red and a blue one (3 + 2).
    EXPECT_EQ(report.entries[4].new_index, 20);
    EXPECT_EQ(report.entries[4].distance, 4);
    // Red (63,0,0) against grey g: 3(63-g)^2 + 6g^2, least at g = 21.
    EXPECT_EQ(report.entries[2].new_index, 21);
    EXPECT_EQ(report.entries[2].distance, 3 * 42 * 42 + 4 * 21 * 21 + 2 * 21 * 21);
    EXPECT_EQ(report.largest_distance, report.entries[2].distance);
    // Blue (0,0,63): 7g^2 + 2(63-g)^2, least at g = 14.
    EXPECT_EQ(report.entries[3].new_index, 14);
    const double total = report.entries[2].distance + report.entries[3].distance + 4;
    EXPECT_DOUBLE_EQ(report.mean_distance, total / 256);
    EXPECT_EQ(report.worst[0], 2);
    EXPECT_EQ(report.worst[1], 3);
    EXPECT_EQ(report.worst[2], 4);
    EXPECT_EQ(report.worst[3], 0);  // then the exact matches, lowest index first
    EXPECT_EQ(report.worst[4], 1);
    // Black takes the 252 old blacks; 10, 21, 14 and 20 one old colour each.
    EXPECT_EQ(report.shared_new_colours, 1);
    EXPECT_EQ(report.unused_new_colours, 256 - 5);
}

TEST(ReportPicture, ShowsOldNewAndDistanceGridsSideBySide) {
    set_palettes();
    const remap_report report = build_remap_report(old_palette, new_palette);
    testing::scratch_dir dir;
    const std::vector<std::uint8_t> png = encode_png(remap_picture(report));
    dir.write("report.png", bytes(png.begin(), png.end()));
    rgb_picture picture;
    ASSERT_TRUE(testing::read_png(dir.path("report.png"), picture));
    EXPECT_EQ(picture.width, 3 * 256u + 4 * 8);
    EXPECT_EQ(picture.height, 256u + 2 * 8);
    auto pixel = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = &picture.pixels[3 * (y * picture.width + x)];
        return colour{p[0], p[1], p[2]};
    };
    const struct {
        int index;
        colour old_swatch, new_swatch;
        std::uint8_t shade;
    } cells[] = {
        {2, {255, 0, 0}, {85, 85, 85}, distance_shade(report.entries[2].distance)},
        {1, {40, 40, 40}, {40, 40, 40}, 255},
        {200, {0, 0, 0}, {0, 0, 0}, 255},
    };
    for (const auto& cell : cells) {
        // The centre and a corner of each swatch.
        for (const std::uint32_t offset : {7u, 0u}) {
            const std::uint32_t y = swatch_y(cell.index) + offset;
            EXPECT_EQ(pixel(swatch_x(0, cell.index) + offset, y), cell.old_swatch) << cell.index;
            EXPECT_EQ(pixel(swatch_x(1, cell.index) + offset, y), cell.new_swatch) << cell.index;
            EXPECT_EQ(pixel(swatch_x(2, cell.index) + offset, y), (colour{cell.shade, cell.shade, cell.shade}))
                << cell.index;
        }
    }
    // White for an exact match, black for the farthest colours, darker as matches get worse.
    EXPECT_EQ(distance_shade(0), 255);
    EXPECT_EQ(distance_shade(9 * 63 * 63), 0);
    EXPECT_LT(distance_shade(report.entries[2].distance), distance_shade(report.entries[3].distance));
    EXPECT_LT(distance_shade(report.entries[3].distance), distance_shade(report.entries[4].distance));
    EXPECT_EQ(pixel(0, 0), (colour{48, 48, 48}));                  // the margin
    EXPECT_EQ(pixel(swatch_x(0, 0) - 1, 100), (colour{48, 48, 48}));  // the gap between swatches
}

}  // namespace
}  // namespace zuk
