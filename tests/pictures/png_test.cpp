#include <gtest/gtest.h>

#include "archive_builder.h"
#include "pictures/crc32.h"
#include "pictures/png_image.h"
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

TEST(PngPalette, APictureWithoutPaletteAndABrokenFileAreFaults) {
    EXPECT_EQ(import_png_palette(testing::png_without_palette()).fault, import_fault::no_png_palette);
    const bytes good = testing::indexed_png({1, 2, 3});
    bytes bad_crc = good;
    bad_crc[8 + 25 + 8] ^= 1;  // a colour byte of the PLTE chunk, after the IHDR chunk's 25 bytes
    bytes not_three = testing::indexed_png({1, 2, 3, 4});
    bytes no_ihdr = good;
    no_ihdr[12] = 'X';
    const struct {
        const char* what;
        bytes data;
    } cases[] = {
        {"cut in the IHDR chunk", bytes(good.begin(), good.begin() + 20)},
        {"cut in the PLTE chunk", bytes(good.begin(), good.begin() + 40)},
        {"a CRC that does not match", bad_crc},
        {"a palette of four bytes", not_three},
        {"no IHDR chunk first", no_ihdr},
        {"a huge chunk length", testing::text("\x89PNG\r\n\x1a\n\xff\xff\xff\xffIHDR")},
    };
    for (const auto& c : cases) EXPECT_EQ(import_png_palette(c.data).fault, import_fault::bad_png) << c.what;
}

// The check values of the CRC-32 that PNG chunks carry.
TEST(Crc32, MatchesTheKnownValues) {
    const struct {
        const char* text;
        std::uint32_t crc;
    } cases[] = {
        {"", 0x00000000},
        {"a", 0xE8B7BE43},
        {"123456789", 0xCBF43926},
        {"IEND", 0xAE426082},  // the chunk that ends every PNG file
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
    };
    for (const auto& c : cases) EXPECT_EQ(crc32(testing::text(c.text)), c.crc) << c.text;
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
