/*
 * Runs the lump handlers through a block_pass over data in memory and compares status, console
 * line and output bytes. run_mxs, run_pal and run_mas each wrap one handler for testing::run_pass
 * and fix its table or palette, so a test varies just the data and the stated size. A size longer
 * than the data makes an input that ends inside the lump; a shorter one leaves bytes that must not
 * be taken. A MAS lump is a 1543-byte block, made of a 7-byte header and 256 colours of six bytes,
 * then an optional tail.
 */
#include "archive/lump_handlers.h"

#include <gtest/gtest.h>

#include <numeric>

#include "archive/lump_header.h"
#include "console/console_progress.h"
#include "memory_files.h"
#include "palette/bestfit.h"
#include "pass_runs.h"
#include "scratch_dir.h"
#include "tool_runs.h"

namespace zuk {
namespace {

// The lines of the walk, on the console that the tests capture.
console_progress progress;

using testing::bytes;
using testing::pass_run;

// maptable is the identity but for 5 -> 9 and 200 -> 0x1FF, of which only
// the low byte is written.
index_table test_table() {
    remap_table remap;
    std::iota(remap.begin(), remap.end(), 0);
    remap[5] = 9;
    remap[200] = 0x1FF;
    return index_table_of(remap);
}

pass_run run_mxs(const bytes& data, std::int32_t size) {
    return testing::run_pass(
        data, [&](block_pass& pass) { return mxs_and_til(pass, size, test_table(), progress); });
}

pass_run run_pal(const bytes& data, std::int32_t size) {
    return testing::run_pass(
        data, [&](block_pass& pass) { return pal(pass, size, test_table(), progress); });
}

// The palette to write is distinct_palette, while the inputs are built from grey_ramp, so colours
// copied over unchanged would show.
pass_run run_mas(const bytes& data, std::int32_t size) {
    return testing::run_pass(data, [&](block_pass& pass) {
        return mas(pass, size, testing::distinct_palette(), progress);
    });
}

TEST(ReadMas, ReadsOneBlockAndConsumesTheWholeLump) {
    bytes data = testing::palette_block_data(testing::distinct_palette());
    data.insert(data.end(), {1, 2, 3, 4});  // the tail, then the next byte
    palette colours{};
    const pass_run run = testing::run_pass(data, [&](block_pass& pass) {
        // 1546 is the block's 1543 bytes and three of tail, so the next byte the pass gives must
        // be the 4.
        const status s = read_mas(pass, 1546, colours, progress);
        EXPECT_EQ(pass.get(), 4);
        return s;
    });
    EXPECT_EQ(run.result, status::ok);
    EXPECT_EQ(colours, testing::distinct_palette());
    EXPECT_EQ(run.console, "reading mas 1546\n");
}

TEST(ReadMas, AShortBlockIsCutShortOrAReadError) {
    palette colours{};
    // The data is one byte short of the block; the console line is printed even so.
    const pass_run run = testing::run_pass(
        bytes(1542, 1), [&](block_pass& pass) { return read_mas(pass, 1543, colours, progress); });
    EXPECT_EQ(run.result, status::cut_short);
    EXPECT_EQ(run.console, "reading mas 1543\n");
#ifndef _WIN32
    // A directory opens on POSIX, and its first read fails.
    testing::scratch_dir dir;
    const testing::file_ptr directory(std::fopen(dir.path("").c_str(), "rb"));
    testing::console_capture console;
    block_pass from_directory(directory.get(), nullptr, pass_threads::none);
    EXPECT_EQ(read_mas(from_directory, 1543, colours, progress), status::read_error);
#endif
}

TEST(Mas, WritesTheNewColoursWithTheLumpsOwnHeaderAndTail) {
    // The input lump: header 0x11, grey colours with high bytes 0x77, a tail.
    bytes data = testing::palette_block_data(testing::grey_ramp(), 0x11, 0x77);
    const bytes tail = {9, 8, 7, 6, 5};
    data.insert(data.end(), tail.begin(), tail.end());
    // The header's 0x11 is kept, while the high bytes come out as 0 and not as the input's 0x77.
    bytes expected = testing::palette_block_data(testing::distinct_palette(), 0x11, 0);
    expected.insert(expected.end(), tail.begin(), tail.end());
    const pass_run with_tail = run_mas(data, 1548);
    EXPECT_EQ(with_tail.result, status::ok);
    EXPECT_EQ(with_tail.console, "translating mas 1548\n");
    EXPECT_EQ(with_tail.output, expected);
    // Both are cut back to the bare block, which is a whole lump without a tail.
    data.resize(1543);
    expected.resize(1543);
    const pass_run without_tail = run_mas(data, 1543);
    EXPECT_EQ(without_tail.result, status::ok);
    EXPECT_EQ(without_tail.output, expected);
}

TEST(Mas, AnInputEndingInsideTheLumpWritesOnlyWhatWasThere) {
    bytes data = testing::palette_block_data(testing::grey_ramp(), 0x11);
    data.insert(data.end(), {9, 8, 7});
    const bytes full = testing::palette_block_data(testing::distinct_palette(), 0x11);
    // Ends in the header, in the colours, and in the tail.
    for (const std::size_t length : {std::size_t{3}, std::size_t{700}, std::size_t{1544}}) {
        const pass_run run =
            run_mas(bytes(data.begin(), data.begin() + static_cast<long>(length)), 1546);
        EXPECT_EQ(run.result, status::cut_short) << length;
        ASSERT_EQ(run.output.size(), length);
        for (std::size_t i = 0; i < length; ++i) {
            // Bytes below 1543 come from the new block, later ones from the lump's own tail.
            EXPECT_EQ(run.output[i], i < full.size() ? full[i] : data[i]) << "byte " << i;
        }
    }
}

TEST(IndexLumps, MxsAndTilTranslateEveryByte) {
    // 5 becomes 9 and 200 becomes 0xFF, the low byte of 0x1FF; 1 and 7 map to themselves.
    const pass_run run = run_mxs({5, 1, 200, 5, 7}, 5);
    EXPECT_EQ(run.result, status::ok);
    EXPECT_EQ(run.console, "translating mxs/til 5\n");
    EXPECT_EQ(run.output, (bytes{9, 1, 0xFF, 9, 7}));
}

TEST(IndexLumps, PalKeepsItsSevenByteHeader) {
    // The first seven 5s are header and stay; the eighth is the first index and becomes 9.
    const pass_run run = run_pal({5, 5, 5, 5, 5, 5, 5, 5, 200, 3}, 10);
    EXPECT_EQ(run.result, status::ok);
    EXPECT_EQ(run.console, "translating pal 10\n");
    EXPECT_EQ(run.output, (bytes{5, 5, 5, 5, 5, 5, 5, 9, 0xFF, 3}));
    const pass_run header_only = run_pal({5, 5, 5, 5, 5, 5, 5, 5}, 7);
    EXPECT_EQ(header_only.result, status::ok);
    EXPECT_EQ(header_only.output, (bytes{5, 5, 5, 5, 5, 5, 5}));
}

TEST(IndexLumps, EmptyAndNegativeSizesTranslateNothing) {
    // A size of -3 counts as no data, yet the console line shows it as given.
    for (const std::int32_t size : {0, -3}) {
        const pass_run run = run_mxs({5, 5}, size);
        EXPECT_EQ(run.result, status::ok);
        EXPECT_EQ(run.console, "translating mxs/til " + std::to_string(size) + "\n");
        EXPECT_TRUE(run.output.empty());
    }
}

TEST(IndexLumps, AnInputEndingInsideTheLumpWritesOnlyWhatWasThere) {
    const pass_run mxs = run_mxs({5, 5, 5}, 10);
    EXPECT_EQ(mxs.result, status::cut_short);
    EXPECT_EQ(mxs.output, (bytes{9, 9, 9}));
    const pass_run in_header = run_pal({5, 5, 5}, 10);
    EXPECT_EQ(in_header.result, status::cut_short);
    EXPECT_EQ(in_header.output, (bytes{5, 5, 5}));
    // Unlike the three bytes above, which all fall in the header, the eighth byte here is an index
    // and is translated before the fault.
    const pass_run in_indices = run_pal({5, 5, 5, 5, 5, 5, 5, 5}, 10);
    EXPECT_EQ(in_indices.result, status::cut_short);
    EXPECT_EQ(in_indices.output, (bytes{5, 5, 5, 5, 5, 5, 5, 9}));
}

}  // namespace
}  // namespace zuk
