#include "workflows/preview_sheet.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "tool_runs.h"

namespace zuk {
namespace {

std::vector<preview_image> lumps(std::size_t count, std::uint32_t width, std::uint32_t rows) {
    std::vector<preview_image> images;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bytes = std::size_t{width} * rows;
        std::string name = "L";
        name += std::to_string(i + 1);
        name += ".MXS";
        images.push_back({name, std::vector<unsigned char>(bytes, 1), bytes, width});
    }
    return images;
}

bool fits(const std::vector<preview_image>& images, std::uint32_t scale, int found) {
    return within_bound(preview_size(images, "title", sheet_note(images.size(), 1, found),
                                     {scale, no_transparent}));
}

// The sheet takes the lumps in order while they fit, at the scale given or
// at a scale of 1; the default scale then comes down only as far as it must.
TEST(PreviewSheet, DrawsAsManyLumpsAsFitThenTheLargestScaleUpToTheDefault) {
    const struct {
        const char* what;
        std::size_t count;
        std::uint32_t width, rows, scale_given;
        std::size_t lumps;
        std::uint32_t scale;
    } cases[] = {
        {"ten sprites, at the default scale", 10, 32, 32, 0, 10, 4},
        {"64 tall lumps: all of them, the scale brought down", 64, 64, 512, 0, 64, 1},
        {"sprites at a scale too large for all", 64, 32, 32, 16, 0, 16},
        {"one lump that fits", 1, 4096, 4, 1, 1, 1},
    };
    for (const auto& c : cases) {
        std::vector<preview_image> images = lumps(c.count, c.width, c.rows);
        const sheet_plan plan = plan_sheet(images, "title", 1, static_cast<int>(c.count),
                                           {c.scale_given, no_transparent});
        EXPECT_TRUE(plan.fits) << c.what;
        EXPECT_EQ(plan.scale, c.scale) << c.what;
        if (c.lumps > 0) {
            EXPECT_EQ(images.size(), c.lumps) << c.what;
        }
        // What is drawn fits; one lump more would not, nor a scale one larger.
        EXPECT_TRUE(fits(images, plan.scale, static_cast<int>(c.count))) << c.what;
        if (images.size() < c.count) {
            std::vector<preview_image> more = lumps(images.size() + 1, c.width, c.rows);
            EXPECT_FALSE(fits(more, plan.scale, static_cast<int>(c.count))) << c.what;
        }
        if (c.scale_given == 0 && plan.scale < default_scale(images)) {
            EXPECT_FALSE(fits(images, plan.scale + 1, static_cast<int>(c.count))) << c.what;
        }
    }
}

// When not even the first lump fits, the plan keeps it and says what would
// draw it: a smaller scale than the one given, fewer of the rows asked for,
// or a smaller width.
TEST(PreviewSheet, ALumpTooLargeAloneGetsTheOptionThatDrawsIt) {
    const struct {
        const char* what;
        std::uint32_t width, rows, scale;
        bool heat;
        picture_advice advice;
        std::uint32_t advised;
        picture_size too_large;
    } cases[] = {
        // 14 + 1024 * 16 + 8 + 1024 * 16 + 14 wide.
        {"a scale too large", 1024, 4, 16, false, picture_advice::smaller_scale, 7, {32804, 190}},
        // 12332 wide with the heat image: 2548 rows of it fit in 32 Mi pixels.
        {"too many rows", 4096, 3000, 0, true, picture_advice::fewer_rows, 2548, {12332, 3172}},
        {"too wide even at a scale of 1",
         9000,
         4,
         0,
         false,
         picture_advice::smaller_width,
         9000,
         {18036, 130}},
        {"too wide at the scale given too",
         9000,
         4,
         2,
         false,
         picture_advice::smaller_width,
         9000,
         {36036, 134}},
    };
    for (const auto& c : cases) {
        std::vector<preview_image> images = lumps(3, c.width, c.rows);
        const sheet_plan plan =
            plan_sheet(images, "title", 1, 3, {c.scale, no_transparent, c.heat});
        EXPECT_FALSE(plan.fits) << c.what;
        EXPECT_EQ(images.size(), 1u) << c.what;
        EXPECT_EQ(plan.advice, c.advice) << c.what;
        EXPECT_EQ(plan.advised, c.advised) << c.what;
        EXPECT_EQ(plan.too_large.width, c.too_large.width) << c.what;
        EXPECT_EQ(plan.too_large.height, c.too_large.height) << c.what;
    }
}

TEST(PreviewSheet, TheRefusalNamesTheOption) {
    const struct {
        picture_advice advice;
        std::uint32_t value;
        int from_next;
        std::string message;
    } cases[] = {
        {picture_advice::smaller_scale, 7, 2, "--scale 7 draws it, or --from 2 starts after it"},
        {picture_advice::fewer_rows, 2548, 0, "--rows 2548 draws it"},
        {picture_advice::smaller_width, 9000, 0,
         "WIDE.MXS is 9000 wide: give it a smaller width with --width WIDE.MXS=W"},
    };
    for (const auto& c : cases) {
        testing::console_capture capture;
        write_message(
            say::picture_too_large(18036, 110, c.advice, "WIDE.MXS", c.value, c.from_next));
        EXPECT_EQ(capture.text(),
                  "ERROR: the picture would be 18036 x 110 pixels, more than 16384 a side or "
                  "33554432 in all; " +
                      c.message + "\n");
    }
}

}  // namespace
}  // namespace zuk
