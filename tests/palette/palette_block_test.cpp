#include "palette/palette_block.h"

#include <gtest/gtest.h>

#include "test_fixtures.h"

namespace zuk {
namespace {

using testing::bytes;

TEST(PaletteBlock, ReadsTheLowByteOfEachWordAndIgnoresTheHighByte) {
    bytes block = testing::palette_block_data(testing::grey_ramp(), 0x55, 0x99);
    block[7] = 0x20;  // red of entry 0: the word 20 01
    block[8] = 0x01;
    palette_block fixed;
    std::copy(block.begin(), block.end(), fixed.begin());
    const palette colours = decode_palette(fixed);
    EXPECT_EQ(colours[0], (colour{32, 0, 0}));
    EXPECT_EQ(colours[255], (colour{63, 63, 63}));
    EXPECT_EQ(colours[100], (colour{25, 25, 25}));
}

}  // namespace
}  // namespace zuk
