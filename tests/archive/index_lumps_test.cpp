/*
 * Runs the stream handlers for index lumps on bytes in memory and compares their status, console
 * line and output with values worked out by hand. The handlers take no table as an argument: they
 * translate through maptable, which the fixture sets before each test. The size passed to a
 * handler is the lump's stated size and may differ from the data's length, which is how empty,
 * negative and cut-off lumps are made.
 */
#include "archive/index_lumps.h"

#include <gtest/gtest.h>

#include <numeric>

#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "palette/bestfit.h"
#include "scratch.h"

namespace zuk {
namespace {

using testing::bytes;

using handler_run = testing::stream_run;

template <typename Handler>
handler_run run_handler(Handler handler, const bytes& data, std::int32_t size) {
    return testing::run_streams(data, [&](byte_reader& in, byte_writer& out) { return handler(in, out, size); });
}

class IndexLumps : public ::testing::Test {
protected:
    void SetUp() override {
        // Refilling the whole table keeps a test free of what an earlier one left in it.
        std::iota(maptable.begin(), maptable.end(), 0);
        maptable[5] = 9;
        maptable[200] = 0x1FF;  // only the low byte is written
    }
};

TEST_F(IndexLumps, MxsAndTilTranslateEveryByte) {
    const handler_run run = run_handler(mxs_and_til, {5, 1, 200, 5, 7}, 5);
    EXPECT_EQ(run.result, status::ok);
    EXPECT_EQ(run.console, "translating mxs/til 5\n");
    EXPECT_EQ(run.output, (bytes{9, 1, 0xFF, 9, 7}));
}

TEST_F(IndexLumps, PalKeepsItsSevenByteHeader) {
    const handler_run run = run_handler(pal, {5, 5, 5, 5, 5, 5, 5, 5, 200, 3}, 10);
    EXPECT_EQ(run.result, status::ok);
    EXPECT_EQ(run.console, "translating pal 10\n");
    EXPECT_EQ(run.output, (bytes{5, 5, 5, 5, 5, 5, 5, 9, 0xFF, 3}));

    // The eighth byte lies past the stated size of 7, so it is not written.
    const handler_run header_only = run_handler(pal, {5, 5, 5, 5, 5, 5, 5, 5}, 7);
    EXPECT_EQ(header_only.result, status::ok);
    EXPECT_EQ(header_only.output, (bytes{5, 5, 5, 5, 5, 5, 5}));
}

TEST_F(IndexLumps, EmptyAndNegativeSizesTranslateNothing) {
    for (const std::int32_t size : {0, -3}) {
        const handler_run run = run_handler(mxs_and_til, {5, 5}, size);
        EXPECT_EQ(run.result, status::ok);
        EXPECT_EQ(run.console, "translating mxs/til " + std::to_string(size) + "\n");
        EXPECT_TRUE(run.output.empty());
    }
}

TEST_F(IndexLumps, APalWithoutAWholeHeaderIsTooSmallAndPrintsNothing) {
    // Six is one byte short of the header; the size is refused before anything is printed or
    // written, though 20 bytes are there.
    for (const std::int32_t size : {6, 0, -1}) {
        const handler_run run = run_handler(pal, bytes(20, 5), size);
        EXPECT_EQ(run.result, status::too_small) << size;
        EXPECT_EQ(run.console, "") << size;
        EXPECT_TRUE(run.output.empty()) << size;
    }
}

TEST_F(IndexLumps, AnInputEndingInsideTheLumpWritesOnlyWhatWasThere) {
    const handler_run mxs = run_handler(mxs_and_til, {5, 5, 5}, 10);
    EXPECT_EQ(mxs.result, status::cut_short);
    EXPECT_EQ(mxs.output, (bytes{9, 9, 9}));

    const handler_run in_header = run_handler(pal, {5, 5, 5}, 10);
    EXPECT_EQ(in_header.result, status::cut_short);
    EXPECT_EQ(in_header.output, (bytes{5, 5, 5}));

    // Seven header bytes pass unchanged, and the one index there is translated before the input
    // ends.
    const handler_run in_indices = run_handler(pal, {5, 5, 5, 5, 5, 5, 5, 5}, 10);
    EXPECT_EQ(in_indices.result, status::cut_short);
    EXPECT_EQ(in_indices.output, (bytes{5, 5, 5, 5, 5, 5, 5, 9}));
}

}  // namespace
}  // namespace zuk
