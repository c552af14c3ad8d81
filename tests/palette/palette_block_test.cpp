#include "palette/palette_block.h"

#include <gtest/gtest.h>

#include "archive_builder.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::bytes;

using mas_run = testing::stream_run;

mas_run rewrite_mas(const bytes& data, std::int32_t size) {
    return testing::run_streams(data, [&](byte_reader& in, byte_writer& out) { return mas(in, out, size); });
}

TEST(PaletteBlock, ReadsTheLowByteOfEachWordAndIgnoresTheHighByte) {
    bytes block = testing::palette_block_bytes(testing::grey_ramp(), 0x55, 0x99);
    block[7] = 0x20;  // red of entry 0: the word 20 01
    block[8] = 0x01;
    palette_block fixed;
    std::copy(block.begin(), block.end(), fixed.begin());
    const palette colours = decode_palette(fixed);
    EXPECT_EQ(colours[0], (colour{32, 0, 0}));
    EXPECT_EQ(colours[255], (colour{63, 63, 63}));
    EXPECT_EQ(colours[100], (colour{25, 25, 25}));
}

TEST(ReadMas, ReadsOneBlockAndConsumesTheWholeLump) {
    bytes data = testing::palette_block_bytes(testing::distinct_palette());
    data.insert(data.end(), {1, 2, 3, 4});  // the tail, then the next byte
    const auto input = testing::memory_input(data);
    testing::console_capture console;
    byte_reader in(input.get());
    palette colours{};
    EXPECT_EQ(read_mas(in, 1546, colours), status::ok);
    EXPECT_EQ(colours, testing::distinct_palette());
    EXPECT_EQ(in.get(), 4);
    EXPECT_EQ(console.text(), "reading mas 1546\n");
}

TEST(ReadMas, AShortBlockIsCutShortOrAReadError) {
    const auto input = testing::memory_input(bytes(1542, 1));
    testing::console_capture console;
    byte_reader in(input.get());
    palette colours{};
    EXPECT_EQ(read_mas(in, 1543, colours), status::cut_short);
    EXPECT_EQ(console.text(), "reading mas 1543\n");

    testing::scratch_dir dir;
    const testing::file_ptr directory(std::fopen(dir.path("").c_str(), "rb"));
    byte_reader from_directory(directory.get());
    EXPECT_EQ(read_mas(from_directory, 1543, colours), status::read_error);
}

TEST(Mas, WritesTheNewColoursWithTheLumpsOwnHeaderAndTail) {
    new_palette = testing::distinct_palette();
    // The input lump: header 0x11, grey colours with high bytes 0x77, a tail.
    bytes data = testing::palette_block_bytes(testing::grey_ramp(), 0x11, 0x77);
    const bytes tail = {9, 8, 7, 6, 5};
    data.insert(data.end(), tail.begin(), tail.end());

    bytes expected = testing::palette_block_bytes(new_palette, 0x11, 0);
    expected.insert(expected.end(), tail.begin(), tail.end());

    const mas_run with_tail = rewrite_mas(data, 1548);
    EXPECT_EQ(with_tail.result, status::ok);
    EXPECT_EQ(with_tail.console, "translating mas 1548\n");
    EXPECT_EQ(with_tail.output, expected);

    data.resize(1543);
    expected.resize(1543);
    const mas_run without_tail = rewrite_mas(data, 1543);
    EXPECT_EQ(without_tail.result, status::ok);
    EXPECT_EQ(without_tail.output, expected);
}

TEST(Mas, ALumpWithoutAWholeBlockIsTooSmallAndPrintsNothing) {
    for (const std::int32_t size : {1542, 0, -1, INT32_MIN}) {
        const mas_run run = rewrite_mas(bytes(2000, 1), size);
        EXPECT_EQ(run.result, status::too_small) << size;
        EXPECT_EQ(run.console, "") << size;
        EXPECT_TRUE(run.output.empty()) << size;
    }
}

TEST(Mas, AnInputEndingInsideTheLumpWritesOnlyWhatWasThere) {
    new_palette = testing::distinct_palette();
    bytes data = testing::palette_block_bytes(testing::grey_ramp(), 0x11);
    data.insert(data.end(), {9, 8, 7});
    const bytes full = testing::palette_block_bytes(new_palette, 0x11);
    // Ends in the header, in the colours, and in the tail.
    for (const std::size_t length : {std::size_t{3}, std::size_t{700}, std::size_t{1544}}) {
        const mas_run run = rewrite_mas(bytes(data.begin(), data.begin() + static_cast<long>(length)), 1546);
        EXPECT_EQ(run.result, status::cut_short) << length;
        ASSERT_EQ(run.output.size(), length);
        for (std::size_t i = 0; i < length; ++i) {
            EXPECT_EQ(run.output[i], i < full.size() ? full[i] : data[i]) << "byte " << i;
        }
    }
}

}  // namespace
}  // namespace zuk
