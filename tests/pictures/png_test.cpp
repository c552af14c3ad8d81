#include <gtest/gtest.h>

#include "archive_builder.h"
#include "pictures/png_encoding.h"
#include "pictures/png_palette.h"
#include "png_files.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::bytes;

TEST(PngPalette, ImportsThePaletteOfAnIndexedImage) {
    const bytes data = testing::indexed_png({255, 0, 0, 0, 128, 252, 7, 7, 7});
    EXPECT_TRUE(looks_like_png(data));
    const import_result result = import_png_palette(data);
    EXPECT_EQ(result.fault, import_fault::none);
    EXPECT_EQ(result.format, palette_format::png);
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(result.colours[0], (colour{63, 0, 0}));
    EXPECT_EQ(result.colours[1], (colour{0, 32, 63}));
    EXPECT_EQ(result.colours[2], (colour{1, 1, 1}));
    EXPECT_EQ(result.colours[3], (colour{0, 0, 0}));
}

TEST(PngImage, EncodesAnRgbPictureThatReadsBackTheSame) {
    testing::scratch_dir dir;
    const rgb_picture picture{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    const std::vector<std::uint8_t> file = encode_png(picture);
    dir.write("p.png", bytes(file.begin(), file.end()));
    rgb_picture back;
    ASSERT_TRUE(testing::read_png(dir.path("p.png"), back));
    EXPECT_EQ(back.width, 2u);
    EXPECT_EQ(back.height, 2u);
    EXPECT_EQ(back.pixels, picture.pixels);
    EXPECT_TRUE(encode_png(rgb_picture{}).empty());
}

}  // namespace
}  // namespace zuk
