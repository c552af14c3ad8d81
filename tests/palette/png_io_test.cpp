/*
 * Writes small PNG files to a scratch directory and reads them back, to check palette import from
 * PNG data and the writing of RGB pictures. Indexed files are made with libpng directly, so the
 * import is tested against a writer other than write_png. Import works on bytes in memory, and the
 * files serve only to produce them.
 */
#include "palette/png_io.h"
#include "png_reader.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "archive_builder.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::bytes;

// A 2 x 1 indexed PNG with the given colour map, written by libpng.
bytes indexed_png(const testing::scratch_dir& dir, const std::vector<std::uint8_t>& colour_map) {
    png_image image;
    // libpng's simplified interface needs the structure zeroed, its opaque pointer above all,
    // before the version is set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(colour_map.size() / 3);
    const std::uint8_t pixels[2] = {0, 1};
    const std::string path = dir.path("indexed.png");
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, colour_map.data()), 0);
    return testing::read_file(path);
}

TEST(PngIo, ImportsThePaletteOfAnIndexedImage) {
    testing::scratch_dir dir;
    const bytes data = indexed_png(dir, {255, 0, 0, 0, 128, 252, 7, 7, 7});
    EXPECT_TRUE(looks_like_png(data));
    const import_result result = import_png_palette(data);
    EXPECT_EQ(result.fault, import_fault::none);
    EXPECT_EQ(result.format, palette_format::png);
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(result.colours[0], (colour{63, 0, 0}));
    // Eight bits become six by dropping the low two: 128 / 4 = 32 and 252 / 4 = 63.
    EXPECT_EQ(result.colours[1], (colour{0, 32, 63}));
    EXPECT_EQ(result.colours[2], (colour{1, 1, 1}));
    EXPECT_EQ(result.colours[3], (colour{0, 0, 0}));
}

TEST(PngIo, APictureWithoutPaletteAndABrokenFileAreFaults) {
    testing::scratch_dir dir;
    rgb_picture picture{1, 1, {10, 20, 30}};
    ASSERT_TRUE(write_png(dir.path("rgb.png"), picture));
    EXPECT_EQ(import_png_palette(testing::read_file(dir.path("rgb.png"))).fault, import_fault::no_png_palette);

    bytes broken = indexed_png(dir, {1, 2, 3});
    // Twenty bytes keep the 8-byte signature but end inside the header chunk, so the data still
    // looks like a PNG and fails only when decoded.
    broken.resize(20);
    EXPECT_EQ(import_png_palette(broken).fault, import_fault::bad_png);
}

TEST(PngIo, WritesAndReadsBackAnRgbPicture) {
    testing::scratch_dir dir;
    // Twelve different values, so that swapped channels, pixels or rows would show.
    const rgb_picture picture{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    ASSERT_TRUE(write_png(dir.path("p.png"), picture));
    rgb_picture back;
    ASSERT_TRUE(testing::read_png(dir.path("p.png"), back));
    EXPECT_EQ(back.width, 2u);
    EXPECT_EQ(back.height, 2u);
    EXPECT_EQ(back.pixels, picture.pixels);
    // The directory was not created, so the file cannot be opened and the write must report it.
    EXPECT_FALSE(write_png(dir.path("missing/p.png"), picture));
}

}  // namespace
}  // namespace zuk
